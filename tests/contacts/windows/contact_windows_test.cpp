/*
 * Tests the contact windows built on the EmptyContractors fixture. It covers the list window
 * TeDane (search, deleting, compacting clones, wrapped rows, keyboard use); the editor
 * TeEdycjaDanych (town lookup, NIP check, name rules, and the question before saving an empty
 * record); and the picker TeWybierzKontrahenta (filtering, column widths, keys). It also covers
 * the current user and contractor held by the session, and a list window opened while its file is
 * still being read in the background. Every prompt goes through qel::ScriptedPrompts, which uses
 * its answers in the order they were queued and records each prompt in asked().
 */
#include "contacts/contact_databases.h"
#include "contacts/windows/contact_editor_window.h"
#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/contact_picker_window.h"
#include "core/app_state.h"
#include "core/background_reads.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "reference/reference_records.h"

#include "empty_contractors.h"
#include "platform/paths.h"
#include "read_hold.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using F = TDane::Field;

// Decodes a UTF-8 literal so that the Polish texts in these tests compare equal to the QStrings
// the windows produce.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a heap record with the given id and name and one fixed address; the database it is added
// to takes it, and the address shows up in the delete prompt's detail line.
tQelItem* Contact(const char* id, const char* nazwa)
{
    auto* item = new tQelItem;
    item->dane.Set(F::Id, U(id));
    item->dane.Set(F::Nazwa, U(nazwa));
    item->dane.Set(F::Adres, U("ul. Polna 1"));
    return item;
}

class ContactWindows : public EmptyContractors {
protected:
    // Selecting a row sets the current contractor, which is global; clearing it keeps one test's
    // choice from reaching the next.
    void TearDown() override { SetCurrentContractor(nullptr); }

    // Returns the text of the label with the given object name in the window.
    QString Label(QWidget& window, const char* name)
    {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(ContactWindows, SearchForTextOfTheFirstRowSelectsIt)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("NOW", "Nowak"));
    TeDane window(database, QStringLiteral("Kontrahenci"));
    // Starting on row 1 makes a match on row 0 visible as a move.
    window.SelectRow(1);
    qel::ScriptedPrompts script;
    // The first search gets "kowal", which finds "Kowalski" despite the different case; the second
    // gets text that matches nothing.
    script.answerText(QStringLiteral("kowal")).answerText(QStringLiteral("brak"));
    window.lbWyszukajClick();
    EXPECT_EQ(window.SelectedRow(), 0);
    // A row chosen by search also becomes the current contractor.
    EXPECT_EQ(CurrentContractor(), database.ItemAt(0));
    EXPECT_THROW(window.lbWyszukajClick(), EQelError);
    // The second search prompt comes filled with the previous search text.
    EXPECT_EQ(script.asked()[1].value, U("kowal"));
}

// A name too long for the column wraps; its row grows so that the address
// and the NIP lines below it stay in sight; a wider window needs fewer lines.
TEST_F(ContactWindows, ALongNameWrapsAndItsRowGrows)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("PHU", "Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe Wielobranżowe Import-Eksport "
                                "Spółka z ograniczoną odpowiedzialnością Spółka Komandytowa"));
    TeDane window(database, QStringLiteral("Kontrahenci"));
    window.show();
    QApplication::processEvents();
    auto* grid = window.findChild<QTableView*>(QStringLiteral("sgBaza"));
    const int shortRow = grid->rowHeight(0);
    // A name that fits on one line gives a row of three text lines plus 6 pixels.
    EXPECT_EQ(shortRow, QFontMetrics(window.font()).height() * 3 + 6);
    EXPECT_GT(grid->rowHeight(1), shortRow);
    const int wide = grid->rowHeight(1);
    // With 1000 pixels more width, the long name wraps into fewer lines, while the short row keeps
    // its height.
    window.resize(window.width() + 1000, window.height());
    QApplication::processEvents();
    EXPECT_LT(grid->rowHeight(1), wide);
    EXPECT_EQ(grid->rowHeight(0), shortRow);
    window.hide();
}

