/*
 * Edits the contact database as a grid of 21 columns and writes or reads it as files. ContactTable
 * keeps a Row per shown record plus a trailing empty row; a cell edit changes the record itself,
 * after SetCell has stored a copy of it as it was in originals_, while inserts and deletions
 * change only rows_ and deleted_. Apply then empties the database and refills it in row order, or
 * Revert restores the copies and frees the records the table created; the destructor reverts when
 * neither ran. The import shows the records read and adds them only when the user agrees, then
 * saves the database.
 */
#include "contacts/contact_table.h"

#include "contacts/contact_databases.h"
#include "contacts/contact_list.h"
#include "core/cursors.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "platform/atomic_file.h"
#include "platform/cp1250.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using F = TDane::Field;

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Column order of the grid and of every export; ContactTableTitles lists titles in the same order,
// and ShippingColumn relies on the shipping fields sitting at 7, 8 and 9.
constexpr F kColumns[] = {
    F::Id,     F::Nazwa, F::ImieNazwisko, F::Firma, F::Adres,    F::Kod,   F::Miasto,  F::AdresWysylki, F::KodWysylki,
    F::MiastoWysylki, F::Bank, F::Konto, F::NIP,   F::Regon,   F::PEsel, F::Paszport, F::Dowod, F::email,
    F::telefon, F::faks, F::komorka,
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// An import larger than this is no list of contacts (32 767 records take a few megabytes).
constexpr qint64 kMaxImportBytes = 64 * 1024 * 1024;
// Lines named in a message at most; the rest are counted.
constexpr int kMaxNamedLines = 20;

// The column of the shipping half that follows a main address field, or -1.
int ShippingColumn(int column)
{
    // Example: column 4 is Adres, so 7, AdresWysylki, comes back; column 0 gives -1.
    switch (kColumns[column]) {
    case F::Adres:
        return 7;
    case F::Kod:
        return 8;
    case F::Miasto:
        return 9;
    default:
        return -1;
    }
}

QString OneLine(const QString& text)
{
    QString line = text;
    // Every control character, TAB, CR and LF included, becomes a space, so pasted "a\r\nb" is
    // stored as "a  b" and a cell never spans lines.
    for (QChar& c : line)
        if (c.unicode() < 32)
            c = u' ';
    return line;
}

QString NamedLines(const QStringList& lines)
{
    // Example: 25 lines show the first 20 followed by "… i 5 więcej".
    QStringList shown = lines.mid(0, kMaxNamedLines);
    if (lines.size() > kMaxNamedLines)
        shown.append(QStringLiteral("… i %1 więcej").arg(lines.size() - kMaxNamedLines));
    return shown.join(kLineEnd);
}

}  // namespace

const QStringList& ContactTableTitles()
{
    static const QStringList titles = {
        QStringLiteral("identyfikator"), QStringLiteral("nazwa"),    QStringLiteral("imię i nazwisko"),
        QStringLiteral("firma"),         QStringLiteral("adres"),    QStringLiteral("kod"),
        QStringLiteral("miejscowość"),   QStringLiteral("adres wysyłki"), QStringLiteral("kod w"),
        QStringLiteral("miasto w"),      QStringLiteral("bank"),     QStringLiteral("konto"),
        QStringLiteral("NIP"),           QStringLiteral("Regon"),    QStringLiteral("Pesel"),
        QStringLiteral("Paszport"),      QStringLiteral("Dowód"),    QStringLiteral("email"),
        QStringLiteral("telefon"),       QStringLiteral("faks"),     QStringLiteral("komórka"),
    };
    return titles;
}

TDane::Field ContactTableField(int column)
{
    // column must lie from 0 to 20; it is used as an index unchecked.
    return kColumns[column];
}

// --- ContactTable -------------------------------------------------------------------

