/*
 * Tests recovery compensation: the euro tier a claim gets from its value and due day, and the day
 * whose euro rate converts it to złoty. It also tests how that rate is found in the local rate
 * store or downloaded from NBP. The CompensationRates fixture loads the store in a fresh scratch
 * home. It swaps the global file fetcher for a lambda that logs each URL and writes the test's
 * answer bytes into the target file. TearDown restores the earlier fetcher.
 */
#include "calc/recovery_compensation.h"

#include "core/file_transfer.h"
#include "core/messages.h"
#include "rates/rate_store.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return qel::ToDateTime(QDate(y, m, d)); }
QString U(const char* text) { return QString::fromUtf8(text); }

struct TierCase {
    std::int64_t grosze;  // the claim
    TDateTime due;
    int euro;
};

class CompensationTiers : public ::testing::TestWithParam<TierCase> {};

TEST_P(CompensationTiers, ByValueAndDueDay)
{
    EXPECT_EQ(CompensationEuro(Money::FromGrosze(GetParam().grosze), GetParam().due), GetParam().euro);
}

// Claims up to 5000 zł get 40 EUR, those above and below 50000 zł get 70, and 50000 zł and up get
// 100. An earlier due day keeps even a 100000 zł claim at 40. The earliest due day shown gives 0,
// and so does a zero claim.
INSTANTIATE_TEST_SUITE_P(
    Act, CompensationTiers,
    ::testing::Values(TierCase{300000, D(2024, 3, 15), 40}, TierCase{500000, D(2023, 6, 10), 40},
                      TierCase{500001, D(2022, 11, 30), 70}, TierCase{2000000, D(2024, 1, 2), 70},
                      TierCase{4999999, D(2024, 1, 2), 70}, TierCase{5000000, D(2025, 3, 31), 100},
                      TierCase{10000000, D(2019, 12, 15), 40}, TierCase{2000000, D(2020, 1, 31), 70},
                      TierCase{10000000, D(2019, 12, 31), 40}, TierCase{10000000, D(2020, 1, 1), 100},
                      TierCase{100, D(2013, 4, 28), 40}, TierCase{10000000, D(2013, 4, 27), 0},
                      TierCase{0, D(2024, 3, 15), 0}));

struct RateDayCase {
    TDateTime due;
    TDateTime rateDay;  // the last business day of the month before
};

class CompensationRateDay : public ::testing::TestWithParam<RateDayCase> {};

TEST_P(CompensationRateDay, LastBusinessDayOfThePreviousMonth)
{
    // CompensationRateMonthEnd gives the end of the month before the due day.
    // LastBusinessDayOfMonth steps back from there over weekends and holidays.
    EXPECT_EQ(LastBusinessDayOfMonth(CompensationRateMonthEnd(GetParam().due)), GetParam().rateDay);
}

INSTANTIATE_TEST_SUITE_P(
    Months, CompensationRateDay,
    ::testing::Values(RateDayCase{D(2024, 3, 15), D(2024, 2, 29)}, RateDayCase{D(2024, 1, 2), D(2023, 12, 29)},
                      RateDayCase{D(2020, 1, 31), D(2019, 12, 31)}, RateDayCase{D(2019, 12, 1), D(2019, 11, 29)},
                      RateDayCase{D(2018, 6, 10), D(2018, 5, 30)},  // 31 May 2018: Corpus Christi
                      RateDayCase{D(2017, 1, 5), D(2016, 12, 30)}, RateDayCase{D(2024, 4, 30), D(2024, 3, 29)}));

class CompensationRates : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadRateStore();
        // Installed after LoadRateStore. The replaced fetcher is kept in previous_ so TearDown can
        // put it back.
        previous_ = SetFileFetcher([this](const QString& url, const QString& file) {
            fetched << url;
            FetchResult r;
            // A null answer stands for no connection: nothing is written and the failure text is
            // returned. Otherwise the bytes land in the file the caller reads next.
            r.stored = !answer.isNull() && WriteFileBytes(file, answer);
            if (!r.stored)
                r.failure = U("Brak połączenia z internetem.");
            return r;
        });
    }
    void TearDown() override { SetFileFetcher(std::move(previous_)); }
    static void Store(TDateTime day, const char* name, std::int64_t euroUnits)
    {
        // Starts from the built-in currency table and changes only the euro rate, so the stored
        // section differs from it only there.
        CurrencyTable table = BuiltInCurrencies();
        for (TStaraWaluta& entry : table) {
            if (entry.symbol == QStringLiteral("EUR"))
                entry.rate = Money::FromUnits(euroUnits);
        }
        // A failing ASSERT in this static void helper ends only the helper.
        ASSERT_TRUE(WriteTableSection(RateStorePath(), static_cast<int>(day), U(name), table));
    }
    static QString Missing(const std::function<void()>& action)
    {
        // Turns an EQelError from the action into its message. An action that throws nothing
        // yields an empty QString, so comparing it with a message fails visibly.
        try {
            action();
        } catch (const EQelError& e) {
            return e.message();
        }
        return QString();
    }

    ScratchHome home{"2025-06-30T10:00:00"};
    qel::ScriptedPrompts prompts;
    QByteArray answer;
    QStringList fetched;
    FileFetcher previous_;
};