TEST_F(ContactWindows, DeletingTheLastRecordLeavesElementZeroOfZero)
{
    database.Add(Contact("KOW", "Kowalski"));
    TeDane window(database, QStringLiteral("Kontrahenci"));
    qel::ScriptedPrompts script;
    // No keeps the record, and so does the dialog's time-out; yes deletes it.
    script.answer(qel::mrCancel);
    // Cancel is the first queued answer, so this delete keeps the record.
    window.bUsunClick();
    EXPECT_EQ(database.Count(), 1);
    // safeResult is what the prompt gives back on time-out; for a delete, it is the answer that
    // keeps the record.
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    EXPECT_EQ(script.asked()[0].detail, U("(KOW) Kowalski • ul. Polna 1 •"));
    // No answer is queued any more, and this second delete goes through.
    window.bUsunClick();
    EXPECT_EQ(database.Count(), 0);
    EXPECT_EQ(Label(window, "lbNrRekordu"), U("element 0 z 0"));
    // The deleted record was the current contractor, so the window clears it.
    EXPECT_EQ(CurrentContractor(), nullptr);
    // asked() still holds the first prompt, because the script was never cleared.
    EXPECT_EQ(script.asked()[0].text, U("%Czy chcesz usunąć ten element z bazy?"));
    try {
        // With no row left to select, a delete raises an error instead of asking.
        window.bUsunClick();
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nie zaznaczyłeś żadnego elementu!"));
    }
    // Reading the file back shows that the deletion was saved at once.
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(database.fileName, false));
    EXPECT_EQ(saved.LoadedCount(), 0);
}

TEST_F(ContactWindows, ClonesAnsweredNoComeBackAtTheEndAndAreSaved)
{
    // Three of the four records share id A and name, so compaction leaves 2.
    database.Add(Contact("A", "Same"));
    database.Add(Contact("B", "Other"));
    database.Add(Contact("A", "Same"));
    database.Add(Contact("A", "Same"));
    auto* last = database.ItemAt(3);
    TeDane window(database, QStringLiteral("Kontrahenci"));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // Answered Cancel, the compaction is undone: the count returns to 4 and the file is saved, but
    // the order changes.
    window.bKlonyClick();
    EXPECT_EQ(script.asked()[0].text, U("Przed kompaktowaniem w bazie było 4 pozycji, teraz jest 2. Czy tak zostawić?"));
    ASSERT_EQ(database.Count(), 4);
    // The fourth record now sits at index 1: the records compaction kept come first, and the
    // removed copies follow them.
    EXPECT_EQ(database.ItemAt(1), last);
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(database.fileName, false));
    EXPECT_EQ(saved.LoadedCount(), 4);

    script.clear();
    // With the script cleared, nothing cancels this time; the compaction stays, and a second
    // prompt reports the backup file.
    window.bKlonyClick();  // yes this time
    EXPECT_EQ(database.Count(), 2);
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[1].text.startsWith(U("*Na wszelki wypadek usunięte elementy zapisałem w pliku:")));
    // The removed records go to a file under the scratch home, named from the scratch clock's
    // time.
    EXPECT_TRUE(QFile::exists(home.file(U("Mirtal/20021221_153000usunięte.dat"))));
}

