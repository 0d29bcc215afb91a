/*
 * Exercises the contact editor dialog TeEdycjaDanych, its fiscal-data window
 * TeEdycjaDanychSkarbowych, and NewContractor against a contractors database holding one sample
 * item. The editor fills its controls from the item when constructed and writes them back only in
 * bOkClick. Cancel, Escape and failed checks therefore leave the stored bytes unchanged, which
 * Bytes lets the tests compare. Prompts and desktop calls go through qel::ScriptedPrompts and
 * qel::RecordedDesktop, which answer in order and record each request. Other tests cover Enter and
 * Tab focus order, the tax office label's layout, check-digit warnings, and the dial, email and
 * www buttons.
 */
#include "contacts/contact_databases.h"
#include "contacts/windows/contact_editor_window.h"
#include "contacts/windows/fiscal_data_window.h"
#include "controls/tab_set_flat.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/desktop_open.h"
#include "reference/reference_records.h"
#include "widgets/date_edit.h"
#include "widgets/notebook.h"

#include "empty_contractors.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>

namespace {

using F = TDane::Field;

// Turns UTF-8 literals into QString, as the editor's texts hold Polish letters.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The stored form of an item, so a comparison catches any changed field, including fields the
// editor never shows.
QByteArray Bytes(const tQelItem& item)
{
    tQelStream out;
    item.Store(out);
    return out.Data();
}

// An item with something in every part the editor shows, and a few values the
// editor could not have written itself: both price flags, a birth date with a
// time of day, a VAT flag of 7, notes with CR LF.
tQelItem* Sample()
{
    // SetUp adds the result to the database and keeps the pointer for the tests.
    auto* item = new tQelItem;
    item->dane.Set(F::Id, U("KOW"));
    item->dane.Set(F::Nazwa, U("Jan Kowalski"));
    item->dane.Set(F::ImieNazwisko, U("Jan Kowalski"));
    item->dane.Set(F::Adres, U("ul. Polna 1"));
    item->dane.Set(F::AdresWysylki, U("ul. Polna 1"));  // as reading a file leaves it
    item->dane.Set(F::telefon, U("(22) 123-45-67 wew. 12"));
    // hurt is one of the two groups the first test passes in, so the combo can select it.
    item->g.s[tQelItem::sGrupa] = U("hurt");
    item->g.s[tQelItem::sUwagi] = U("pierwsza\r\ndruga");
    item->g.s[tQelItem::sImionaRodzicow] = U("Anna, Piotr");
    item->g.d[tQelItem::dDataUrodzenia] = 25000.25;
    item->g.b[tQelItem::bCena2] = 1;
    item->g.b[tQelItem::bCena3] = 1;
    item->g.b[tQelItem::bUpowaznienieVAT] = 7;
    item->g.i[4] = 99;  // a generic field the contacts do not use
    item->stalyRabat = 3;
    item->reserved[0] = 'R';
    return item;
}

// The contractors database with the sample in it.
class ContactEditor : public EmptyContractors {
protected:
    // Each test starts from the empty contractors fixture with the sample as its only item.
    void SetUp() override
    {
        EmptyContractors::SetUp();
        item = Sample();
        database.Add(item);
    }

    tQelItem* item = nullptr;
};

TEST_F(ContactEditor, TheTabRowLinksTheNotebookAndOpensOnTheAddresses)
{
    // Arguments: the item, false for an existing record, nullptr, and the group names offered in
    // cbGrupa.
    TeEdycjaDanych editor(*item, false, nullptr, {U("hurt"), U("detal")});
    EXPECT_EQ(editor.windowTitle(), U("Edycja danych"));
    EXPECT_EQ(editor.ts->items(), (QStringList{U(" Dane adresowe "), U(" Opcje sprzedaży ")}));
    EXPECT_EQ(editor.ts->tabIndex(), 0);
    EXPECT_EQ(editor.nb->pageIndex(), 0);
    EXPECT_TRUE(editor.ts->isVisibleTo(&editor));
    editor.ts->setTabIndex(1);
    EXPECT_EQ(editor.nb->pageIndex(), 1);
    EXPECT_EQ(editor.cbGrupa->count(), 2);
    EXPECT_EQ(editor.cbGrupa->currentText(), U("hurt"));
    // Both price flags are set, and the second price is the one shown.
    EXPECT_TRUE(editor.rbCena2->isChecked());
    // Notes are stored with CR LF and shown with LF.
    EXPECT_EQ(editor.mUwagi->toPlainText(), U("pierwsza\ndruga"));
    EXPECT_EQ(editor.eImionaRodzicow->text(), U("Anna, Piotr"));
    // The fractional part of the stored value is dropped in the date control.
    EXPECT_EQ(editor.deDataUrodzenia->date(), 25000.0);
    EXPECT_EQ(editor.findChild<QPushButton*>(QStringLiteral("bDaneSkarbowe"))->text(), U("Dane skarbowe... >"));
    // true opens the editor for a new record, which gives the other title.
    TeEdycjaDanych fresh(*item, true);
    EXPECT_EQ(fresh.windowTitle(), U("Nowe dane"));
}

TEST_F(ContactEditor, AcceptedUntouchedTheItemKeepsEveryByte)
{
    const QByteArray before = Bytes(*item);
    TeEdycjaDanych editor(*item, false);
    // The sample's unusual values must survive an accept without edits, so bOkClick may not
    // rewrite fields from controls nobody changed.
    editor.bOkClick();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes(*item), before);
}

