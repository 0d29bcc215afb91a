/*
 * Tests the hand-drawn controls: the Lighter and Darker colour helpers, the clickable and info
 * labels, the collapsible panel, the colour button and the separator. Input arrives as synthetic
 * mouse events sent to a widget's centre or as QTest key clicks. Results are read back through
 * signal counters, widget state and the pixels of grabbed images. Tests that need the keyboard
 * first show the window, activate it and focus a widget through FocusInActiveWindow.
 * ScriptedPrompts records the notices that controls raise in place of showing them.
 */
#include "controls/clickable_label.h"
#include "controls/color_button.h"
#include "controls/control_colors.h"
#include "controls/qel_panel.h"
#include "controls/separator.h"
#include "core/interaction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

void Mouse(QWidget* w, QEvent::Type type)
{
    // Targets the widget's centre; a press reports LeftButton held, a release reports no button
    // held, which is Qt's state after each event.
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void MouseClick(QWidget* w)
{
    // Press then release at the same centre point.
    Mouse(w, QEvent::MouseButtonPress);
    Mouse(w, QEvent::MouseButtonRelease);
}

// The darkest grey level among the pixels of a rendered widget.
int DarkestLevel(QWidget& w)
{
    // Keeps the lowest qGray value over all pixels; starting at 255 means an all-white image
    // returns 255.
    const QImage img = w.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            darkest = std::min(darkest, qGray(img.pixel(x, y)));
    return darkest;
}

// Counts how often a label fired its click.
struct ClickCount {
    explicit ClickCount(TqelClickableLabel* label)
    {
        // Connects on construction, so only clicks fired afterwards count.
        QObject::connect(label, &TqelClickableLabel::clicked, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

}  // namespace

// The cases fit a factor of 1.05, clamped to 0..255: Lighter multiplies, so 250 becomes 262.5 and
// clamps to 255; Darker divides, so 255 becomes 242.9 and rounds to 243, while black stays black
// both ways.
TEST(ControlColours, LighterAndDarkerScaleEachChannel)
{
    struct Case {
        QRgb in, lighter, darker;
    } cases[] = {
        {qRgb(100, 200, 250), qRgb(105, 210, 255), qRgb(95, 190, 238)},
        {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(243, 243, 243)},
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qel::Lighter(QColor(c.in)).rgb(), QColor(c.lighter).rgb());
        EXPECT_EQ(qel::Darker(QColor(c.in)).rgb(), QColor(c.darker).rgb());
    }
}

TEST(ClickableLabel, MouseAndClickSlotFireTheClick)
{
    // The '&' marks a mnemonic and is dropped from visibleText.
    TqelClickableLabel label(QStringLiteral("&Wezwanie do zapłaty..."));
    label.resize(200, 20);
    ClickCount spy(&label);
    // One click from the mouse and one from click() make two; after the release the label no
    // longer reports pressed.
    MouseClick(&label);
    label.click();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(label.visibleText(), QStringLiteral("Wezwanie do zapłaty..."));
    EXPECT_FALSE(label.isPressed());
}

TEST(ClickableLabel, DisabledLabelIsGreyAndDoesNotReact)
{
    QWidget parent;
    parent.resize(220, 30);
    auto* label = new TqelClickableLabel(QStringLiteral("Kalkulator odsetkowy"), &parent);
    label->setDotLeft(true);
    label->setGeometry(0, 0, 220, 30);
    ClickCount spy(label);
    // While enabled the caption draws some pixel darker than 0x40; once disabled, no pixel is
    // darker than 0x80, and neither the mouse nor click() fires.
    EXPECT_LT(DarkestLevel(*label), 0x40);
    label->setEnabled(false);
    MouseClick(label);
    label->click();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_GE(DarkestLevel(*label), 0x80);
}

TEST(ClickableLabel, DropDownMenuOpensOnPressInsteadOfClicking)
{
    QWidget window;
    window.resize(300, 100);
    auto* label = new TqelClickableLabel(QStringLiteral("Opcje|więcej"), &window);
    label->setGeometry(10, 10, 200, 20);
    QMenu menu;
    menu.addAction(QStringLiteral("Pierwsza"));
    label->setDropDownMenu(&menu);
    window.show();
    ClickCount spy(label);
    // With a drop-down menu, the press opens the menu and the following release fires no click.
    Mouse(label, QEvent::MouseButtonPress);
    EXPECT_TRUE(menu.isVisible());
    Mouse(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(spy.count(), 0);
    // Hidden so the popup does not stay open after the test.
    menu.hide();
}

TEST(ClickableLabel, MenuEntriesWithoutHandlers)
{
    TqelClickableLabel label(QStringLiteral("Menu"));
    QLineEdit edit;
    QMenu menu;
    QMenu* sub = menu.addMenu(QStringLiteral("Dalej"));
    QAction* hinted = sub->addAction(QStringLiteral("Z podpowiedzią"));
    hinted->setStatusTip(QStringLiteral("Krótko|Długie wyjaśnienie"));
    QAction* handled = menu.addAction(QStringLiteral("Własna"));
    handled->setStatusTip(QStringLiteral("nie pokazywać"));
    int ownRuns = 0;
    QObject::connect(handled, &QAction::triggered, [&] { ++ownRuns; });
    QAction* plain = menu.addAction(QStringLiteral("&Warszawa"));
    label.setDropDownMenu(&menu);

    qel::ScriptedPrompts script;
    // An entry with no triggered handler is served by the label: its status tip, split at '|',
    // becomes the notice's text and detail.
    hinted->trigger();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Krótko"));
    EXPECT_EQ(script.asked()[0].detail, QStringLiteral("Długie wyjaśnienie"));
    // An entry with its own handler runs just that handler and raises no notice.
    handled->trigger();
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(script.asked().size(), 1);

    // In combo-to-edit mode an entry writes into the focus control: its caption without the '&',
    // or its whole status tip when it has one, and still raises no notice.
    label.setActAsComboToEdit(true);
    label.setFocusControl(&edit);
    plain->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("Warszawa"));
    hinted->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("Krótko|Długie wyjaśnienie"));
    EXPECT_EQ(script.asked().size(), 1);
}

TEST(ClickableLabel, PanelCollapsesAndRestores)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new TqelClickableLabel(QStringLiteral("Szczegóły"));
    auto* panel = new TqelPanel;
    panel->setFixedHeight(120);
    layout->addWidget(label);
    layout->addWidget(panel);
    // A label whose focus control is a panel toggles that panel on click.
    label->setFocusControl(panel);
    window.show();
    ASSERT_TRUE(panel->isExpanded());
    label->click();
    // Collapsing shrinks the panel to 1 pixel and remembers the 120 it had in restoreHeight; the
    // second click restores it.
    EXPECT_EQ(panel->height(), 1);
    EXPECT_EQ(panel->restoreHeight(), 120);
    EXPECT_FALSE(panel->isExpanded());
    label->click();
    EXPECT_EQ(panel->height(), 120);
    EXPECT_TRUE(panel->isExpanded());
}

