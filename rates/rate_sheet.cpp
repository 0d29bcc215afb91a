/*
 * Turns a currency table into what the rates window shows: grid rows of formatted rate, inverse,
 * change and percentage cells, the calculator's currency list, and the calculator's result with
 * its HTML information text. EntriesBySymbol walks entries 25 down to 1 and keeps the first entry
 * met for each symbol, so the grid and the choice list show one item per symbol and the highest
 * index wins. Calculate converts the amount both ways with ConvertCurrency. It catches the errors
 * that call raises and turns them into panel text, then adds lines for the latest and previous
 * table dates.
 */
#include "rates/rate_sheet.h"

#include "core/messages.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/money.h"

#include <algorithm>
#include <cmath>

namespace {

// Entries 25 down to 1, each symbol once (its highest entry).
QList<int> EntriesBySymbol(const CurrencyTable& table)
{
    QList<int> entries;
    QStringList seen;
    // Going downward is what makes the highest index win. With the built-in table, the many EUR
    // rows give only entry 25. Entry 0 is never included.
    for (int i = kCurrencyCount - 1; i >= 1; --i) {
        if (seen.contains(table[i].symbol))
            continue;
        seen.append(table[i].symbol);
        entries.append(i);
    }
    return entries;
}

}  // namespace

const QStringList& RateColumnTitles()
{
    static const QStringList titles = {QStringLiteral("jednostka"), QStringLiteral("symbol"), QStringLiteral("kurs"),
                                       QStringLiteral("odwrotny"),  QStringLiteral("zmiana"), QStringLiteral("%"),
                                       QStringLiteral("nazwa waluty")};
    return titles;
}

QString RateText(Money rate)
{
    return SafeFormat(QStringLiteral("%.04f"), rate.toReal());
}

QString InverseRateText(Money rate)
{
    // A zero rate shows "-" instead of dividing by zero.
    if (rate.isZero())
        return QStringLiteral("-");
    // Four significant digits of the reciprocal, e.g. a rate of 4.0543 gives about 0.2466.
    return SafeFormat(QStringLiteral("%.4g"), 1.0L / rate.toReal());
}

QString RateChangeText(Money rate, Money previous)
{
    // The plain difference, e.g. 4.1543 against 4.0543 gives 0.1.
    return SafeFormat(QStringLiteral("%.4g"), (rate - previous).toReal());
}

QString RateChangePercent(Money rate, Money previous)
{
    // A fall is measured against the new rate, as the family's programs always
    // showed it. The ratio less one, not its fraction, so that a rate that more
    // than doubled shows over 100 %.
    const bool rose = rate > previous;
    // Rate 4.10 against 4.00 rose: ratio 1.025, giving +2.50%. Rate 4.00 against 4.10 fell: ratio
    // 4.10/4.00 = 1.025, giving -2.50%. The divisor must not be zero; RateSheetRows checks that
    // previous is above 0 and that the rate is not 0.
    const long double ratio = rose ? rate.toReal() / previous.toReal() : previous.toReal() / rate.toReal();
    const Money percent = RoundToGrosz(Money::FromReal((ratio - 1) * 100));
    return SafeFormat(rose ? QStringLiteral("+%f%%") : QStringLiteral("-%f%%"), percent.toReal());
}

std::optional<Money> ParseRateText(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    // Text that is not a number, infinities, NaN and magnitudes above 200000 are all refused.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 200000.0)
        return std::nullopt;
    // Rounded to the nearest whole Money unit.
    return Money::FromUnits(std::llround(value * Money::kUnitsPerZloty));
}