TEST_F(ContactEditor, SalesOptionsAreStoredOnAcceptanceOnlyAndSurviveTheFile)
{
    const QByteArray before = Bytes(*item);
    TeEdycjaDanych editor(*item, false);
    editor.rbCena3->setChecked(true);
    editor.eRabat->setValue(-5);
    editor.eMarza->setValue(12);
    editor.eTerminPlatnosci->setValue(14);
    editor.cbUpowaznienieVAT->setChecked(false);
    editor.mUwagi->setPlainText(U("raz\ndwa\ntrzy"));
    editor.cbGrupa->setCurrentText(U("detal"));
    editor.cbDomyslny->setChecked(true);
    editor.eMiejsceFaktury->setText(U("Łódź"));
    editor.eMiejsceUrodzenia->setText(U("Kraków"));
    editor.deDataUrodzenia->simulateInput(QStringLiteral("1970-05-12"));
    editor.Edit(F::Regon)->setText(U("123456785"));
    EXPECT_EQ(Bytes(*item), before);  // nothing yet

    editor.bOkClick();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    // Choosing the third price clears the second price flag.
    EXPECT_EQ(item->g.b[tQelItem::bCena2], 0);
    EXPECT_EQ(item->g.b[tQelItem::bCena3], 1);
    EXPECT_EQ(item->stalyRabat, -5);
    EXPECT_EQ(item->stalaMarza, 12);
    EXPECT_EQ(item->stalyTerminPlatnosci, 14);
    EXPECT_EQ(item->g.b[tQelItem::bUpowaznienieVAT], 0);
    // Notes go back to the item with CR LF line ends.
    EXPECT_EQ(item->g.s[tQelItem::sUwagi], U("raz\r\ndwa\r\ntrzy"));
    EXPECT_EQ(item->g.s[tQelItem::sGrupa], U("detal"));
    EXPECT_EQ(item->g.s[tQelItem::sMiejsceFaktury], U("Łódź"));
    EXPECT_EQ(item->g.s[tQelItem::sMiejsceUrodzenia], U("Kraków"));
    // Fields left alone keep their values, as do the generic field and the reserved byte the
    // editor never shows.
    EXPECT_EQ(item->g.s[tQelItem::sImionaRodzicow], U("Anna, Piotr"));
    EXPECT_EQ(item->g.d[tQelItem::dDataUrodzenia], 25700.0);  // 12-05-1970
    EXPECT_EQ(item->g.i[4], 99);
    EXPECT_EQ(item->reserved[0], 'R');
    EXPECT_TRUE(item->domyslny);
    EXPECT_EQ(item->dane[F::Regon], U("123456785"));

    // Through the database file and back: read and written again, byte for byte.
    ASSERT_TRUE(database.Save());
    // The file as written, for comparison with a second save of the reloaded list.
    const QByteArray file = ReadFileBytes(database.fileName);
    tQelList reread;
    ASSERT_TRUE(reread.LoadFromFile(database.fileName, false));
    auto* back = dynamic_cast<tQelItem*>(reread.ItemAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->g.s[tQelItem::sUwagi], U("raz\r\ndwa\r\ntrzy"));
    EXPECT_EQ(back->g.b[tQelItem::bCena3], 1);
    EXPECT_EQ(back->stalyRabat, -5);
    EXPECT_EQ(back->stalaMarza, 12);
    EXPECT_EQ(back->stalyTerminPlatnosci, 14);
    EXPECT_EQ(back->g.d[tQelItem::dDataUrodzenia], 25700.0);
    EXPECT_TRUE(back->domyslny);
    ASSERT_TRUE(reread.SaveToFile(home.file(QStringLiteral("again.dat")), false));
    // Loading and saving again gives identical bytes, so the round trip neither loses nor
    // reformats anything in the item.
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("again.dat"))), file);
}

