/*
 * Tests the parsers that turn the bank's answers into ParsedRateTable values, and ApplyRates,
 * which writes them into a currency table. A JSON answer gives a name, an effective date and rates
 * per single unit. The old HTML page gives star-separated lines whose fields are counted from the
 * line start. ParseRateAnswer chooses between the two by the first non-blank character. ApplyRates
 * fills a copy of the built-in table and returns how many entries it set.
 */
#include "rates/rate_parse.h"

#include "rates_fixture.h"

namespace {

// Indexes into the currency table, matching the other rate tests.
constexpr int kUsd = 16;
constexpr int kJpy = 10;
constexpr int kHuf = 19;
constexpr int kXdr = 23;

TEST(RateJson, TableNameAndRatesPerUnit)
{
    const std::optional<ParsedRateTable> t = ParseRateJson(RatesTest::Fixture("tabela_a.json"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->name, QStringLiteral("Tabela nr 238/A/NBP/2020 z dnia 2020-12-07"));
    EXPECT_EQ(t->effective, QDate(2020, 12, 7));
    ASSERT_EQ(t->rates.size(), 16);
    CurrencyTable table = BuiltInCurrencies();
    EXPECT_EQ(ApplyRates(table, *t), 25);  // every entry but the złoty; all the euro rows
    EXPECT_EQ(table[kUsd].rate.units(), 37011);
    EXPECT_EQ(table[kJpy].rate.units(), 35598);  // 0,035598 per yen: 3,5598 per 100
    EXPECT_EQ(table[kHuf].rate.units(), 12467);
    EXPECT_EQ(table[kXdr].rate.units(), 53277);
    // Entry 1 gets the same euro rate as kEuroIndex, as every euro row does.
    EXPECT_EQ(table[1].rate.units(), 44867);
    EXPECT_EQ(table[kEuroIndex].rate.units(), 44867);
    // The złoty stays at 1,0000, held as 10000 units.
    EXPECT_EQ(table[0].rate.units(), 10000);
    // ApplyRates sets only rate; previous is left at zero.
    EXPECT_TRUE(table[kUsd].previous.isZero());
}

TEST(RateJson, NotTheBanksJsonGivesNothing)
{
    // Empty text, an object instead of a list, and truncated JSON all give no table.
    EXPECT_FALSE(ParseRateJson("").has_value());
    EXPECT_FALSE(ParseRateJson("{\"status\":404}").has_value());
    EXPECT_FALSE(ParseRateJson("[{\"no\":\"1\"").has_value());
    // The tables arrive newest first.
    const QList<ParsedRateTable> two = ParseRateJsonTables(
        "[{\"no\":\"2/A\",\"effectiveDate\":\"2020-12-02\",\"rates\":[]},"
        "{\"no\":\"1/A\",\"effectiveDate\":\"2020-12-01\",\"rates\":[{\"code\":\"USD\",\"mid\":\"x\"}]}]");
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].effective, QDate(2020, 12, 1));  // in date order
    EXPECT_TRUE(two[0].rates.isEmpty());             // a rate that is no number is no rate
}

TEST(RatePage, RowsBecomeFieldsAndTheNameLineNamesTheTable)
{
    QString plain;
    // The optional out parameter receives the page as plain text, one row per CRLF-led line.
    const ParsedRateTable t = ParseRatePage(QString::fromUtf8(RatesTest::Fixture("kursy_a.html")), &plain);
    EXPECT_EQ(t.name, QStringLiteral("Tabela Nr 163/A/NBP/2002 z Dnia 2002-08-21"));
    EXPECT_TRUE(plain.contains(QStringLiteral("\r\n*usa*dolar amerykański*1 usd*4,1234*"))) << plain.toStdString();
    CurrencyTable table = BuiltInCurrencies();
    EXPECT_EQ(ApplyRates(table, t), 1 + 1 + 13);  // USD, JPY and the 13 euro rows; HUF has no number
    EXPECT_EQ(table[kUsd].rate.units(), 41234);
    EXPECT_EQ(table[kJpy].rate.units(), 34567);   // the rate of 100 yen, as it stands
    EXPECT_EQ(table[kEuroIndex].rate.units(), 40050);
    // HUF keeps its built-in rate, because its row on the page has no number.
    EXPECT_EQ(table[kHuf].rate.units(), 14839);
}

// One page line, the rate code it should give, and the value.
struct LineCase {
    const char* line;
    const char* code;   // empty: the line gives no rate
    long double value;
};

class PageLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PageLineTest, FieldsAreCountedFromTheLineStart)
{
    const LineCase c = GetParam();
    // The line follows a <tr> tag, as rows do on the page.
    const ParsedRateTable t = ParseRatePage(QStringLiteral("<tr>") + QString::fromUtf8(c.line));
    if (*c.code == 0) {
        EXPECT_TRUE(t.rates.isEmpty());
        return;
    }
    ASSERT_EQ(t.rates.size(), 1);
    // Codes come lower-cased with the unit in front, such as 1gbp.
    EXPECT_EQ(t.rates[0].code, QString::fromUtf8(c.code));
    EXPECT_DOUBLE_EQ(static_cast<double>(t.rates[0].value), static_cast<double>(c.value));
    // A page rate is for the unit written in field 4, not for a single unit.
    EXPECT_FALSE(t.rates[0].perUnit);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageLineTest,
    ::testing::Values(LineCase{"a*b*1 GBP*5,8547", "", 0},             // field 1 is the text before the first "*"
                      LineCase{"*a*b*1 GBP*5,8547", "1gbp", 5.8547L},
                      LineCase{"*a*b*1 GBP*5.8547*x", "1gbp", 5.8547L},
                      LineCase{"*a*1 GBP", "", 0},                       // fewer than four separators
                      LineCase{"*a*b*1 GBP*brak", "", 0}));              // field 5 no number

TEST(RateAnswer, JsonOrPageByTheFirstCharacter)
{
    // Leading spaces are skipped before the first character selects the JSON parser.
    EXPECT_EQ(ParseRateAnswer("  " + RatesTest::Fixture("tabela_a.json")).rates.size(), 16);
    // The page gives three rates (USD, JPY and the euro); HUF's row has none.
    EXPECT_EQ(ParseRateAnswer(RatesTest::Fixture("kursy_a.html")).rates.size(), 3);
    // A page in the old code page reads as well.
    const ParsedRateTable t = ParseRateAnswer("<tr>\r\n*x*z\xb3oty*1 USD*4,0000\r\n");
    ASSERT_EQ(t.rates.size(), 1);
    // Empty input gives a table with no rates, not an error.
    EXPECT_TRUE(ParseRateAnswer("").rates.isEmpty());
}

}  // namespace
