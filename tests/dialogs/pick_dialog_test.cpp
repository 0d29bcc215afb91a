/*
 * Exercises the selection form and the pick, input and message-list dialogs through two drivers.
 * Tests that call Execute or the search use qel::ScriptedPrompts: queued answers are used in
 * order, an act callback receives the dialog to click through, and asked() records each prompt
 * that was raised. Tests that call a static Run open the real modal window, so they queue their
 * clicks with OnModal before calling Run, which does not return until the window closes.
 */
#include "core/interaction.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "core/qel_object.h"
#include "dialogs/input_box.h"
#include "dialogs/message_list_box.h"
#include "dialogs/pick_dialog.h"
#include "controls/htm_listbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Converts UTF-8 literals so that expectations holding Polish letters compare equal to the
// dialogs' QString text.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Runs the action on the modal window once it is shown.
void OnModal(std::function<void(QWidget&)> action)
{
    // A zero-delay single shot fires only once control is back in an event loop, which by then is
    // the modal window's own loop, so activeModalWidget() is the window Run opened. It must be
    // queued before Run, and each Run needs its own OnModal.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(*modal);
    });
}

// The OK button follows the selection both ways: setting a current row enables it, and clearing
// the selection disables it again although the rows stay.
TEST(SelectForm, OkIsEnabledOnlyWithASelection)
{
    TqelSelectForm form;
    form.List()->addItem(QStringLiteral("a"));
    form.List()->addItem(QStringLiteral("b"));
    EXPECT_FALSE(form.OkButton()->isEnabled());
    form.List()->setCurrentRow(1);
    EXPECT_TRUE(form.OkButton()->isEnabled());
    form.List()->clearSelection();
    EXPECT_FALSE(form.OkButton()->isEnabled());
}

TEST(SelectForm, SearchSelectsTheFirstEntryContainingTheTextOrLeavesTheSelection)
{
    TqelSelectForm form;
    form.setWindowTitle(QStringLiteral("Pliki"));
    for (const char* text : {"<b>Łódź</b>", "Kraków", "Nowy Sącz", "kraków-podgórze"})
        form.List()->addItem(U(text));
    // Row 3 holds "kraków-podgórze" and is current, yet the search "KRAK" lands on row 1, so
    // matching ignores case and starts from the top rather than from the current row.
    form.List()->setCurrentRow(3);
    qel::ScriptedPrompts script;
    // One answer is used per search, in the order queued; "b" occurs only inside row 0's markup.
    script.answerText(QStringLiteral("KRAK")).answerText(QStringLiteral("Gdańsk")).answerText(QStringLiteral("b"));
    form.bWyszukajClick();
    EXPECT_EQ(form.List()->currentRow(), 1);
    ASSERT_EQ(script.asked().size(), 1);
    // The search prompt is titled "Wyszukaj" and carries the form's window title as its text.
    EXPECT_EQ(script.asked()[0].title, U("Wyszukaj"));
    EXPECT_EQ(script.asked()[0].text, U("Pliki"));
    // A search with no match raises EQelError with the "%"-marked message and leaves the current
    // row unchanged.
    try {
        form.bWyszukajClick();
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nic nie znalazłem!"));
    }
    EXPECT_EQ(form.List()->currentRow(), 1);
    // The previous search is offered again; a tag is not text.
    EXPECT_THROW(form.bWyszukajClick(), EQelError);
    EXPECT_EQ(script.asked()[2].value, U("Gdańsk"));
}

// With only a caption set, it becomes the window title and the Title label stays hidden; accepting
// row 1 fills chosenIndex, chosenText and chosenData from the second entry.
TEST(PickDialog, ExecuteGivesTheChosenEntryItsTextAndObject)
{
    tQelObject first;
    tQelObject second;
    TqelHtmlPickDialog pick;
    pick.entries = {{QStringLiteral("pierwszy"), &first}, {QStringLiteral("drugi"), &second}};
    pick.caption = QStringLiteral("Wybór");
    qel::ScriptedPrompts script;
    qel::Reply act;
    act.act = [](QDialog& dialog) {
        auto& form = static_cast<TqelSelectForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), U("Wybór"));
        EXPECT_TRUE(form.Title()->isHidden());
        form.List()->setCurrentRow(1);
        form.OkButton()->click();
    };
    script.answer(act);
    ASSERT_TRUE(pick.Execute());
    EXPECT_EQ(pick.chosenIndex, 1);
    EXPECT_EQ(pick.chosenText, U("drugi"));
    EXPECT_EQ(pick.chosenData, &second);
}

// Rows are selected as 2 and then 0, yet chosen lists "a" before "c": the order comes from the
// list, not from the clicks.
TEST(PickDialog, MultipleSelectionListsTheChosenEntriesInListOrder)
{
    tQelObject objects[3];
    TqelHtmlPickDialog pick;
    pick.multiSelect = true;
    pick.entries = {{QStringLiteral("a"), &objects[0]}, {QStringLiteral("b"), &objects[1]}, {QStringLiteral("c"), &objects[2]}};
    qel::ScriptedPrompts script;
    qel::Reply act;
    act.act = [](QDialog& dialog) {
        auto& form = static_cast<TqelSelectForm&>(dialog);
        form.List()->item(2)->setSelected(true);
        form.List()->item(0)->setSelected(true);
        form.OkButton()->click();
    };
    script.answer(act);
    ASSERT_TRUE(pick.Execute());
    ASSERT_EQ(pick.chosen.size(), 2);
    EXPECT_EQ(pick.chosen[0].data, &objects[0]);
    EXPECT_EQ(pick.chosen[1].text, QStringLiteral("c"));
}

