/*
 * Tests TeWaluty, the window that lists a rate table in the asgKursy grid and also offers a table
 * chooser, a converter and a fetch for a chosen day. RateSheetWindowTest writes a two-table rate
 * store, or none, loads it with LoadRateStore, and only then creates and shows the window. Its
 * helpers find grid rows by symbol, set and read components by name, and dump every component as
 * text. The tests check the formatted cells and change columns, editing and its saving when the
 * window is destroyed, the fetch for a day and the tab order.
 */
#include "rates/windows/rate_sheet_window.h"

#include "core/file_transfer.h"
#include "core/settings.h"
#include "local_http_server.h"
#include "platform/profile.h"
#include "rates/windows/file_transfer_window.h"
#include "rates_fixture.h"
#include "tab_walk.h"
#include "widgets/component_access.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTextStream>

namespace {

// Currency index used both with Units() and as the item data in the currency combos. The expected
// values match the USD lines of kStore.
constexpr int kUsd = 16;

// Two tables under the keys 44172 and 44173, with Ostatnia naming the latest. USD goes from 40000
// to 41000 units between them, and EUR stays at 44000.
const char kStore[] =
    "[Aktualizacja]\r\nOstatnia=44173\r\nPrzedostatnia=44172\r\n"
    "[44172]\r\nNazwa=Tabela nr 237/A/NBP/2020 z dnia 2020-12-04\r\n1USD=40000\r\n1EUR=44000\r\n"
    "[44173]\r\nNazwa=Tabela nr 238/A/NBP/2020 z dnia 2020-12-07\r\n1USD=41000\r\n1EUR=44000\r\n";

class RateSheetWindowTest : public RatesTest {
protected:
    // Passing nullptr writes no store, so the window shows the built-in rows. The store is loaded
    // before the window is built, so the window starts from those rates.
    void open(const char* store = kStore)
    {
        if (store)
            WriteFileBytes(RateStorePath(), store);
        LoadRateStore();
        w = std::make_unique<TeWaluty>();
        w->show();
    }
    // Returns the cells of the first row whose symbol column matches, or an empty list when none
    // does, so indexing the result of a missing symbol goes out of range.
    QStringList row(const QString& symbol) const
    {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("asgKursy"));
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->item(r, rcSymbol)->text() != symbol)
                continue;
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            return cells;
        }
        return {};
    }
    // Adds one because component names count the header as row 0, as the dump's asgKursy[0] header
    // line shows. Returns -1 when the symbol is absent.
    int gridRow(const QString& symbol) const  // as the probe counts, header first
    {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("asgKursy"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, rcSymbol)->text() == symbol)
                return r + 1;
        return -1;
    }
    bool set(const QString& name, const QString& value) { return SetComponent(w.get(), name, value); }
    QString shown(const char* name) const { return ComponentText(w.get(), QString::fromLatin1(name)); }
    // DumpComponents writes one tab-separated line per component or grid row. The stream is
    // flushed so the whole text is in the string before it is returned.
    QString dump() const
    {
        QString text;
        QTextStream out(&text);
        DumpComponents(w.get(), out);
        out.flush();
        return text;
    }

    std::unique_ptr<TeWaluty> w;
};

