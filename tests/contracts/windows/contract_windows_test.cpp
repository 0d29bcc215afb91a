/*
 * Drives the contract windows as a user would: the new-contract wizard with its contractor search
 * and settlement fields, the register with its filters and marking actions, and the contract
 * editor. SetUp opens every database these windows read and makes one user current; that user's
 * data becomes the client. Prompts and printer dialogs are scripted through ScriptedPrompts, and
 * each test queues its answers in the order the window asks. Each test then checks what was asked,
 * what reached Umowy, Kontrahenci and Dziennik, and the text of the printed PDFs.
 */
#include "contacts/contact_databases.h"
#include "contracts/contract_database.h"
#include "contracts/windows/contract_editor_window.h"
#include "contracts/windows/contract_register_window.h"
#include "contracts/windows/new_contract_window.h"
#include "controls/qel_panel.h"
#include "controls/wizard_button.h"
#include "core/interaction.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "journal/journal_databases.h"
#include "pdf_text.h"
#include "print/windows/print_job.h"
#include "reference/reference_databases.h"
#include "sample_contract.h"
#include "scratch_home.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/markup_label.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using C = TUmowa;

class ContractWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContractClasses();
        qel::ScriptedPrompts createFiles;  // every missing file is made
        OpenReferenceDatabases();
        OpenContactDatabases();
        OpenJournalDatabases();
        OpenContractDatabase();
        auto* user = new tQelItem;
        user->dane.Set(TDane::Id, U("ŻUK"));
        user->dane.Set(TDane::Nazwa, U("Przedsiębiorstwo Żuk"));
        user->dane.Set(TDane::Miasto, U("Łódź"));
        // This user's town, Łódź, is what the wizard proposes as the place of signing.
        Uzytkownicy().Add(user);
        SetCurrentUser(user);
    }

    template <typename W>
    static W* Child(QWidget& window, const char* name)
    {
        // findChild searches all descendants by object name. A missing widget fails the test with
        // its name, but null is still returned.
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The printer dialog answers each of the jobs with a PDF file of its own.
    QStringList PrintTo(qel::ScriptedPrompts& script, int jobs)
    {
        QStringList files;
        for (int k = 1; k <= jobs; ++k) {
            qel::Reply print;
            print.result = qel::kPrinterDialogPrint;
            print.text = home_.file(QStringLiteral("job%1.pdf").arg(k));
            script.answer(print);
            files << print.text;
        }
        return files;
    }

    // Fills the wizard's required fields page by page.
    void FillWizard(TeNowaUmowa& w)
    {
        Child<QLineEdit>(w, "eImieNazwisko")->setText(U("Jan Kowalski"));
        Child<QLineEdit>(w, "eUrzadNazwa")->setText(U("Urząd Skarbowy Łódź-Bałuty"));
        // deDo is set 19 days after deOd. The stored payment deadline later lands 10 days after
        // deDo.
        Child<qel::DateEdit>(w, "deOd")->setDate(37321);
        Child<qel::DateEdit>(w, "deDo")->setDate(37340);
        Child<QPlainTextEdit>(w, "mPrzedmiot")->setPlainText(U("Przegląd instalacji"));
        Child<qel::CalcEdit>(w, "ceBrutto")->setValue(1000);
        Child<qel::CalcEdit>(w, "ceKopieRachunku")->setValue(1);
        Child<QCheckBox>(w, "cbPokwitowanie")->setChecked(false);
    }

    // The wizard's page is the current index of its tsStrony tab set.
    static int Page(QWidget& w) { return Child<TqelTabSetFlat>(w, "tsStrony")->tabIndex(); }

    ScratchHome home_{"2002-03-05T10:00:00"};
    qel::SessionScope session_;
};