// A pick prompt with multiple selection answers with every ticked item.
TEST(PickWindow, MultipleSelectionAnswersWithTheChosenRows)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Pick;
    p.multiSelect = true;
    p.items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    OnModal([](QWidget& w) {
        auto* form = qobject_cast<TqelSelectForm*>(&w);
        ASSERT_NE(form, nullptr);
        form->List()->item(2)->setSelected(true);
        form->List()->item(1)->setSelected(true);
        form->OkButton()->click();
    });
    const qel::Reply r = TqelHtmlPickDialog::Run(p);
    EXPECT_TRUE(r.accepted());
    // The indexes come back ascending, {1, 2}, although row 2 was selected first.
    EXPECT_EQ(r.indexes, (QList<int>{1, 2}));
}

// Prompt::index preselects the row the window opens on; Cancel then yields a reply that is not
// accepted.
TEST(PickWindow, CancelKeepsTheInitialIndex)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Pick;
    p.items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    p.index = 2;
    OnModal([](QWidget& w) {
        auto* form = qobject_cast<TqelSelectForm*>(&w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->List()->currentRow(), 2);
        form->CancelButton()->click();
    });
    const qel::Reply r = TqelHtmlPickDialog::Run(p);
    EXPECT_FALSE(r.accepted());
}

// With cancelButton false, the Cancel button is hidden and an accepted choice answers with
// qel::kShowListResult instead of the row number, here 0.
TEST(PickWindow, WithoutCancelItGivesTheShowListResult)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Pick;
    p.items = {QStringLiteral("a"), QStringLiteral("b")};
    p.cancelButton = false;
    OnModal([](QWidget& w) {
        auto* form = qobject_cast<TqelSelectForm*>(&w);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->CancelButton()->isHidden());
        form->List()->setCurrentRow(0);
        form->OkButton()->click();
    });
    EXPECT_EQ(TqelHtmlPickDialog::Run(p).index, qel::kShowListResult);
}

// Keys sent to a component of the shown window.
void Press(QWidget* target, int key)
{
    // sendEvent delivers the press at once to the given widget, skipping focus routing; no release
    // event follows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(PickWindow, DownAndEnterPickFromTheKeyboardEscapeCancels)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Pick;
    p.title = QStringLiteral("Sortowanie");
    p.text = U("Wybierz porządek sortowania");
    p.items = {QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("Adres")};
    OnModal([](QWidget& w) {
        auto* form = qobject_cast<TqelSelectForm*>(&w);
        ASSERT_NE(form, nullptr);
        // The form is made the active window so that QApplication::focusWidget() reports its
        // focus, which the list holds from the start.
        QApplication::setActiveWindow(form);
        EXPECT_EQ(QApplication::focusWidget(), form->List());
        // The focus frame stands on the first entry; Down selects the next.
        Press(form->List(), Qt::Key_Down);
        EXPECT_TRUE(form->OkButton()->isEnabled());
        Press(form->List(), Qt::Key_Return);
    });
    EXPECT_EQ(TqelHtmlPickDialog::Run(p).index, 1);
    // The second Run gets its own OnModal; Escape sent to whatever holds focus closes the window
    // without accepting.
    OnModal([](QWidget& w) {
        QApplication::setActiveWindow(&w);
        Press(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(TqelHtmlPickDialog::Run(p).accepted());
}

// hideTyping turns the edit into a password field. On accept the reply carries the edited text; on
// reject the edit is dropped and the reply falls back to the prompt's value "x".
TEST(InputBox, HiddenTypingAndTheEditedText)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Input;
    p.title = QStringLiteral("Hasło");
    p.text = QStringLiteral("Podaj hasło");
    p.hideTyping = true;
    p.value = QStringLiteral("x");
    OnModal([](QWidget& w) {
        auto* edit = w.findChild<QLineEdit*>(QStringLiteral("eInput1"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbPrompt1"))->text(), U("Podaj hasło"));
        edit->setText(QStringLiteral("tajne"));
        static_cast<QDialog&>(w).accept();
    });
    const qel::Reply r = TeQelInputBox::Run(p);
    EXPECT_TRUE(r.accepted());
    EXPECT_EQ(r.text, U("tajne"));
    OnModal([](QWidget& w) {
        w.findChild<QLineEdit*>(QStringLiteral("eInput1"))->setText(QStringLiteral("inne"));
        static_cast<QDialog&>(w).reject();
    });
    EXPECT_EQ(TeQelInputBox::Run(p).text, U("x"));
}

// Setup fills the box without showing it. An empty prompt title gives the caption "Komunikat", and
// the CRLF-separated detail becomes one list row per line, here 2. Run is then closed through the
// real OK button.
TEST(MessageListBox, ShowsTheHeadAndOneEntryALine)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::MessageList;
    p.text = QStringLiteral("Błędy");
    p.detail = QStringLiteral("pierwszy\r\ndrugi");
    TeQelMessageListBox box;
    box.Setup(p);
    EXPECT_EQ(box.windowTitle(), U("Komunikat"));
    auto* list = box.findChild<TqelHTMListbox*>(QStringLiteral("lb"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    OnModal([](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("bOK"))->click(); });
    EXPECT_TRUE(TeQelMessageListBox::Run(p).accepted());
}

}  // namespace