TEST_F(RateSheetWindowTest, WithoutAStoreTheBuiltInRowsShowAndNoPreviousLine)
{
    open(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Waluty"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(shown("lbNajswiezsza"), QStringLiteral("-"));
    // Thirteen built-in rows. The AUD line shows its rate and the inverse 1/2,1723 = 0,4603, with
    // empty change columns.
    EXPECT_EQ(w->findChild<QTableWidget*>(QStringLiteral("asgKursy"))->rowCount(), 13);
    EXPECT_TRUE(dump().contains(QStringLiteral("asgKursy[0]\tjednostka\tsymbol\tkurs\todwrotny\tzmiana\t%\tnazwa waluty\n"
                                               "asgKursy[1]\t1\tAUD\t2,1723\t0,4603\t\t\tdolar australijski\n")));
    EXPECT_FALSE(shown("lbInfo").contains(QStringLiteral("Poprzedni kurs")));
}

TEST_F(RateSheetWindowTest, CurrentTableShowsChangesAndConverts)
{
    open();
    EXPECT_EQ(shown("cbTabele"), QStringLiteral("- bieżąca: Tabela nr 238/A/NBP/2020 z dnia 2020-12-07"));
    // 41000 units read as 4,1000, and the inverse is 1/4,1 = 0,2439. The change is 41000 − 40000 =
    // 1000 units, shown as 0,1, and 0,1/4,0 gives +2,50%.
    EXPECT_EQ(row(QStringLiteral("USD")), QStringList({QStringLiteral("1"), QStringLiteral("USD"), QStringLiteral("4,1000"),
                                                       QStringLiteral("0,2439"), QStringLiteral("0,1"),
                                                       QStringLiteral("+2,50%"), QStringLiteral("dolar amerykański")}));
    EXPECT_TRUE(row(QStringLiteral("EUR"))[rcChange].isEmpty());  // unchanged
    auto* source = w->findChild<QComboBox*>(QStringLiteral("cbWalutaZ"));
    // The combo is set by item index, found from the currency index stored as item data.
    ASSERT_TRUE(set(QStringLiteral("cbWalutaZ"), QString::number(source->findData(kUsd))));
    ASSERT_TRUE(set(QStringLiteral("ceIn"), QStringLiteral("2")));
    // Two units at the current USD rate: 2 × 4,1000 = 8,2000.
    EXPECT_EQ(shown("ceOut"), QStringLiteral("8,2000"));
    EXPECT_TRUE(shown("lbInfo").contains(QStringLiteral("Poprzedni kurs z pon., 7 12 2020 (wczoraj)."))) << shown("lbInfo").toStdString();
}

TEST_F(RateSheetWindowTest, StoredTableIsReadOnlyWithoutChangesAndTheCalculatorStaysCurrent)
{
    open();
    auto* tables = w->findChild<QComboBox*>(QStringLiteral("cbTabele"));
    // Three entries: the current table plus the two stored ones, found by their keys.
    ASSERT_EQ(tables->count(), 3);
    auto* source = w->findChild<QComboBox*>(QStringLiteral("cbWalutaZ"));
    ASSERT_TRUE(set(QStringLiteral("cbTabele"), QString::number(tables->findData(44172))));
    EXPECT_EQ(row(QStringLiteral("USD"))[rcRate], QStringLiteral("4,0000"));
    EXPECT_TRUE(row(QStringLiteral("USD"))[rcChange].isEmpty());
    EXPECT_TRUE(row(QStringLiteral("USD"))[rcPercent].isEmpty());
    // Cells of a stored table refuse edits, so SetComponent reports failure.
    EXPECT_FALSE(set(QStringLiteral("asgKursy[%1,2]").arg(gridRow(QStringLiteral("USD"))), QStringLiteral("5")));
    ASSERT_TRUE(set(QStringLiteral("cbWalutaZ"), QString::number(source->findData(kUsd))));
    // The converter still uses the current 4,1000 for one unit, while the grid shows 4,0000.
    EXPECT_EQ(shown("ceOut"), QStringLiteral("4,1000"));  // the current rate, not the one shown
}

TEST_F(RateSheetWindowTest, EditingARateChangesOnlyItsEntryAndRejectsText)
{
    open();
    const QString usd = QStringLiteral("asgKursy[%1,2]").arg(gridRow(QStringLiteral("USD")));
    // "4,2" becomes 42000 units, and the inverse 1/4,2 = 0,2381.
    ASSERT_TRUE(set(usd, QStringLiteral("4,2")));
    EXPECT_EQ(Units(kUsd), 42000);
    EXPECT_EQ(row(QStringLiteral("USD"))[rcRate], QStringLiteral("4,2000"));
    EXPECT_EQ(row(QStringLiteral("USD"))[rcInverse], QStringLiteral("0,2381"));
    // Text that is not a number is accepted by the cell but leaves the rate as it was.
    ASSERT_TRUE(set(usd, QStringLiteral("abc")));
    EXPECT_EQ(Units(kUsd), 42000);
    EXPECT_EQ(row(QStringLiteral("USD"))[rcRate], QStringLiteral("4,2000"));
    const QString eur = QStringLiteral("asgKursy[%1,2]").arg(gridRow(QStringLiteral("EUR")));
    ASSERT_TRUE(set(eur, QStringLiteral("0")));
    // A rate of 0 has no inverse, so the cell shows "-".
    EXPECT_EQ(row(QStringLiteral("EUR"))[rcInverse], QStringLiteral("-"));
    // Entry 25 is the one behind the EUR row just edited, while kEuroIndex keeps its own 44000.
    EXPECT_TRUE(LiveCurrencies()[25].rate.isZero());
    EXPECT_EQ(LiveCurrencies()[kEuroIndex].rate.units(), 44000);  // another entry of the symbol keeps its own
    // Converting into a currency whose rate is 0 says so instead of failing.
    auto* target = w->findChild<QComboBox*>(QStringLiteral("cbWalutaNa"));
    ASSERT_TRUE(set(QStringLiteral("cbWalutaNa"), QString::number(target->findData(25))));
    EXPECT_TRUE(shown("lbInfo").startsWith(QStringLiteral("Nie mogę przeliczyć kwoty na walutę EUR."))) << shown("lbInfo").toStdString();

    // Closing the window keeps the hand-made rates as the latest table's.
    w.reset();
    EXPECT_EQ(qel::ReadProfileString(RateStorePath(), QStringLiteral("44173"), QStringLiteral("1USD")), QStringLiteral("42000"));
    // The euro rows share a key: the row's own entry (the last one) is what is kept.
    EXPECT_EQ(qel::ReadProfileString(RateStorePath(), QStringLiteral("44173"), QStringLiteral("1EUR")), QStringLiteral("0"));
}

// AdresTabeli points at the latest-table path, and the request for a day is built from it. The
// server answers only the exact range path, so any difference in how that path is built makes the
// fetch fail. The fetcher is switched to the dialog here and switched back right after the click,
// before any expectation can stop the test.
TEST_F(RateSheetWindowTest, TableForADayIsFetchedStoredAndShown)
{
    LocalHttpServer server;
    server.answer(QStringLiteral("/api/exchangerates/tables/A/2020-11-20/2020-12-03/?format=json"),
                  LocalHttpServer::Make(200, "OK",
                                        "[{\"no\":\"236/A/NBP/2020\",\"effectiveDate\":\"2020-12-03\","
                                        "\"rates\":[{\"code\":\"USD\",\"mid\":3.7}]}]"));
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"),
                        server.url(QStringLiteral("/api/exchangerates/tables/A/?format=json")));
    const FileFetcher previous = SetFileFetcher(FetchFileWithDialog);
    open();
    qel::Reply press;
    press.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bPobierz")); };
    prompts.answer(press);
    ASSERT_TRUE(set(QStringLiteral("deDzien"), QStringLiteral("2020-12-04")));
    // The scripted reply presses bPobierz when the transfer dialog opens.
    ASSERT_TRUE(ClickComponent(w.get(), QStringLiteral("bPobierzZDnia")));
    SetFileFetcher(previous);
    EXPECT_EQ(shown("cbTabele"), QStringLiteral("Tabela nr 236/A/NBP/2020 z dnia 2020-12-03"));
    EXPECT_EQ(row(QStringLiteral("USD"))[rcRate], QStringLiteral("3,7000"));
    // The fetched table only joins the stored ones and does not become the current table.
    EXPECT_EQ(Units(kUsd), 41000);  // the current table stays
    // Stored under key 44168, with 3,7 kept as 37000 units.
    EXPECT_EQ(qel::ReadProfileString(RateStorePath(), QStringLiteral("44168"), QStringLiteral("1USD")), QStringLiteral("37000"));
}

// The table, then the calculator from top to bottom, then saving.
TEST_F(RateSheetWindowTest, TabFollowsTheReadingOrder)
{
    open();
    // TabFollows checks that Tab moves through exactly these names in this order.
    EXPECT_TRUE(TabFollows(w.get(), {QStringLiteral("cbTabele"), QStringLiteral("asgKursy"), QStringLiteral("ceIn"),
                                     QStringLiteral("cbWalutaZ"), QStringLiteral("cbWalutaNa"), QStringLiteral("ceOut"),
                                     QStringLiteral("deDzien"), QStringLiteral("bPobierzZDnia"),
                                     QStringLiteral("bSave")}));
}

}  // namespace
