#pragma once

#include "contacts/contact_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qel {
class DbfTable;
}

// Persons from a dBase table: which table field fills which field of a person
// record, the table's rows as texts, and the rows as new records.

// The nine person fields the import fills, in the order of its field lists and
// of the columns after "lp".
inline constexpr int kDbfImportFields = 9;

struct DbfImportField {
    QString caption;  // of the field list: "Imię i nazwisko:"
    QString column;   // of the grid: "imię i nazwisko"
    QString keys;     // "imi;nazwisko;odb;oso": the table fields it takes by name
    TDane::Field field;
};
const std::array<DbfImportField, kDbfImportFields>& DbfImportFields();

// The grid's column titles: "lp" and the nine fields.
QStringList DbfImportColumns();

// The table field a list takes at first: the keys are tried in order, for each
// key the fields in order, and the first field whose name begins with the key
// (letter case aside) wins. Its index in fieldNames, or -1 for none.
int PreselectDbfField(const QStringList& fieldNames, const QString& keys);

struct DbfTextOptions {
    bool fromCp852 = false;  // "przekształć polskie litery z DOS (CP 852) na Windows (CP 1250)"
    bool fromMazovia = false;  // "stary DOS (Mazovia)"; wins over CP 852
    bool properCase = false;   // "duże/małe litery"
};

// A field's bytes as text: Polish letters from the DOS code page chosen, then
// read as Windows-1250, then in proper case when asked.
QString DbfFieldText(const QByteArray& bytes, const DbfTextOptions& options);

// The rows of the table: for each record not marked deleted, its running
// number and the text of the table field chosen for each of the nine (-1: an
// empty cell). afterRow runs after each row (the window repaints). Rows that
// cannot be read are left out.
QList<QStringList> DbfImportRows(qel::DbfTable& table, const std::array<int, kDbfImportFields>& chosen,
                                 const DbfTextOptions& options, const std::function<void()>& afterRow = {});

// A row of the grid (running number, nine texts) with any text in it.
bool DbfRowHasData(const QStringList& row);

// A new person record of a row: the nine fields, the name (the company, or the
// first and last name without one), the bank that bankOfAccount names for the
// account, and the identifier and shipping address a record read from the
// file would get.
tQelItem* DbfRowRecord(const QStringList& row, const std::function<QString(const QString&)>& bankOfAccount);

// Adds a record for each row with data to the database (not saved here); how many.
// Raises the reason, adding nothing, when the database's file could not hold them all.
int ImportDbfRows(tQelList& database, const QList<QStringList>& rows,
                  const std::function<QString(const QString&)>& bankOfAccount);
