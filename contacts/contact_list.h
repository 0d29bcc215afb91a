#pragma once

#include "contacts/contact_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// What the contacts windows show and do with a database, without a window.

// The list window's cell of a record (mark-up); besideNip follows the NIP
// (the last check in the VAT register).
QString ListRowText(const tQelItem& item, const QString& besideNip = {});
// The description under the list: summary and details, or empty for none.
QString ListDescription(const tQelItem* item);
// "element %d z %d"
QString ElementCountText(int position, int count);

// The groups the records of the database belong to, each once (letter case
// ignored), in the order they first appear: what the editor's group box offers.
QStringList ContactGroups(tQelList& database);

// The sort orders, in the order of the sort keys of CompareContacts.
const QStringList& SortOrderNames();
// Asks which of them to sort by: the key, or -1 when the user cancelled.
int AskSortOrder();
// Sorts the whole database by one key; false when the sort failed.
bool SortContacts(tQelList& database, int key);

// Swaps the record with its neighbour (delta -1 up, +1 down) unless that would
// leave the list; returns the record's new position.
int MoveContact(tQelList& database, int index, int delta);

// "Usuń zbędne klony": of every group of equal records only the last stays;
// the others are taken out, in database order.
struct TakenOutClones {
    std::vector<qel::Persistent*> items;  // owned until saved and freed, or put back
    int countBefore = 0;
    int countAfter = 0;
    ~TakenOutClones();
};
// Raises "Nie było klonów." when no record has a duplicate.
void TakeOutClones(tQelList& database, TakenOutClones& clones);
// Appends them to the database again, at its end.
void PutClonesBack(tQelList& database, TakenOutClones& clones);
// Saves them (with a backup copy) as "<program folder>/<yyyymmdd_hhmmss>usunięte.dat";
// the file name, or empty when it could not be saved.
QString SaveClones(TakenOutClones& clones);

// The picker's rows: each record's plain summary, lower-cased once, searched by
// every keystroke of the filter.
class ContactFilter {
public:
    explicit ContactFilter(tQelList& database);

    // Database positions of the records whose summary contains the text, letter
    // case ignored; all of them for an empty text.
    QList<int> Matching(const QString& text) const;
    // After the database changed (edited, sorted).
    void Refresh();

private:
    tQelList& database_;
    QStringList summaries_;
};

// The picker's four cells of row n (from 1).
QStringList PickerRowCells(int n, const TDane& d);
// "element %d z %d (w bazie: %d z %d)"
QString PickerStatusText(int row, int rows, int position, int count);

// Lines of an import file (Windows-1250, or UTF-8 when it reads as such) as
// records: every line with a letter, semicolons
// taking the place of TABs in a line of none with more than 10 of them. A line
// that cannot be read (control characters) is named by its number in `errors`;
// a file with zero bytes gives no records at all.
QList<tQelItem*> ImportContactLines(const QByteArray& fileBytes, QStringList& errors);