TEST_F(CompensationRates, TheStoreGivesTheMonthsLastTable)
{
    EXPECT_FALSE(StoredEuroRate(D(2024, 2, 29)).has_value());
    // A table from the middle of the month is not the one.
    Store(D(2024, 2, 15), "Tabela nr 032/A/NBP/2024 z dnia 2024-02-15", 43210);
    EXPECT_FALSE(StoredEuroRate(D(2024, 2, 29)).has_value());
    Store(D(2024, 2, 29), "Tabela nr 043/A/NBP/2024 z dnia 2024-02-29", 43190);
    const std::optional<EuroRate> rate = StoredEuroRate(D(2024, 2, 29));
    ASSERT_TRUE(rate.has_value());
    // FromUnits holds four decimal places, so 43190 reads as 4,3190 zł per euro. The table number
    // is taken from the section's name.
    EXPECT_EQ(rate->rate, Money::FromUnits(43190));
    EXPECT_EQ(rate->table, U("043/A/NBP/2024"));
    EXPECT_EQ(rate->date, D(2024, 2, 29));

    const RecoveryCompensation c = CompensationFor(Money::FromZloty(3000), D(2024, 3, 15), rate);
    // 40 EUR × 4,3190 gives 172,76 zł, held as 17276 grosze.
    EXPECT_EQ(c.amount, Money::FromGrosze(17276));
    EXPECT_EQ(CompensationLabel(c), U("40 EUR × 4,3190 zł (tabela 043/A/NBP/2024 z 2024-02-29) = 172,76 zł"));
    EXPECT_EQ(CompensationLetterLine(c, D(2024, 4, 2)),
              U("Rekompensata za koszty odzyskiwania należności (art. 10 ustawy o przeciwdziałaniu nadmiernym "
                "opóźnieniom w transakcjach handlowych): <b>40 EUR = 172,76 zł</b><br>"));
    // Demanded before 2020 the act had its first name.
    EXPECT_TRUE(CompensationLetterLine(c, D(2019, 5, 6)).contains(U("ustawy o terminach zapłaty w transakcjach handlowych)")));
    // The rate came from the store, so the fetcher was never called.
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(CompensationRates, WithoutARateTheLabelSaysItWillBeFetched)
{
    const RecoveryCompensation c = CompensationFor(Money::FromZloty(20000), D(2024, 1, 2), std::nullopt);
    EXPECT_EQ(c.euro, 70);
    // The tier is known but the złoty amount is not, so the amount stays zero and the label names
    // the rate day instead.
    EXPECT_FALSE(c.known());
    EXPECT_TRUE(c.amount.isZero());
    EXPECT_EQ(CompensationLabel(c), U("70 EUR × kurs z 2023-12-29 (zostanie pobrany z NBP przy drukowaniu)"));
    // A claim whose due day is too early for any tier gets no compensation and an empty label.
    EXPECT_TRUE(CompensationLabel(CompensationFor(Money::FromZloty(100), D(2013, 1, 2), std::nullopt)).isEmpty());
}

TEST_F(CompensationRates, DownloadedAsTheTableForADayAndKept)
{
    answer = "[{\"no\":\"250/A/NBP/2019\",\"effectiveDate\":\"2019-12-30\",\"rates\":[{\"code\":\"EUR\",\"mid\":4.2571}]},"
             "{\"no\":\"251/A/NBP/2019\",\"effectiveDate\":\"2019-12-31\",\"rates\":[{\"code\":\"EUR\",\"mid\":4.2585}]}]";
    const EuroRate rate = DownloadEuroRate(D(2019, 12, 31));
    ASSERT_EQ(fetched.size(), 1);
    // The request asks for a range of tables that ends on the rate day.
    EXPECT_EQ(fetched[0], U("https://api.nbp.pl/api/exchangerates/tables/A/2019-12-18/2019-12-31/?format=json"));
    // Of the two tables, the one dated on the requested day wins, not the first. 70 × 4,2585 =
    // 298,095, which rounds up to 298,10 zł.
    EXPECT_EQ(rate.rate, Money::FromUnits(42585));
    EXPECT_EQ(rate.table, U("251/A/NBP/2019"));
    EXPECT_EQ(rate.date, D(2019, 12, 31));
    EXPECT_EQ(CompensationFor(Money::FromZloty(20000), D(2020, 1, 31), rate).amount, Money::FromGrosze(29810));
    // Kept: the next letter finds it in the store.
    EXPECT_EQ(StoredEuroRate(D(2019, 12, 31))->rate, Money::FromUnits(42585));
}

TEST_F(CompensationRates, NoRateNoGuess)
{
    const QString message = U("%") + MissingEuroRateMessage(D(2024, 2, 29));
    EXPECT_TRUE(message.startsWith(U("%Brak kursu EUR z ostatniego dnia roboczego miesiąca luty 2024!\r\n")));
    EXPECT_TRUE(message.contains(U("z dnia 29-02-2024")));
    EXPECT_TRUE(message.contains(U("Wezwanie nie zostało wydrukowane.")));
    // No connection: the download's own message follows.
    EXPECT_TRUE(Missing([] { DownloadEuroRate(D(2024, 2, 29)); }).startsWith(message + U("\r\nNie udało się pobrać")));
    // Only a table of the month before, or one without the euro.
    answer = "[{\"no\":\"021/A/NBP/2024\",\"effectiveDate\":\"2024-01-31\",\"rates\":[{\"code\":\"EUR\",\"mid\":4.3434}]}]";
    // A reply holding only another month's table, or a table without EUR, yields the bare message
    // and stores nothing.
    EXPECT_EQ(Missing([] { DownloadEuroRate(D(2024, 2, 29)); }), message);
    EXPECT_FALSE(StoredEuroRate(D(2024, 2, 29)).has_value());
    answer = "[{\"no\":\"043/A/NBP/2024\",\"effectiveDate\":\"2024-02-29\",\"rates\":[{\"code\":\"USD\",\"mid\":3.98}]}]";
    EXPECT_EQ(Missing([] { DownloadEuroRate(D(2024, 2, 29)); }), message);
    // Each of the three downloads called the fetcher again; a failed one leaves nothing behind for
    // the next.
    EXPECT_EQ(fetched.size(), 3);
}

}  // namespace
