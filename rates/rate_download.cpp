/*
 * Fetches the bank's table of average rates and turns it into the live currency table and the rate
 * store, or fetches the table for a given day and files it under its own date. DownloadRates and
 * DownloadDayTable each go through Fetch, then parse the saved file with rates/rate_parse.h, then
 * pass it to TakeTableRates. The live table changes only after the parsed table has proved to
 * carry rates. Only entries 1 and up are touched; entry 0 never is.
 */
#include "rates/rate_download.h"

#include "core/database.h"
#include "core/file_transfer.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/profile.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString kNameKey = QStringLiteral("Nazwa");

// Whole-day part of a TDateTime, so two times on one day compare equal; 44172.75 gives 44172.
int DayNumber(TDateTime date)
{
    return static_cast<int>(std::floor(date));
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so parsing finds no rates and the caller's
    // no-rates error follows.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rates of a downloaded table over `base`: a currency the table lacks is
// left without a rate, so that no older rate shows under this table's name.
// Returns how many entries got a rate.
int TakeTableRates(CurrencyTable& base, const ParsedRateTable& parsed)
{
    // Clearing every rate first is what leaves absent currencies at zero, since ApplyRates sets
    // only the entries it matches.
    for (int i = 1; i < kCurrencyCount; ++i)
        base[i].rate = Money();
    return ApplyRates(base, parsed);
}

// False when the user stopped the transfer; a failure raises the one message
// that says why, after the transfer window has closed.
bool Fetch(const QString& url, const QString& file, const QString& what)
{
    const FetchResult fetched = FetchFile(url, file);
    // A stored file wins over the cancel flag; only an unstored, uncancelled transfer reaches the
    // error.
    if (fetched.stored)
        return true;
    if (fetched.cancelled)
        return false;
    RaiseError(QStringLiteral("Nie udało się pobrać ") + what + QStringLiteral(".\r\n") + fetched.failure +
               QStringLiteral("\r\nKursy walut pozostały bez zmian. Adres: ") + url);
}

}  // namespace

QString DefaultRateTableAddress()
{
    return QStringLiteral("https://api.nbp.pl/api/exchangerates/tables/A/?format=json");
}

QString RateTableAddress()
{
    const QString address = qel::IniReadString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli")).trimmed();
    // A blank or whitespace-only setting counts as unset.
    return address.isEmpty() ? DefaultRateTableAddress() : address;
}

bool DownloadRates()
{
    const QString address = RateTableAddress();
    const TDateTime today = qel::ToDateTime(qel::Today());
    // Day numbers are compared, so a table fetched at any hour today triggers the question.
    if (DayNumber(LatestTableDate()) == DayNumber(today)) {
        if (!ShowMessage(QStringLiteral("Kursy walut już były dziś pobierane."),
                         QStringLiteral("Bieżąca tabela to: ") + LatestTableName() +
                             QStringLiteral("\r\nPobrać kursy walut jeszcze raz?")))
            return false;
    }
    const QString folder = qel::DefaultDatabaseFolder();
    const QString page = folder + QStringLiteral("kursy.asp");
    if (!Fetch(address, page, QStringLiteral("kursów walut")))
        return false;

    QString plain;
    const ParsedRateTable parsed = ParseRateAnswer(ReadWholeFile(page), &plain);
    // The JSON branch of ParseRateAnswer never fills plain, so kursy.txt is rewritten only for a
    // page answer.
    if (!plain.isEmpty())
        qel::WriteFileAtomically(folder + QStringLiteral("kursy.txt"), qel::EncodeCp1250(plain));

    // The rates being replaced become the previous ones, as the next start
    // reads them from the previous table's section.
    CurrencyTable updated = LiveCurrencies();
    // This must come before TakeTableRates, which clears rate; afterwards the old rates would be
    // lost.
    for (int i = 1; i < kCurrencyCount; ++i)
        updated[i].previous = updated[i].rate;
    // The error is raised before the assignment below, so the live table stays as it was.
    if (TakeTableRates(updated, parsed) == 0)
        RaiseError(QStringLiteral("Pobrany plik nie zawiera kursów walut.\r\nKursy pozostały bez zmian. "
                                  "Sprawdź adres tabeli kursów: ") +
                   address);
    LiveCurrencies() = updated;
    // An answer that names no table keeps the current name.
    SetStoreState(today, LatestTableDate(), parsed.name.isEmpty() ? LatestTableName() : parsed.name);
    SaveRateStore();
    QStringList lacking;
    for (int i = 1; i < kCurrencyCount; ++i) {
        // Several entries can share a symbol; each is listed once.
        if (updated[i].rate.isZero() && !lacking.contains(updated[i].symbol))
            lacking << updated[i].symbol;
    }
    ShowMessage(QStringLiteral("Pobrałem kursy walut z ") + address + u'.',
                LatestTableName() + (lacking.isEmpty() ? QString()
                                                       : QStringLiteral("\r\nTa tabela nie podaje kursów: ") +
                                                             lacking.join(QStringLiteral(", ")) + u'.'));
    return true;
}