TEST_F(ContractWindowsTest, ThePagesStopOnTheirErrors)
{
    TeNowaUmowa w;
    qel::ScriptedPrompts script;
    auto* forward = Child<TqelDalejWsteczButton>(w, "bDalej");
    EXPECT_EQ(Child<QLineEdit>(w, "eMiejsceSporzadzenia")->text(), U("Łódź"));  // the user's town
    // With no user selected, the first page stops on its first check.
    Child<QComboBox>(w, "cbUser")->setCurrentIndex(-1);
    forward->click();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Wybierz użytkownika, który będzie zleceniodawcą!"));
    EXPECT_EQ(Page(w), 0);
    Child<QComboBox>(w, "cbUser")->setCurrentIndex(0);
    forward->click();
    EXPECT_EQ(Page(w), 1);
    forward->click();
    // On page 1 the contractor's name is checked before the tax office.
    EXPECT_EQ(script.asked().last().text, U("Wpisz nazwisko wykonawcy!"));
    Child<QLineEdit>(w, "eImieNazwisko")->setText(U("Jan Kowalski"));
    forward->click();
    EXPECT_EQ(script.asked().last().text, U("Wybierz urząd skarbowy!"));
    EXPECT_EQ(Page(w), 1);
}

TEST_F(ContractWindowsTest, FindCopyAndAddToTheContractorsDatabase)
{
    for (const char* name : {"Jan Kowalski", "Anna Nowak", "Janina Kowal"}) {
        auto* item = new tQelItem;
        item->dane.Set(TDane::ImieNazwisko, U(name));
        item->dane.Set(TDane::Konto, U("11 1050 0000"));
        Kontrahenci().Add(item);
    }
    auto* earlier = new C(SampleContract());
    earlier->extra.s[C::sPostanowienia] = U("Wykonawca zachowa poufność.");
    Umowy().Add(earlier);
    TeNowaUmowa w;
    auto* contractors = Child<QComboBox>(w, "cbKlient");
    qel::ScriptedPrompts script;
    // 'nowak' matches one contractor only, so it is selected without a choice being offered.
    script.answerText(U("nowak"));
    w.findContractor();
    EXPECT_EQ(contractors->currentIndex(), 1);
    EXPECT_EQ(Child<QLineEdit>(w, "eImieNazwisko")->text(), U("Anna Nowak"));
    EXPECT_EQ(Child<QPushButton>(w, "bZastosuj")->text(), U("Zastosuj zmiany"));
    // 'kowal' matches Jan Kowalski and Janina Kowal. Answering index 1 picks the second match,
    // which is list index 2.
    script.answerText(U("kowal")).answerIndex(1);
    w.findContractor();
    EXPECT_EQ(script.asked().last().title, U("Znalazłem!"));
    EXPECT_EQ(script.asked().last().text, U("Wybierz kontrahenta, którego mam zaznaczyć na liście"));
    EXPECT_EQ(contractors->currentIndex(), 2);
    script.answerText(U("Zenon"));
    // When nothing matches, the search throws instead of leaving the selection unchanged.
    EXPECT_THROW(w.findContractor(), std::exception);

    // Index 0 picks the earlier contract, and its provisions are copied into the memo.
    script.answerIndex(0);
    w.copyProvisions();
    EXPECT_EQ(Child<QPlainTextEdit>(w, "mPostanowienia")->toPlainText(), U("Wykonawca zachowa poufność."));

    contractors->setCurrentIndex(-1);
    Child<QLineEdit>(w, "eImieNazwisko")->setText(U("Piotr Nowy"));
    script.clear();
    // Applying with nothing selected warns first. After OK the contractor is added as the fourth
    // record and selected.
    script.answer(qel::mrOk);
    w.applyContractor();
    EXPECT_TRUE(script.asked()[0].text.startsWith(U("Nie zaznaczyłeś na liście żadnego kontrahenta.")));
    ASSERT_EQ(Kontrahenci().Count(), 4);
    EXPECT_EQ(dynamic_cast<tQelItem*>(Kontrahenci().Get(3))->dane[TDane::ImieNazwisko], U("Piotr Nowy"));
    EXPECT_EQ(contractors->currentIndex(), 3);
}

