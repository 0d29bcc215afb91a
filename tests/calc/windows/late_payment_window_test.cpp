/*
 * Exercises the late-payment interest window by object name, under a ScratchHome whose date the
 * window takes as today. The ts tab picks the interest kind: 1 is the statutory rate table, 2 a
 * contractual linear rate typed by the user, and 3 commercial with a health-care debtor box. Every
 * input recomputes at once. The lb list then holds an optional note on a moved deadline, one line
 * per rate stretch with its interest after '|', and a header followed by the rate table.
 */
#include "calc/windows/late_payment_window.h"

#include "calc/interest_rates.h"
#include "controls/htm_listbox.h"
#include "scratch_home.h"
#include "text/words.h"
#include "widgets/component_access.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

namespace {

class KalkulatorOdsetkowyTest : public ::testing::Test {
protected:
    // The displayed text of a named component, as std::string for comparison with UTF-8 literals.
    std::string shown(const char* name) { return ComponentText(&w, QString::fromLatin1(name)).toStdString(); }
    void set(const char* name, const char* value)
    {
        QString error;
        // On failure only this helper returns, with SetComponent's reason attached to the failure.
        ASSERT_TRUE(SetComponent(&w, QString::fromLatin1(name), QString::fromUtf8(value), &error))
            << error.toStdString();
    }
    // Collects every line of the lb list in display order, so tests can index stretches, header
    // and table rows.
    QStringList rates()
    {
        auto* list = w.findChild<TqelHTMSimplelistbox*>(QStringLiteral("lb"));
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Declared before `w`, so the scratch home and its date of 21-12-2002 exist when the window is
    // constructed and picks its default dates.
    ScratchHome home{"2002-12-21T10:00:00"};
    // The window is destroyed before `home`, so anything it stores on closing lands in the scratch
    // home.
    TeKalkulatorOdsetkowy w;
};

TEST_F(KalkulatorOdsetkowyTest, SameDayGivesNoInterest)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kalkulator odsetkowy"));
    set("ceKwotaGlowna", "1000");
    EXPECT_EQ(shown("deTErminPlatnosci"), "21-12-2002");
    EXPECT_EQ(shown("deDataWystawienia"), "21-12-2002");
    // Interest starts the day after the deadline, so a deadline equal to the end day leaves 0 days
    // and the total equals the principal.
    EXPECT_EQ(shown("lbIleDni"), "0 dni");
    EXPECT_EQ(shown("lbOdsetki"), "0,00 zł");
    EXPECT_EQ(shown("lbRazem"), "1 000,00 zł");
    EXPECT_EQ(shown("lbKiedy"), shown("lbKiedy2"));
}

TEST_F(KalkulatorOdsetkowyTest, OpensWithThePrincipalFocused)
{
    w.show();
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), QStringLiteral("ceKwotaGlowna"));
}

TEST_F(KalkulatorOdsetkowyTest, StatutoryJuly2002SplitsAtTheRateChange)
{
    set("ts", "1");
    set("ceKwotaGlowna", "1000");
    set("deTErminPlatnosci", "2002-07-20");
    set("deDataWystawienia", "2002-07-30");
    // Days run from the day after the deadline through the end day, 21 to 30 July inclusive.
    EXPECT_EQ(shown("lbIleDni"), "10 dni");
    // 21-24 July at 20 %: 2,1918; 25-30 July at 16 %: 2,6301.
    EXPECT_EQ(shown("lbOdsetki"), "4,82 zł");
    EXPECT_EQ(shown("lbRazem"), "1 004,82 zł");
    // The spelled-out total must match AmountInWords of the same 1 004,82, given as 100 482
    // grosze.
    EXPECT_EQ(shown("lbRazemSlownie"), AmountInWords(Money::FromGrosze(100482)).toStdString());
    // The stretches first, summing to the interest; then the table.
    EXPECT_EQ(rates().value(0), QStringLiteral("21-07-2002 – 24-07-2002, 4 dni, <b>20%</b>|2,19 zł"));
    EXPECT_EQ(rates().value(1), QStringLiteral("25-07-2002 – 30-07-2002, 6 dni, <b>16%</b>|2,63 zł"));
    EXPECT_EQ(rates().value(2), QStringLiteral("<b>Stawki odsetek:</b>"));
    // The rate table lists each rate with the day it starts, so the 16 % row marks where July
    // splits.
    EXPECT_TRUE(rates().contains(QStringLiteral("<b>16%</b> od 25 lipca 2002")));
}

