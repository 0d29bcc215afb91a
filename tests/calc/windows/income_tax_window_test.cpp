/*
 * Drives the income tax window the way a user would, by reading and typing components by object
 * name and checking the displayed result after each change. Combo boxes are set by index and
 * amounts as Polish-formatted text. Each test starts from a fresh ScratchHome, so the window opens
 * on its defaults. Within a test, inputs kept by a destroyed window reappear in the next one
 * built.
 */
#include "calc/windows/income_tax_window.h"

#include "scratch_home.h"
#include "widgets/component_access.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <memory>

namespace {

// Converts the displayed text to std::string so EXPECT_EQ can compare it with UTF-8 literals such
// as "2 959,42 zł".
std::string Shown(QWidget& w, const char* name)
{
    return ComponentText(&w, QString::fromLatin1(name)).toStdString();
}

// The object name is Latin-1, but the value goes through UTF-8 because typed values can hold
// Polish letters, as "dużo" does.
void Set(QWidget& w, const char* name, const char* value)
{
    QString error;
    // A failed ASSERT in this helper leaves only the helper and records SetComponent's reason. The
    // calling test goes on with its next line.
    ASSERT_TRUE(SetComponent(&w, QString::fromLatin1(name), QString::fromUtf8(value), &error))
        << error.toStdString();
}

// The fixture's ScratchHome is built before each test body constructs its window, so the window
// starts on the scratch home's stored state.
class KalkulatorPodatkowyTest : public ::testing::Test {
protected:
    ScratchHome home;
};

TEST_F(KalkulatorPodatkowyTest, RecomputesOnEveryInput)
{
    TeKalkulatorPodatkowy w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kalkulator podatkowy - wersja testowa"));
    EXPECT_EQ(Shown(w, "cbFormula"), "działalność gospodarcza, zasady ogólne");
    EXPECT_EQ(Shown(w, "eZUSemerytalny"), "2 959,42 zł");  // the business values

    // "1" is a combo index rather than typed text, and the switch alone replaces the costs with 1
    // 155,12 zł.
    Set(w, "cbFormula", "1");
    EXPECT_EQ(Shown(w, "eKosztyUzyskania"), "1 155,12 zł");
    // A monthly 2 000 becomes a yearly gross of 24 000 (×12). The four contributions follow as
    // 9,76 %, 6,5 %, 4,07 % and 7,75 % of it.
    Set(w, "eWynagrodzenie", "2000");
    EXPECT_EQ(Shown(w, "eBrutto"), "24 000,00 zł");
    EXPECT_EQ(Shown(w, "eZUSemerytalny"), "2 342,40 zł");
    EXPECT_EQ(Shown(w, "eZUSrentowy"), "1 560,00 zł");
    EXPECT_EQ(Shown(w, "eZUSchorobowy"), "976,80 zł");
    EXPECT_EQ(Shown(w, "eZUSzdrowotny"), "1 860,00 zł");
    // The income is 24 000 − 1 155,12 − (2 342,40 + 1 560,00 + 976,80) = 17 965,68. The health
    // amount is not subtracted here.
    EXPECT_EQ(Shown(w, "lbDochod"), "17 965,68 zł");
    EXPECT_EQ(Shown(w, "lbPodatek"), "1 040,00 zł");
    // The net is the income less the tax: 17 965,68 − 1 040,00.
    EXPECT_EQ(Shown(w, "lbNetto"), "16 925,68 zł");
    // This sums all four contributions, health included: 2 342,40 + 1 560,00 + 976,80 + 1 860,00.
    EXPECT_EQ(Shown(w, "lbZUS"), "6 739,20 zł");

    // A hand-typed retirement amount counts until another input changes.
    Set(w, "eZUSemerytalny", "2000");
    EXPECT_EQ(Shown(w, "eZUSemerytalny"), "2 000,00 zł");
    // Lowering retirement from 2 342,40 to 2 000 raises the income by 342,40.
    EXPECT_EQ(Shown(w, "lbDochod"), "18 308,08 zł");
    // Typing the same 6,5 % still counts as a change, so the retirement amount is recomputed from
    // its percentage and the hand-typed 2 000 is lost.
    Set(w, "eZUSrentowyProc", "6,5");
    EXPECT_EQ(Shown(w, "eZUSemerytalny"), "2 342,40 zł");
    EXPECT_EQ(Shown(w, "lbDochod"), "17 965,68 zł");

    // Letters in an amount change nothing.
    Set(w, "eBrutto", "dużo");
    // The rejected text leaves the last valid result on screen.
    EXPECT_EQ(Shown(w, "lbDochod"), "17 965,68 zł");
}

TEST_F(KalkulatorPodatkowyTest, OpensWithTheFirstAmountFocused)
{
    TeKalkulatorPodatkowy w;
    w.show();
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), QStringLiteral("eWynagrodzenie"));
}

TEST_F(KalkulatorPodatkowyTest, FlatRateShowsItsKindAndSkipsTheHealthDeduction)
{
    TeKalkulatorPodatkowy w;
    auto* kind = w.findChild<QWidget*>(QStringLiteral("cbRodzajRyczaltu"));
    // The flat-rate kind stays hidden until method 5 is chosen.
    EXPECT_FALSE(kind->isVisibleTo(&w));
    Set(w, "cbFormula", "5");
    EXPECT_TRUE(kind->isVisibleTo(&w));
    EXPECT_EQ(Shown(w, "eKosztyUzyskania"), "0,00 zł");
    Set(w, "cbRodzajRyczaltu", "2");
    Set(w, "eBrutto", "100000");
    // 100 000 less the 5 547,36 zł of business contributions.
    EXPECT_EQ(Shown(w, "lbDochod"), "94 452,64 zł");
    // Kind 2 taxes the whole income: 8 028,47 is 8,5 % of 94 452,64, with no health amount taken
    // off.
    EXPECT_EQ(Shown(w, "lbPodatek"), "8 028,47 zł");
    // 5 547,36 zł of social contributions plus the 1 174,94 zł health contribution.
    EXPECT_EQ(Shown(w, "lbZUS"), "6 722,30 zł");
}