TEST_F(ContractWindowsTest, TheSettlementFieldsFollowEveryChange)
{
    TeNowaUmowa w;
    // 1000 zł gives the 682,90 zł net of the 2002 example.
    Child<qel::CalcEdit>(w, "ceBrutto")->setValue(1000);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceNetto")->value(), 682.90);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceZUS")->value(), 433.00);
    for (const char* name : {"cbEmerytalneRentowe", "cbChorobowe", "cbWypadkowe"})
        Child<QCheckBox>(w, name)->setChecked(false);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceZaliczka")->value(), 82.50);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceNetto")->value(), 840.00);
    Child<qel::CalcEdit>(w, "ceKosztyProc")->setValue(50);
    // The standard button resets the cost rate to 20 %.
    Child<QPushButton>(w, "lStandardowe")->click();
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceKosztyProc")->value(), 20.0);
}

TEST_F(ContractWindowsTest, TheWizardPrintsStoresNumbersAndJournalsTheContract)
{
    TeNowaUmowa w;
    FillWizard(w);
    // The proposed number is read before saving, so the stored number and LastContractNumber can
    // be compared with it.
    const int number = static_cast<int>(Child<qel::CalcEdit>(w, "ceNumer")->value());
    auto* forward = Child<TqelDalejWsteczButton>(w, "bDalej");
    qel::ScriptedPrompts script;
    // Five pages pass without a prompt because FillWizard supplied every required field.
    for (int page = 0; page < 5; ++page)
        forward->click();
    ASSERT_EQ(Page(w), 5);
    EXPECT_TRUE(script.asked().isEmpty());
    const QStringList pdfs = PrintTo(script, 3);  // two copies of the contract and the bill
    // The last click prints three jobs and stores the contract.
    forward->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(Umowy().Count(), 1);
    auto* c = dynamic_cast<C*>(Umowy().Get(0));
    EXPECT_EQ(c, w.stored());
    EXPECT_EQ(c->S(C::sNumer), U("UM/%1/2002").arg(number));
    EXPECT_EQ(c->zleceniodawca[TDane::Nazwa], U("Przedsiębiorstwo Żuk"));
    EXPECT_EQ(c->C(C::cNetto), Money::FromGrosze(68290));
    // The payment deadline lands ten days after deDo's value of 37340.
    EXPECT_EQ(c->D(C::dTerminZaplaty), 37350);
    EXPECT_TRUE(c->B(C::bRachunekWydrukowany));
    EXPECT_EQ(LastContractNumber(), number);
    ASSERT_NE(LastJournalEntry(), nullptr);
    // A single journal entry of the expected kind records the contract.
    EXPECT_EQ(LastJournalEntry()->Kind(), 41);
    EXPECT_TRUE(PdfText(pdfs[1]).contains(U("egzemplarz 2 z 2")));
    EXPECT_TRUE(PdfText(pdfs[2]).contains(U("Rachunek")));

    // The register lists it.
    TeModulUmowy reg(Umowy());
    EXPECT_EQ(reg.shown().size(), 1);
    EXPECT_TRUE(Child<qel::MarkupLabel>(reg, "lbPodsumowanie")->text().startsWith(U("wyświetlonych umów: <b>1</b>")));
}

TEST_F(ContractWindowsTest, AContractNotPrintedIsStoredOnlyWhenTheUserAgrees)
{
    TeNowaUmowa w;
    FillWizard(w);
    auto* forward = Child<TqelDalejWsteczButton>(w, "bDalej");
    for (int page = 0; page < 5; ++page)
        forward->click();
    qel::ScriptedPrompts script;
    // The replies choose preview instead of print, then cancel, then decline saving. Nothing is
    // stored and the wizard is not accepted.
    script.answer(qel::kPrinterDialogPreview).answer(qel::mrCancel).answer(qel::mrCancel);
    forward->click();
    EXPECT_EQ(script.asked().last().text, U("*Umowa nie została wydrukowana. Zapisać ją?"));
    EXPECT_EQ(Umowy().Count(), 0);
    EXPECT_NE(w.result(), QDialog::Accepted);

    // This time saving is accepted, so the contract is stored even though it was never printed.
    script.answer(qel::kPrinterDialogPreview).answer(qel::mrCancel).answer(qel::mrOk);
    const int entries = Dziennik().Count();
    forward->click();
    EXPECT_EQ(Umowy().Count(), 1);
    EXPECT_EQ(Dziennik().Count(), entries);  // nothing reached paper
}