TEST(Panel, ScrollRangeFollowsCollapsing)
{
    QScrollArea area;
    area.resize(200, 150);
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // No margins or spacing, so the content is exactly 3 x 100 = 300 pixels tall.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<TqelPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        auto* p = new TqelPanel;
        p->setFixedHeight(100);
        layout->addWidget(p);
        panels.append(p);
    }
    area.setWidget(content);
    area.show();
    // Lets the scroll area finish its layout before the range is read.
    QApplication::processEvents();
    const int before = area.verticalScrollBar()->maximum();
    EXPECT_EQ(before, 300 - area.viewport()->height());
    panels[0]->collapse();
    // Collapsing one panel from 100 to 1 pixel lowers the maximum by 99; expanding restores it.
    EXPECT_EQ(area.verticalScrollBar()->maximum(), before - 99);
    panels[0]->expand();
    EXPECT_EQ(area.verticalScrollBar()->maximum(), before);
}

// Where the keyboard goes in a window: shown, active, the label focused.
void FocusInActiveWindow(QWidget& window, QWidget* focus)
{
    window.show();
    // The window is activated explicitly so the focus takes hold and key clicks reach the focused
    // widget.
    QApplication::setActiveWindow(&window);
    focus->setFocus();
}

TEST(ClickableLabel, EnterAndSpaceClickAsTheMouseDoes)
{
    // In a dialog, so that an Enter the label let through would press the default button.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new TqelClickableLabel(QStringLiteral("Odsetki za zwłokę"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(ok);
    int okPressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
    ClickCount spy(label);
    FocusInActiveWindow(dialog, label);
    ASSERT_TRUE(label->hasFocus());

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    int expected = 0;
    for (const Key& k : keys) {
        // Return, keypad Enter and Space each add exactly one click.
        QTest::keyClick(label, k.key, k.modifiers);
        EXPECT_EQ(spy.count(), ++expected) << k.key;
    }
    // The label consumes Enter, so the default button never fires and the dialog stays open.
    EXPECT_EQ(okPressed, 0);
    EXPECT_TRUE(dialog.isVisible());

    // A key held down clicks once; Ctrl+Enter and letters are not the label's.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    // The auto-repeat press is accepted but adds no click, as the final count checks.
    QApplication::sendEvent(label, &repeated);
    EXPECT_TRUE(repeated.isAccepted());
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Ctrl+Enter and a letter are left unaccepted, so they pass on to the parent.
    for (QKeyEvent* other : {&ctrlEnter, &letter}) {
        QApplication::sendEvent(label, other);
        EXPECT_FALSE(other->isAccepted()) << other->key();
    }
    EXPECT_EQ(spy.count(), expected);

    // Esc still closes the dialog.
    QTest::keyClick(label, Qt::Key_Escape);
    // Escape is not consumed by the label, so the dialog still closes.
    EXPECT_FALSE(dialog.isVisible());
}

