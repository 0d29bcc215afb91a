/*
 * Checks how the warning dialog turns a prompt into a caption, a label, icons and buttons, reading
 * the results from its named child widgets. Setup takes a qel::Prompt, while SetupFromMessage
 * takes a raw message, an optional key and optional info text. The count-down runs by calling
 * Timer1Timer directly, one tick per call, so the tick counts are exact; when it runs out, the
 * dialog closes with the prompt's safeResult and appends a line to the lost-message log. The free
 * message functions are checked through qel::ScriptedPrompts, which records every prompt they
 * raise. Tests that write settings or the log, or need a fixed date, first create a ScratchHome.
 */
#include "dialogs/warning_dialog.h"

#include "controls/color_button.h"
#include "core/messages.h"
#include "core/settings.h"
#include "markup/markup_layout.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "scratch_home.h"
#include "widgets/markup_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

// This is the lost-message log in the program folder, read back as CP1250 text.
QString LostLog()
{
    return qel::ProgramFolder() + QStringLiteral("/!Stracone komunikaty.log");
}

// Looks up a child by object name. A missing child is recorded as a non-fatal failure carrying its
// name and comes back null, so callers that go on must check the result.
template <typename T>
T* Part(QWidget& w, const char* name)
{
    T* part = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
}

// Uses isHidden rather than isVisible, so it answers correctly before the dialog is shown; a
// missing child counts as not shown.
bool Shown(QWidget& w, const char* name)
{
    QWidget* part = Part<QWidget>(w, name);
    return part && !part->isHidden();
}

// Each prompt gets the standard message time-out, so the count-down is on unless a test overrides
// timeoutSeconds.
qel::Prompt MessagePrompt(const QString& title, const QString& head, const QString& detail = {})
{
    qel::Prompt p;
    p.title = title;
    p.text = head;
    p.detail = detail;
    p.timeoutSeconds = kMessageTimeoutSeconds;
    return p;
}

}  // namespace