// ---- The table for a given day ----

QString RateTableRangeAddress(const QString& tableAddress, QDate from, QDate to)
{
    // With the default address, from 2020-12-01 and to 2020-12-07, the path
    // "/api/exchangerates/tables/A/" keeps "/tables/", takes "A" as the table and becomes
    // "/api/exchangerates/tables/A/2020-12-01/2020-12-07/"; the query "format=json" is kept.
    QUrl url(tableAddress.trimmed());
    const QString path = url.path();
    const QString marker = QStringLiteral("/tables/");
    const qsizetype at = path.lastIndexOf(marker, -1, Qt::CaseInsensitive);
    if (!url.isValid() || at < 0 || !from.isValid() || !to.isValid())
        return QString();
    const QString table = path.mid(at + marker.size()).section(u'/', 0, 0);
    // A path ending right after "/tables/" names no table.
    if (table.isEmpty())
        return QString();
    url.setPath(path.left(at + marker.size()) + table + u'/' + from.toString(Qt::ISODate) + u'/' +
                to.toString(Qt::ISODate) + u'/');
    return url.toString();
}

QDate DayTableSearchEnd(QDate date)
{
    // 2020-12-08 gives 2020-12-07; a date past tomorrow is capped at today.
    return std::min(date.addDays(-1), qel::Today());
}

QDate DayTableSearchStart(QDate date)
{
    // Thirteen days back from the end, so the window holds 14 days, ends included.
    return DayTableSearchEnd(date).addDays(-13);
}

DayTable StoreDayTable(const ParsedRateTable& parsed)
{
    DayTable d;
    d.name = parsed.name;
    d.day = DayNumber(qel::ToDateTime(parsed.effective));
    d.table = LiveCurrencies();
    // A day table carries no previous rates.
    for (TStaraWaluta& e : d.table)
        e.previous = Money();
    TakeTableRates(d.table, parsed);

    const QString file = RateStorePath();
    const QString section = QString::number(d.day);
    const QString present = qel::IniReadString(file, section, kNameKey);
    // The same name in that section means this table is already stored; nothing is written.
    if (present == d.name) {
        d.stored = true;  // already there; the live table's hand-made changes stay
        return d;
    }
    // A section holding any values, or the day of the latest or previous table, is never
    // overwritten; the table is only returned with stored false.
    const bool taken = !qel::ProfileSectionValues(file, section).isEmpty() || d.day == DayNumber(LatestTableDate()) ||
                       d.day == DayNumber(PreviousTableDate());
    if (taken || d.day <= 0)
        return d;
    const bool ok = WriteTableSection(file, d.day, d.name, d.table);
    if (!ok)
        ShowMessage(QStringLiteral("Nie udało się zapisać kursów walut!"), QStringLiteral("Nie można zapisać pliku ") + file);
    d.stored = ok;
    return d;
}

std::optional<DayTable> DownloadDayTable(QDate date)
{
    const QString address = RateTableAddress();
    const QDate last = DayTableSearchEnd(date);
    const QString url = RateTableRangeAddress(address, DayTableSearchStart(date), last);
    if (url.isEmpty())
        RaiseError(QStringLiteral("Nie mogę pobrać tabeli z danego dnia.\r\nAdres tabeli kursów (ustawienie "
                                  "AdresTabeli w sekcji NBP pliku qel.ini) nie jest adresem tabeli A "
                                  "w serwisie NBP: ") +
                   address);
    const QString file = qel::DefaultDatabaseFolder() + QStringLiteral("kursy z dnia.json");
    if (!Fetch(url, file, QStringLiteral("tabeli kursów z dnia ") + date.toString(QStringLiteral("dd-MM-yyyy"))))
        return std::nullopt;
    // Of all tables in the answer, the one with the latest date not after the search end.
    const std::optional<ParsedRateTable> table = TableOnOrBefore(ParseRateJsonTables(ReadWholeFile(file)), last);
    if (!table || table->rates.isEmpty())
        RaiseError(QStringLiteral("W pobranym pliku nie ma tabeli kursów z dnia ") + last.toString(QStringLiteral("dd-MM-yyyy")) +
                   QStringLiteral(" ani z dni przed nim."));
    return StoreDayTable(*table);
}