ContactTable::ContactTable(tQelList& database) : database_(database)
{
    const int n = database_.Count();
    rows_.reserve(n + 1);
    // Records that are not contacts get no row; Apply keeps them after the rows.
    for (int k = 0; k < n; ++k)
        if (auto* item = dynamic_cast<tQelItem*>(database_.ItemAt(k)))
            rows_.append({item, false});
    // The trailing empty row, with no record, into which a new record is typed.
    rows_.append(Row{});
}

ContactTable::~ContactTable()
{
    // finished_ is set by Apply and by Revert, so edits are undone only when the table is dropped
    // without either.
    if (!finished_)
        Revert();
}

QString ContactTable::title() const
{
    return database_.databaseIndex == qel::dbUsers ? QStringLiteral("Użytkownicy") : QStringLiteral("Kontrahenci");
}

int ContactTable::RowCount() const
{
    return static_cast<int>(rows_.size());
}

int ContactTable::ColumnCount()
{
    return kColumnCount;
}

tQelItem* ContactTable::ItemAt(int row) const
{
    // The trailing row and inserted blank rows have no record and give null, as does any row out
    // of range.
    return row >= 0 && row < rows_.size() ? rows_[row].item : nullptr;
}

QString ContactTable::Cell(int row, int column) const
{
    const tQelItem* item = ItemAt(row);
    return item && column >= 0 && column < kColumnCount ? item->dane[kColumns[column]] : QString();
}

QList<int> ContactTable::SetCell(int row, int column, const QString& text)
{
    // Out of range gives an empty list: nothing changed.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= kColumnCount)
        return {};
    const QString value = OneLine(text);
    tQelItem* item = rows_[row].item;
    if (!item) {
        // Empty text in a row without a record creates nothing, so clearing a blank cell leaves
        // the row blank.
        if (value.isEmpty())
            return {};
        item = new tQelItem;
        rows_[row] = Row{item, true};
        rowsChanged_ = true;
        // Filling the trailing row appends a new one, so an empty row always stays at the end.
        if (row == rows_.size() - 1)
            rows_.append(Row{});
    } else if (!rows_[row].added && !originals_.count(item)) {
        auto original = std::make_unique<tQelItem>();
        original->Assign(item);
        originals_.emplace(item, std::move(original));
    }
    TDane& d = item->dane;
    const F field = kColumns[column];
    // Writing the value already there reports no change.
    if (d[field] == value)
        return {};
    QList<int> changed{column};
    // A shipping half equal to its main value is no second address: it moves along.
    if (const int shipping = ShippingColumn(column); shipping >= 0 && d[kColumns[shipping]] == d[field]) {
        d.Set(kColumns[shipping], value);
        changed.append(shipping);
    }
    d.Set(field, value);
    return changed;
}

void ContactTable::InsertRow(int row)
{
    // Clamped so a row is never placed after the trailing empty row: with 5 rows, 9 becomes 4 and
    // -2 becomes 0.
    row = std::clamp(row, 0, RowCount() - 1);
    rows_.insert(row, Row{});
    rowsChanged_ = true;
}

void ContactTable::DeleteRow(int row)
{
    // The trailing row, RowCount() - 1, cannot be deleted.
    if (row < 0 || row >= RowCount() - 1)
        return;
    const Row r = rows_.takeAt(row);
    // A record the table created is freed at once; a database record waits in deleted_ until
    // Apply, so Revert can leave it in place.
    if (r.added)
        delete r.item;
    else if (r.item)
        deleted_.append(r.item);
    rowsChanged_ = true;
}

void ContactTable::AppendRecords(const QList<tQelItem*>& items)
{
    // Marked not added: these records already belong to the database, so Revert and DeleteRow
    // never free them.
    for (tQelItem* item : items)
        rows_.insert(RowCount() - 1, Row{item, false});
}

bool ContactTable::Changed() const
{
    // Edits to existing records show only in originals_, so both are checked.
    return rowsChanged_ || !originals_.empty();
}

