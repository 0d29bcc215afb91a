/*
 * Tests the rate download: it builds range addresses from the table address, picks a day's table
 * on or before a date, and fetches the current table or a day's table. The fetch goes through a
 * file fetcher that DownloadTest swaps for one serving canned bytes. SetUp installs that fetcher,
 * which records each requested address and writes the answer into the target file, or reports a
 * refused connection when the answer is null. TearDown puts the earlier fetcher back. Each test
 * sets answer, calls a download, then checks the fetched addresses, the live table, the prompts
 * and the keys written to the store.
 */
#include "rates/rate_download.h"

#include "core/database.h"
#include "core/file_transfer.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/profile.h"
#include "rates_fixture.h"

namespace {

// Indexes into the currency table; the other rate tests use the same numbers for the same symbols.
constexpr int kUsd = 16;
constexpr int kGbp = 20;

TEST(RateAddress, RangeAddressFollowsTheTableAddress)
{
    // The default address gains the date range and a JSON query. The local address keeps its
    // lower-case a and gets only the range, with no query. An address that is not a tables path
    // gives an empty string, so no range download can be built from it.
    EXPECT_EQ(RateTableRangeAddress(DefaultRateTableAddress(), QDate(2020, 12, 1), QDate(2020, 12, 7)),
              QStringLiteral("https://api.nbp.pl/api/exchangerates/tables/A/2020-12-01/2020-12-07/?format=json"));
    EXPECT_EQ(RateTableRangeAddress(QStringLiteral("http://127.0.0.1:8080/api/exchangerates/tables/a"), QDate(2020, 12, 1),
                                    QDate(2020, 12, 7)),
              QStringLiteral("http://127.0.0.1:8080/api/exchangerates/tables/a/2020-12-01/2020-12-07/"));
    EXPECT_TRUE(RateTableRangeAddress(QStringLiteral("http://example.com/Kursy/KursyA.html"), QDate(2020, 12, 1),
                                      QDate(2020, 12, 7))
                    .isEmpty());
}

TEST(RateDay, TheTableOfTheLastWorkingDayBeforeTheDate)
{
    // The fixed clock puts today at 20 December 2020, which caps the search end in the third
    // check.
    ScratchHome home("2020-12-20T10:00:00");
    // The search ends the day before the date, so 8 December gives 7 December. It starts 14 days
    // before the date, so 8 December gives 24 November.
    EXPECT_EQ(DayTableSearchEnd(QDate(2020, 12, 8)), QDate(2020, 12, 7));
    EXPECT_EQ(DayTableSearchStart(QDate(2020, 12, 8)), QDate(2020, 11, 24));
    EXPECT_EQ(DayTableSearchEnd(QDate(2021, 1, 10)), QDate(2020, 12, 20));  // not past today
    // Empty rate lists are enough here, since only the number and the effective date take part in
    // the choice and in the built name.
    const QList<ParsedRateTable> tables = ParseRateJsonTables(
        "[{\"no\":\"1\",\"effectiveDate\":\"2020-12-03\",\"rates\":[]},{\"no\":\"2\",\"effectiveDate\":\"2020-12-04\",\"rates\":[]},"
        "{\"no\":\"3\",\"effectiveDate\":\"2020-12-07\",\"rates\":[]}]");
    // An invoice of Monday 7 December takes Friday's table.
    EXPECT_EQ(TableOnOrBefore(tables, DayTableSearchEnd(QDate(2020, 12, 7)))->name, QStringLiteral("Tabela nr 2 z dnia 2020-12-04"));
    // Given the date itself instead of the search end, that day's own table is found, so the bound
    // is inclusive.
    EXPECT_EQ(TableOnOrBefore(tables, QDate(2020, 12, 7))->name, QStringLiteral("Tabela nr 3 z dnia 2020-12-07"));
    // A date before every table gives an empty optional, not the earliest table.
    EXPECT_FALSE(TableOnOrBefore(tables, QDate(2020, 12, 2)).has_value());
}

// The download with the transfer replaced by a copy of a fixture.
class DownloadTest : public RatesTest {
protected:
    void SetUp() override
    {
        RatesTest::SetUp();
        // SetFileFetcher returns the fetcher it replaces; previous_ keeps it so that TearDown can
        // restore the normal transfer for later tests.
        previous_ = SetFileFetcher([this](const QString& url, const QString& file) {
            fetched << url;
            FetchResult r;
            // A null answer, unlike an empty one, stands for a refused connection; QByteArray() is
            // null, so the failure test reaches this branch with it.
            if (answer.isNull())
                r.failure = QStringLiteral("Serwer odmówił połączenia.");
            else
                r.stored = WriteFileBytes(file, answer);
            return r;
        });
    }
    void TearDown() override { SetFileFetcher(std::move(previous_)); }
    QString store() const { return RateStorePath(); }

