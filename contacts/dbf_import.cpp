/*
 * Imports contacts from a DBF table into the database. A fixed list of nine fields gives each a
 * label, a column title and semicolon-separated name prefixes that PreselectDbfField matches
 * against the table's field names. DbfImportRows reads every readable, undeleted record into a row
 * of text, a running number first and then one cell per chosen field, with Polish letters
 * converted from the chosen code page; ImportDbfRows turns the rows that hold data into new
 * records, after checking that the database can hold them all.
 */
#include "contacts/dbf_import.h"

#include "core/messages.h"
#include "platform/cp1250.h"
#include "platform/dbf_table.h"
#include "text/polish_letters.h"
#include "text/strings.h"

#include <algorithm>

namespace {

using F = TDane::Field;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

const std::array<DbfImportField, kDbfImportFields>& DbfImportFields()
{
    static const std::array<DbfImportField, kDbfImportFields> fields = {{
        {U("Imię i nazwisko:"), U("imię i nazwisko"), U("imi;nazwisko;odb;oso"), F::ImieNazwisko},
        {U("Firma:"), U("firma"), U("firm;nazwa;naz"), F::Firma},
        {U("Adres:"), U("adres"), U("uli;adr"), F::Adres},
        {U("Kod:"), U("kod"), U("kop;kod"), F::Kod},
        {U("Miejscowość:"), U("miasto"), U("mia;mie"), F::Miasto},
        {U("NIP:"), U("NIP"), U("nip"), F::NIP},
        {U("Telefon:"), U("telefon"), U("tel"), F::telefon},
        {U("Faks:"), U("faks"), U("faks;fax"), F::faks},
        {U("Numer rachunku bankowego:"), U("konto"), U("kon;numer"), F::Konto},
    }};
    return fields;
}

QStringList DbfImportColumns()
{
    QStringList columns{QStringLiteral("lp")};
    for (const DbfImportField& f : DbfImportFields())
        columns.append(f.column);
    return columns;
}

int PreselectDbfField(const QStringList& fieldNames, const QString& keys)
{
    // Keys are tried in their own order before field order: with fields NAZWA then FIRMA, the keys
    // "firm;nazwa;naz" pick FIRMA at 1. Matching is by prefix with case ignored; -1 when nothing
    // matches.
    for (const QString& key : keys.split(u';', Qt::SkipEmptyParts))
        for (int k = 0; k < fieldNames.size(); ++k)
            if (fieldNames[k].startsWith(key, Qt::CaseInsensitive))
                return k;
    return -1;
}

QString DbfFieldText(const QByteArray& bytes, const DbfTextOptions& options)
{
    QByteArray windows = bytes;
    // Mazovia wins when both flags are set; the bytes reach Windows-1250 before decoding.
    if (options.fromMazovia)
        windows = ConvertPolishLetters(bytes, PolishCodePage::Mazovia, PolishCodePage::Windows1250);
    else if (options.fromCp852)
        windows = ConvertPolishLetters(bytes, PolishCodePage::Cp852, PolishCodePage::Windows1250);
    const QString text = qel::DecodeCp1250(windows);
    return options.properCase ? ProperCase(text) : text;
}

QList<QStringList> DbfImportRows(qel::DbfTable& table, const std::array<int, kDbfImportFields>& chosen,
                                 const DbfTextOptions& options, const std::function<void()>& afterRow)
{
    QList<QStringList> rows;
    for (int record = 0; record < table.RecordCount(); ++record) {
        // Unreadable and deleted records are skipped, and the running number counts kept rows
        // only, so it has no gaps.
        if (!table.ReadRecord(record) || table.IsDeleted())
            continue;
        QStringList row{QString::number(rows.size() + 1)};
        for (const int field : chosen)
            row.append(field >= 0 ? DbfFieldText(table.Value(field), options) : QString());
        rows.append(row);
        if (afterRow)
            afterRow();
    }
    return rows;
}

bool DbfRowHasData(const QStringList& row)
{
    // Cell 0 is the running number, always filled, so it is not counted.
    for (qsizetype k = 1; k < row.size(); ++k)
        if (!row[k].trimmed().isEmpty())
            return true;
    return false;
}

tQelItem* DbfRowRecord(const QStringList& row, const std::function<QString(const QString&)>& bankOfAccount)
{
    auto* item = new tQelItem;
    TDane& d = item->dane;
    const auto& fields = DbfImportFields();
    for (int k = 0; k < kDbfImportFields; ++k)
        d.Set(fields[k].field, row.value(k + 1).trimmed());
    // Nazwa is the firm, or the person's name when there is no firm.
    d.Set(F::Nazwa, d[F::Firma].isEmpty() ? d[F::ImieNazwisko] : d[F::Firma]);
    if (bankOfAccount && !d[F::Konto].isEmpty())
        d.Set(F::Bank, bankOfAccount(d[F::Konto]));
    d.Set(F::Id, DefaultContactId(d[F::Nazwa]));
    // The shipping address starts as a copy of the main one, the equality that lets the table's
    // SetCell move both together.
    d.Set(F::AdresWysylki, d[F::Adres]);
    d.Set(F::KodWysylki, d[F::Kod]);
    d.Set(F::MiastoWysylki, d[F::Miasto]);
    return item;
}

int ImportDbfRows(tQelList& database, const QList<QStringList>& rows,
                  const std::function<QString(const QString&)>& bankOfAccount)
{
    // Counted first, so the limit check covers every row before any record is added: the import is
    // all or nothing.
    const auto count = static_cast<int>(std::count_if(rows.begin(), rows.end(), DbfRowHasData));
    // A list the file could not hold would stay unsaved.
    if (!database.wideCounts && database.Count() + qint64(count) > tQelList::kMaxNormalCount)
        RaiseError(QStringLiteral("Nie zaimportowałem żadnych danych.\r\nBaza zawiera %1 pozycji, a może ich mieć "
                                  "najwyżej %2; wierszy do importu jest %3. Usuń część wierszy.")
                       .arg(database.Count())
                       .arg(tQelList::kMaxNormalCount)
                       .arg(count));
    // Adds only the rows counted above, in their order.
    for (const QStringList& row : rows)
        if (DbfRowHasData(row))
            database.Add(DbfRowRecord(row, bankOfAccount));
    return count;
}