TEST(WarningDialog, MarkersChooseIconsButtonsAndText)
{
    // Each row lists what goes in (title, head, detail) and what should come out. Head markers
    // choose the icon: "%" stop, "!" exclamation, "*" info, "?" question; "?" also stays in the
    // label and shows Cancel. A lone "%" stays as text, and "!*%x" loses all three markers but
    // shows only the exclamation icon. A "!" inside the head also shows that icon, and a tab
    // becomes a space. With a detail, the label is the bold head, a break, three spaces, then the
    // detail with CRLF turned into <br>. A detail that ends with a question shows Cancel, but a
    // "?" inside a URL does not.
    struct Case {
        const char* title;
        const char* head;
        const char* detail;
        const char* caption;
        const char* label;
        const char* icons;  // i info, s stop, w exclamation, q question
        bool cancel;
        const char* ok;
    } cases[] = {
        {"Mirtal", "%Błąd zapisu", "", "Mirtal", "Błąd zapisu", "s", false, "&OK"},
        {"Mirtal", "%", "", "Mirtal", "%", "s", false, "&OK"},  // markers go only while two characters remain
        {"Mirtal", "!Uwaga", "", "Mirtal", "Uwaga", "w", false, "&OK"},
        {"Mirtal", "*Informacja", "", "Mirtal", "Informacja", "i", false, "&OK"},
        {"Mirtal", "?Czy zapisać zmiany?", "", "Mirtal", "?Czy zapisać zmiany?", "q", true, "&Tak"},
        // A message that only informs offers OK alone; a detail that asks offers the choice.
        {"Mirtal", "Zwykły", "szczegóły\r\ndalej", "Mirtal", "<b>Zwykły</b><br>   szczegóły<br>dalej", "", false,
         "&OK"},
        {"Mirtal", "Pobrane", "Pobrać jeszcze raz?", "Mirtal", "<b>Pobrane</b><br>   Pobrać jeszcze raz?", "", true,
         "&OK"},
        {"Mirtal", "Pobrane", "z http://x/?format=json", "Mirtal", "<b>Pobrane</b><br>   z http://x/?format=json", "",
         false, "&OK"},
        {"Mirtal", "!*%x", "", "Mirtal", "x", "w", false, "&OK"},
        {"Mirtal", "Tekst z ! w\tśrodku", "", "Mirtal", "Tekst z ! w środku", "w", false, "&OK"},
        {"!%Tytuł", "treść", "", "Tytuł", "treść", "w", false, "&OK"},
        {"%Tytuł", "treść", "", "Tytuł", "treść", "s", false, "&OK"},
        {"%!Tytuł", "treść", "", "!Tytuł", "treść", "sw", false, "&OK"},  // "!" goes before "%" only
        // A question mark in the title shows the icon; the buttons follow the head line only.
        {"?Pytanie", "treść", "", "?Pytanie", "treść", "q", false, "&OK"},
    };
    // Title markers are stripped as "!" then "%" only, so "%!Tytuł" keeps "!Tytuł" and shows both
    // the stop and exclamation icons.
    for (const Case& c : cases) {
        TeQelWarningDialog d;
        d.Setup(MessagePrompt(QString::fromUtf8(c.title), QString::fromUtf8(c.head), QString::fromUtf8(c.detail)));
        const std::string name = c.head;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption)) << name;
        EXPECT_EQ(d.labelText(), QString::fromUtf8(c.label)) << name;
        const QString icons = QString::fromLatin1(c.icons);
        EXPECT_EQ(Shown(d, "iInfo"), icons.contains(u'i')) << name;
        EXPECT_EQ(Shown(d, "iStop"), icons.contains(u's')) << name;
        EXPECT_EQ(Shown(d, "iWykrzyknik"), icons.contains(u'w')) << name;
        EXPECT_EQ(Shown(d, "iQuestion"), icons.contains(u'q')) << name;
        EXPECT_EQ(Shown(d, "bAnuluj"), c.cancel) << name;
        EXPECT_EQ(Part<TqelColorButton>(d, "bOK")->text(), QString::fromUtf8(c.ok)) << name;
        // The Cancel caption pairs with the OK caption, "&Nie" beside "&Tak" and "&Anuluj"
        // otherwise, even when Cancel is hidden.
        EXPECT_EQ(Part<TqelColorButton>(d, "bAnuluj")->text(),
                  c.ok == std::string("&Tak") ? QStringLiteral("&Nie") : QStringLiteral("&Anuluj"))
            << name;
        // The prompts here set neither a key nor info text, and both of these widgets stay hidden.
        EXPECT_FALSE(Shown(d, "cbDontShowAgain")) << name;
        EXPECT_FALSE(Shown(d, "lbInfo")) << name;
    }
}

TEST(WarningDialog, CountDownEndsWithTheSafeAnswerAndOneLogLine)
{
    // The test runs once for each safeResult, so the time-out answer is shown to come from the
    // prompt and not from a fixed value.
    for (int safe : {int(qel::mrOk), int(qel::mrCancel)}) {
        ScratchHome home("2002-12-21T10:00:00");
        TeQelWarningDialog d;
        qel::Prompt p = MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("?Zapisać?"), QStringLiteral("Plik"));
        p.safeResult = safe;
        d.Setup(p);
        ASSERT_EQ(d.remainingTicks(), 610);
        // Clears the flag so that the later check proves this time-out set it.
        SetLastMessageLost(false);
        // 611 ticks, one more than remainingTicks, still leave the dialog open; the 612th tick
        // closes it. The failure text counts 611 ticks as 122 s, that is, five ticks per second.
        for (int i = 0; i < 611; ++i)
            d.Timer1Timer();
        EXPECT_EQ(d.result(), 0) << "still waiting after 122 s";
        EXPECT_FALSE(QFile::exists(LostLog()));
        d.Timer1Timer();
        EXPECT_EQ(d.result(), safe);
        EXPECT_TRUE(LastMessageWasLost());
        // The log line holds the ScratchHome time as day-month-year, then the title, then the
        // label markup with the "?" kept, ending in CRLF.
        EXPECT_EQ(qel::DecodeCp1250(ReadFileBytes(LostLog())),
                  QStringLiteral("21-12-2002 10:00:00 - Mirtal: <b>?Zapisać?</b><br>   Plik\r\n"));
        // Nothing more once it closed.
        d.Timer1Timer();
        // A single newline shows that the extra tick appended nothing.
        EXPECT_EQ(ReadFileBytes(LostLog()).count('\n'), 1);
    }
}