    // Bytes the fake server returns; null means the connection is refused.
    QByteArray answer;
    // Every requested address in call order, so tests can check both which address was used and
    // how many fetches happened.
    QStringList fetched;
    FileFetcher previous_;
};

TEST_F(DownloadTest, JsonTableBecomesTheCurrentTable)
{
    answer = Fixture("tabela_a.json");
    ASSERT_TRUE(DownloadRates());
    EXPECT_EQ(fetched, QStringList{DefaultRateTableAddress()});
    EXPECT_EQ(LatestTableName(), QStringLiteral("Tabela nr 238/A/NBP/2020 z dnia 2020-12-07"));
    EXPECT_EQ(LatestTableDate(), qel::ToDateTime(QDate(2020, 12, 8)));  // the day of the download
    // A first download leaves no previous date, yet the previous rates are still filled.
    EXPECT_EQ(PreviousTableDate(), 0);
    EXPECT_EQ(Units(kUsd), 37011);
    // 40543 is the built-in USD rate, which moved into previous when the downloaded rate replaced
    // it.
    EXPECT_EQ(Live(kUsd).previous.units(), 40543);
    ASSERT_EQ(heads().size(), 1);
    EXPECT_EQ(heads()[0], QStringLiteral("Pobrałem kursy walut z ") + DefaultRateTableAddress() + u'.');
    // The prompt's detail line repeats the new table's name.
    EXPECT_EQ(prompts.asked()[0].detail, LatestTableName());

    const QString day = QString::number(44173);  // 8 December 2020
    // The Aktualizacja section records the download day as Ostatnia, and the rates go into a
    // section named by that day, keyed by unit plus symbol.
    EXPECT_EQ(qel::ReadProfileString(store(), QStringLiteral("Aktualizacja"), QStringLiteral("Ostatnia")), day);
    EXPECT_EQ(qel::ReadProfileString(store(), day, QStringLiteral("100JPY")), QStringLiteral("35598"));
    EXPECT_EQ(qel::ReadProfileString(store(), day, QStringLiteral("Nazwa")), LatestTableName());
    // The download also writes kursy.asp into the database folder.
    EXPECT_TRUE(QFileInfo::exists(qel::DefaultDatabaseFolder() + QStringLiteral("kursy.asp")));

    // A second download the same day asks first; declining changes nothing.
    prompts.clear();
    // mrCancel declines the question about downloading again.
    prompts.answer(qel::mrCancel);
    EXPECT_FALSE(DownloadRates());
    EXPECT_EQ(heads(), QStringList{QStringLiteral("Kursy walut już były dziś pobierane.")});
    EXPECT_EQ(prompts.asked()[0].detail, QStringLiteral("Bieżąca tabela to: ") + LatestTableName() +
                                             QStringLiteral("\r\nPobrać kursy walut jeszcze raz?"));
    // Declining happens before any fetch, so the count stays at one.
    EXPECT_EQ(fetched.size(), 1);
    // Confirming makes the previous date today's, which the next start drops.
    ASSERT_TRUE(DownloadRates());
    EXPECT_EQ(PreviousTableDate(), LatestTableDate());
    LoadRateStore();
    EXPECT_EQ(PreviousTableDate(), 0);
    // Reloading keeps the latest rates; only the previous date is dropped.
    EXPECT_EQ(Units(kUsd), 37011);
}

TEST_F(DownloadTest, PageInTheOldFormatLeavesWhatItLacksWithoutARate)
{
    answer = Fixture("kursy_a.html");
    ASSERT_TRUE(DownloadRates());
    EXPECT_EQ(LatestTableName(), QStringLiteral("Tabela Nr 163/A/NBP/2002 z Dnia 2002-08-21"));
    // The page's USD row gives 4,1234, or 41234 units.
    EXPECT_EQ(Units(kUsd), 41234);
    // No older rate passes for this table's: the pound is not in it.
    EXPECT_EQ(Units(kGbp), 0);
    // The pound's built-in rate survives only as the previous rate.
    EXPECT_EQ(Live(kGbp).previous.units(), 58547);
    ASSERT_EQ(heads().size(), 1);
    // The detail lists the symbols the table lacked; USD, which the table gave, is not among them.
    EXPECT_TRUE(prompts.asked()[0].detail.contains(QStringLiteral("\r\nTa tabela nie podaje kursów: ")));
    EXPECT_TRUE(prompts.asked()[0].detail.contains(QStringLiteral("GBP")));
    EXPECT_FALSE(prompts.asked()[0].detail.contains(QStringLiteral("USD")));
    LoadRateStore();
    EXPECT_EQ(Units(kGbp), 0) << "nor after the next start";
    // The old format also leaves kursy.txt with each row as star-separated fields; the line is
    // compared as raw bytes, not as decoded text.
    const QByteArray text = ReadFileBytes(qel::DefaultDatabaseFolder() + QStringLiteral("kursy.txt"));
    EXPECT_TRUE(text.contains("*usa*dolar ameryka\xf1ski*1 usd*4,1234*"));
}

TEST_F(DownloadTest, FailedFetchOrAnAnswerWithoutRatesLeavesTheStore)
{
    // A known state (day 44100, no previous day, name stara) gives each failing answer something
    // to be compared against.
    SetStoreState(44100, 0, QStringLiteral("stara"));
    // Three answers: null for a refused connection, a page with no rate rows, and JSON whose rate
    // list is empty.
    for (const QByteArray& body : {QByteArray(), QByteArray("<html>Serwis chwilowo niedostępny</html>"),
                                   QByteArray("{\"rates\":[]}")}) {
        answer = body;
        try {
            DownloadRates();
            // Reached only if DownloadRates returned instead of throwing.
            ADD_FAILURE() << "no error for " << body.toStdString();
        } catch (const EQelError& e) {
            // Both messages begin with %. For a refused connection, the fetcher's failure text
            // follows after a line break.
            const QString expected =
                body.isNull() ? QStringLiteral("%Nie udało się pobrać kursów walut.\r\nSerwer odmówił połączenia.")
                              : QStringLiteral("%Pobrany plik nie zawiera kursów walut.");
            EXPECT_TRUE(e.message().startsWith(expected)) << e.message().toStdString();
        }
        EXPECT_EQ(LatestTableDate(), 44100);
        EXPECT_EQ(LatestTableName(), QStringLiteral("stara"));
        EXPECT_EQ(Units(kUsd), 40543);
        // A failed download writes no store file, and nothing else in this test writes one.
        EXPECT_FALSE(QFileInfo::exists(store()));
    }
}

TEST_F(DownloadTest, AddressComesFromQelIni)
{
    // AdresTabeli in the NBP section of qel.ini overrides the default table address.
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"),
                        QStringLiteral("http://127.0.0.1:1/tabela"));
    EXPECT_EQ(RateTableAddress(), QStringLiteral("http://127.0.0.1:1/tabela"));
    answer = Fixture("tabela_a.json");
    ASSERT_TRUE(DownloadRates());
    // The download fetches exactly the configured address, with no range or query added.
    EXPECT_EQ(fetched, QStringList{QStringLiteral("http://127.0.0.1:1/tabela")});
}