qel::TableRows ContactTable::Rows() const
{
    qel::TableRows rows;
    rows.reserve(RowCount());
    // The title row comes first; rows without a record are skipped.
    rows.append(ContactTableTitles());
    for (const Row& r : rows_) {
        if (!r.item)
            continue;
        QStringList cells;
        cells.reserve(kColumnCount);
        for (const F field : kColumns)
            cells.append(r.item->dane[field]);
        rows.append(cells);
    }
    return rows;
}

QList<const tQelItem*> ContactTable::Records() const
{
    QList<const tQelItem*> records;
    records.reserve(RowCount());
    for (const Row& r : rows_)
        if (r.item)
            records.append(r.item);
    return records;
}

void ContactTable::Apply()
{
    // Clearing originals_ keeps every cell edit already written into the records.
    finished_ = true;
    originals_.clear();
    // With only cell edits the database order stays as it is.
    if (!rowsChanged_)
        return;
    for (tQelItem* item : deleted_) {
        // The current user or contractor is cleared before its record leaves the database, so
        // neither points at a removed record.
        if (CurrentUser() == item)
            SetCurrentUser(nullptr);
        if (CurrentContractor() == item)
            SetCurrentContractor(nullptr);
        const int index = database_.IndexOf(item);
        if (index >= 0)
            database_.Delete(index);
    }
    deleted_.clear();
    QSet<const qel::Persistent*> shown;
    shown.reserve(RowCount());
    for (const Row& r : rows_)
        if (r.item)
            shown.insert(r.item);
    // Taken out from the end, so that no removal moves the rest.
    QList<qel::Persistent*> others;
    while (database_.Count() > 0) {
        qel::Persistent* item = database_.Extract(database_.Count() - 1);
        // Walking from the end and prepending keeps the unshown records in their former order.
        if (!shown.contains(item))
            others.prepend(item);
    }
    for (Row& r : rows_) {
        // An added record left with no data is freed instead of joining the database.
        if (r.added && r.item && r.item->dane.IsEmpty())
            delete r.item;
        else if (r.item)
            database_.Add(r.item);
    }
    // Anything the table did not show keeps its place after the rows.
    for (qel::Persistent* other : others)
        database_.Add(other);
    // Emptied so nothing is shown after applying; finished_ keeps the destructor from reverting.
    rows_.clear();
}

void ContactTable::Revert()
{
    finished_ = true;
    for (auto& [item, original] : originals_)
        item->Assign(original.get());
    originals_.clear();
    for (Row& r : rows_)
        if (r.added)
            delete r.item;
    rows_.clear();
    // Deleted database records were never taken out, so forgetting them is enough.
    deleted_.clear();
}

// --- exports and import ---------------------------------------------------------------

const QList<ContactTableExport>& ContactTableExports()
{
    using qel::TableFormat;
    static const QList<ContactTableExport> exports = {
        {QStringLiteral("tekstowego..."), QStringLiteral("eksport.txt"), QStringLiteral("Zapisz bazę do pliku"),
         QStringLiteral("Pliki tekstowe|*.txt|Wszystkie pliki|*.*"), TableFormat::Text},
        {QStringLiteral("separowanego CSV..."), QStringLiteral("eksport.csv"), QStringLiteral("Zapisz bazę do pliku CSV"),
         QStringLiteral("Pliki tekstowe|*.txt|Pliki CSV|*.csv|Wszystkie pliki|*.*"), TableFormat::Csv},
        {QStringLiteral("Worda 97..."), QStringLiteral("eksport.rtf"), QStringLiteral("Zapisz bazę do pliku Worda"),
         QStringLiteral("Pliki Worda|*.rtf|Wszystkie pliki|*.*"), TableFormat::Rtf},
        {QStringLiteral("Excela 97..."), QStringLiteral("eksport.xlsx"), QStringLiteral("Zapisz bazę do pliku Excela"),
         QStringLiteral("Pliki Excela|*.xlsx|Wszystkie pliki|*.*"), TableFormat::Xlsx},
        {QStringLiteral("Html..."), QStringLiteral("eksport.htm"), QStringLiteral("Zapisz bazę do pliku Html"),
         QStringLiteral("Pliki Html|*.htm|Wszystkie pliki|*.*"), TableFormat::Html},
    };
    return exports;
}