// A label takes Qt::TabFocus only when it acts, through a clicked connection, a drop-down menu or
// a focus control; a plain caption and a disabled label stay out of the tab chain.
TEST(ClickableLabel, OnlyLabelsThatActAreTabStops)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    QMenu menu;
    menu.addAction(QStringLiteral("Pierwsza"));
    auto* panel = new TqelPanel;
    const auto add = [&](const char* name) {
        auto* label = new TqelClickableLabel(QString::fromLatin1(name));
        label->setObjectName(QString::fromLatin1(name));
        layout->addWidget(label);
        return label;
    };
    add("caption");
    QObject::connect(add("clicked"), &TqelClickableLabel::clicked, [] {});
    add("menu")->setDropDownMenu(&menu);
    add("panel")->setFocusControl(panel);
    add("caption2");
    TqelClickableLabel* disabled = add("disabled");
    QObject::connect(disabled, &TqelClickableLabel::clicked, [] {});
    disabled->setEnabled(false);
    // A window that wants a label out of the chain says so after wiring it.
    TqelClickableLabel* own = add("own");
    QObject::connect(own, &TqelClickableLabel::clicked, [] {});
    own->setFocusPolicy(Qt::NoFocus);
    own->setDropDownMenu(&menu);
    auto* info = new TQelInfoLabel;
    info->setObjectName(QStringLiteral("info"));
    layout->addWidget(info);
    layout->addWidget(panel);

    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("caption"))->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("clicked"))->focusPolicy(), Qt::TabFocus);
    // The NoFocus set after wiring survives the wiring done afterwards.
    EXPECT_EQ(own->focusPolicy(), Qt::NoFocus);

    FocusInActiveWindow(window, edit);
    QStringList order;
    // Five Tabs from the edit visit the three acting labels, the info label, and then a widget
    // with an empty object name.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("clicked"), QStringLiteral("menu"), QStringLiteral("panel"),
                                  QStringLiteral("info"), QString()}));
    // Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab from the last widget returns to the info label.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("info"));
    // Hidden so the active window does not stay open after the test.
    window.hide();
}