TEST_F(ContactEditor, CancelChangesNothing)
{
    const QByteArray before = Bytes(*item);
    TeEdycjaDanych editor(*item, false);
    editor.Edit(F::Nazwa)->setText(U("Inna nazwa"));
    editor.rbStandardowy->setChecked(true);
    editor.eRabat->setValue(50);
    editor.mUwagi->setPlainText(U("nowe"));
    editor.cbDomyslny->setChecked(true);
    // Cancel is found by object name and clicked; the dialog closes as Rejected with none of the
    // edits above stored.
    editor.findChild<QPushButton*>(QStringLiteral("bAnuluj"))->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(*item), before);
}

TEST_F(ContactEditor, BareContactDataHideTheItemsControls)
{
    TDane dane = item->dane;
    // Built on bare TDane, the editor hides the tab row and keeps one notebook page; controls that
    // need an item are not created, so their pointers are null.
    TeEdycjaDanych editor(dane);
    EXPECT_FALSE(editor.ts->isVisibleTo(&editor));
    EXPECT_EQ(editor.nb->count(), 1);
    EXPECT_EQ(editor.cbGrupa, nullptr);
    EXPECT_EQ(editor.findChild<QPushButton*>(QStringLiteral("bDaneSkarbowe")), nullptr);
    EXPECT_EQ(editor.findChild<QCheckBox*>(QStringLiteral("cbDomyslny")), nullptr);
    EXPECT_EQ(editor.deDataUrodzenia, nullptr);
    editor.Edit(F::Adres)->setText(U("ul. jana pawła ii"));
    editor.Edit(F::email)->setText(U("jan@kowalski.pl"));
    // bPoLudzku fixes the letter case in the address and leaves the email as typed.
    editor.bPoLudzkuClick();
    EXPECT_EQ(editor.Edit(F::email)->text(), U("jan@kowalski.pl"));
    editor.Edit(F::Firma)->setText(U("Kowalski"));
    editor.bOkClick();
    // Accept writes into the copy; the item it came from keeps its empty company.
    EXPECT_EQ(dane[F::Adres], U("ul. Jana Pawła II"));
    EXPECT_EQ(item->dane[F::Firma], QString());
}

TEST_F(ContactEditor, EnterMovesToTheNextFieldAndDoesNotAccept)
{
    TeEdycjaDanych editor(*item, false);
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.Edit(F::Id)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor.Edit(F::Id), &enter);
    // Enter moves to the next field instead of accepting the dialog.
    EXPECT_EQ(editor.focusWidget(), editor.Edit(F::ImieNazwisko));
    EXPECT_TRUE(editor.isVisible());
    // Over the button beside a field to the next field.
    editor.Edit(F::email)->setFocus();
    QApplication::sendEvent(editor.Edit(F::email), &enter);
    EXPECT_EQ(editor.focusWidget(), editor.Edit(F::www));
    editor.cbGrupa->setFocus();
    QApplication::sendEvent(editor.cbGrupa->lineEdit(), &enter);
    // In the group combo, Enter arrives at its line edit and still moves focus on.
    EXPECT_EQ(editor.focusWidget(), editor.cbDomyslny);
    editor.ts->setTabIndex(1);
    editor.eRabat->setFocus();
    QApplication::sendEvent(editor.eRabat, &enter);
    EXPECT_EQ(editor.focusWidget(), editor.eMarza);
    // 0 means the dialog has been neither accepted nor rejected.
    EXPECT_EQ(editor.result(), 0);
    // In the notes Enter starts a new line.
    editor.mUwagi->setFocus();
    editor.mUwagi->moveCursor(QTextCursor::End);
    QApplication::sendEvent(editor.mUwagi, &enter);
    EXPECT_EQ(editor.focusWidget(), editor.mUwagi);
    EXPECT_EQ(editor.mUwagi->toPlainText(), U("pierwsza\ndruga\n"));
    editor.hide();
}

