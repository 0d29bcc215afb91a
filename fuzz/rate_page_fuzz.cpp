// libFuzzer target: any bytes read as a web page of table rows give codes
// without blanks or field marks and only rates a table may hold; and a page
// with a table of one row added at its end reads as the page alone plus that
// row, the table then named as that table says (no page, however damaged,
// swallows or changes what follows it).

#include "rate_table_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray kTableAfter = "\n</table>\n<p class=\"naglowek\">Tabela nr 163/A/NBP/2002 z dnia 2002-08-21</p>\n"
                               "<table border=\"1\">\n<tr>\n<td>USA</td>\n<td>dolar</td>\n<td>1 USD</td>\n"
                               "<td>4,1234</td>\n</tr>\n</table>\n";

void CheckFields(const ParsedRateTable& t)
{
    for (const ParsedRate& r : t.rates) {
        if (r.code.isEmpty() || r.perUnit)
            std::abort();
        for (const QChar c : r.code) {
            if (c == u'*' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x00a0))
                std::abort();
        }
    }
    if (t.name.contains(u'*') || t.name.contains(u'\n'))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray start = page.trimmed().left(1);
    if (start == "[" || start == "{")
        return -1;  // JSON: the other target's
    QString plain;
    const ParsedRateTable alone = ParseRateAnswer(page, &plain);
    CheckFields(alone);
    CheckApplyRates(alone);
    if (plain.contains(QStringLiteral("**")))
        std::abort();

    static const ParsedRateTable added = ParseRateAnswer(kTableAfter);
    if (added.rates.size() != 1 || added.name.isEmpty())
        std::abort();
    const ParsedRateTable both = ParseRateAnswer(page + kTableAfter);
    ParsedRateTable expected = alone;
    expected.rates += added.rates;
    if (both.name != added.name || !SameRates(both, expected))
        std::abort();
    return 0;
}