TEST(ClickableLabel, EnterDropsTheMenuUnderTheLabelOnItsFirstEntry)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 100);
    auto* label = new TqelClickableLabel(QStringLiteral("Opcje"), &window);
    label->setGeometry(10, 10, 200, 20);
    QMenu menu;
    menu.addSeparator();
    menu.addAction(QStringLiteral("Nieczynna"))->setEnabled(false);
    QAction* first = menu.addAction(QStringLiteral("Pierwsza"));
    menu.addAction(QStringLiteral("Druga"));
    label->setDropDownMenu(&menu);
    ClickCount spy(label);
    FocusInActiveWindow(window, label);
    ASSERT_TRUE(label->hasFocus());
    // Both Return and Space open the menu while the label has focus, and neither counts as a
    // click.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(label, key);
        ASSERT_TRUE(menu.isVisible()) << key;
        // Global position of the label's bottom-left corner.
        const QPoint underLabel = label->mapToGlobal(QPoint(0, label->height()));
        // The menu's top lies 0 to 4 pixels below the label and its left within 4 pixels of the
        // label's left edge.
        EXPECT_GE(menu.y(), underLabel.y()) << key;
        EXPECT_LE(menu.y(), underLabel.y() + 4) << key;
        EXPECT_NEAR(menu.x(), underLabel.x(), 4) << key;
        // The separator and the disabled entry are skipped, so the first enabled action is active.
        EXPECT_EQ(menu.activeAction(), first) << key;
        menu.hide();
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(ClickableLabel, FocusShowsADottedFrameInTheCaptionColour)
{
    struct Case {
        QColor fill, caption;
    } cases[] = {
        {QColor(0xF0, 0xF2, 0xE3), Qt::black},
        {QColor(0x89, 0x3A, 0x3A), Qt::white},
    };
    // One light and one dark fill, each with a caption colour that contrasts with it.
    for (const Case& c : cases) {
        QWidget window;
        window.resize(220, 40);
        auto* label = new TqelClickableLabel(QStringLiteral("Kredyt"), &window);
        label->setGeometry(0, 0, 220, 17);
        label->setColor(c.fill);
        label->setHover(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, c.caption);
        label->setPalette(palette);
        // Connected so the label acts and so can take focus.
        QObject::connect(label, &TqelClickableLabel::clicked, [] {});
        auto* other = new QLineEdit(&window);
        other->setGeometry(0, 20, 220, 20);
        // The left edge carries no caption: only the frame can put the caption's colour there.
        const auto edgeHasCaptionColour = [&] {
            const QImage img = label->grab().toImage();
            for (int y = 0; y < img.height(); ++y) {
                if (QColor(img.pixel(0, y)) == c.caption)
                    return true;
            }
            return false;
        };
        // Focus starts on the edit, so the label is first drawn without a frame.
        FocusInActiveWindow(window, other);
        EXPECT_FALSE(edgeHasCaptionColour()) << c.fill.name().toStdString();
        label->setFocus();
        ASSERT_TRUE(label->hasFocus());
        EXPECT_TRUE(edgeHasCaptionColour()) << c.fill.name().toStdString();
        window.hide();
    }
}

TEST(InfoLabel, ShowsItsTextOrSaysThereIsNoHelp)
{
    qel::ScriptedPrompts script;
    TQelInfoLabel info;
    // Before any setup the label shows "?" at 17 x 15.
    EXPECT_EQ(info.text(), QStringLiteral("?"));
    EXPECT_EQ(info.size(), QSize(17, 15));
    info.InfoText = {QStringLiteral("Pierwsza linia"), QStringLiteral("druga")};
    info.click();
    ASSERT_EQ(script.asked().size(), 1);
    // Clicking shows the first InfoText line with a '*' prefix as text and the remaining lines as
    // detail.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("*Pierwsza linia"));
    EXPECT_EQ(script.asked()[0].detail, QStringLiteral("druga"));

    info.InfoText.clear();
    // With no InfoText a click still raises a notice, whose text also starts with '*'.
    info.click();
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[1].text.startsWith(u'*'));

    // With a click handler the handler answers instead of the notice.
    ClickCount spy(&info);
    // Once clicked has a connection, click() fires it in place of the notice.
    info.click();
    EXPECT_EQ(script.asked().size(), 2);
    EXPECT_EQ(spy.count(), 1);
}

