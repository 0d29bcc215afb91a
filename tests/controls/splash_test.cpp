/*
 * Checks the progress window through the free functions ShowProgress, ProgressStep and
 * EndProgress, and reads its state back through TeDm_Splash::Instance(false), which returns null
 * until ShowProgress has made the window. Time comes from the ScratchHome start time and from the
 * QEL_NOW variable, so remaining-time estimates can be checked against exact numbers. Timer ticks
 * are fired by calling Timer1Timer directly, with no event loop. TearDown deletes the window after
 * every test, so each test begins with none.
 */
#include "controls/splash.h"

#include "platform/datetime.h"
#include "scratch_home.h"
#include "text/dates.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Every test starts before the run's window exists.
class Splash : public ::testing::Test {
protected:
    // Deleting a null pointer does nothing, so this also holds when a test never made the window.
    void TearDown() override { delete TeDm_Splash::Instance(false); }
    // Sets the time the code under test takes as now, as an ISO date-time string; it changes only
    // the clock, not the start already recorded.
    static void SetNow(const char* iso) { qputenv("QEL_NOW", iso); }
};

}  // namespace

TEST_F(Splash, TextAloneStaysUntilTheNextHalfSecondTick)
{
    EXPECT_EQ(TeDm_Splash::Instance(false), nullptr);
    // A step with no window neither creates one nor fails.
    ProgressStep(5, 10);  // nothing to report to yet
    EXPECT_EQ(TeDm_Splash::Instance(false), nullptr);

    ShowProgress(QStringLiteral("Czytam kontrahentów"));
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    // The window shows the given text with one space appended.
    EXPECT_EQ(s->text(), QStringLiteral("Czytam kontrahentów "));
    EXPECT_TRUE(s->timerActive());
    EXPECT_EQ(s->timerInterval(), 500);
    EXPECT_FALSE(s->progressVisible());
    // One tick of the half-second timer hides a window that shows only text, and stops the timer.
    s->Timer1Timer();
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(s->timerActive());
}

TEST_F(Splash, VersionLineMakesASentence)
{
    ShowProgress(QStringLiteral("Odczytuję dane..."));
    // The version label is looked up among the window's children by object name.
    const auto* version = TeDm_Splash::Instance(false)->findChild<QLabel*>(QStringLiteral("lbVersion"));
    ASSERT_NE(version, nullptr);
    // The program's comments are no date: no dangling "z" before them.
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("   wersja 1.")));
    EXPECT_FALSE(version->text().contains(QStringLiteral(" z ")));
}

TEST_F(Splash, EstimateOnlyFromTheFourthStepBelowNinetyPercent)
{
    ScratchHome home("2002-12-21T10:00:00");
    ShowProgress(QStringLiteral("Zapisuję"));
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    SetNow("2002-12-21T10:00:10");
    // The first three steps give no estimate. Each step also stops the hide timer that
    // ShowProgress started.
    for (int position : {1, 2, 3}) {
        ProgressStep(position, 100);
        EXPECT_TRUE(s->remainingText().isEmpty()) << position;
        EXPECT_FALSE(s->timerActive()) << "a step keeps the window up";
    }
    EXPECT_TRUE(s->progressVisible());
    EXPECT_EQ(s->progressValue(), 3);
    EXPECT_EQ(s->progressMaximum(), 100);

    // 10 s for 4 of 100: 250 s in all, 240 s to go.
    ProgressStep(4, 100);
    // DurationText takes a fraction of a day, so 240 seconds are passed as 240/86400.
    EXPECT_EQ(s->remainingText(), QStringLiteral("jeszcze ok. ") + DurationText(240.0 / 86400.0));
    // 240 seconds are exactly four minutes, hence the "4 min." prefix.
    EXPECT_TRUE(s->remainingText().startsWith(QStringLiteral("jeszcze ok. 4 min.")));
    // Fifty more seconds pass. At step 90 a fresh estimate would differ, so an unchanged text
    // shows that none was made.
    SetNow("2002-12-21T10:01:00");
    ProgressStep(90, 100);  // from 90 % on the last estimate stays
    EXPECT_EQ(s->remainingText(), QStringLiteral("jeszcze ok. ") + DurationText(240.0 / 86400.0));
    EXPECT_EQ(s->progressValue(), 90);
}

TEST_F(Splash, NoEstimateAcrossMidnight)
{
    ScratchHome home("2002-12-21T23:59:50");
    ShowProgress(QStringLiteral("Kopia"));
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    // Only 20 seconds pass, but the date changes between start and step, and no estimate is given
    // even at 10 %.
    SetNow("2002-12-22T00:00:10");
    ProgressStep(10, 100);
    EXPECT_TRUE(s->remainingText().isEmpty());
}

TEST_F(Splash, StepShowsAHiddenWindowWithDots)
{
    ShowProgress(QStringLiteral("Start"));
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    s->Timer1Timer();
    ASSERT_FALSE(s->isVisible());
    ProgressStep(1, 4);
    EXPECT_TRUE(s->isVisible());
    // A step that shows the window again replaces the old text with three dots.
    EXPECT_EQ(s->text(), QStringLiteral("..."));
}

TEST_F(Splash, EndHidesAtTheNextShortTick)
{
    ScratchHome home("2002-12-21T10:00:00");
    ShowProgress(QStringLiteral("Odczytuję"));
    ProgressStep(2, 10);
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    EndProgress();
    // EndProgress shortens the timer to 10 ms and hides the bar at once. The window stays visible
    // until that tick.
    EXPECT_EQ(s->timerInterval(), 10);
    EXPECT_TRUE(s->timerActive());
    EXPECT_FALSE(s->progressVisible());
    EXPECT_TRUE(s->isVisible());
    s->Timer1Timer();
    EXPECT_FALSE(s->isVisible());

    // The next text gets its half second again, and its own start time.
    ShowProgress(QStringLiteral("Dalej"));
    EXPECT_EQ(s->timerInterval(), 500);
    SetNow("2002-12-21T10:00:20");
    ProgressStep(5, 100);
    // 20 s for 5 of 100 gives 400 s in all, so 380 s remain, and the text begins with "6 min.".
    EXPECT_TRUE(s->remainingText().startsWith(QStringLiteral("jeszcze ok. 6 min.")));
}

TEST_F(Splash, ShownAsADialogItStays)
{
    ShowProgress(QStringLiteral("Okno"));
    TeDm_Splash* s = TeDm_Splash::Instance(false);
    s->hide();
    // Shown again as an application-modal window, it must outlive EndProgress and its short tick.
    s->setWindowModality(Qt::ApplicationModal);
    s->show();
    EndProgress();
    s->Timer1Timer();
    EXPECT_TRUE(s->isVisible());
}