TEST_F(KalkulatorOdsetkowyTest, ContractualTabReactsToTheRateAlone)
{
    auto* rate = w.findChild<QWidget*>(QStringLiteral("ceStopaOdsetek"));
    // The rate field appears only on tab 2.
    EXPECT_FALSE(rate->isVisibleTo(&w));
    set("ts", "2");
    EXPECT_TRUE(rate->isVisibleTo(&w));
    // The contractual tab shows no rate table and opens on 24 % a year.
    EXPECT_EQ(shown("ceStopaOdsetek"), "24,00% rocznie");
    EXPECT_TRUE(rates().isEmpty());
    set("ceKwotaGlowna", "1000");
    set("deTErminPlatnosci", "2002-11-21");
    const std::string at24 = shown("lbOdsetki");
    set("ceStopaOdsetek", "12");
    const std::string at12 = shown("lbOdsetki");
    EXPECT_NE(at24, at12);
    // The shown interest must equal LinearInterest for the same principal, yearly rate and dates,
    // formatted the same way.
    EXPECT_EQ(at12, FormatMoney(LinearInterest(Money::FromZloty(1000), Money::FromZloty(12),
                                               qel::ToDateTime(QDate(2002, 11, 21)),
                                               qel::ToDateTime(QDate(2002, 12, 21))))
                        .toStdString());
}