TEST_F(DownloadTest, DayTableIsStoredUnderItsOwnDateUnlessThatDayHoldsAnother)
{
    // Two tables, for 3 and 4 December, both before 7 December; the later one should win.
    answer = "[{\"no\":\"236/A/NBP/2020\",\"effectiveDate\":\"2020-12-03\",\"rates\":[{\"code\":\"USD\",\"mid\":3.7}]},"
             "{\"no\":\"237/A/NBP/2020\",\"effectiveDate\":\"2020-12-04\",\"rates\":[{\"code\":\"USD\",\"mid\":3.6981}]}]";
    const DayTable d = DownloadDayTable(QDate(2020, 12, 7)).value();
    ASSERT_EQ(fetched.size(), 1);
    // For 7 December, the range runs from 14 days before (23 November) to the day before (6
    // December).
    EXPECT_EQ(fetched[0], QStringLiteral("https://api.nbp.pl/api/exchangerates/tables/A/2020-11-23/2020-12-06/?format=json"));
    EXPECT_EQ(d.name, QStringLiteral("Tabela nr 237/A/NBP/2020 z dnia 2020-12-04"));
    // The day is that of the table's own date, 4 December, not the requested 7 December.
    EXPECT_EQ(d.day, 44169);
    EXPECT_TRUE(d.stored);
    EXPECT_EQ(d.table[kUsd].rate.units(), 36981);
    EXPECT_EQ(d.table[kGbp].rate.units(), 0);  // not in that table: no rate under its name
    // The table is written to the store under its own day, keyed 1USD.
    EXPECT_EQ(qel::ReadProfileString(store(), QStringLiteral("44169"), QStringLiteral("1USD")), QStringLiteral("36981"));
    // The stored list now holds the current entry and this day.
    EXPECT_EQ(StoredTables().size(), 2);
    EXPECT_EQ(LatestTableDate(), 0);  // the current table is not touched
    EXPECT_EQ(Units(kUsd), 40543);

    // The latest table's own section is never overwritten by a day's table.
    SetStoreState(44169, 0, QStringLiteral("bieżąca"));
    ASSERT_TRUE(SaveRateStore());
    // A different number turns the answer into another table for the same day.
    answer.replace("237/A", "999/A");
    const DayTable other = DownloadDayTable(QDate(2020, 12, 7)).value();
    // It is not stored, because that day's section belongs to the latest table.
    EXPECT_FALSE(other.stored);
    EXPECT_EQ(qel::ReadProfileString(store(), QStringLiteral("44169"), QStringLiteral("Nazwa")), QStringLiteral("bieżąca"));

    // An empty list has no table on or before the date, so the call throws.
    answer = "[]";
    EXPECT_THROW(DownloadDayTable(QDate(2020, 12, 7)), EQelError);
}

}  // namespace