TEST_F(KalkulatorPodatkowyTest, StoredInputsComeBackOnTheNextOpening)
{
    {
        // The inner block destroys this window before `again` is built, so its inputs are stored
        // first.
        TeKalkulatorPodatkowy w;
        Set(w, "eBrutto", "50000");
        Set(w, "eKosztyUzyskania", "10000");
        Set(w, "cbRodzajRyczaltu", "1");
        Set(w, "eWynagrodzenie", "3000");  // not kept
    }
    TeKalkulatorPodatkowy again;
    EXPECT_EQ(Shown(again, "eWynagrodzenie"), "0,00 zł");
    // Typing the monthly 3 000 rewrote the gross to 36 000, and that overwritten gross is what
    // gets stored.
    EXPECT_EQ(Shown(again, "eBrutto"), "36 000,00 zł");
    EXPECT_EQ(Shown(again, "eKosztyUzyskania"), "10 000,00 zł");
    EXPECT_EQ(Shown(again, "cbRodzajRyczaltu"), "produkcja (5,5%)");
    EXPECT_EQ(Shown(again, "lbDochod"), "20 452,64 zł");  // 36 000 - 10 000 - business contributions
}

TEST_F(KalkulatorPodatkowyTest, TabFollowsTheReadingOrder)
{
    TeKalkulatorPodatkowy w;
    EXPECT_TRUE(TabFollows(&w, {QStringLiteral("cbRokPodatkowy"), QStringLiteral("cbFormula"),
                                QStringLiteral("eWynagrodzenie"), QStringLiteral("eBrutto"),
                                QStringLiteral("eKosztyUzyskania"), QStringLiteral("eZUSemerytalnyProc"),
                                QStringLiteral("eZUSemerytalny"), QStringLiteral("eZUSrentowyProc"),
                                QStringLiteral("eZUSrentowy"), QStringLiteral("eZUSchorobowyProc"),
                                QStringLiteral("eZUSchorobowy"), QStringLiteral("eZUSzdrowotnyProc"),
                                QStringLiteral("eZUSzdrowotny"), QStringLiteral("bZamknij")}));
    w.hide();
}

TEST_F(KalkulatorPodatkowyTest, The2002WindowShowsItsHealthContribution)
{
    TeKalkulatorPodatkowy w;
    EXPECT_EQ(Shown(w, "cbRokPodatkowy"), "2002");
    // At the opening defaults the health contribution is the business figure. For an employee it
    // equals eZUSzdrowotny.
    EXPECT_EQ(Shown(w, "lbZdrowotna"), "1 174,94 zł");
    Set(w, "cbFormula", "1");
    Set(w, "eWynagrodzenie", "2000");
    EXPECT_EQ(Shown(w, "lbZdrowotna"), "1 860,00 zł");
    EXPECT_EQ(Shown(w, "lbPodatek"), "1 040,00 zł");
}

TEST(KalkulatorPodatkowyYears, OpensOnTheCurrentYearAndTakesEachYearsRules)
{
    // This is a plain TEST because it needs its own ScratchHome carrying a date, which the window
    // takes as today and so opens on 2026.
    ScratchHome home("2026-12-13T10:00:00");
    TeKalkulatorPodatkowy w;
    auto* methods = w.findChild<QComboBox*>(QStringLiteral("cbFormula"));
    EXPECT_EQ(Shown(w, "cbRokPodatkowy"), "2026");
    EXPECT_EQ(methods->count(), 8);
    EXPECT_EQ(Shown(w, "eZUSrentowyProc"), "1,50%");
    Set(w, "cbFormula", "7");
    Set(w, "eBrutto", "240000");
    EXPECT_EQ(Shown(w, "lbDochod"), "207 832,03 zł");
    EXPECT_EQ(Shown(w, "lbPodatek"), "39 488,00 zł");
    EXPECT_EQ(Shown(w, "lbZdrowotna"), "10 708,49 zł");

    // An employee of 2025: the year's costs, 9 % health of the fee less contributions.
    Set(w, "cbRokPodatkowy", "3");
    Set(w, "cbFormula", "1");
    EXPECT_EQ(Shown(w, "eKosztyUzyskania"), "3 000,00 zł");
    Set(w, "eWynagrodzenie", "10000");
    // 9 319,32 is 9 % of 103 548, that is the 120 000 gross less 16 452 of contributions.
    EXPECT_EQ(Shown(w, "lbZdrowotna"), "9 319,32 zł");
    EXPECT_EQ(Shown(w, "lbPodatek"), "8 466,00 zł");

    // Back to 2002: its seven methods, its percentages and its figures.
    Set(w, "cbRokPodatkowy", "0");
    EXPECT_EQ(methods->count(), 7);
    EXPECT_EQ(Shown(w, "eZUSrentowyProc"), "6,50%");
    Set(w, "eWynagrodzenie", "2000");
    EXPECT_EQ(Shown(w, "eKosztyUzyskania"), "1 155,12 zł");
    EXPECT_EQ(Shown(w, "lbPodatek"), "1 040,00 zł");
    // The flat rate: the year's list of rates.
    Set(w, "cbRokPodatkowy", "4");
    Set(w, "cbFormula", "5");
    // The flat-rate kinds come from the chosen year, and index 4 lists 9 of them.
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cbRodzajRyczaltu"))->count(), 9);
}

}  // namespace
