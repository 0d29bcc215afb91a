/*
 * Tests for ParseTypedDate and the DateEdit widget. A parameterised table fixes which typed forms
 * become dates. Widget tests drive the edit through simulateInput, synthetic key presses, the F4
 * calendar, a click found by object name and the text property, with Changes counting each changed
 * signal. A valid entry must show as day-month-four-digit-year. An invalid one stays as typed,
 * with a marked background and tooltip, while date() reads 0; an empty edit reads 0 too.
 */
#include "widgets/date_edit.h"

#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

using qel::DateEdit;
using qel::ParseTypedDate;

namespace {

struct DateCase {
    const char* text;
    int year, month, day;  // year 0: no date
};

class ParseTypedDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseTypedDateTest, Reads)
{
    const DateCase& c = GetParam();
    const QDate d = ParseTypedDate(QString::fromLatin1(c.text));
    if (c.year == 0)
        EXPECT_FALSE(d.isValid()) << c.text << " read as " << d.toString(Qt::ISODate).toStdString();
    else
        EXPECT_EQ(d, QDate(c.year, c.month, c.day)) << c.text;
}

// Dash, dot and slash separators all work. An ISO form is read with its blanks trimmed, and eight
// digits are read without separators. Two-digit years 02 and 99 map to 2002 and 1999. Leap years
// are honoured: 2004 has 29 February, 2100 has not. A three-digit year, a missing day, a year
// before 1900 and empty text give no date.
INSTANTIATE_TEST_SUITE_P(Forms, ParseTypedDateTest, ::testing::Values(
    DateCase{"21-12-2002", 2002, 12, 21},
    DateCase{"21.12.2002", 2002, 12, 21},
    DateCase{"21/12/2002", 2002, 12, 21},
    DateCase{" 2002-12-21 ", 2002, 12, 21},
    DateCase{"21122002", 2002, 12, 21},
    DateCase{"1-2-2003", 2003, 2, 1},
    DateCase{"21-12-02", 2002, 12, 21},
    DateCase{"21-12-99", 1999, 12, 21},
    DateCase{"29-02-2004", 2004, 2, 29},
    DateCase{"31-02-2002", 0, 0, 0},
    DateCase{"29-02-2100", 0, 0, 0},
    DateCase{"21-13-2002", 0, 0, 0},
    DateCase{"21-12-202", 0, 0, 0},
    DateCase{"2002-12", 0, 0, 0},
    DateCase{"31-12-1899", 0, 0, 0},
    DateCase{"", 0, 0, 0}));

// Counts the edit's change signals.
struct Changes {
    explicit Changes(DateEdit& e) { QObject::connect(&e, &DateEdit::changed, [this] { ++n; }); }
    int n = 0;
};

// Sends a key press for each character, with key code 0 and the character as text, so the edit
// filters input as if it were typed.
void Type(QWidget& w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
    }
}

// Separate day and month digits are padded to two places and a two-digit year widens to four.
// Clearing the edit is a change of its own, so the three inputs give three signals.
TEST(DateEdit, TakesIsoInputShowsFourDigitYearsAndEmptyReadsZero)
{
    DateEdit e;
    Changes changes(e);
    EXPECT_EQ(e.date(), 0);
    e.simulateInput(QStringLiteral("2002-07-20"));
    EXPECT_EQ(e.visibleText(), QStringLiteral("20-07-2002"));
    EXPECT_EQ(e.date(), qel::ToDateTime(QDate(2002, 7, 20)));
    e.simulateInput(QStringLiteral("1.8.02"));
    EXPECT_EQ(e.visibleText(), QStringLiteral("01-08-2002"));
    e.simulateInput(QString());
    EXPECT_EQ(e.date(), 0);
    EXPECT_FALSE(e.isInvalid());
    EXPECT_EQ(changes.n, 3);
}

