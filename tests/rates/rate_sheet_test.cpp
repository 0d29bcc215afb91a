/*
 * Tests the rate sheet rows, rate text formatting and parsing, the currency choice list, and the
 * calculator built on them. RateSheetRows turns a currency table into one row of text cells per
 * symbol and, when asked, compares each rate with its previous value. CurrencyChoices lists
 * symbols for the calculator. Calculate converts an amount between two choices and explains the
 * result in HTML. The helpers here find a choice by table index and collect the symbol column of
 * the rows.
 */
#include "rates/rate_sheet.h"

#include "rates_fixture.h"

namespace {

constexpr int kUsd = 16;
constexpr int kJpy = 10;

// Builds a list from UTF-8 literals so that expected cells with Polish letters compare correctly.
QStringList Texts(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* t : utf8)
        list << QString::fromUtf8(t);
    return list;
}

// Returns the choice for a table index, or a default-constructed choice when none matches.
CurrencyChoice ChoiceOf(const QList<CurrencyChoice>& choices, int index)
{
    for (const CurrencyChoice& c : choices)
        if (c.index == index)
            return c;
    return {};
}

QStringList Symbols(const QList<RateRow>& rows)
{
    QStringList s;
    for (const RateRow& r : rows)
        s << r.cells[rcSymbol];
    return s;
}

TEST(RateSheet, BuiltInTableShowsThirteenSymbolsWithoutChanges)
{
    // Rows come in alphabetical order of symbol, one per symbol even where several entries share
    // EUR.
    const QList<RateRow> rows = RateSheetRows(BuiltInCurrencies(), true);
    EXPECT_EQ(Symbols(rows), Texts({"AUD", "CAD", "CHF", "CZK", "DKK", "EUR", "GBP", "HUF", "JPY", "NOK", "SEK",
                                          "USD", "XDR"}));
    const RateRow& eur = rows[5];
    EXPECT_EQ(eur.index, 25);  // the highest entry of a symbol stands for it
    // Cells run unit, symbol, rate, inverse, change, percent, name. The inverse 1/3,5977 = 0,27795
    // shows as 0,278, and the change cells stay empty with no previous rate.
    EXPECT_EQ(eur.cells, Texts({"1", "EUR", "3,5977", "0,278", "", "", "EURO"}));
    const RateRow& jpy = rows[8];
    EXPECT_EQ(jpy.index, kJpy);
    // The inverse is taken of the quoted 100-yen rate, 1/3,0989 = 0,32269, shown as 0,3227.
    EXPECT_EQ(jpy.cells, Texts({"100", "JPY", "3,0989", "0,3227", "", "", "jen japoński"}));
    EXPECT_EQ(RateColumnTitles().size(), rcCount);
}

struct ChangeCase {
    std::int64_t previous;
    std::int64_t rate;
    const char* change;
    const char* percent;
};

class RateChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(RateChangeTest, ShowsChangeAndPercentage)
{
    const ChangeCase c = GetParam();
    CurrencyTable t = BuiltInCurrencies();
    // Units are ten-thousandths, so 40000 is 4,0000.
    t[kUsd].previous = Money::FromUnits(c.previous);
    t[kUsd].rate = Money::FromUnits(c.rate);
    const QList<RateRow> rows = RateSheetRows(t, true);
    const RateRow& usd = rows[Symbols(rows).indexOf(QStringLiteral("USD"))];
    EXPECT_EQ(usd.cells[rcChange], QString::fromUtf8(c.change));
    EXPECT_EQ(usd.cells[rcPercent], QString::fromUtf8(c.percent));
    // Without a previous table nothing is compared.
    const QList<RateRow> plain = RateSheetRows(t, false);
    EXPECT_TRUE(plain[Symbols(plain).indexOf(QStringLiteral("USD"))].cells[rcChange].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RateChangeTest,
                         ::testing::Values(ChangeCase{40000, 41000, "0,1", "+2,50%"},
                                           ChangeCase{41000, 40000, "-0,1", "-2,50%"},
                                           ChangeCase{40000, 40000, "", ""},       // unchanged
                                           ChangeCase{0, 40000, "", ""},           // no previous rate
                                           ChangeCase{40000, 100000, "6", "+150,00%"},  // more than doubled
                                           ChangeCase{40000, 0, "-4", ""}));       // rate wiped out

TEST(RateSheet, InverseOfZeroIsADashAndTypedRatesAreRead)
{
    // A zero rate has no inverse, so a dash is shown; 1/4,0543 = 0,24665 rounds to 0,2467.
    EXPECT_EQ(InverseRateText(Money()), QStringLiteral("-"));
    EXPECT_EQ(InverseRateText(Money::FromUnits(40543)), QStringLiteral("0,2467"));
    EXPECT_EQ(ParseRateText(QStringLiteral("4,1234"))->units(), 41234);
    // Surrounding spaces are trimmed, and a point reads like a comma.
    EXPECT_EQ(ParseRateText(QStringLiteral(" 4.1 "))->units(), 41000);
    EXPECT_FALSE(ParseRateText(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(ParseRateText(QString()).has_value());
}

TEST(RateSheet, CurrencyListsStartWithTheZlotyAndNameEachSymbolOnce)
{
    const QList<CurrencyChoice> choices = CurrencyChoices(BuiltInCurrencies());
    // Fourteen choices: the złoty plus the thirteen sheet symbols.
    ASSERT_EQ(choices.size(), 14);
    EXPECT_EQ(choices[0].text, QStringLiteral("PLN: złoty polski"));
    EXPECT_EQ(choices[0].index, 0);
    // The euro comes right after the złoty and uses the highest euro entry, 25.
    EXPECT_EQ(choices[1].text, QStringLiteral("EUR: EURO"));
    EXPECT_EQ(choices[1].index, 25);
    EXPECT_EQ(choices[2].text, QStringLiteral("AUD: dolar australijski"));
    // ChoiceSymbol reads back the symbol before the colon.
    EXPECT_EQ(ChoiceSymbol(choices[2].text), QStringLiteral("AUD"));
}

class CalculatorTest : public RatesTest {};

TEST_F(CalculatorTest, InformationTellsBothWaysAndTheTableDates)
{
    const QList<CurrencyChoice> choices = CurrencyChoices(BuiltInCurrencies());
    CalculatorInput in;
    in.amount = Money::FromZloty(1);
    in.amountText = CalculatorAmountText(in.amount);
    in.source = ChoiceOf(choices, kUsd);
    in.target = choices[0];
    CalculatorResult r = Calculate(in, BuiltInCurrencies());
    // 1 USD at 4,0543 gives 4,0543 PLN.
    EXPECT_EQ(r.resultText, QStringLiteral("4,0543"));
    // The reverse figure, 1/4,0543 = 0,2466, is shown to two places as 0,25. With no table dates,
    // the footer names the built-in rates.
    EXPECT_EQ(r.info, QStringLiteral("Jeśli dasz <b>1,0000 USD</b>, otrzymasz za to <b><u>4,0543 PLN.</b></u>"
                                     "<br>Aby natomiast <b>otrzymać</b> 1,0000 PLN, musisz wyłożyć <b>0,25 USD</b>."
                                     "<hr><br><br>Kursy wbudowane w program: nie pobrano jeszcze żadnej tabeli. "));

    // With dates set, the footer names each table's weekday and date and its age; wczoraj for 7
    // December means the fixture's today is 8 December.
    in.latest = qel::ToDateTime(QDate(2020, 12, 7));
    in.previous = qel::ToDateTime(QDate(2020, 12, 4));
    r = Calculate(in, BuiltInCurrencies());
    EXPECT_TRUE(r.info.endsWith(QStringLiteral("<hr><br><br>Kurs z pon., 7 12 2020 (wczoraj). "
                                               "<br>Poprzedni kurs z pt., 4 12 2020 (4 dni temu).")))
        << r.info.toStdString();
}

TEST_F(CalculatorTest, ZeroTargetRateSaysSoInsteadOfAResult)
{
    CurrencyTable t = BuiltInCurrencies();
    // A zero USD rate makes converting złoty into dollars impossible.
    t[kUsd].rate = Money();
    const QList<CurrencyChoice> choices = CurrencyChoices(t);
    CalculatorInput in;
    in.amount = Money::FromZloty(1);
    in.amountText = CalculatorAmountText(in.amount);
    in.source = choices[0];
    in.target = ChoiceOf(choices, kUsd);
    const CalculatorResult r = Calculate(in, t);
    // No result text is given, only an explanation naming the symbol.
    EXPECT_TRUE(r.resultText.isEmpty());
    EXPECT_TRUE(r.info.startsWith(QStringLiteral("<b>Nie mogę przeliczyć kwoty na walutę USD.</b><br>"))) << r.info.toStdString();
}

}  // namespace