TEST_F(ContractWindowsTest, MarkingDoneAndPaidAskAndOfferThePrinting)
{
    auto* c = new C(SampleContract());
    c->extra.d[C::dDo] = 37300;  // overdue
    Umowy().Add(c);
    TeModulUmowy reg(Umowy());
    auto* grid = Child<QTableView>(reg, "sgUmowy");
    // A contract whose end date has passed shows clRed in column 3. Marking it paid is disabled
    // until it is done.
    EXPECT_TRUE(grid->model()->index(0, 3).data().toString().contains(U("clRed")));
    EXPECT_FALSE(Child<QPushButton>(reg, "bZaplacona")->isEnabled());

    qel::ScriptedPrompts script;
    // The replies confirm marking it done and agree to print the bill; PrintTo then supplies the
    // PDF for that job.
    script.answer(qel::mrOk).answer(qel::mrOk);
    PrintTo(script, 1);
    reg.markDone();
    EXPECT_EQ(script.asked()[0].text, U("Czy oznaczyć umowę jako wykonaną?"));
    EXPECT_EQ(script.asked()[1].text, U("Rachunek do umowy nie był jeszcze drukowany."));
    EXPECT_TRUE(c->B(C::bWykonana));
    EXPECT_TRUE(c->B(C::bRachunekWydrukowany));
    EXPECT_FALSE(grid->model()->index(0, 3).data().toString().contains(U("clRed")));
    // A contract already marked done can't be marked again.
    EXPECT_THROW(reg.markDone(), std::exception);

    script.clear();
    // The replies decline printing the receipt and then confirm payment. The contract is marked
    // paid while the receipt flag stays off.
    script.answer(qel::mrCancel).answer(qel::mrOk);
    reg.markPaid();
    EXPECT_EQ(script.asked()[0].text, U("Pokwitowanie nie było jeszcze drukowane!"));
    EXPECT_EQ(script.asked()[1].text, U("Czy oznaczyć umowę jako zapłaconą?"));
    EXPECT_TRUE(c->B(C::bZaplacona));
    EXPECT_FALSE(c->B(C::bPokwitowanieWydrukowane));
    // Once paid, column 0 is expected to begin with '1<br>z'.
    EXPECT_TRUE(grid->model()->index(0, 0).data().toString().startsWith(U("1<br>z")));
}

TEST_F(ContractWindowsTest, ThePanelsFilterWhileExpandedAndTheEditorStoresBack)
{
    for (const bool dzielo : {false, true}) {
        auto* c = new C(SampleContract());
        c->SetB(C::bODzielo, dzielo);
        Umowy().Add(c);
    }
    TeModulUmowy reg(Umowy());
    EXPECT_EQ(reg.shown().size(), 2);
    // Ticking a filter while its panel is collapsed has no effect. Only after expanding does
    // refresh apply it.
    Child<QCheckBox>(reg, "cbODzielo")->setChecked(true);
    reg.refresh();
    EXPECT_EQ(reg.shown().size(), 2);  // the panel is collapsed
    Child<TqelPanel>(reg, "pRodzaj")->expand();
    reg.refresh();
    ASSERT_EQ(reg.shown().size(), 1);
    EXPECT_TRUE(reg.shown()[0]->B(C::bODzielo));
    // showAll lists every contract again, whatever the panel holds.
    reg.showAll();
    EXPECT_EQ(reg.shown().size(), 2);

    C& contract = *reg.shown()[0];
    TeEdycjaUmowy editor(contract);
    Child<qel::CalcEdit>(editor, "ceBrutto")->setValue(2000);
    Child<QCheckBox>(editor, "cbWykonano")->setChecked(true);
    Child<qel::DateEdit>(editor, "deWykonania")->setDate(37330);
    // Accepting writes the fields back and recomputes the net, so 2000 zł gives 1365,60 zł.
    editor.done(QDialog::Accepted);
    EXPECT_EQ(contract.C(C::cBrutto), Money::FromZloty(2000));
    EXPECT_EQ(contract.C(C::cNetto), Money::FromGrosze(136560));
    EXPECT_TRUE(contract.B(C::bWykonana));
    EXPECT_EQ(contract.D(C::dWykonania), 37330);
    // Editing leaves the contract number untouched.
    EXPECT_EQ(contract.S(C::sNumer), U("UM/12/2002"));
}

