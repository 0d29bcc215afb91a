#pragma once

#include "contacts/contact_item.h"
#include "core/table_files.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The table window's grid without the window: one row per record of the
// database and one empty row at the end. A cell edit writes into its record at
// once; rows added, deleted or moved reach the database when the table is
// applied, and reverting puts every edited record back as it was.

// The 21 column titles, and the field each column shows.
const QStringList& ContactTableTitles();
TDane::Field ContactTableField(int column);

class ContactTable {
public:
    explicit ContactTable(tQelList& database);
    ~ContactTable();  // reverts what was not applied
    ContactTable(const ContactTable&) = delete;
    ContactTable& operator=(const ContactTable&) = delete;

    tQelList& database() const { return database_; }
    QString title() const;  // "Użytkownicy" or "Kontrahenci"

    int RowCount() const;  // the rows and the empty row at the end
    static int ColumnCount();
    QString Cell(int row, int column) const;
    tQelItem* ItemAt(int row) const;  // none for a row without a record

    // Writes the text (on one line) into the field of the row's record; a row
    // without one gets a new record first, and when that was the last row an
    // empty row follows. The shipping half of the address, code or town follows
    // its main value when both were equal. Returns the columns that changed.
    QList<int> SetCell(int row, int column, const QString& text);
    void InsertRow(int row);
    void DeleteRow(int row);  // the empty row at the end stays
    // Records already added to the database (an import), shown before the empty row.
    void AppendRecords(const QList<tQelItem*>& items);

    // Anything to apply or to lose: an edit, a row added, deleted or inserted.
    bool Changed() const;
    // The header and every row that has a record, as the exports write them.
    qel::TableRows Rows() const;
    QList<const tQelItem*> Records() const;

    // The database takes the records of the rows in their order: added ones
    // join it (empty ones are dropped), deleted ones leave it and are freed.
    // Not saved here.
    void Apply();
    void Revert();

private:
    struct Row {
        tQelItem* item = nullptr;
        bool added = false;  // owned by the table until applied
    };

    tQelList& database_;
    QList<Row> rows_;
    std::map<tQelItem*, std::unique_ptr<tQelItem>> originals_;  // as before their first edit
    QList<tQelItem*> deleted_;
    bool rowsChanged_ = false;
    bool finished_ = false;
};

// The entries of "Zapisz do pliku": caption, proposed file, dialog title,
// filter and the format written.
struct ContactTableExport {
    QString caption;
    QString fileName;
    QString title;
    QString filter;
    qel::TableFormat format;
};
const QList<ContactTableExport>& ContactTableExports();

// Asks for the file (starting in the program's folder with the proposed name)
// and writes the table there; a name without extension gets the format's.
// False when cancelled; a failed write raises the error with the reason.
bool SaveContactTable(const ContactTable& table, const ContactTableExport& kind);

// One tab line (22 fields) per record, each ended by CR LF, in Windows-1250.
QByteArray ContactTabLines(const QList<const tQelItem*>& records);
// "Eksport do pliku CSV...": asks for the file and writes the table's records as tab lines.
bool ExportContactTabLines(const ContactTable& table);

// "Import z pliku CSV...": asks for the file, reads its lines, shows the records
// read ("Import z pliku") and the lines that could not be read, and adds them to
// the database only when the user agrees; the database is then saved. Returns
// the records added. A file without any record raises the reason.
QList<tQelItem*> ImportContactFile(tQelList& database);