bool SaveContactTable(const ContactTable& table, const ContactTableExport& kind)
{
    const QString path = qel::AskSaveFile(kind.title, kind.fileName, kind.filter);
    if (path.isEmpty())
        return false;
    QString error;
    bool written = false;
    {
        // The busy cursor lasts only for the write; its block ends before any error is raised.
        qel::CursorScope saving(qel::crSave);  // a large database takes a moment
        written = qel::WriteTableFile(path, kind.format, table.Rows(), table.title(), &error);
    }
    if (!written)
        qel::RaiseTableFileError(path, error);
    // False only when no path was chosen.
    return true;
}

QByteArray ContactTabLines(const QList<const tQelItem*>& records)
{
    QString text;
    for (const tQelItem* item : records)
        text += item->dane.TabLine() + kLineEnd;
    return qel::EncodeCp1250(text);
}

bool ExportContactTabLines(const ContactTable& table)
{
    // Tab lines are what is written, whatever the name: the dialog offers text files.
    const QString path = qel::AskSaveFile(QStringLiteral("Wybierz format zapisu..."), QStringLiteral("eksport.txt"),
                                     QStringLiteral("TXT: plik tekstowy|*.txt|Wszystkie pliki|*.*"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!qel::WriteFileAtomically(path, ContactTabLines(table.Records()), &error))
        qel::RaiseTableFileError(path, error);
    return true;
}

QList<tQelItem*> ImportContactFile(tQelList& database)
{
    const QString path = qel::AskOpenFile(QStringLiteral("Import z pliku CSV"),
                                          QStringLiteral("txt: pliki tekstowe|*.txt|csv: pliki CSV|*.csv|Wszystkie pliki|*.*"));
    if (path.isEmpty())
        return {};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Nie mogę odczytać pliku:") + kLineEnd + path + kLineEnd + file.errorString());
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxImportBytes)
        RaiseError(QStringLiteral("Nie dodałem żadnych danych.") + kLineEnd + path + kLineEnd +
                   QStringLiteral("Plik jest za duży na listę kontaktów (%1).").arg(qel::SizeFormat(file.size())));
    QStringList errors;
    QList<tQelItem*> items = ImportContactLines(file.readAll(), errors);
    // Frees every record still in items on any way out: a raised error, the user declining, or the
    // end.
    struct Owned {
        QList<tQelItem*>& items;
        ~Owned() { qDeleteAll(items); }
    } owned{items};

    // With no records the message lists the line errors if there were any, and otherwise says no
    // line held data.
    if (items.isEmpty())
        RaiseError(QStringLiteral("Nie dodałem żadnych danych.") + kLineEnd + path + kLineEnd +
                   (errors.isEmpty() ? QStringLiteral("W pliku nie ma żadnego wiersza z danymi.")
                                     : QStringLiteral("To nie jest plik z danymi do importu:") + kLineEnd +
                                           NamedLines(errors)));
    QStringList summaries;
    summaries.reserve(items.size());
    for (const tQelItem* item : items)
        summaries.append(OneLineSummary(item->dane));
    qel::ShowList(summaries, QStringLiteral("Import z pliku"), QStringLiteral("Import z pliku"));
    const QString detail = errors.isEmpty() ? QString()
                                            : QStringLiteral("Tych wierszy nie udało się odczytać, pominę je:") +
                                                  kLineEnd + NamedLines(errors);
    if (!ShowMessage(QStringLiteral("Czy dodać wszystkie wybrane elementy do listy?"), detail))
        return {};
    QList<tQelItem*> added;
    // Swapped before the records join the database, so the guard then holds an empty list and
    // frees none of them.
    added.swap(items);
    for (tQelItem* item : added)
        database.Add(item);
    // Saved at once, unlike Apply, which leaves saving to its caller.
    database.Save();
    return added;
}
