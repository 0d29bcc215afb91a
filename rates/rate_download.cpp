#include "rates/rate_download.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/profile.h"
#include "rates/file_transfer.h"
#include "text/markup_text.h"
#include "text/strings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString kNameKey = QStringLiteral("Nazwa");
// A rate above this is no rate of a currency against the złoty, whatever the page says.
constexpr long double kLargestRate = 200000;

int DayNumber(TDateTime date)
{
    return static_cast<int>(std::floor(date));
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DecodePage(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    return utf8.hasError() ? qel::DecodeCp1250(body) : text;
}

std::optional<ParsedRateTable> TableFromJson(const QJsonObject& object)
{
    const QJsonValue rates = object.value(QStringLiteral("rates"));
    if (!rates.isArray())
        return std::nullopt;
    ParsedRateTable t;
    const QString number = object.value(QStringLiteral("no")).toString();
    const QString date = object.value(QStringLiteral("effectiveDate")).toString();
    t.effective = QDate::fromString(date, Qt::ISODate);
    if (!number.isEmpty())
        t.name = QStringLiteral("Tabela nr ") + number + (date.isEmpty() ? QString() : QStringLiteral(" z dnia ") + date);
    for (const QJsonValue& v : rates.toArray()) {
        const QJsonObject rate = v.toObject();
        const QString code = rate.value(QStringLiteral("code")).toString().trimmed();
        const QJsonValue mid = rate.value(QStringLiteral("mid"));
        if (code.isEmpty() || !mid.isDouble())
            continue;
        t.rates.append({code, static_cast<long double>(mid.toDouble()), true});
    }
    return t;
}

QString WithoutBlanks(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0x00a0));
    text.remove(u'\t');
    return text;
}

std::optional<std::int64_t> RateUnits(long double value)
{
    const long double units = value * Money::kUnitsPerZloty;
    if (!std::isfinite(units) || units < 0 || value > kLargestRate)
        return std::nullopt;
    return std::llround(units);
}

}  // namespace

QString DefaultRateTableAddress()
{
    return QStringLiteral("https://api.nbp.pl/api/exchangerates/tables/A/?format=json");
}

QString RateTableAddress()
{
    const QString address = qel::IniReadString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli")).trimmed();
    return address.isEmpty() ? DefaultRateTableAddress() : address;
}

QList<ParsedRateTable> ParseRateJsonTables(const QByteArray& json)
{
    QList<ParsedRateTable> tables;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return tables;
    const QJsonArray items = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    for (const QJsonValue& v : items) {
        if (std::optional<ParsedRateTable> t = TableFromJson(v.toObject()))
            tables.append(*t);
    }
    std::stable_sort(tables.begin(), tables.end(),
                     [](const ParsedRateTable& a, const ParsedRateTable& b) { return a.effective < b.effective; });
    return tables;
}

std::optional<ParsedRateTable> ParseRateJson(const QByteArray& json)
{
    const QList<ParsedRateTable> tables = ParseRateJsonTables(json);
    if (tables.isEmpty())
        return std::nullopt;
    return tables.last();
}

ParsedRateTable ParseRatePage(const QString& page, QString* plainText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QString crlf = QStringLiteral("\r\n");
    QStringList plain;
    for (const QString& line : page.split(lineEnd)) {
        QString l = line.toLower();
        l = ReplaceAllNoCase(QStringLiteral("<tr"), QStringLiteral("###<"), l);
        l = ReplaceAllNoCase(QStringLiteral("</table"), QStringLiteral("###<"), l);
        plain.append(MarkupToPlain(l, false));
    }
    // These marks have no letters, so a plain replace ignores case as well,
    // and it keeps a long page linear.
    QString text = plain.join(crlf);
    text.replace(crlf, QStringLiteral("*"));
    text.remove(QStringLiteral("*)"));
    while (text.contains(QStringLiteral("**")))
        text.replace(QStringLiteral("**"), QStringLiteral("*"));
    text.replace(QStringLiteral("###"), crlf);
    if (plainText)
        *plainText = text;

    ParsedRateTable t;
    for (const QString& line : text.split(crlf)) {
        if (line.isEmpty())
            continue;
        const int at = PosNoCase(QStringLiteral("tabela nr"), line);
        if (at > 0) {
            QString name = ProperCase(line.mid(at - 1));
            name.remove(u'*');
            t.name = ReplaceAllNoCase(QStringLiteral("nbp"), QStringLiteral("NBP"), name).trimmed();
            continue;
        }
        QString fields = WithoutBlanks(line);
        fields.replace(u',', u'.');
        bool ok = false;
        const double value = NthField(QStringLiteral("*"), 5, fields).toDouble(&ok);
        const QString code = NthField(QStringLiteral("*"), 4, fields);
        if (ok && !code.isEmpty())
            t.rates.append({code, static_cast<long double>(value), false});
    }
    return t;
}

ParsedRateTable ParseRateAnswer(const QByteArray& body, QString* plainText)
{
    const QByteArray start = body.trimmed().left(1);
    if (start == "[" || start == "{")
        return ParseRateJson(body).value_or(ParsedRateTable());
    return ParseRatePage(DecodePage(body), plainText);
}