// The stop button appears at tick 188, just past 30 % of 610, and the gauge is shown by tick 220.
// The seconds in the rows match the ticks left divided by five, fraction dropped, plus one: 422
// left after 188 ticks read 85, 390 after 220 read 79, and none after 610 read 1.
TEST(WarningDialog, CountDownShowsGaugeAndSecondsLate)
{
    TeQelWarningDialog d;
    d.Setup(MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("Tekst")));
    struct Step {
        int ticks;  // steps run in total
        bool gauge;
        bool stop;
        const char* text;
    } steps[] = {
        {1, false, false, nullptr},
        {187, false, false, nullptr},  // tick 186: 30 %
        {188, false, true, "okienko zniknie za 85 sek.\n(możesz zamknąć je sam)"},
        {220, true, true, "okienko zniknie za 79 sek.\n(możesz zamknąć je sam)"},
        {610, true, true, "okienko zniknie za 1 sek.\n(możesz zamknąć je sam)"},
    };
    // done carries over between steps, so each row's ticks are a running total, not an extra
    // count.
    int done = 0;
    for (const Step& s : steps) {
        for (; done < s.ticks; ++done)
            d.Timer1Timer();
        EXPECT_EQ(Shown(d, "Gauge1"), s.gauge) << s.ticks;
        EXPECT_EQ(Shown(d, "bStoj"), s.stop) << s.ticks;
        if (s.text) {
            EXPECT_EQ(Part<QLabel>(d, "lbCzas")->text(), QString::fromUtf8(s.text)) << s.ticks;
        }
    }
}

// After the stop button is clicked, the stop button and the gauge hide and the count-down text
// becomes an instruction. A further 1000 ticks neither close the dialog nor write the log, and OK
// still answers.
TEST(WarningDialog, StopButtonEndsTheCountDownForGood)
{
    ScratchHome home;
    TeQelWarningDialog d;
    d.Setup(MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("Tekst")));
    for (int i = 0; i < 300; ++i)
        d.Timer1Timer();
    ASSERT_TRUE(Shown(d, "bStoj"));
    Part<TqelColorButton>(d, "bStoj")->click();
    EXPECT_FALSE(Shown(d, "bStoj"));
    EXPECT_FALSE(Shown(d, "Gauge1"));
    EXPECT_EQ(Part<QLabel>(d, "lbCzas")->text(), QStringLiteral("Naciśnij OK lub Anuluj, aby zakończyć."));
    for (int i = 0; i < 1000; ++i)
        d.Timer1Timer();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(QFile::exists(LostLog()));
    Part<TqelColorButton>(d, "bOK")->click();
    EXPECT_EQ(d.result(), qel::mrOk);
}

// A negative time-out turns the count-down off: 2000 ticks, far beyond 610, leave no result and no
// gauge.
TEST(WarningDialog, NoCountDownWithNegativeTimeOut)
{
    TeQelWarningDialog d;
    qel::Prompt p = MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("Tekst"));
    p.timeoutSeconds = -1;
    d.Setup(p);
    for (int i = 0; i < 2000; ++i)
        d.Timer1Timer();
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(Shown(d, "Gauge1"));
}

// reject() is what QDialog runs on Escape. It gives mrCancel when Cancel is shown and mrOk when
// only OK is.
TEST(WarningDialog, ButtonsEscapeAndLosingActivation)
{
    struct Case {
        const char* head;
        const char* detail;
        const char* button;  // nullptr: Escape
        int result;
    } cases[] = {
        {"?Usunąć?", "", "bOK", qel::mrOk},
        {"?Usunąć?", "", "bAnuluj", qel::mrCancel},
        {"?Usunąć?", "", nullptr, qel::mrCancel},
        {"Tekst", "", nullptr, qel::mrOk},  // without a cancel button Escape means OK
    };
    for (const Case& c : cases) {
        TeQelWarningDialog d;
        d.Setup(MessagePrompt(QStringLiteral("Mirtal"), QString::fromUtf8(c.head), QString::fromUtf8(c.detail)));
        d.show();
        // Switching to another window answers nothing.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&d, &deactivate);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.result(), 0);
        if (c.button)
            Part<TqelColorButton>(d, c.button)->click();
        else
            d.reject();
        EXPECT_EQ(d.result(), c.result) << c.head;
        EXPECT_FALSE(d.isVisible());
    }
}