TEST_F(ContractWindowsTest, ANewContractProposesTheRulesOfItsPaymentDate)
{
    TeNowaUmowa w;
    auto* advance = Child<qel::CalcEdit>(w, "ceZaliczkaProc");
    EXPECT_EQ(advance->value(), 20.0);  // 5 March 2002
    EXPECT_FALSE(Child<QCheckBox>(w, "cbPIT2")->isEnabled());
    Child<qel::DateEdit>(w, "deDo")->setDate(46178);  // 5 June 2026, paid ten days later
    // The 2026 set proposes a 12 % advance, disability split 1,5 % and 6,5 %, no health deduction,
    // and it enables PIT-2.
    EXPECT_EQ(advance->value(), 12.0);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceRentoweProc")->value(), 1.5);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceRentoweProcZ")->value(), 6.5);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceZdrowotneOdliczProc")->value(), 0.0);
    EXPECT_TRUE(Child<QCheckBox>(w, "cbPIT2")->isEnabled());
    Child<qel::CalcEdit>(w, "ceBrutto")->setValue(3000);
    Child<QCheckBox>(w, "cbChorobowe")->setChecked(false);
    Child<QCheckBox>(w, "cbPIT2")->setChecked(true);
    // These settings reproduce the '2026 PIT-2 two payers' example: a 106 zł advance and 2316,60
    // zł net.
    Child<QComboBox>(w, "cbLiczbaPlatnikow")->setCurrentIndex(1);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceZaliczka")->value(), 106.0);
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceNetto")->value(), 2316.60);
    Child<QCheckBox>(w, "cbStudent")->setChecked(true);
    // The student case drops contributions, so the sickness box is disabled and ZUS is zero.
    EXPECT_FALSE(Child<QCheckBox>(w, "cbChorobowe")->isEnabled());
    EXPECT_EQ(Child<qel::CalcEdit>(w, "ceZUS")->value(), 0.0);
    Child<QCheckBox>(w, "cbStudent")->setChecked(false);
    // A contract for a specific work: no PIT-2, no relief, no student's case.
    Child<QRadioButton>(w, "rbODzielo")->click();
    EXPECT_FALSE(Child<QCheckBox>(w, "cbPIT2")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(w, "cbStudent")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(w, "cbZdrowotne")->isChecked());
    Child<QRadioButton>(w, "rbZlecenie")->click();
    // Switching back to a zlecenie restores the sickness contribution.
    EXPECT_TRUE(Child<QCheckBox>(w, "cbChorobowe")->isChecked());
}

TEST_F(ContractWindowsTest, TheEditorSettlesByTheDeadlineItShows)
{
    auto* c = new C(SampleContract());
    Umowy().Add(c);
    TeEdycjaUmowy editor(*c);
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceRentoweProc")->value(), 6.5);  // stored before: half each
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceRentoweProcZ")->value(), 6.5);
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceNetto")->value(), 682.90);
    // The same percentages paid in 2006: the advance in whole złoty.
    Child<qel::CalcEdit>(editor, "ceBrutto")->setValue(1001);
    // Under the 2002 rounding to 10 grosze, the advance on 1001 zł is 67,10 zł.
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceZaliczka")->value(), 67.10);
    Child<qel::DateEdit>(editor, "deTerminZaplaty")->setDate(38719);  // 2 January 2006
    // With a 2006 deadline the advance rounds to whole złoty.
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceZaliczka")->value(), 67.0);
    EXPECT_EQ(Child<qel::CalcEdit>(editor, "ceZaliczkaProc")->value(), 20.0);  // the contract's own
    editor.done(QDialog::Accepted);
    // Saving stores the split layout, with the client's 6,5 % disability in its own slot.
    EXPECT_EQ(c->I(C::iRozliczenie), C::kRozliczenieZUdzialami);
    EXPECT_EQ(c->C(C::cRentoweProcZ), Money::FromGrosze(650));
}

}  // namespace
