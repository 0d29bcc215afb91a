/*
 * Tests the rate store, an INI-style file with one section per table day plus an Aktualizacja
 * section naming the latest and previous days. LoadRateStore reads the latest section into rate
 * and the previous one into previous; entries missing from the file keep their built-in values.
 * SaveRateStore writes the live rates under the latest day. StoredTables lists the sections a user
 * can pick. ConvertCurrency converts amounts through the złoty with a given table.
 */
#include "rates/rate_store.h"

#include "core/database.h"
#include "core/messages.h"
#include "platform/profile.h"
#include "rates_fixture.h"

#include <QDir>

namespace {

using RateStoreTest = RatesTest;

constexpr int kUsd = 16;
constexpr int kJpy = 10;
constexpr int kGbp = 20;

TEST_F(RateStoreTest, WithoutAStoreTheBuiltInTableHolds)
{
    // With no store file, both dates are 0 and the name is a dash.
    EXPECT_EQ(LatestTableDate(), 0);
    EXPECT_EQ(PreviousTableDate(), 0);
    EXPECT_EQ(LatestTableName(), QStringLiteral("-"));
    const CurrencyTable& builtIn = BuiltInCurrencies();
    // Every entry holds its built-in rate and has no previous rate.
    for (int i = 0; i < kCurrencyCount; ++i) {
        EXPECT_EQ(Live(i).rate, builtIn[i].rate) << i;
        EXPECT_TRUE(Live(i).previous.isZero()) << i;
    }
    EXPECT_EQ(builtIn[0].symbol, QStringLiteral("zł"));
    EXPECT_EQ(builtIn[kJpy].unit, 100);
    EXPECT_EQ(builtIn[kEuroIndex].name, QStringLiteral("euro europejskie"));
    // A store key is the unit followed by the symbol.
    EXPECT_EQ(RateKey(builtIn[kJpy]), QStringLiteral("100JPY"));
    // Only the current table is listed, labelled with its name.
    EXPECT_EQ(StoredTables().size(), 1);
    EXPECT_EQ(StoredTables()[0].name, QStringLiteral("- bieżąca: -"));
    // A missing store is not an error, so nothing is shown.
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(RateStoreTest, SavingBeforeAnyDownloadWritesSectionZeroAndReadsItBack)
{
    LiveCurrencies()[kUsd].rate = Money::FromUnits(41234);
    ASSERT_TRUE(SaveRateStore());
    const QString file = RateStorePath();
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Kursy_walut.dat"));
    // Before any download both days are 0, so the rates go under section 0.
    EXPECT_EQ(qel::ReadProfileString(file, QStringLiteral("Aktualizacja"), QStringLiteral("Ostatnia")), QStringLiteral("0"));
    EXPECT_EQ(qel::ReadProfileString(file, QStringLiteral("Aktualizacja"), QStringLiteral("Przedostatnia")), QStringLiteral("0"));
    EXPECT_EQ(qel::ReadProfileString(file, QStringLiteral("0"), QStringLiteral("Nazwa")), QStringLiteral("-"));
    EXPECT_EQ(qel::ReadProfileString(file, QStringLiteral("0"), QStringLiteral("1USD")), QStringLiteral("41234"));
    EXPECT_EQ(qel::ReadProfileString(file, QStringLiteral("0"), QStringLiteral("100JPY")), QStringLiteral("30989"));
    // The złoty entry gets no key.
    EXPECT_FALSE(qel::ProfileHasKey(file, QStringLiteral("0"), QStringLiteral("1zł")));

    LiveCurrencies()[kUsd].rate = Money();
    // Clearing the rate first shows that the loaded value comes from the file.
    LoadRateStore();
    EXPECT_EQ(Units(kUsd), 41234);
    EXPECT_EQ(StoredTables().size(), 1);  // section 0 is never offered
}

TEST_F(RateStoreTest, LatestAndPreviousTablesAreReadWithTheirNames)
{
    const QString file = RateStorePath();
    // The latest table's name holds ~ characters, which read back as double quotes.
    WriteFileBytes(file, "[Aktualizacja]\r\nOstatnia=37489\r\nPrzedostatnia=37488\r\n"
                         "[37488]\r\nNazwa=Tabela nr 162\r\n1USD=40000\r\n1EUR=39000\r\n"
                         "[37489]\r\nNazwa=Tabela nr 163 ~A~\r\n1USD=41000\r\n100JPY=33333\r\n[0]\r\nNazwa=-\r\n");
    LoadRateStore();
    EXPECT_EQ(LatestTableDate(), 37489);
    EXPECT_EQ(PreviousTableDate(), 37488);
    EXPECT_EQ(LatestTableName(), QStringLiteral("Tabela nr 163 \"A\""));
    EXPECT_EQ(Units(kUsd), 41000);
    EXPECT_EQ(Live(kUsd).previous.units(), 40000);
    EXPECT_EQ(Units(kJpy), 33333);
    EXPECT_EQ(Live(kJpy).previous.units(), 0);   // not in the previous table
    EXPECT_EQ(Units(kGbp), 58547);               // not in the store: built in
    // 1EUR in the previous section gives the euro entries their previous rate.
    EXPECT_EQ(Live(kEuroIndex).previous.units(), 39000);

    const QList<StoredTable> tables = StoredTables();
    // The current entry comes first, then the sections in day order; section 0 is left out.
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(tables[0].name, QStringLiteral("- bieżąca: Tabela nr 163 \"A\""));
    EXPECT_EQ(tables[0].day, 0);
    EXPECT_EQ(tables[1].name, QStringLiteral("Tabela nr 162"));
    EXPECT_EQ(tables[1].day, 37488);
    EXPECT_EQ(tables[2].day, 37489);

    CurrencyTable copy = LiveCurrencies();
    ReadTableRates(copy, 0, 37488);
    EXPECT_EQ(copy[kUsd].rate.units(), 40000);
    EXPECT_EQ(copy[kJpy].rate.units(), 33333);  // missing there: keeps the rate it had
    // ReadTableRates fills rate only, so previous stays zero.
    EXPECT_TRUE(copy[kUsd].previous.isZero());
}

TEST_F(RateStoreTest, EqualDatesMeanNoPreviousTable)
{
    // Equal days name the same section, so no previous table is kept; a section without Nazwa
    // yields the dash.
    WriteFileBytes(RateStorePath(), "[Aktualizacja]\r\nOstatnia=37489\r\nPrzedostatnia=37489\r\n[37489]\r\n1USD=41000\r\n");
    LoadRateStore();
    EXPECT_EQ(PreviousTableDate(), 0);
    EXPECT_TRUE(Live(kUsd).previous.isZero());
    EXPECT_EQ(LatestTableName(), QStringLiteral("-"));
}

TEST_F(RateStoreTest, AStoreThatCannotBeReadOrWrittenIsReportedAndTheTableStays)
{
    const QString file = RateStorePath();
    // A folder at the store path makes both reading and writing fail.
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be
    LoadRateStore();
    EXPECT_EQ(Units(kUsd), 40543);
    ASSERT_FALSE(heads().isEmpty());
    EXPECT_EQ(heads().last(), QStringLiteral("Nie udało się odczytać kursów walut!"));
    LiveCurrencies()[kUsd].rate = Money::FromUnits(1);
    EXPECT_FALSE(SaveRateStore());
    EXPECT_EQ(heads().last(), QStringLiteral("Nie udało się zapisać kursów walut!"));
    // A failed save still keeps the live rate in memory.
    EXPECT_EQ(Units(kUsd), 1);
    // Removing the folder lets later tests start without it.
    QDir(file).removeRecursively();
}

struct ConversionCase {
    int source;
    int target;
    std::int64_t amount;
    std::int64_t expected;
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, GoesThroughTheZlotyRoundingEachStep)
{
    const ConversionCase c = GetParam();
    // Amounts and results are in units of 1/10000.
    EXPECT_EQ(ConvertCurrency(c.source, c.target, Money::FromUnits(c.amount), BuiltInCurrencies()).units(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInTable, ConversionTest,
    ::testing::Values(ConversionCase{kUsd, 0, 10000, 40543},        // 1 USD -> 4,0543 zł
                      ConversionCase{0, kJpy, 10000, 322695},        // 1 zł -> 1 / (3,0989 / 100) = 32,2695 JPY
                      ConversionCase{kJpy, 0, 1000000, 30989},       // 100 JPY -> 3,0989 zł
                      ConversionCase{kUsd, kGbp, 10000, 6925},       // 4,0543 zł / 5,8547 = 0,69248...
                      ConversionCase{kUsd, kUsd, 10000, 10000},
                      ConversionCase{-1, kUsd, 12345, 12345},        // no choice: unchanged
                      ConversionCase{kUsd, -1, 12345, 12345},
                      ConversionCase{0, 0, 12345, 12345}));

TEST(ConversionEdges, ZeroTargetRateIsAClearErrorAndZeroUnitUsesTheRate)
{
    CurrencyTable t = BuiltInCurrencies();
    t[kUsd].rate = Money();
    try {
        // Converting into a currency whose rate is zero throws a message that names the symbol and
        // says the rate is 0.
        ConvertCurrency(0, kUsd, Money::FromZloty(1), t);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("USD"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("wynosi 0"))) << e.message().toStdString();
    }
    // Converting out of a zero-rated currency gives zero, not an error.
    EXPECT_TRUE(ConvertCurrency(kUsd, 0, Money::FromZloty(5), t).isZero());
    t[kGbp].unit = 0;
    // A unit of 0 is handled like 1, so 2 pounds give 2 × 5,8547 zł.
    EXPECT_EQ(ConvertCurrency(kGbp, 0, Money::FromZloty(2), t).units(), 2 * 58547);
    // Index 26 throws the same error type.
    EXPECT_THROW(ConvertCurrency(26, 0, Money::FromZloty(1), t), EQelError);
}

}  // namespace