// The button for safeResult must be the default and hold focus. Letter keys press the button whose
// caption underlines that letter, with or without Alt or Shift, and Return presses the default. A
// letter with no shown button, such as A while Cancel is hidden, does nothing.
TEST(WarningDialog, UnderlinedLettersPressTheirButtonsAndEnterTheSafeAnswer)
{
    struct Case {
        const char* head;
        int safe;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = {
        {"?Zapisać pusty rekord?", qel::mrCancel, Qt::Key_N, Qt::NoModifier, qel::mrCancel},
        {"?Zapisać pusty rekord?", qel::mrCancel, Qt::Key_T, Qt::NoModifier, qel::mrOk},
        {"?Zapisać pusty rekord?", qel::mrCancel, Qt::Key_N, Qt::AltModifier, qel::mrCancel},
        {"?Zapisać pusty rekord?", qel::mrCancel, Qt::Key_Return, Qt::NoModifier, qel::mrCancel},
        {"?Zapisać pusty rekord?", qel::mrCancel, Qt::Key_X, Qt::NoModifier, 0},  // no button's letter
        {"?Kontynuować?", qel::mrOk, Qt::Key_Return, Qt::NoModifier, qel::mrOk},
        {"?Kontynuować?", qel::mrOk, Qt::Key_N, Qt::ShiftModifier, qel::mrCancel},
        {"Zapisano.", qel::mrOk, Qt::Key_A, Qt::NoModifier, 0},  // Anuluj is not there
        {"Zapisano.", qel::mrOk, Qt::Key_O, Qt::NoModifier, qel::mrOk},
    };
    for (const Case& c : cases) {
        TeQelWarningDialog d;
        qel::Prompt p = MessagePrompt(QStringLiteral("Mirtal"), QString::fromUtf8(c.head));
        p.safeResult = c.safe;
        d.Setup(p);
        d.show();
        QApplication::processEvents();
        const char* safeButton = c.safe == qel::mrCancel ? "bAnuluj" : "bOK";
        EXPECT_TRUE(Part<TqelColorButton>(d, safeButton)->isDefault()) << c.head;
        QWidget* focus = d.focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QString::fromLatin1(safeButton)) << c.head;
        QTest::keyClick(focus, c.key, c.modifiers);
        // Alt with the letter goes through the button's shortcut, which clicks it a moment later.
        for (int wait = 0; wait < 100 && c.result != 0 && d.result() == 0; ++wait)
            QTest::qWait(10);
        EXPECT_EQ(d.result(), c.result) << c.head << " key " << c.key << " mod " << int(c.modifiers);
        // Closes a dialog that the key left open before the next case.
        if (d.result() == 0)
            d.reject();
    }
}

// A key passed to SetupFromMessage shows the check box. Each toggle writes the DontShowAgain
// setting under that key at once, without closing the dialog. Each read passes the opposite
// default, so a missing value would fail.
TEST(WarningDialog, CheckBoxWritesTheKeyAtOnce)
{
    ScratchHome home;
    TeQelWarningDialog d;
    d.SetupFromMessage(QStringLiteral("*Tekst"), QStringLiteral("próbaKlucza"));
    ASSERT_TRUE(Shown(d, "cbDontShowAgain"));
    Part<QCheckBox>(d, "cbDontShowAgain")->setChecked(true);
    EXPECT_TRUE(qel::ReadSettingBool(QStringLiteral("DontShowAgain"), QStringLiteral("próbaKlucza"), false));
    EXPECT_TRUE(d.dontShowAgain());
    Part<QCheckBox>(d, "cbDontShowAgain")->setChecked(false);
    EXPECT_FALSE(qel::ReadSettingBool(QStringLiteral("DontShowAgain"), QStringLiteral("próbaKlucza"), true));
}