int ApplyRates(CurrencyTable& table, const ParsedRateTable& parsed)
{
    QList<bool> set(kCurrencyCount, false);
    for (const ParsedRate& r : parsed.rates) {
        for (int i = 1; i < kCurrencyCount; ++i) {
            TStaraWaluta& entry = table[i];
            if (!EndsWithNoCase(entry.symbol, r.code))
                continue;
            const std::optional<std::int64_t> units = RateUnits(r.perUnit ? r.value * entry.unit : r.value);
            if (!units)
                continue;
            entry.rate = Money::FromUnits(*units);
            set[i] = true;
        }
    }
    return static_cast<int>(std::count(set.cbegin(), set.cend(), true));
}

bool DownloadRates()
{
    const QString address = RateTableAddress();
    const TDateTime today = qel::ToDateTime(qel::Today());
    if (DayNumber(LatestTableDate()) == DayNumber(today)) {
        if (!ShowMessage(QStringLiteral("Kursy walut już były dziś pobierane."),
                         QStringLiteral("Bieżąca tabela to: ") + LatestTableName() +
                             QStringLiteral("\r\nPobrać kursy walut jeszcze raz?")))
            return false;
    }
    const QString folder = qel::DefaultDatabaseFolder();
    const QString page = folder + QStringLiteral("kursy.asp");
    if (!FetchFile(address, page))
        RaiseError(QStringLiteral("Nie udało się pobrać pliku!"));

    QString plain;
    const ParsedRateTable parsed = ParseRateAnswer(ReadWholeFile(page), &plain);
    if (!plain.isEmpty())
        qel::WriteFileAtomically(folder + QStringLiteral("kursy.txt"), qel::EncodeCp1250(plain));

    // The rates being replaced become the previous ones, as the next start
    // reads them from the previous table's section.
    CurrencyTable updated = LiveCurrencies();
    for (int i = 1; i < kCurrencyCount; ++i)
        updated[i].previous = updated[i].rate;
    if (ApplyRates(updated, parsed) == 0)
        RaiseError(QStringLiteral("Pobrany plik nie zawiera kursów walut.\r\nKursy pozostały bez zmian. "
                                  "Sprawdź adres tabeli kursów: ") +
                   address);
    LiveCurrencies() = updated;
    SetStoreState(today, LatestTableDate(), parsed.name.isEmpty() ? LatestTableName() : parsed.name);
    SaveRateStore();
    ShowMessage(QStringLiteral("Pobrałem kursy walut z ") + address + u'.', LatestTableName());
    return true;
}

// ---- The table for a given day ----

QString RateTableRangeAddress(const QString& tableAddress, QDate from, QDate to)
{
    QUrl url(tableAddress.trimmed());
    const QString path = url.path();
    const QString marker = QStringLiteral("/tables/");
    const qsizetype at = path.lastIndexOf(marker, -1, Qt::CaseInsensitive);
    if (!url.isValid() || at < 0 || !from.isValid() || !to.isValid())
        return QString();
    const QString table = path.mid(at + marker.size()).section(u'/', 0, 0);
    if (table.isEmpty())
        return QString();
    url.setPath(path.left(at + marker.size()) + table + u'/' + from.toString(Qt::ISODate) + u'/' +
                to.toString(Qt::ISODate) + u'/');
    return url.toString();
}

QDate DayTableSearchEnd(QDate date)
{
    return std::min(date.addDays(-1), qel::Today());
}

QDate DayTableSearchStart(QDate date)
{
    return DayTableSearchEnd(date).addDays(-13);
}

std::optional<ParsedRateTable> TableOnOrBefore(const QList<ParsedRateTable>& tables, QDate last)
{
    std::optional<ParsedRateTable> found;
    for (const ParsedRateTable& t : tables) {
        if (t.effective.isValid() && t.effective <= last && (!found || t.effective >= found->effective))
            found = t;
    }
    return found;
}

DayTable StoreDayTable(const ParsedRateTable& parsed)
{
    DayTable d;
    d.name = parsed.name;
    d.day = DayNumber(qel::ToDateTime(parsed.effective));
    d.table = LiveCurrencies();
    for (TStaraWaluta& e : d.table)
        e.previous = Money();
    ApplyRates(d.table, parsed);

    const QString file = RateStorePath();
    const QString section = QString::number(d.day);
    const QString present = qel::IniReadString(file, section, kNameKey);
    if (present == d.name) {
        d.stored = true;  // already there; the live table's hand-made changes stay
        return d;
    }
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

DayTable DownloadDayTable(QDate date)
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
    if (!FetchFile(url, file))
        RaiseError(QStringLiteral("Nie udało się pobrać pliku!"));
    const std::optional<ParsedRateTable> table = TableOnOrBefore(ParseRateJsonTables(ReadWholeFile(file)), last);
    if (!table || table->rates.isEmpty())
        RaiseError(QStringLiteral("W pobranym pliku nie ma tabeli kursów z dnia ") + last.toString(QStringLiteral("dd-MM-yyyy")) +
                   QStringLiteral(" ani z dni przed nim."));
    return StoreDayTable(*table);
}