QList<RateRow> RateSheetRows(const CurrencyTable& table, bool showChanges)
{
    QList<RateRow> rows;
    for (int i : EntriesBySymbol(table)) {
        const TStaraWaluta& e = table[i];
        RateRow row;
        row.index = i;
        // Change cells stay empty unless changes are wanted, a previous rate above 0 was stored,
        // and it differs from the current one.
        const bool changed = showChanges && e.previous > Money() && e.previous != e.rate;
        row.cells = {QString::number(e.unit),
                     e.symbol,
                     RateText(e.rate),
                     InverseRateText(e.rate),
                     changed ? RateChangeText(e.rate, e.previous) : QString(),
                     changed && !e.rate.isZero() ? RateChangePercent(e.rate, e.previous) : QString(),
                     e.name};
        rows.append(row);
    }
    // Orders rows by the symbol cell's text. Symbols are already unique here.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RateRow& a, const RateRow& b) { return a.cells[rcSymbol] < b.cells[rcSymbol]; });
    return rows;
}

QList<CurrencyChoice> CurrencyChoices(const CurrencyTable& table)
{
    // PLN is always first, using entry 0. The items after it stay in descending index order,
    // unsorted.
    QList<CurrencyChoice> choices{{QStringLiteral("PLN: złoty polski"), kZlotyIndex}};
    for (int i : EntriesBySymbol(table))
        choices.append({SafeFormat(QStringLiteral("%s: %s"), table[i].symbol, table[i].name), i});
    return choices;
}

QString ChoiceSymbol(const QString& choiceText)
{
    // "USD: dolar amerykański" gives "USD". Text without a colon comes back whole.
    const qsizetype colon = choiceText.indexOf(u':');
    return colon < 0 ? choiceText : choiceText.left(colon);
}

QString CalculatorAmountText(Money amount)
{
    return FormatMoneyNumber(amount, 4);
}

namespace {

QString DateLine(const QString& format, TDateTime date)
{
    return SafeFormat(format, PolishFormatDateTime(QStringLiteral("ddd, d mm yyyy"), date), RelativeDayPhrase(date));
}

}  // namespace

CalculatorResult Calculate(const CalculatorInput& in, const CurrencyTable& table)
{
    CalculatorResult r;
    // The symbols are used only in the panel text. Conversion uses the choices' indices.
    const QString from = ChoiceSymbol(in.source.text);
    const QString to = ChoiceSymbol(in.target.text);
    try {
        r.result = ConvertCurrency(in.source.index, in.target.index, in.amount, table);
        r.resultText = CalculatorAmountText(r.result);
        // Converting the same amount from target back to source gives what must be paid to receive
        // it. For example, with USD at 4.0543 and 100 typed from PLN to USD, the result is about
        // 24.66 USD and back is 405.43 PLN.
        const Money back = ConvertCurrency(in.target.index, in.source.index, in.amount, table);
        r.info = SafeFormat(QStringLiteral("Jeśli dasz <b>%s %s</b>, otrzymasz za to <b><u>%s %s.</b></u>"),
                            in.amountText, from, r.resultText, to) +
                 SafeFormat(QStringLiteral("<br>Aby natomiast <b>otrzymać</b> %s %s, musisz wyłożyć <b>%.2f %s</b>."),
                            in.amountText, to, back.toReal(), from);
    } catch (const EQelError& error) {
        // A rate of 0 cannot be divided by: the panel says why instead of a result.
        const MessageParts parts = SplitMessage(error.message().mid(error.message().startsWith(u'%') ? 1 : 0));
        // The result text may have been set before the second conversion threw.
        r.resultText.clear();
        r.info = QStringLiteral("<b>") + parts.head + QStringLiteral("</b><br>") + parts.detail;
    }
    // The separator follows both the result and the error text.
    r.info += QStringLiteral("<hr><br><br>");
    // A latest date of 0 means no table has been fetched. The previous-table line appears only
    // when that date is non-zero.
    if (in.latest == 0)
        r.info += QStringLiteral("Kursy wbudowane w program: nie pobrano jeszcze żadnej tabeli. ");
    else
        r.info += DateLine(QStringLiteral("Kurs z %s (%s). "), in.latest);
    if (in.previous != 0)
        r.info += DateLine(QStringLiteral("<br>Poprzedni kurs z %s (%s)."), in.previous);
    return r;
}