TEST_F(KalkulatorOdsetkowyTest, TaxRateListRunsFromTheNewestToThe1990Rows)
{
    const QStringList lines = rates();
    // With no stretches the list is the table alone. Its 99 rows run newest first, so the 1990
    // rates sit at the end.
    ASSERT_EQ(lines.size(), 99);
    EXPECT_EQ(lines.first(), QStringLiteral("<b>10,5%</b> od 5 marca 2026"));
    EXPECT_EQ(lines[99 - 37], QStringLiteral("<b>18%</b> od 24 października 2002"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("<b>65,88%</b> od 1 lipca 1990"));
    EXPECT_EQ(lines.last(), QStringLiteral("<b>91,5%</b> od 1 czerwca 1990"));
}

TEST_F(KalkulatorOdsetkowyTest, OverpaymentReadsAsSuchAndBearsNoInterest)
{
    set("ceKwotaGlowna", "100");
    set("ceJuzZaplacono", "1100");
    set("deTErminPlatnosci", "2002-10-01");
    EXPECT_EQ(shown("lbOdsetki"), "0,00 zł");
    // 1 100 paid against a principal of 100 leaves 1 000 overpaid. The deadline is long past, yet
    // no interest is added.
    EXPECT_EQ(shown("lbRazem"), "nadpłata 1 000,00 zł");
    EXPECT_EQ(shown("lbRazemSlownie"), "nadpłata jeden tysiąc 00/100");
}

// While a date is no date nothing passes for a result; the day count and the
// first day bearing interest come back with a valid date.
TEST_F(KalkulatorOdsetkowyTest, AnInvalidDateShowsNoResult)
{
    set("ceKwotaGlowna", "1000");
    set("deTErminPlatnosci", "31-02-2002");
    // An impossible date is kept as typed rather than corrected.
    EXPECT_EQ(shown("deTErminPlatnosci"), "31-02-2002");
    for (const char* result : {"lbKiedy", "lbOdDnia", "lbIleDni", "lbOdsetki", "lbRazem", "lbRazemSlownie"})
        EXPECT_EQ(shown(result), "-") << result;
    // Without the header there are no stretch lines either.
    EXPECT_FALSE(rates().contains(QStringLiteral("<b>Stawki odsetek:</b>")));  // no stretches, the table alone
    set("deTErminPlatnosci", "2002-12-20");  // a Friday
    EXPECT_EQ(shown("lbOpisTerminPlatnosci"), "Termin płatności:");
    EXPECT_EQ(shown("lbOdDnia"), "21-12-2002");
    // A Friday deadline moves nowhere, so the single day is Saturday 21-12.
    EXPECT_EQ(shown("lbIleDni"), "1 dzień");
    // 1 000 × 17,5 % / 365 = 0,479, shown as 0,48.
    EXPECT_EQ(shown("lbRazem"), "1 000,48 zł");  // 17,5 % for a day
}

// The published calculators' results for 10 000 zł at the statutory rate, the
// deadline moved off a day off as the box is ticked by default.
TEST_F(KalkulatorOdsetkowyTest, PublishedExamples)
{
    // The label ends in [x] while the box is ticked, and [ ] once cleared.
    EXPECT_EQ(shown("cbPrzesunTermin"), "termin w dniu wolnym przesuń na dzień roboczy [x]");
    set("ts", "1");
    set("ceKwotaGlowna", "10000");
    const struct { const char* deadline; const char* payment; const char* interest; } cases[] = {
        {"2015-01-01", "2021-01-10", "4 214,85 zł"}, {"2015-12-31", "2021-01-10", "3 419,23 zł"},
        {"2020-03-17", "2021-01-10", "469,64 zł"},   {"2020-05-29", "2021-01-10", "346,74 zł"},
        {"2022-03-01", "2022-09-20", "605,76 zł"},
    };
    // Each case sets the deadline and then the end day. Every assignment recomputes, so the result
    // is read after both.
    for (const auto& c : cases) {
        set("deTErminPlatnosci", c.deadline);
        set("deDataWystawienia", c.payment);
        EXPECT_EQ(shown("lbOdsetki"), c.interest) << c.deadline;
    }
    set("deTErminPlatnosci", "2015-01-01");
    set("deDataWystawienia", "2021-01-10");
    // With a day-off deadline and the box ticked, the list opens with a line naming the original
    // and the moved deadline.
    EXPECT_EQ(rates().value(0), QStringLiteral("Termin 01-01-2015 (dzień wolny) przesunięty na 02-01-2015"));
    // Interest runs from the day after the moved deadline: 2015 leaves 363 days, and 10 000 × 8 %
    // × 363 / 365 = 795,62.
    EXPECT_EQ(rates().value(1), QStringLiteral("03-01-2015 – 31-12-2015, 363 dni, <b>8%</b>|795,62 zł"));
    // The divisor stays 365 across leap 2016: 700 × 1538 / 365 = 2 949,59.
    EXPECT_EQ(rates().value(2), QStringLiteral("01-01-2016 – 17-03-2020, 1538 dni, <b>7%</b>|2 949,59 zł"));
    // This row starts on 29-05-2020 because a new rate begins that day. The 2020-05-29 case above
    // starts a day later and gets 226 days, 560 × 226 / 365 = 346,74.
    EXPECT_EQ(rates().value(5), QStringLiteral("29-05-2020 – 10-01-2021, 227 dni, <b>5,6%</b>|348,27 zł"));
    EXPECT_EQ(rates().value(6), QStringLiteral("<b>Stawki odsetek:</b>"));
    // 363 + 366 + 3 × 365 + 366 + 10 = 2 200 days.
    EXPECT_EQ(shown("lbIleDni"), "2200 dni");
}

TEST_F(KalkulatorOdsetkowyTest, DeadlineOnADayOffWithTheBoxOnAndOff)
{
    set("ts", "1");
    set("ceKwotaGlowna", "10000");
    const struct { const char* deadline; const char* payment; const char* moved; const char* kept; bool moves; } cases[] = {
        {"2021-03-14", "2021-03-31", "24,55 zł", "26,08 zł", true},   // Sunday
        {"2015-01-01", "2015-01-31", "63,56 zł", "65,75 zł", true},   // New Year's Day
        {"2016-12-24", "2017-01-10", "32,60 zł", "32,60 zł", false},  // a Saturday of 2016
        {"2017-01-07", "2017-01-31", "42,19 zł", "46,03 zł", true},   // a Saturday of 2017
    };
    for (const auto& c : cases) {
        set("cbPrzesunTermin", "1");
        set("deTErminPlatnosci", c.deadline);
        set("deDataWystawienia", c.payment);
        // The Sunday deadline of 14 March moves to Monday, so 16 days are charged instead of 17:
        // 24,55 / 26,08 = 16 / 17.
        EXPECT_EQ(shown("lbOdsetki"), c.moved) << c.deadline;
        // Only a deadline that actually moved gets the leading "Termin " note. The 2016 Saturday
        // is kept, which also makes its two results equal.
        EXPECT_EQ(rates().value(0).startsWith(QStringLiteral("Termin ")), c.moves) << c.deadline;
        set("cbPrzesunTermin", "0");
        EXPECT_EQ(shown("lbOdsetki"), c.kept) << c.deadline;
        EXPECT_FALSE(rates().value(0).startsWith(QStringLiteral("Termin "))) << c.deadline;
    }
}

TEST_F(KalkulatorOdsetkowyTest, CommercialTabWithTheHealthCareDebtor)
{
    auto* healthCare = w.findChild<QWidget*>(QStringLiteral("cbPodmiotLeczniczy"));
    EXPECT_FALSE(healthCare->isVisibleTo(&w));
    set("ts", "3");
    // The tab's label text, spaces included, as ComponentText reports it.
    EXPECT_EQ(shown("ts"), " Handlowe ");
    EXPECT_TRUE(healthCare->isVisibleTo(&w));
    // The commercial tab swaps the contractual rate field for the health-care box.
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("ceStopaOdsetek"))->isVisibleTo(&w));
    set("ceKwotaGlowna", "10000");
    set("deTErminPlatnosci", "2019-12-20");
    set("deDataWystawienia", "2020-07-10");
    EXPECT_EQ(shown("lbOdsetki"), "629,72 zł");
    EXPECT_EQ(shown("lbRazem"), "10 629,72 zł");
    // Rows 0 to 2 are stretches, 3 is the header and 4 the newest table rate: 1 150 × 182 / 365 =
    // 573,42.
    EXPECT_EQ(rates().value(1), QStringLiteral("01-01-2020 – 30-06-2020, 182 dni, <b>11,5%</b>|573,42 zł"));
    EXPECT_EQ(rates().value(4), QStringLiteral("<b>13,75%</b> od 1 lipca 2026"));
    set("cbPodmiotLeczniczy", "1");
    EXPECT_EQ(shown("lbOdsetki"), "524,52 zł");
    // For a health-care debtor one lower rate covers 21-12-2019 to 30-06-2020: 950 × 193 / 365 =
    // 502,33. There is one stretch less, so the table moves up a row.
    EXPECT_EQ(rates().value(0), QStringLiteral("21-12-2019 – 30-06-2020, 193 dni, <b>9,5%</b>|502,33 zł"));
    EXPECT_EQ(rates().value(3), QStringLiteral("<b>11,75%</b> od 1 lipca 2026"));
    set("deTErminPlatnosci", "2015-12-15");
    set("deDataWystawienia", "2016-01-20");
    EXPECT_EQ(shown("lbOdsetki"), "87,12 zł");
    set("cbPodmiotLeczniczy", "0");
    // For a 2015–2016 debt the box changes nothing.
    EXPECT_EQ(shown("lbOdsetki"), "87,12 zł");
}