// Runs once with the default captions and once with long custom ones. Each bottom-bar widget must
// be visible, no narrower than its size hint unless its maximum width is capped, and must end
// inside its parent. The count-down label must be tall enough for its wrapped text at its current
// width.
TEST(WarningDialog, BottomBarTextsStayWholeAtTheDialogsWidth)
{
    ScratchHome home;
    for (const bool ownButtons : {false, true}) {
        SCOPED_TRACE(ownButtons);
        TeQelWarningDialog d;
        qel::Prompt p = MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("?Zapisać?"), QStringLiteral("Plik"));
        p.key = QStringLiteral("próbaPaska");
        p.offerDontShowAgain = true;
        p.info = QStringLiteral("Więcej o tym");
        if (ownButtons) {
            p.buttons.ok = QStringLiteral("&OK – utwórz pusty plik");
            p.buttons.cancel = QStringLiteral("&Anuluj – nie teraz");
        }
        d.Setup(p);
        // 220 ticks pass the points where the count-down text, the stop button and the gauge
        // appear.
        for (int i = 0; i < 220; ++i)  // the count-down text and the stop button are shown
            d.Timer1Timer();
        d.show();
        QApplication::processEvents();
        for (const char* name : {"cbDontShowAgain", "lbInfo", "bAnuluj", "bOK", "bStoj"}) {
            QWidget* w = Part<QWidget>(d, name);
            ASSERT_TRUE(w && w->isVisible()) << name;
            if (w->maximumWidth() == QWIDGETSIZE_MAX) {  // the stop button is narrow by design
                EXPECT_GE(w->width(), w->sizeHint().width()) << name;
            }
            EXPECT_LE(w->geometry().right(), w->parentWidget()->width()) << name;
        }
        auto* czas = Part<QLabel>(d, "lbCzas");
        EXPECT_TRUE(czas->text().startsWith(QStringLiteral("okienko zniknie za")));
        EXPECT_GE(czas->height(), czas->heightForWidth(czas->width()));
        d.reject();
    }
}

TEST(WarningDialog, TheStoppedCountDownReadsOnOneLineWhereThereIsRoom)
{
    ScratchHome home;
    TeQelWarningDialog d;
    d.SetupFromMessage(QStringLiteral("*Dane zostały zapisane."), QStringLiteral("próbaJednejLinii"));
    d.show();
    // After the stop, the instruction must fit the label's content width on one line, measured
    // with the label's own font.
    d.bStojClick();
    QApplication::processEvents();
    auto* czas = Part<QLabel>(d, "lbCzas");
    EXPECT_GE(czas->contentsRect().width(), czas->fontMetrics().horizontalAdvance(czas->text()));
    d.reject();
}

// Custom captions and hints become the button texts and tool tips, and the answers stay mrOk and
// mrCancel. Each button gets a fresh dialog because a click closes it.
TEST(WarningDialog, ButtonsSayWhatEachAnswerDoes)
{
    qel::Prompt p = MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("/dane/Kontrahenci.dat: brak pliku"),
                                  QStringLiteral("Plik danych zostanie teraz utworzony."));
    p.buttons.ok = QStringLiteral("&OK – utwórz pusty plik");
    p.buttons.cancel = QStringLiteral("&Anuluj – nie teraz");
    p.buttons.okHint = QStringLiteral("Plik powstanie teraz.");
    p.buttons.cancelHint = QStringLiteral("Plik powstanie przy pierwszym zapisie.");
    for (const char* button : {"bOK", "bAnuluj"}) {
        TeQelWarningDialog d;
        d.Setup(p);
        auto* ok = Part<TqelColorButton>(d, "bOK");
        auto* cancel = Part<TqelColorButton>(d, "bAnuluj");
        EXPECT_EQ(ok->text(), p.buttons.ok);
        EXPECT_EQ(cancel->text(), p.buttons.cancel);
        EXPECT_EQ(ok->toolTip(), p.buttons.okHint);
        EXPECT_EQ(cancel->toolTip(), p.buttons.cancelHint);
        d.show();
        Part<TqelColorButton>(d, button)->click();
        EXPECT_EQ(d.result(), button == std::string("bOK") ? qel::mrOk : qel::mrCancel);
    }
    // A message of its own keeps the plain captions and no hints.
    TeQelWarningDialog plain;
    plain.Setup(MessagePrompt(QStringLiteral("Mirtal"), QStringLiteral("Tekst"), QStringLiteral("szczegóły")));
    EXPECT_EQ(Part<TqelColorButton>(plain, "bOK")->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(Part<TqelColorButton>(plain, "bAnuluj")->toolTip().isEmpty());
}