TEST(ColorButton, KindsSetCaptionRoleAndResult)
{
    using K = TqelColorButton::Kind;
    struct Case {
        K kind;
        const char* caption;
        int result;
        bool isDefault;
        bool cancel;
    } cases[] = {
        {K::OK, "OK", qel::mrOk, true, false},          {K::Cancel, "Anuluj", qel::mrCancel, false, true},
        {K::Yes, "&Tak", qel::mrYes, true, false},      {K::No, "&Nie", qel::mrNo, false, true},
        {K::Abort, "&Przerwij", qel::mrAbort, false, false}, {K::Retry, "Powtó&rz", qel::mrRetry, false, false},
        {K::Ignore, "&Ignoruj", qel::mrIgnore, false, false}, {K::Help, "Pomo&c", qel::mrNone, false, false},
        {K::Close, "&Zamknij", qel::mrNone, false, false},
    };
    // Each kind sets the caption, the modal result and the default and cancel flags; clicking a
    // kind that has a result closes the dialog with that result.
    for (const Case& c : cases) {
        QDialog dialog;
        auto* b = new TqelColorButton(&dialog);
        b->setKind(c.kind);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->modalResult(), c.result) << c.caption;
        EXPECT_EQ(b->isDefault(), c.isDefault) << c.caption;
        EXPECT_EQ(b->isCancel(), c.cancel) << c.caption;
        dialog.show();
        b->click();
        if (c.result != qel::mrNone) {
            EXPECT_EQ(dialog.result(), c.result) << c.caption;
        }
        // Only Help leaves the dialog open; Close has no result but still closes it.
        EXPECT_EQ(dialog.isVisible(), c.result == qel::mrNone && c.kind != K::Close) << c.caption;
    }
}

TEST(ColorButton, FaceIsDarkerUnderTheMouseAndCaptionLineBreaks)
{
    QWidget parent;
    // The source text holds a backslash followed by n, not a line break.
    auto* b = new TqelColorButton(QStringLiteral("Dwie\\nlinie"), &parent);
    b->setGeometry(0, 0, 120, 40);
    // Single-line mode turns that pair into a space, and multi-line mode into a real line break.
    EXPECT_EQ(b->visibleText(), QStringLiteral("Dwie linie"));
    b->setSingleLine(false);
    EXPECT_EQ(b->visibleText(), QStringLiteral("Dwie\nlinie"));
    const QPoint face(4, 20);
    // The face pixel is white until the mouse enters, then Darker of white.
    EXPECT_EQ(b->grab().toImage().pixel(face), qRgb(255, 255, 255));
    // Local, scene and global positions are the same point.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &enter);
    EXPECT_TRUE(b->isMouseOver());
    EXPECT_EQ(b->grab().toImage().pixel(face), qel::Darker(Qt::white).rgb());
}

TEST(Separator, PaintsItsColour)
{
    TqelSeparator sep;
    sep.resize(1, 20);
    // The width stays 1 after the resize.
    EXPECT_EQ(sep.width(), 1);
    // A vertical separator paints its single colour down its column.
    EXPECT_EQ(sep.grab().toImage().pixel(0, 10), qRgb(0x2E, 0x7C, 0x73));
    TqelSeparator across(Qt::Horizontal);
    // A horizontal separator is limited to a 1-pixel height.
    EXPECT_EQ(across.maximumHeight(), 1);
}