// A plain TEST so that two windows can be built in turn under one ScratchHome.
TEST(KalkulatorOdsetkowy, StoredInputsComeBack)
{
    ScratchHome home("2002-12-21T10:00:00");
    {
        TeKalkulatorOdsetkowy w;
        // These calls ignore SetComponent's result, unlike the fixture helper.
        SetComponent(&w, QStringLiteral("ts"), QStringLiteral("2"));
        SetComponent(&w, QStringLiteral("ceKwotaGlowna"), QStringLiteral("2500,5"));
        SetComponent(&w, QStringLiteral("ceStopaOdsetek"), QStringLiteral("13"));
        SetComponent(&w, QStringLiteral("deTErminPlatnosci"), QStringLiteral("2002-06-01"));
        SetComponent(&w, QStringLiteral("deDataWystawienia"), QStringLiteral("2002-07-01"));  // not kept
        SetComponent(&w, QStringLiteral("cbPrzesunTermin"), QStringLiteral("0"));
        SetComponent(&w, QStringLiteral("cbPodmiotLeczniczy"), QStringLiteral("1"));
    }
    TeKalkulatorOdsetkowy again;
    EXPECT_EQ(ComponentText(&again, QStringLiteral("ts")), QStringLiteral(" Umowne (liniowe)"));
    EXPECT_EQ(ComponentText(&again, QStringLiteral("ceKwotaGlowna")), QStringLiteral("2 500,50 zł"));
    EXPECT_EQ(ComponentText(&again, QStringLiteral("ceStopaOdsetek")), QStringLiteral("13,00% rocznie"));
    EXPECT_EQ(ComponentText(&again, QStringLiteral("deTErminPlatnosci")), QStringLiteral("01-06-2002"));
    // The end day is not stored and reopens as the scratch home's today.
    EXPECT_EQ(ComponentText(&again, QStringLiteral("deDataWystawienia")), QStringLiteral("21-12-2002"));
    // The restored tab 2 shows its rate field again.
    EXPECT_TRUE(again.findChild<QWidget*>(QStringLiteral("ceStopaOdsetek"))->isVisibleTo(&again));
    EXPECT_TRUE(ComponentText(&again, QStringLiteral("cbPrzesunTermin")).endsWith(QStringLiteral(" [ ]")));
    EXPECT_EQ(ComponentText(&again, QStringLiteral("cbPodmiotLeczniczy")),
              QStringLiteral("dłużnik jest podmiotem leczniczym [x]"));
}

// Tab follows the reading order: the deadline, its check box, then the end day.
TEST_F(KalkulatorOdsetkowyTest, TabFollowsTheReadingOrder)
{
    // ts comes last, after the close button. Each later walk checks only the part that changes
    // with the tab.
    EXPECT_TRUE(TabFollows(&w, {QStringLiteral("ceKwotaGlowna"), QStringLiteral("ceJuzZaplacono"),
                                QStringLiteral("deTErminPlatnosci"), QStringLiteral("cbPrzesunTermin"),
                                QStringLiteral("deDataWystawienia"), QStringLiteral("lb"), QStringLiteral("bZamknij"),
                                QStringLiteral("ts")}));
    set("ts", "2");
    EXPECT_TRUE(TabFollows(&w, {QStringLiteral("deDataWystawienia"), QStringLiteral("ceStopaOdsetek"),
                                QStringLiteral("lb")}));
    set("ts", "3");
    EXPECT_TRUE(TabFollows(&w, {QStringLiteral("deDataWystawienia"), QStringLiteral("cbPodmiotLeczniczy"),
                                QStringLiteral("lb")}));
    w.hide();
}

}  // namespace