// SetupFromMessage gets no title, yet the copy starts with "Mirtal". The clipboard holds the
// caption, then CRLF, then the message as given, with its own CRLF.
TEST(WarningDialog, CtrlCCopiesTheWholeMessage)
{
    TeQelWarningDialog d;
    const QString path = QStringLiteral("/home/użytkownik/.local/share/qel/Mirtal/rejestr/"
                                        "HKEY_CURRENT_USER.reg.uszkodzony-20021221-100000");
    d.SetupFromMessage(QStringLiteral("Plik rejestru programu był uszkodzony!\r\nkopia: ") + path, QString(), QString());
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&d, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Mirtal\r\nPlik rejestru programu był uszkodzony!\r\nkopia: ") + path);
}

// The path is one long word. The three messages cover a head with an icon marker, a head with no
// detail, and a bold head followed by a plain detail.
TEST(WarningDialog, LongWordsAreShortenedInTheMiddleNeverAtTheEnd)
{
    ScratchHome home("2026-12-12T10:00:00");
    const QString path = QStringLiteral("/home/użytkownik/.local/share/qel/Mirtal/rejestr/"
                                        "HKEY_CURRENT_USER.reg.uszkodzony-20261212-100000");
    const QString messages[] = {
        QStringLiteral("!Plik rejestru programu był uszkodzony!\r\nkopia: ") + path,  // with an icon
        path + QStringLiteral(": Nie powiodła się inicjalizacja bazy danych."),        // no detail
        QStringLiteral("*Kopia w ") + path + path + QStringLiteral("\r\n") + path + path,  // bold and plain
    };
    for (const QString& message : messages) {
        TeQelWarningDialog d;
        d.SetupFromMessage(message);
        d.show();
        QApplication::processEvents();
        auto* lb = Part<qel::MarkupLabel>(d, "lb");
        const QString shown = lb->text();
        // U+2026 in the label shows where the word was shortened.
        ASSERT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // The start and the end of the path both show.
        EXPECT_TRUE(shown.contains(QStringLiteral("/home/"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("-100000"))) << shown.toStdString();
        // Every laid-out line fits the text area: nothing runs past its edge.
        const qel::MarkupResult r = qel::MeasureMarkup(shown, QRect(0, 0, lb->contentsRect().width(), 100000),
                                                       lb->font(), lb);
        EXPECT_LE(r.width, lb->contentsRect().width()) << shown.toStdString();
        // Short words keep their letters.
        EXPECT_TRUE(shown.contains(QStringLiteral("uszkodzony!")) || shown.contains(QStringLiteral("danych.")) ||
                    shown.contains(QStringLiteral("Kopia w")));
        // Ctrl+C copies the whole message, and an unanswered one is logged whole.
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(&d, &copy);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(path));
        // 612 ticks run out the count-down so that the log is written; removing the log afterwards
        // keeps each message's check separate.
        for (int i = 0; i < 612; ++i)
            d.Timer1Timer();
        EXPECT_TRUE(qel::DecodeCp1250(ReadFileBytes(LostLog())).contains(path));
        QFile::remove(LostLog());
    }
}

// Clicking the info label raises a prompt whose text is the info text with the "*" info marker.
// invokeMethod calls click by name.
TEST(WarningDialog, InfoLabelShowsTheInfoText)
{
    TeQelWarningDialog d;
    d.SetupFromMessage(QStringLiteral("Tekst"), QString(), QStringLiteral("Więcej o tym"));
    ASSERT_TRUE(Shown(d, "lbInfo"));
    qel::ScriptedPrompts script;
    QMetaObject::invokeMethod(Part<QWidget>(d, "lbInfo"), "click");
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("*Więcej o tym"));
}