TEST_F(ContactWindows, ReadOnlyFileIsReportedAndTheEditStaysInMemory)
{
    database.Add(Contact("KOW", "Kowalski"));
    ASSERT_TRUE(database.Save());
    // Made read-only after the save, so the save that follows the delete fails.
    QFile::setPermissions(database.fileName, QFile::ReadOwner);
    TeDane window(database, QStringLiteral("Kontrahenci"));
    qel::ScriptedPrompts script;
    script.answer(qel::mrOk).answer(qel::mrCancel);  // delete: yes; make the file writable: no
    window.bUsunClick();
    // The record is gone from memory even though the file could not be written.
    EXPECT_EQ(database.Count(), 0);
    // Every prompt is scanned, since the failure report need not be the first one.
    bool reported = false;
    for (const qel::Prompt& p : script.asked())
        reported = reported || p.text.contains(U("zapisanie danych nie było możliwe"));
    EXPECT_TRUE(reported);
    QFile::setPermissions(database.fileName, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(database.Save());
}

TEST_F(ContactWindows, EditorFillsAnEmptyTownFromASixCharacterCode)
{
    tQelGenericLIst towns;
    QString path;
    {
        qel::ScriptedPrompts script;
        // Opens the towns database while a script is in scope, so any prompt raised during opening
        // has a script to go to.
        qel::ConstructDatabase(towns, qel::dbTowns, path);
    }
    // A single town is added by hand so that the code 90-001 has a match.
    auto* town = new TMiasto;
    town->kod = QStringLiteral("90-001");
    town->miasto = U("Łódź");
    towns.Add(town);
    tQelItem item;
    TeEdycjaDanych editor(item, true);
    // Typing the six-character code into the editor while its town field is empty fills the town
    // from the towns database.
    editor.Edit(F::Kod)->setText(QStringLiteral("90-001"));
    EXPECT_EQ(editor.Edit(F::Miasto)->text(), U("Łódź"));
    editor.Edit(F::MiastoWysylki)->setText(U("Sopot"));
    // The shipping town is already filled, so changing the shipping code leaves it as it is.
    editor.Edit(F::KodWysylki)->setText(QStringLiteral("90-001"));
    EXPECT_EQ(editor.Edit(F::MiastoWysylki)->text(), U("Sopot"));
    // bRozpoznajClick looks up the shipping code and overwrites the shipping town, even though it
    // was filled.
    editor.bRozpoznajClick();
    EXPECT_EQ(editor.Edit(F::MiastoWysylki)->text(), U("Łódź"));
}

TEST_F(ContactWindows, EditorTestsANipOnItsDigits)
{
    tQelItem item;
    TeEdycjaDanych editor(item, true);
    auto* office = editor.findChild<QLabel*>(QStringLiteral("lbNazwaUrzedu"));
    // The two NIPs differ only in their last digit: ending in 5 fails the digit test, ending in 4
    // passes it.
    editor.Edit(F::NIP)->setText(QStringLiteral("725-000-12-35"));
    // A failing NIP shows BŁĘDNY NIP in the office label and turns the field yellow; a passing one
    // clears the label and turns the field white again.
    EXPECT_EQ(office->text(), U("BŁĘDNY NIP"));
    EXPECT_EQ(editor.Edit(F::NIP)->palette().color(QPalette::Base), QColor(Qt::yellow));
    editor.Edit(F::NIP)->setText(QStringLiteral("725-000-12-34"));
    EXPECT_EQ(office->text(), QString());
    EXPECT_EQ(editor.Edit(F::NIP)->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(ContactWindows, EditorAsksBeforeAcceptingARecordWithoutImportantData)
{
    tQelItem item;
    TeEdycjaDanych editor(item, true);
    // Only an e-mail is given, and none of the important fields; the detail text names the name
    // and the address as those fields.
    editor.Edit(F::email)->setText(QStringLiteral("a@b.pl"));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // Cancel leaves the dialog rejected and puts nothing into the record: edits reach the item
    // only on acceptance.
    editor.bOkClick();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(item.dane[F::email].isEmpty());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Nie wprowadziłeś żadnych z ważnych danych. Czy na pewno chcesz kontynuować?"));
    EXPECT_EQ(script.asked()[0].detail, U("Dane kontrahenta powinny zawierać przynajmniej nazwę i adres."));
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel) << "saving an empty record is not the default";
    // No Cancel is queued now, so OK accepts and writes the field into the item.
    editor.bOkClick();  // yes
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(item.dane[F::email], U("a@b.pl"));
}

TEST_F(ContactWindows, NameFollowsTheFirmOrThePerson)
{
    tQelItem item;
    TeEdycjaDanych editor(item, true);
    editor.Edit(F::ImieNazwisko)->setText(U("Jan Kowalski"));
    // With only a person given, NameChange copies the person's name into Nazwa; once Firma is
    // filled, the firm's name takes its place.
    editor.NameChange();
    EXPECT_EQ(editor.Edit(F::Nazwa)->text(), U("Jan Kowalski"));
    editor.Edit(F::Firma)->setText(U("Kowalski i S-ka"));
    editor.NameChange();
    EXPECT_EQ(editor.Edit(F::Nazwa)->text(), U("Kowalski i S-ka"));
}

}  // namespace

namespace {

TEST_F(ContactWindows, PickerFiltersOnTheSummaryAndKeepsTheSelection)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("NOW", "Nowak"));
    database.Add(Contact("NOWY", "Nowy Sklep"));
    // The picker starts with the third record, NOWY, selected.
    TeWybierzKontrahenta picker(database, static_cast<tQelItem*>(database.ItemAt(2)), QStringLiteral("Kontrahenci"));
    EXPECT_EQ(picker.windowTitle(), U("Wybierz:  Kontrahenci..."));
    auto* filter = picker.findChild<QLineEdit*>(QStringLiteral("eFiltr"));
    auto* status = picker.findChild<QLabel*>(QStringLiteral("lbStatus"));
    // The status gives the position and count among the filtered rows, then the same for the whole
    // database.
    EXPECT_EQ(status->text(), U("element 3 z 3 (w bazie: 3 z 3)"));
    // NOW matches NOW and NOWY; NOWY stays selected and is now row 2 of 2.
    filter->setText(QStringLiteral("NOW"));
    EXPECT_EQ(picker.SelectedItem(), database.ItemAt(2));
    EXPECT_EQ(status->text(), U("element 2 z 2 (w bazie: 3 z 3)"));
    // "kowal" matches only Kowalski, which leaves the selected record out, so nothing is selected
    // and both positions read 0.
    filter->setText(QStringLiteral("kowal"));
    EXPECT_EQ(picker.SelectedItem(), nullptr);
    EXPECT_EQ(status->text(), U("element 0 z 1 (w bazie: 0 z 3)"));
}