TEST_F(ContactEditor, TabGoesFromTheUpperPartToTheTabRowAndThenToThePage)
{
    TeEdycjaDanych editor(*item, false);
    QStringList order;
    QWidget* w = editor.bDaneSkarbowe;
    // Starts at bDaneSkarbowe and follows the focus chain, skipping widgets without Tab focus, to
    // collect three stops.
    for (int i = 0; i < 3; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    // After the fiscal data button come the tab row, then the page's first field.
    EXPECT_EQ(order, (QStringList{QStringLiteral("bDaneSkarbowe"), QStringLiteral("ts"), QStringLiteral("eNIP")}));
}

// The tax office stands under the NIP over the half's width: its whole name
// shows and stays clear of the right half.
TEST_F(ContactEditor, ALongTaxOfficeNameShowsWhole)
{
    TeEdycjaDanych editor(*item, false);
    editor.show();
    auto* office = editor.findChild<QLabel*>(QStringLiteral("lbNazwaUrzedu"));
    ASSERT_NE(office, nullptr);
    // The label stays hidden while the NIP is empty.
    EXPECT_FALSE(office->isVisible());  // no NIP, no row
    QLineEdit* nip = editor.Edit(F::NIP);
    nip->setText(U("526-000-12-47"));
    EXPECT_TRUE(office->isVisible());
    // This NIP fails its check digits, so the label says so instead of naming an office.
    EXPECT_EQ(office->text(), U("BŁĘDNY NIP"));
    const QString name = U("Pierwszy Urząd Skarbowy Warszawa-Śródmieście i okolice, ul. Długa 1");
    office->setText(name);
    for (int round = 0; round < 4; ++round)  // each layout asks its parent's in turn
        QApplication::processEvents();
    EXPECT_EQ(office->text(), name);
    // The label fits the whole name, the NIP field fits its text, and the label's right edge stays
    // left of the email field in the right half.
    EXPECT_GE(office->contentsRect().width(), office->fontMetrics().horizontalAdvance(name));
    EXPECT_GE(nip->width(), nip->fontMetrics().horizontalAdvance(nip->text()));
    const QWidget* email = editor.Edit(F::email);
    EXPECT_LT(office->mapTo(&editor, QPoint(office->width(), 0)).x(), email->mapTo(&editor, QPoint(0, 0)).x());
    editor.hide();
}

// A number with wrong check digits is marked, and saving asks once, naming
// every such field; the safe answer goes back to the form.
TEST_F(ContactEditor, WrongCheckDigitsAreMarkedAndAskedAboutOnce)
{
    TeEdycjaDanych editor(*item, false);
    QLineEdit* account = editor.Edit(F::Konto);
    // The normal background, kept for comparison with the tint of a field whose check digits are
    // wrong.
    const QColor white = account->palette().color(QPalette::Base);
    editor.Edit(F::NIP)->setText(U("526-000-12-47"));
    account->setText(U("61 1090 1014 0000 0712 1981 2875"));
    EXPECT_NE(account->palette().color(QPalette::Base), white);
    // Both wrong numbers share one warning colour.
    EXPECT_EQ(account->palette().color(QPalette::Base), editor.Edit(F::NIP)->palette().color(QPalette::Base));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // One question names both fields; cancelling keeps the dialog open and stores nothing.
    editor.bOkClick();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(item->dane[F::Konto], QString());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("NIP i numer konta mają błędne cyfry kontrolne. Zapisać mimo to?"));
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    editor.bOkClick();  // yes: saved as typed
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(item->dane[F::Konto], U("61 1090 1014 0000 0712 1981 2875"));

    TeEdycjaDanych corrected(*item, false);
    // A different last digit makes each number valid: no tint and no question.
    corrected.Edit(F::NIP)->setText(U("526-000-12-46"));
    corrected.Edit(F::Konto)->setText(U("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(corrected.Edit(F::Konto)->palette().color(QPalette::Base), white);
    script.clear();
    corrected.bOkClick();
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(corrected.result(), QDialog::Accepted);
}

// A lookup that names no bank leaves the field as typed and says why beside it.
TEST_F(ContactEditor, ABankLookupWithoutAResultKeepsTheTypedBank)
{
    TeEdycjaDanych editor(*item, false);
    editor.show();
    editor.Edit(F::Bank)->setText(U("Bank Spółdzielczy w Żabiej Woli"));
    editor.Edit(F::Konto)->setText(U("61 1090 1014 0000 0712 1981 2874"));
    // Called directly to run the bank lookup that an account change triggers.
    editor.eKontoChange();
    EXPECT_EQ(editor.Edit(F::Bank)->text(), U("Bank Spółdzielczy w Żabiej Woli"));
    auto* hint = editor.findChild<QLabel*>(QStringLiteral("lbBankPodpowiedz"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    // The scratch home has no bank database, so the hint says so and the typed bank stays.
    EXPECT_EQ(hint->text(), U("» brak bazy banków"));
    editor.bUstawBankClick();
    EXPECT_EQ(editor.Edit(F::Bank)->text(), U("Bank Spółdzielczy w Żabiej Woli"));
    editor.Edit(F::Konto)->clear();
    editor.bUstawBankClick();
    EXPECT_EQ(editor.Edit(F::Bank)->text(), U("Bank Spółdzielczy w Żabiej Woli"));
    // With the account cleared, the hint drops to a dash and the bank still stays.
    EXPECT_EQ(hint->text(), U("-"));
    editor.hide();
}

TEST_F(ContactEditor, EscapeInAFieldCancelsWithoutChanges)
{
    const QString id = item->dane[F::Id];
    TeEdycjaDanych editor(*item, false);
    editor.show();
    QApplication::setActiveWindow(&editor);
    QLineEdit* field = editor.Edit(F::Id);
    field->setFocus();
    field->setText(QStringLiteral("INNY"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape in a field rejects the whole dialog, so the typed INNY never reaches the item.
    QApplication::sendEvent(field, &escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(item->dane[F::Id], id);
}

TEST_F(ContactEditor, AnInvalidBirthDateIsNotThrownAway)
{
    TeEdycjaDanych editor(*item, false);
    editor.deDataUrodzenia->setText(QStringLiteral("31-02-1970"));
    // 31-02 is no date: accept throws, the dialog stays open, and the stored value keeps its
    // fraction.
    EXPECT_THROW(editor.bOkClick(), EQelError);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(item->g.d[tQelItem::dDataUrodzenia], 25000.25);
}

struct DialCase {
    F field;
    const char* number;
    const char* url;      // empty: the error
    const char* message;  // the error's text
};

class DialButtons : public ContactEditor, public ::testing::WithParamInterface<DialCase> {};

TEST_P(DialButtons, HandTheNumberToTheDesktopsDialler)
{
    const DialCase& c = GetParam();
    qel::RecordedDesktop desktop;
    TeEdycjaDanych editor(*item, false);
    editor.Edit(c.field)->setText(U(c.number));
    // A non-empty url selects the success path; otherwise the click must throw.
    if (*c.url) {
        editor.bDialClick(c.field);
        EXPECT_EQ(desktop.urls(), QStringList{U(c.url)});
        return;
    }
    try {
        editor.bDialClick(c.field);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        // Errors carry a leading % before their text.
        EXPECT_EQ(e.message(), u'%' + U(c.message));
    }
    EXPECT_TRUE(desktop.urls().isEmpty());
}

// The tel: URL keeps only digits and a leading +. The extension after wew. is dropped, and of a
// comma-separated list only the first number is dialled. Text without digits gives an error naming
// the field.
INSTANTIATE_TEST_SUITE_P(Numbers, DialButtons, ::testing::Values(
    DialCase{F::telefon, "(22) 123-45-67 wew. 12", "tel:221234567", ""},
    DialCase{F::faks, "+48 22 765 43 21", "tel:+48227654321", ""},
    DialCase{F::komorka, "601 234 567, 602 000 111", "tel:601234567", ""},
    DialCase{F::telefon, "brak", "", "Wpisz numer telefonu!"},
    DialCase{F::faks, "", "", "Wpisz numer faksu!"},
    DialCase{F::komorka, " - ", "", "Wpisz numer komórki!"}));

TEST_F(ContactEditor, NothingThatCanDialIsSaidInPolish)
{
    // desktopNoProgram makes opening a URL fail, though the request is still recorded.
    qel::RecordedDesktop desktop(qel::desktopNoProgram);
    TeEdycjaDanych editor(*item, false);
    try {
        editor.bDialClick(F::telefon);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nie mogę wybrać numeru: w systemie nie ma programu do dzwonienia "
                                 "(obsługującego adresy tel:)."));
    }
    // The URL was tried first, and its failure then became the error.
    EXPECT_EQ(desktop.urls(), QStringList{U("tel:221234567")});
}

TEST_F(ContactEditor, EmailAndWwwButtonsCheckTheAddressFirst)
{
    qel::RecordedDesktop desktop;
    TeEdycjaDanych editor(*item, false);
    // Runs one button handler and returns its error text, or an empty string when it throws
    // nothing.
    const auto error = [&](void (TeEdycjaDanych::*click)()) {
        try {
            (editor.*click)();
        } catch (const EQelError& e) {
            return e.message();
        }
        return QString();
    };
    editor.Edit(F::email)->setText(U("jan.kowalski"));
    EXPECT_EQ(error(&TeEdycjaDanych::bEmailClick), U("%Wpisz poprawny adres email!"));
    editor.Edit(F::www)->setText(U("nie ma"));
    EXPECT_EQ(error(&TeEdycjaDanych::bWwwClick), U("%Wpisz poprawny adres strony internetowej!"));
    EXPECT_TRUE(desktop.urls().isEmpty());
    // Surrounding spaces are trimmed before the address is checked.
    editor.Edit(F::email)->setText(U(" jan@kowalski.pl "));
    editor.Edit(F::www)->setText(U("www.kowalski.pl"));
    EXPECT_EQ(error(&TeEdycjaDanych::bEmailClick), QString());
    EXPECT_EQ(error(&TeEdycjaDanych::bWwwClick), QString());
    EXPECT_EQ(desktop.urls(), (QStringList{U("mailto:jan@kowalski.pl"), U("http://www.kowalski.pl")}));
}

TEST_F(ContactEditor, FiscalWindowAsksWhenFullNameSurnameAndTownAreEmpty)
{
    TSkarboweDane data;
    TeEdycjaDanychSkarbowych window(data);
    EXPECT_EQ(window.windowTitle(), U("Edycja danych"));
    // The country starts filled in; with it and the commune set, the question still comes, as only
    // the three fields below count.
    EXPECT_EQ(window.Edit(TSkarboweDane::Kraj)->text(), U("Polska"));
    window.Edit(TSkarboweDane::Gmina)->setText(U("Żabia Wola"));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    window.bOkClick();
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(data.Text(TSkarboweDane::Gmina), QString());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text,
              U("Nie wprowadziłeś żadnych z ważnych danych. Czy na pewno chcesz kontynuować?"));
    // Cancel is the safe answer and returns to the form.
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    window.bOkClick();  // yes
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(data.Text(TSkarboweDane::Gmina), U("Żabia Wola"));

    // Any one of the three is enough.
    for (const int text : {int(TSkarboweDane::NazwaPelna), int(TSkarboweDane::Nazwisko),
                           int(TSkarboweDane::Miejscowosc)}) {
        // A fresh window per field, with only that one field typed.
        TSkarboweDane other;
        TeEdycjaDanychSkarbowych filled(other);
        filled.Edit(text)->setText(U("x"));
        script.clear();
        filled.bOkClick();
        EXPECT_TRUE(script.asked().isEmpty()) << text;
        EXPECT_EQ(filled.result(), QDialog::Accepted);
    }
}

TEST_F(ContactEditor, FiscalDataAcceptedAreKeptAndSavedCancelledChangeNothing)
{
    const QByteArray before = Bytes(*item);
    TeEdycjaDanych editor(*item, false);
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    try {
        // With the fiscal window cancelled, the click throws to report that nothing changed, and
        // the item keeps its bytes.
        editor.bDaneSkarboweClick();
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nic nie zostało zmienione."));
    }
    EXPECT_EQ(Bytes(*item), before);
    ASSERT_EQ(script.asked().size(), 1);
    // The prompt recorded for a dialog carries the dialog's class name as its text.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeEdycjaDanychSkarbowych"));

    qel::Reply fill;
    // Runs inside the shown fiscal window: sets a natural person with surname, town and birth
    // date, then accepts.
    fill.act = [](QDialog& d) {
        auto& w = static_cast<TeEdycjaDanychSkarbowych&>(d);
        w.rbOsobaFizyczna->setChecked(true);
        w.Edit(TSkarboweDane::Nazwisko)->setText(U("Kowalski"));
        w.Edit(TSkarboweDane::Miejscowosc)->setText(U("Łódź"));
        w.deDataUrodzenia->simulateInput(QStringLiteral("1970-05-12"));
        w.bOkClick();
    };
    script.clear();
    script.answer(fill);
    editor.bDaneSkarboweClick();
    EXPECT_EQ(item->skarbowe.Text(TSkarboweDane::Nazwisko), U("Kowalski"));
    EXPECT_TRUE(item->skarbowe.OsobaFizyczna());
    // The same input gave 25700.0 in the editor's own birth date.
    EXPECT_EQ(item->skarbowe.dataUrodzenia, 25700.0);

    // All user databases were saved: the file holds the fiscal data.
    tQelList reread;
    ASSERT_TRUE(reread.LoadFromFile(database.fileName, false));
    auto* back = dynamic_cast<tQelItem*>(reread.ItemAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->skarbowe.Text(TSkarboweDane::Miejscowosc), U("Łódź"));
    // TabLine covers the fiscal fields, so equal lines mean they came back from the file alike.
    EXPECT_EQ(back->skarbowe.TabLine(), item->skarbowe.TabLine());
}

TEST(NewContractorTest, AddsSavesAndMakesItTheCurrentContractorCancelledNothing)
{
    // A scratch home, a session scope and the registered classes let the contractors database be
    // created from nothing.
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    RegisterReferenceClasses();
    // The folder must exist before the databases are opened, so their files can be made in it.
    QDir().mkpath(home.file(QStringLiteral("Mirtal")));
    {
        qel::ScriptedPrompts script;  // the files are made when asked
        OpenContactDatabases();
    }
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // A cancelled editor makes NewContractor return false and add nothing; the prompt carries the
    // new-record title.
    EXPECT_FALSE(NewContractor());
    EXPECT_EQ(Kontrahenci().Count(), 0);
    EXPECT_EQ(script.asked()[0].title, U("Nowe dane"));

    qel::Reply fill;
    // Types a name and a payment term, then accepts.
    fill.act = [](QDialog& d) {
        auto& editor = static_cast<TeEdycjaDanych&>(d);
        editor.Edit(F::Nazwa)->setText(U("Żuk sp. z o.o."));
        editor.eTerminPlatnosci->setValue(21);
        editor.bOkClick();
    };
    script.answer(fill);
    ASSERT_TRUE(NewContractor());
    ASSERT_EQ(Kontrahenci().Count(), 1);
    // The new item becomes the current contractor, and its file is saved at once, as the reload
    // shows.
    EXPECT_EQ(CurrentContractor(), Kontrahenci().ItemAt(0));
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(Kontrahenci().fileName, false));
    auto* back = dynamic_cast<tQelItem*>(saved.ItemAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->dane[F::Nazwa], U("Żuk sp. z o.o."));
    EXPECT_EQ(back->stalyTerminPlatnosci, 21);
}

// The upper part, the tab row, the left half of the page, its right half, the buttons.
TEST_F(ContactEditor, TabFollowsTheReadingOrder)
{
    TeEdycjaDanych editor(*item, false);
    // The expected Tab stops by object name: each button beside a field comes right after that
    // field, and bOK and bAnuluj close the list.
    EXPECT_TRUE(TabFollows(&editor, {
        U("eID"), U("eImieNazwisko"), U("eFirma"), U("eNazwa"), U("lbPrywatny"), U("lbFirma"),
         U("cbGrupa"), U("cbDomyslny"), U("bDaneSkarbowe"), U("ts"), U("eNIP"), U("bBialaLista"), U("eRegon"),
         U("ePesel"), U("ePaszport"), U("eAdres"), U("eKod"), U("bRozpoznaj"), U("eMiasto"),
         U("eAdresW"), U("eKodW"), U("bRozpoznajW"), U("eMiastoW"), U("eKonto"), U("eBank"),
         U("bUstawBank"), U("eEmail"), U("bEmail"), U("eWWW"), U("bWWW"), U("eTelefon"),
         U("bTelefon"), U("eFaks"), U("bFaks"), U("eKomorka"), U("bKomorka"), U("eDowod"),
         U("eWydanyPrzez"), U("eDataWydania"), U("eNrRejestracyjny"), U("eMiejsceFaktury"), U("eImionaRodzicow"), U("deDataUrodzenia"),
         U("eMiejsceUrodzenia"), U("bPoLudzku"), U("bOK"), U("bAnuluj")}));
    editor.hide();
}

}  // namespace