// The key includes the Julian day, so a dismissal lasts one day. Cancel with dontShowAgain still
// returns true, and the head and detail reach the prompt split at CRLF.
TEST(MessageFunctions, DontShowAgainCountsAsOkAndFollowsTheDay)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::ScriptedPrompts script;
    const QString key = QStringLiteral("RegSaveErr") + QString::number(qel::Today().toJulianDay());
    qel::Reply silence;
    silence.result = qel::mrCancel;
    silence.dontShowAgain = true;
    script.answer(silence);
    EXPECT_TRUE(ShowSuppressibleMessage(QStringLiteral("!Rejestr\r\nszczegóły"), key, true));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].offerDontShowAgain);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("!Rejestr"));
    EXPECT_EQ(script.asked()[0].detail, QStringLiteral("szczegóły"));
    // Silenced: not shown, answered OK.
    script.answer(qel::mrCancel);
    EXPECT_TRUE(ShowSuppressibleMessage(QStringLiteral("!Rejestr"), key, true));
    EXPECT_EQ(script.asked().size(), 1);
    // The next day has another key.
    ScratchHome nextDay("2002-12-22T10:00:00");
    const QString tomorrow = QStringLiteral("RegSaveErr") + QString::number(qel::Today().toJulianDay());
    script.answer(qel::mrCancel);
    // On the next day the key is new, so the prompt shows again, and Cancel now returns false.
    EXPECT_FALSE(ShowSuppressibleMessage(QStringLiteral("!Rejestr"), tomorrow, true));
    EXPECT_EQ(script.asked().size(), 2);
}

// ShowGuardedQuestion sets safeResult to mrCancel. A plain ShowMessage question keeps mrOk and the
// standard time-out.
TEST(MessageFunctions, GuardedQuestionTimesOutToCancel)
{
    qel::ScriptedPrompts script;
    ShowGuardedQuestion(QStringLiteral("?Zapisać mimo zmian?"), QStringLiteral("próbazapisu"), true);
    ShowMessage(QStringLiteral("?Kontynuować?"));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    EXPECT_EQ(script.asked()[1].safeResult, qel::mrOk);
    EXPECT_EQ(script.asked()[1].timeoutSeconds, kMessageTimeoutSeconds);
}

// RaiseError adds "%" to a message that lacks it, never doubles it, and leaves the one-character
// "x" alone. RaiseIf keeps its own "*" and raises nothing when its condition is false.
TEST(MessageFunctions, RaisedErrorsCarryTheirMarkers)
{
    struct Case {
        std::function<void()> raise;
        QString message;
    } cases[] = {
        {[] { RaiseError(QStringLiteral("Brak pliku")); }, QStringLiteral("%Brak pliku")},
        {[] { RaiseError(QStringLiteral("%Brak pliku")); }, QStringLiteral("%Brak pliku")},
        {[] { RaiseError(QStringLiteral("x")); }, QStringLiteral("x")},
        {[] { RaiseIf(true, QStringLiteral("*Bez zmian")); }, QStringLiteral("*Bez zmian")},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.message.toStdString();
        } catch (const EQelError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_NO_THROW(RaiseIf(false, QStringLiteral("x")));
    try {
        // InternalError puts its code into a fixed first line ended by CRLF.
        InternalError(QStringLiteral("12"));
    } catch (const EQelError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Błąd wewnętrzny 12!\r\n")));
    }
}

// The planned day is 2002-08-20. Nineteen days before and five days after, the call raises with
// the "%" marker and two different texts. Fourteen days after, it raises nothing and shows the
// five-days text with the "*" marker instead. Months later it shows another text, again without
// raising.
TEST(MessageFunctions, ModuleNotYetActiveRaisesOnlyNearThePlannedDay)
{
    struct Case {
        const char* today;
        bool raises;
        const char* starts;
    } cases[] = {
        {"2002-08-01T12:00:00", true, "Ten moduł nie jest jeszcze w pełni aktywny."},
        {"2002-08-25T12:00:00", true, "Ten moduł nie jest jeszcze aktywny. W tych dniach"},
        {"2002-09-03T12:00:00", false, "Ten moduł nie jest jeszcze aktywny. W tych dniach"},
        {"2003-01-10T12:00:00", false, "Ten moduł nie jest jeszcze aktywny. Powinna"},
    };
    for (const Case& c : cases) {
        ScratchHome home(c.today);
        qel::ScriptedPrompts script;
        bool raised = false;
        try {
            ModuleNotYetActive(true, 2002, 8, 20);
        } catch (const EQelError& e) {
            raised = true;
            EXPECT_TRUE(e.message().startsWith(u'%' + QString::fromUtf8(c.starts))) << c.today;
        }
        EXPECT_EQ(raised, c.raises) << c.today;
        if (!c.raises) {
            ASSERT_EQ(script.asked().size(), 1) << c.today;
            EXPECT_TRUE(script.asked()[0].text.startsWith(u'*' + QString::fromUtf8(c.starts))) << c.today;
        }
    }
}