TEST_F(ContactWindows, PickerShowsANipWholeAndNeedsNoSideScrolling)
{
    tQelItem* item = Contact("ŻUK", "Przedsiębiorstwo Handlowo-Usługowe „Żuk” sp. z o.o.");
    item->dane.Set(F::NIP, U("526-000-12-46"));
    database.Add(item);
    TeWybierzKontrahenta picker(database, item, QStringLiteral("Kontrahenci"));
    picker.show();
    QApplication::processEvents();
    auto* grid = picker.findChild<QTableView*>(QStringLiteral("sgLista"));
    // Column 1 holds the NIP and has to be at least as wide as the NIP's text.
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(U("526-000-12-46")));
    // The total header width fits inside the viewport, so no sideways scrolling is needed.
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
    picker.hide();
}

// Keys sent to a component of a shown window.
void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only the press is sent, delivered at once through sendEvent; no release follows it.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

TEST_F(ContactWindows, PickerWorksFromTheKeyboard)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("NOW", "Nowak"));
    database.Add(Contact("NOWY", "Nowy Sklep"));
    TeWybierzKontrahenta picker(database, static_cast<tQelItem*>(database.ItemAt(0)), QStringLiteral("Kontrahenci"));
    picker.show();
    // The picker is made the active window so that focus and key events reach its widgets.
    QApplication::setActiveWindow(&picker);
    auto* filter = picker.findChild<QLineEdit*>(QStringLiteral("eFiltr"));
    auto* grid = picker.findChild<QTableView*>(QStringLiteral("sgLista"));
    auto* ok = picker.findChild<QPushButton*>(QStringLiteral("bOK"));
    filter->setFocus();
    // A filter that leaves the selected record out leaves nothing to pick: Enter does nothing.
    filter->setText(QStringLiteral("now"));
    // "now" matches NOW and NOWY but not the preselected KOW, so there is nothing to accept.
    EXPECT_FALSE(ok->isEnabled());
    Press(filter, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    // Down goes on to the first row, Down again to the next, Enter picks it.
    Press(filter, Qt::Key_Down);
    EXPECT_EQ(picker.focusWidget(), grid);
    // Moving into the grid selects the first visible row, which is database record 1.
    EXPECT_EQ(picker.SelectedItem(), database.ItemAt(1));
    EXPECT_TRUE(ok->isEnabled());
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(picker.SelectedItem(), database.ItemAt(2));
    Press(grid, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // Tab follows the layout: filter, rows, then the buttons from the left.
    QStringList order;
    QWidget* w = filter;
    // Follows the focus chain from the filter, skips widgets that take no Tab focus, and records
    // six object names.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("eFiltr"), QStringLiteral("sgLista"), QStringLiteral("bSortuj"),
                                  QStringLiteral("bEdycja"), QStringLiteral("bOK"), QStringLiteral("bAnuluj")}));
    // And the keys go that way: the list does not keep Tab for its rows.
    EXPECT_TRUE(TabFollows(&picker, order));
    picker.hide();
}

