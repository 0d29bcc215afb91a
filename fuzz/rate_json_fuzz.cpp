// libFuzzer target: any bytes read as the bank's JSON give tables in date
// order whose rates, written back as the bank's JSON, read again to the same
// tables; put into a currency table they give only rates a table may hold.

#include "rate_table_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A JSON string with every character outside printable ASCII escaped, so that
// any UTF-16 text, lone surrogates included, comes back as it was.
QByteArray JsonString(const QString& text)
{
    QByteArray out("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != u'"' && u != u'\\')
            out += static_cast<char>(u);
        else
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
    }
    return out + '"';
}

// The table number and date text that make the table's name, or nothing when
// the name was made of no number (then no table number is written).
struct NameParts {
    QString number;
    QString date;
};

NameParts SplitName(const ParsedRateTable& t)
{
    const QString head = QStringLiteral("Tabela nr ");
    if (t.name.isEmpty())
        return {QString(), t.effective.isValid() ? t.effective.toString(Qt::ISODate) : QString()};
    if (!t.name.startsWith(head))
        std::abort();
    const QString rest = t.name.mid(head.size());
    if (!t.effective.isValid())
        return {rest, QString()};  // a date that is no date stays in the number
    const QString joint = QStringLiteral(" z dnia ");
    for (qsizetype at = rest.lastIndexOf(joint); at >= 0; at = at > 0 ? rest.lastIndexOf(joint, at - 1) : -1) {
        const QString date = rest.mid(at + joint.size());
        if (QDate::fromString(date, Qt::ISODate) == t.effective)
            return {rest.left(at), date};
    }
    std::abort();  // a valid date the name does not hold
}

QByteArray TablesJson(const QList<ParsedRateTable>& tables)
{
    QByteArray out("[");
    for (const ParsedRateTable& t : tables) {
        if (out.size() > 1)
            out += ',';
        const NameParts parts = SplitName(t);
        out += "{\"table\":\"A\"";
        if (!parts.number.isEmpty())
            out += ",\"no\":" + JsonString(parts.number);
        if (!parts.date.isEmpty())
            out += ",\"effectiveDate\":" + JsonString(parts.date);
        out += ",\"rates\":[";
        for (qsizetype k = 0; k < t.rates.size(); ++k) {
            out += (k ? ",{\"code\":" : "{\"code\":") + JsonString(t.rates[k].code) + ",\"mid\":" +
                   QByteArray::number(static_cast<double>(t.rates[k].value), 'g', 17) + '}';
        }
        out += "]}";
    }
    return out + ']';
}

bool SameTables(const QList<ParsedRateTable>& a, const QList<ParsedRateTable>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].effective != b[i].effective || !SameRates(a[i], b[i]))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<ParsedRateTable> tables = ParseRateJsonTables(json);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (i > 0 && tables[i].effective < tables[i - 1].effective)
            std::abort();
        for (const ParsedRate& r : tables[i].rates) {
            if (r.code.isEmpty() || r.code != r.code.trimmed() || !r.perUnit || !std::isfinite(r.value))
                std::abort();
        }
        CheckApplyRates(tables[i]);
    }

    // The table taken is the last by date; the answer of the address reads the same.
    const std::optional<ParsedRateTable> last = ParseRateJson(json);
    if (last.has_value() == tables.isEmpty() || (last && !SameTables({*last}, {tables.last()})))
        std::abort();
    const QByteArray start = json.trimmed().left(1);
    if (start == "[" || start == "{") {
        const ParsedRateTable answer = ParseRateAnswer(json);
        if (!SameTables({answer}, {last.value_or(ParsedRateTable())}))
            std::abort();
    }

    if (!tables.isEmpty() && !SameTables(ParseRateJsonTables(TablesJson(tables)), tables))
        std::abort();
    return 0;
}