// An impossible date keeps its text and marks the edit invalid, and still emits one change. A
// valid entry then restores the background and clears the tooltip. Letters are refused outright
// and leave the previous text.
TEST(DateEdit, AnInvalidDateStaysAsTypedMarkedAndReadsZero)
{
    DateEdit e;
    e.setQDate(QDate(2002, 12, 21));
    const QColor normal = e.palette().color(QPalette::Base);
    Changes changes(e);
    e.simulateInput(QStringLiteral("31-02-2002"));
    EXPECT_EQ(e.visibleText(), QStringLiteral("31-02-2002"));
    EXPECT_TRUE(e.isInvalid());
    EXPECT_EQ(e.date(), 0);
    EXPECT_NE(e.palette().color(QPalette::Base), normal);
    EXPECT_TRUE(e.toolTip().contains(QStringLiteral("Nieprawidłowa data")));
    EXPECT_EQ(changes.n, 1);

    e.simulateInput(QStringLiteral("28-02-2002"));
    EXPECT_FALSE(e.isInvalid());
    EXPECT_EQ(e.palette().color(QPalette::Base), normal);
    EXPECT_TRUE(e.toolTip().isEmpty());

    e.simulateInput(QStringLiteral("jutro"));  // letters: refused, nothing changes
    EXPECT_EQ(e.visibleText(), QStringLiteral("28-02-2002"));
}

// Only the letter is dropped; the digits and dashes typed around it form the date.
TEST(DateEdit, KeyboardTypingRefusesLetters)
{
    DateEdit e;
    Type(e, QStringLiteral("2x1-12-2002"));
    EXPECT_EQ(e.text(), QStringLiteral("21-12-2002"));
    EXPECT_EQ(e.qdate(), QDate(2002, 12, 21));
}

// F4 opens the calendar on the tests' fixed today. A click closes it, shows the picked date and
// emits one change. Reopening it selects the edit's current date.
TEST(DateEdit, CalendarDropsDownOnTodayAndPicksADate)
{
    DateEdit e;
    Changes changes(e);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&e, &f4);
    ASSERT_TRUE(e.isCalendarShown());
    EXPECT_EQ(e.calendar()->selectedDate(), QDate(2002, 12, 21));  // QEL_NOW of the tests
    emit e.calendar()->clicked(QDate(2002, 7, 30));
    EXPECT_FALSE(e.isCalendarShown());
    EXPECT_EQ(e.visibleText(), QStringLiteral("30-07-2002"));
    EXPECT_EQ(changes.n, 1);

    e.showCalendar();
    EXPECT_EQ(e.calendar()->selectedDate(), QDate(2002, 7, 30));
}

// ClickComponent finds the edit by its object name inside a shown window and opens its calendar.
// The popup window is hidden before the test ends.
TEST(DateEdit, AClickByNameDropsTheCalendarDown)
{
    QWidget window;
    auto* e = new DateEdit(&window);
    e->setObjectName(QStringLiteral("deData"));
    window.show();
    ASSERT_TRUE(ClickComponent(&window, QStringLiteral("deData")));
    EXPECT_TRUE(e->isCalendarShown());
    e->calendar()->window()->hide();
}

// Reaches the calendar's month button and day table through Qt's internal child object names. It
// checks that the month is named in Polish and that the header row starts on Monday with a Polish
// day name.
TEST(DateEdit, CalendarSpeaksPolishAndStartsOnMonday)
{
    DateEdit e;
    e.showCalendar();
    QCalendarWidget* c = e.calendar();
    EXPECT_EQ(c->locale().language(), QLocale::Polish);
    EXPECT_EQ(c->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(c->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    const auto* month = c->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("grudzień"));
    const auto* days = c->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // Row 0 holds the weekday names: Monday first, in Polish.
    EXPECT_EQ(days->model()->data(days->model()->index(0, 0)).toString(), QStringLiteral("pon."));
}

// Setting the text property parses it like typed input. The date property returns the same double
// that ToDateTime gives for that day.
TEST(DateEdit, TextPropertyParsesWhatItShows)
{
    DateEdit e;
    e.setProperty("text", QStringLiteral("20-07-2002"));
    EXPECT_EQ(e.qdate(), QDate(2002, 7, 20));
    EXPECT_EQ(e.property("date").toDouble(), qel::ToDateTime(QDate(2002, 7, 20)));
}

}  // namespace