TEST_F(ContactWindows, PickerEscapeCancels)
{
    database.Add(Contact("KOW", "Kowalski"));
    TeWybierzKontrahenta picker(database, static_cast<tQelItem*>(database.ItemAt(0)), QStringLiteral("Kontrahenci"));
    picker.show();
    QApplication::setActiveWindow(&picker);
    auto* filter = picker.findChild<QLineEdit*>(QStringLiteral("eFiltr"));
    filter->setFocus();
    Press(filter, Qt::Key_Escape);
    // Escape in the filter closes the picker as a cancel.
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

TEST_F(ContactWindows, ListWindowWorksFromTheKeyboard)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("NOW", "Nowak"));
    TeDane window(database, QStringLiteral("Kontrahenci"));
    window.show();
    QApplication::setActiveWindow(&window);
    auto* grid = window.findChild<QTableView*>(QStringLiteral("sgBaza"));
    // The grid has focus as soon as the window is shown.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Up from the list is the title above it; Enter drops its menu.
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("lbtytul"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("pmDodatkoweFunkcje"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Hiding the menu returns focus to the title, so the Tab walk starts from there.
    menu->hide();
    // Tab goes on to the list and down the side column, the labels among the buttons.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList order;
    // Thirteen steps; each one reads the focused widget's name before pressing Tab again.
    for (int i = 0; i < 13; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("sgBaza bEdycja bDodajKopie bUsun bDodaj bSortuj lbEksportImport bTabela "
                                               "bKlony lbWyszukaj bWGore bWDol bZamknij"));
    grid->setFocus();
    qel::ScriptedPrompts script;
    // Cancel answers the editor that Enter opens; "kowal" answers the search that Ctrl+F starts.
    script.answer(qel::mrCancel).answerText(QStringLiteral("kowal"));
    // Down selects the next record, Enter edits it.
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(window.SelectedRow(), 1);
    Press(grid, Qt::Key_Return);
    ASSERT_EQ(script.asked().size(), 1);
    // A window shown through the script is recorded under its class name.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeEdycjaDanych"));
    // Ctrl+F searches.
    QAction* find = window.findChild<QAction*>(QStringLiteral("acWyszukaj"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->shortcut(), QKeySequence(QKeySequence::Find));
    find->trigger();
    EXPECT_EQ(window.SelectedRow(), 0);
    // Esc closes the window, which saves the database.
    database.Add(Contact("NOWY", "Nowy Sklep"));
    Press(grid, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(database.fileName, false));
    EXPECT_EQ(saved.Count(), 3);
}

TEST_F(ContactWindows, PickingFromAnEmptyDatabaseOpensTheListWindow)
{
    qel::ScriptedPrompts script;
    // With no records there is nothing to pick: the list window opens instead, and the call
    // returns null.
    EXPECT_EQ(PickContact(database, nullptr, QStringLiteral("Kontrahenci")), nullptr);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeDane"));
}

TEST_F(ContactWindows, PickerOkGivesTheRecordAnythingElseIsAnError)
{
    database.Add(Contact("KOW", "Kowalski"));
    database.Add(Contact("NOW", "Nowak"));
    // The default flag makes record 1 the preselected one when no current record is passed in.
    static_cast<tQelItem*>(database.ItemAt(1))->domyslny = true;
    qel::ScriptedPrompts script;
    // OK returns the preselected record; Cancel makes the second call throw.
    script.answer(qel::mrOk).answer(qel::mrCancel);
    EXPECT_EQ(PickContact(database, nullptr, QStringLiteral("Kontrahenci")), database.ItemAt(1));
    try {
        PickContact(database, nullptr, QStringLiteral("Kontrahenci"));
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Kontrahenci: Nic nie wybrano!"));
    }
}

// The parties of a letter, as the session holds them.
TEST(LetterParties, AUserOnceAndTheContractorAsOftenAsTheLauncherWants)
{
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    // Calls a require function and expects it to throw the given message; a normal return is
    // recorded as a failure.
    auto expectError = [](tQelItem* (*require)(), const char* message) {
        try {
            require();
            ADD_FAILURE() << "no error: " << message;
        } catch (const EQelError& e) {
            EXPECT_EQ(e.message(), U(message));
        }
    };
    // No user at all: the list window opens instead of the picker.
    expectError(RequireCurrentUser, "%Musisz wybrać użytkownika!");
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeDane"));

    Uzytkownicy().Add(Contact("ŻUK", "Żuk sp. z o.o."));
    Kontrahenci().Add(Contact("KOW", "Kowalski"));
    Kontrahenci().Add(Contact("NOW", "Nowak"));
    script.clear();
    // The script was cleared, so no answers are queued; each require shows one prompt and returns
    // record 0.
    EXPECT_EQ(RequireCurrentUser(), Uzytkownicy().ItemAt(0));
    EXPECT_EQ(RequireCurrentContractor(), Kontrahenci().ItemAt(0));
    EXPECT_EQ(script.asked().size(), 2);
    // Chosen once, they are kept.
    script.clear();
    EXPECT_EQ(RequireCurrentUser(), Uzytkownicy().ItemAt(0));
    EXPECT_EQ(RequireCurrentContractor(), Kontrahenci().ItemAt(0));
    EXPECT_TRUE(script.asked().isEmpty());
    // Under the launcher the contractor is asked for every time.
    qel::SetPickContractorEveryTime(true);
    script.answer(qel::mrCancel);
    expectError(RequireCurrentContractor, "%Kontrahenci: Nic nie wybrano!");
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeWybierzKontrahenta"));
}


// A database file of `count` contacts named after the prefix.
void WriteContacts(int index, const char* prefix, int count)
{
    // Ids run prefix0, prefix1, and so on; all records share one name.
    tQelList list;
    for (int k = 0; k < count; ++k)
        list.Add(Contact(qPrintable(U(prefix) + QString::number(k)), qPrintable(U(prefix) + U(" Łęcki"))));
    // Saved under the program folder with the default file name for that database index, which is
    // where the databases opened later read it from.
    ASSERT_TRUE(list.SaveToFile(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(index), false));
}

// How the window reaches the contractors: as the launcher does, looked up as
// the databases tool does, or handed the list as the registry holds it.
enum class Route { Accessor, LookUp, Registry };

// Runs the test below once for each Route.
class ListWhileRead : public ::testing::TestWithParam<Route> {};

// The window comes while the reader is in the middle of the contractors' file:
// it waits with the wait cursor and shows every record, never an empty list.
TEST_P(ListWhileRead, AWindowOpenedWhileItsFileIsReadShowsEveryRecord)
{
    // A scratch home with a fixed clock, so the test touches no real files.
    ScratchHome home("2002-12-21T15:30:00");
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    WriteContacts(qel::dbUsers, "UŻ", 3);
    WriteContacts(qel::dbContractors, "KŁ", 25);
    // Stops the background reader once it enters the contractors' file, so the window is built in
    // the middle of the read.
    ReadHold hold(QStringLiteral("Kontrahenci.dat"));
    OpenContactDatabases();
    qel::StartBackgroundReads();
    // Waits until the reader is actually stopped inside the file.
    hold.AwaitHeld();
    // Reaches the same contractors' list by the route under test; Registry takes entry 1 of the
    // user databases.
    tQelList& contractors = GetParam() == Route::Accessor ? Kontrahenci()
                            : GetParam() == Route::LookUp ? *qel::FindOpenDatabase(qel::dbContractors)
                                                          : *qel::UserDatabases().value(1);
    TeDane window(contractors, QStringLiteral("Kontrahenci"));
    // Building the window must block until the read ends; hold records the hourglass cursor shown
    // while it waited.
    EXPECT_TRUE(hold.Cursors().contains(qel::crHourglass)) << "the window waited for the read";
    const auto* grid = window.findChild<QTableView*>(QStringLiteral("sgBaza"));
    ASSERT_NE(grid, nullptr);
    // All 25 rows appear, never a partial or empty list.
    EXPECT_EQ(grid->model()->rowCount(), 25);
    ASSERT_EQ(contractors.LoadedCount(), 25);
    EXPECT_EQ(static_cast<tQelItem*>(contractors.ItemAt(24))->dane[F::Id], U("KŁ24"));
    // The users' file was not held and loaded in full as well.
    EXPECT_EQ(Uzytkownicy().LoadedCount(), 3);
    // No prompt was raised anywhere along the way.
    EXPECT_TRUE(script.asked().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ContactWindows, ListWhileRead, ::testing::Values(Route::Accessor, Route::LookUp, Route::Registry),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             // Gives each instance a readable name taken from its route.
                             return std::string(info.param == Route::Accessor ? "AsTheLauncherOpensIt"
                                                : info.param == Route::LookUp ? "LookedUp"
                                                                              : "AsTheRegistryHoldsIt");
                         });

}  // namespace
