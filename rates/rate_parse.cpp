/*
 * Reads the bank's answer, either JSON from its API or a web page of table rows, into a
 * ParsedRateTable. ParseRateAnswer picks the reader by the first non-blank byte. ApplyRates then
 * converts each rate to Money units and puts it into matching currency entries. TableOnOrBefore
 * chooses one table by date from a JSON answer holding several.
 */
#include "rates/rate_parse.h"

#include "platform/cp1250.h"
#include "text/markup_text.h"
#include "text/strings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// A rate above this is no rate of a currency against the złoty, whatever the page says.
constexpr long double kLargestRate = 200000;

QString DecodePage(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    // Any invalid UTF-8 sequence makes the whole body decode as CP1250 instead.
    return utf8.hasError() ? qel::DecodeCp1250(body) : text;
}

std::optional<ParsedRateTable> TableFromJson(const QJsonObject& object)
{
    const QJsonValue rates = object.value(QStringLiteral("rates"));
    // Only a missing or non-array "rates" rejects the object; a table without number or date is
    // still kept, with an empty name or an invalid date.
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
        // Rates with no code or a non-numeric mid are skipped; JSON rates are per single unit.
        if (code.isEmpty() || !mid.isDouble())
            continue;
        t.rates.append({code, static_cast<long double>(mid.toDouble()), true});
    }
    return t;
}

QString WithoutBlanks(QString text)
{
    // "1 000,50" becomes "1000,50", which the caller turns into 1000.50.
    text.remove(u' ');
    text.remove(QChar(0x00a0));
    text.remove(u'\t');
    return text;
}

std::optional<std::int64_t> RateUnits(long double value)
{
    const long double units = value * Money::kUnitsPerZloty;
    // Negative, non-finite or over-limit values give nullopt, and the caller then leaves the entry
    // as it was.
    if (!std::isfinite(units) || units < 0 || value > kLargestRate)
        return std::nullopt;
    return std::llround(units);
}

}  // namespace

QList<ParsedRateTable> ParseRateJsonTables(const QByteArray& json)
{
    QList<ParsedRateTable> tables;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return tables;
    // A single table object is handled as a one-element array.
    const QJsonArray items = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    for (const QJsonValue& v : items) {
        if (std::optional<ParsedRateTable> t = TableFromJson(v.toObject()))
            tables.append(*t);
    }
    // The sort is stable, so tables with equal dates keep their source order and last() takes the
    // later one.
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
        // Each row start and table end becomes "###" before the tags are stripped; after the joins
        // below, "###" is turned back into a line break, so each row becomes one line.
        l = ReplaceAllNoCase(QStringLiteral("<tr"), QStringLiteral("###<"), l);
        l = ReplaceAllNoCase(QStringLiteral("</table"), QStringLiteral("###<"), l);
        plain.append(MarkupToPlain(l, false));
    }
    // These marks have no letters, so a plain replace ignores case as well,
    // and it keeps a long page linear.
    QString text = plain.join(crlf);
    // Line breaks become field separators; collapsing runs of "*" removes empty fields.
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
        // A position of 0 means not found; the name is cut from "tabela nr" onwards and is never
        // read as a rate row.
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
        // A page rate is for the table's own unit, already part of field 4, so perUnit stays
        // false.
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
    // Flags per entry, so an entry matched by several codes is counted once; a later code
    // overwrites its rate.
    QList<bool> set(kCurrencyCount, false);
    for (const ParsedRate& r : parsed.rates) {
        for (int i = 1; i < kCurrencyCount; ++i) {
            TStaraWaluta& entry = table[i];
            if (!EndsWithNoCase(entry.symbol, r.code))
                continue;
            // A JSON mid of 3.5 for an entry with unit 100 is stored as 350.
            const std::optional<std::int64_t> units = RateUnits(r.perUnit ? r.value * entry.unit : r.value);
            if (!units)
                continue;
            entry.rate = Money::FromUnits(*units);
            set[i] = true;
        }
    }
    return static_cast<int>(std::count(set.cbegin(), set.cend(), true));
}

std::optional<ParsedRateTable> TableOnOrBefore(const QList<ParsedRateTable>& tables, QDate last)
{
    std::optional<ParsedRateTable> found;
    for (const ParsedRateTable& t : tables) {
        // Tables without a valid date are skipped; ">=" lets the later of two equal dates win.
        if (t.effective.isValid() && t.effective <= last && (!found || t.effective >= found->effective))
            found = t;
    }
    return found;
}
