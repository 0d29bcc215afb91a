/*
 * Drives the journal window, its item editor and the print path against a scratch home, checking
 * what the grid, the count label, the preview and the written files show. Each test fills the
 * fixture's tQelList with entries built by Entry, opens TeDziennikWertala on it, and then acts
 * through named child widgets or the window's click handlers. A qel::ScriptedPrompts answers each
 * prompt in turn and records what was asked, so titles and texts can be checked after the call. A
 * window stores its filters when it is destroyed and the next one opens with them, so the order of
 * opening within a test matters.
 */
#include "core/interaction.h"
#include "core/messages.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "journal/journal_databases.h"
#include "journal/windows/journal_item_window.h"
#include "journal/windows/journal_view_window.h"
#include "markup/markup_layout.h"
#include "platform/cp1250.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"
#include "print/windows/preview_window.h"
#include "print/windows/print_job.h"
#include "controls/htm_listbox.h"
#include "pdf_text.h"
#include "scratch_home.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/markup_label.h"
#include "zip_entry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <memory>

namespace {

using E = TDziennikItem;

// Source literals are read as UTF-8 so that Polish letters in titles and expected texts compare
// exactly.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// These are day numbers for the first day of the fixture clock's month and for the clock's own
// day. The default filter runs from one to the other, so k1Dec - 1 and k1Dec - 3 fall outside it.
constexpr TDateTime k1Dec = 37591;   // 2002-12-01
constexpr TDateTime k21Dec = 37611;  // 2002-12-21

// Builds a heap entry that the caller hands to journal_.Add. The amount is in grosze, so 150000 is
// shown as 1 500,00 zł. The issuer is the same for every entry and only the recipient varies.
E* Entry(int kind, const char* title, qint64 grosze, TDateTime date, const char* recipient = "Jan Kowalski")
{
    auto* e = new E;
    e->g.i[E::iRodzaj] = kind;
    e->g.s[E::sTresc] = U(title);
    e->g.c[E::cKwota] = Money::FromGrosze(grosze);
    e->g.d[E::dData] = date;
    e->wystawca.Set(TDane::Nazwa, U("Żuk sp. z o.o."));
    e->odbiorca.Set(TDane::Nazwa, U(recipient));
    return e;
}

class JournalWindowTest : public ::testing::Test {
protected:
    // Fixture members are built before SetUp runs, so the scratch home and the session already
    // exist when the class registrations and print settings are set up here.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterJournalClasses();
        qel::InitPrintSettings();
    }

    // The window on the journal, opened on the current month.
    std::unique_ptr<TeDziennikWertala> Open()
    {
        // Each call builds a new window on the same journal_. It picks up whatever filters the
        // last destroyed window left behind.
        return std::make_unique<TeDziennikWertala>(journal_);
    }

    // Looks a child up by object name and labels a failed lookup with that name. In that case
    // nullptr still comes back, so the failure message shows which widget was missing.
    template <class T>
    static T* Find(QWidget& window, const char* name)
    {
        T* component = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(component, nullptr) << name;
        return component;
    }

    // Reads one model column as display strings, top row first. The number of rows follows
    // whatever the current filters let through.
    static QStringList Column(const TeDziennikWertala& window, int column)
    {
        QStringList cells;
        const JournalGridModel& grid = window.grid();
        for (int r = 0; r < grid.rowCount(); ++r)
            cells.append(grid.data(grid.index(r, column), Qt::DisplayRole).toString());
        return cells;
    }

    // Each setChecked refilters the grid at once. The boxes are therefore unticked one after
    // another, with the grid changing at each step.
    static void Untick(QWidget& window, std::initializer_list<const char*> boxes)
    {
        for (const char* name : boxes)
            Find<QCheckBox>(window, name)->setChecked(false);
    }

    // The window takes this fixed moment as the current day. The home's directory also receives
    // the exported and printed files.
    ScratchHome home_{"2002-12-21T15:30:00"};
    qel::SessionScope session_;
    // Entries are added as raw pointers and the list holds them from then on. FreeAll, used
    // between cases, releases them.
    tQelList journal_;
};

// These are the seven kind boxes. cbSkracaj is left out because it shortens texts rather than
// picking kinds.
constexpr std::initializer_list<const char*> kAllBoxes = {"cbPrzelewy", "cbWplaty", "cbZUS",  "cbKasowe",
                                                           "cbFaktury",  "cbInne",   "cbPoczta"};

TEST_F(JournalWindowTest, OpensOnTheCurrentMonthWithEveryBoxTicked)
{
    // One entry falls in the month and one three days before it. Only the first is listed, but the
    // label's total for the base counts both.
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    journal_.Add(Entry(17, "Potwierdzenie salda", 0, k1Dec - 3));
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), U("Dziennik Wertala"));
    EXPECT_EQ(Find<qel::DateEdit>(*window, "deOd")->date(), k1Dec);
    EXPECT_EQ(Find<qel::DateEdit>(*window, "deDo")->date(), k21Dec);
    for (const char* name : kAllBoxes)
        EXPECT_TRUE(Find<QCheckBox>(*window, name)->isChecked()) << name;
    EXPECT_TRUE(Find<QCheckBox>(*window, "cbSkracaj")->isChecked());
    // Column 7 holds the entry's title.
    EXPECT_EQ(Column(*window, 7), QStringList{U("Wezwanie do zapłaty")});
    // The label gives the number of matching rows with its noun, the sum of their amounts, and the
    // number of all entries in the base.
    EXPECT_EQ(Find<qel::MarkupLabel>(*window, "lbIlosc")->text(),
              U("pasuje <b>1</b> druk    na sumę: <b>1 500,00 zł</b>,    ogółem w bazie: <b>2</b>"));
    EXPECT_EQ(Find<QTableView>(*window, "sgDziennik")->model()->headerData(5, Qt::Horizontal).toString(), U("kwota"));
}

TEST_F(JournalWindowTest, BoxesPickKindsAndUndatedEntriesAlwaysShow)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    journal_.Add(Entry(7, "Czynsz za marzec", 80000, k21Dec));
    journal_.Add(Entry(8, "Zaliczka", 5000, k1Dec));
    // An entry with day 0 has no date and stays listed whatever the range. The kind-0 entry dated
    // before the month is dropped.
    journal_.Add(Entry(0, "Przelew bez daty", 100, 0));
    journal_.Add(Entry(0, "Przelew z listopada", 100, k1Dec - 1));
    auto window = Open();
    EXPECT_EQ(Column(*window, 7), (QStringList{U("Wezwanie do zapłaty"), U("Czynsz za marzec"), U("Zaliczka"),
                                               U("Przelew bez daty")}));
    // With every kind box unticked, the kind filter passes every kind, so the four in-range rows
    // come back.
    Untick(*window, kAllBoxes);
    EXPECT_EQ(Column(*window, 7).size(), 4) << "no box ticked shows every kind";
    Find<QCheckBox>(*window, "cbKasowe")->setChecked(true);
    // Only kinds 7 and 8 pass cbKasowe. Column 1 shows the kind's icon tag followed by its short
    // name.
    EXPECT_EQ(Column(*window, 1), (QStringList{U("<IMG src=\"res://TDI_KASOWE\" align=\"bottom\"> KP"),
                                               U("<IMG src=\"res://TDI_KASOWE\" align=\"bottom\"> KW")}));
    Find<QCheckBox>(*window, "cbKasowe")->setChecked(false);
    Find<QCheckBox>(*window, "cbPrzelewy")->setChecked(true);
    // Here only cbPrzelewy is ticked and the range starts on the last day. The undated kind-0
    // entry stays, and the kind-0 entry from the month before is gone.
    Find<qel::DateEdit>(*window, "deOd")->setDate(k21Dec);
    EXPECT_EQ(Column(*window, 7), QStringList{U("Przelew bez daty")});
}

TEST_F(JournalWindowTest, ContentFieldFindsTitlesWhateverTheCase)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    journal_.Add(Entry(7, "Czynsz za marzec", 80000, k21Dec, "Anna Nowak"));
    auto window = Open();
    // eTresc matches titles without regard to case, and eNazwa does the same for the recipient
    // shown in column 2.
    Find<QLineEdit>(*window, "eTresc")->setText(U("czynsz"));
    EXPECT_EQ(Column(*window, 7), QStringList{U("Czynsz za marzec")});
    Find<QLineEdit>(*window, "eTresc")->clear();
    Find<QLineEdit>(*window, "eNazwa")->setText(U("nowak"));
    EXPECT_EQ(Column(*window, 2), QStringList{U("Anna Nowak")});
    Find<QLineEdit>(*window, "eNazwa")->setText(U("nikt"));
    // When nothing matches, the grid still keeps one blank row, and the label switches to its
    // not-found message.
    EXPECT_EQ(Column(*window, 7), QStringList{QString()}) << "one empty row stays";
    EXPECT_TRUE(Find<qel::MarkupLabel>(*window, "lbIlosc")->text().startsWith(U("Nie znalazłem <b>żadnych</b> druków!")));
}

TEST_F(JournalWindowTest, TheCountSaysDrukDrukiDrukow)
{
    // One count is checked for each noun form: 1, 3 and 5. Each case clears the journal and opens
    // its own window.
    const std::pair<int, const char*> cases[] = {{1, "druk"}, {3, "druki"}, {5, "druków"}};
    for (const auto& [rows, noun] : cases) {
        SCOPED_TRACE(rows);
        journal_.FreeAll();
        for (int k = 0; k < rows; ++k)
            journal_.Add(Entry(14, "Wezwanie", 1000, k21Dec));
        auto window = Open();
        // Every entry is 1000 grosze, so the sum is rows times 10 złoty. The base count equals the
        // row count because every entry matches.
        EXPECT_EQ(Find<qel::MarkupLabel>(*window, "lbIlosc")->text(),
                  U("pasuje <b>%1</b> %2    na sumę: <b>%3,00 zł</b>,    ogółem w bazie: <b>%1</b>")
                      .arg(rows)
                      .arg(U(noun))
                      .arg(rows * 10));
    }
}

TEST_F(JournalWindowTest, TheFiltersComeBackAtTheNextOpeningButThePostBox)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    {
        // This window is destroyed at the end of the block, and that is when its date, text and
        // boxes are kept for the next opening.
        auto window = Open();
        Find<qel::DateEdit>(*window, "deOd")->setDate(k1Dec - 30);
        Find<QLineEdit>(*window, "eTresc")->setText(U("wezwanie"));
        Untick(*window, {"cbKasowe", "cbPoczta", "cbSkracaj"});
    }
    auto window = Open();
    EXPECT_EQ(Find<qel::DateEdit>(*window, "deOd")->date(), k1Dec - 30);
    EXPECT_EQ(Find<QLineEdit>(*window, "eTresc")->text(), U("wezwanie"));
    EXPECT_FALSE(Find<QCheckBox>(*window, "cbKasowe")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*window, "cbSkracaj")->isChecked());
    // cbPoczta comes back ticked although it was unticked, while the other changes carry over.
    EXPECT_TRUE(Find<QCheckBox>(*window, "cbPoczta")->isChecked());
    EXPECT_EQ(Column(*window, 7), QStringList{U("Wezwanie do zapłaty")});
}

TEST_F(JournalWindowTest, ReprintOfADemandLetterIsNotAvailable)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    journal_.Add(Entry(10, "Faktura 7/2002", 150000, k21Dec));
    auto window = Open();
    // Runs the reprint handler and returns the message of the EQelError it throws, or an empty
    // string if it returns normally.
    const auto answer = [&] {
        try {
            window->bWydrukujJeszczeRazClick();
        } catch (const EQelError& e) {
            return e.message();
        }
        return QString();
    };
    // With no row selected, the handler refuses before any kind is looked at.
    EXPECT_EQ(answer(), U("%Zaznacz jakiś druk na liście."));
    window->SelectRow(0);
    // Rows keep the order they were added in. Row 0 is the kind-14 entry and row 1 the kind-10
    // entry, and each gets its own refusal text.
    EXPECT_EQ(answer(), U("%Dla tego rodzaju druku funkcja ponawiania wydruku nie jest dostępna."));
    window->SelectRow(1);
    EXPECT_EQ(answer(), U("%Powtórne drukowanie faktury możliwe jest w Rejestrze sprzedaży lub w wykazie "
                          "wystawionych faktur."));
}

TEST_F(JournalWindowTest, SpreadsheetGetsFullTextsAndTheGridStaysShortened)
{
    const char* longName = "Spółdzielnia Mieszkaniowa Imienia Jana Pawła Na Pradze Północ W Warszawie";
    journal_.Add(Entry(17, "Potwierdzenie salda", 0, k21Dec, longName));
    auto window = Open();
    // While cbSkracaj is ticked, the long recipient is cut and ends with an ellipsis.
    const QString shortened = Column(*window, 2)[0];
    EXPECT_TRUE(shortened.endsWith(u'…'));
    const QString path = home_.file(QStringLiteral("dziennik.xls"));
    {
        // The save handler asks one question, and it is answered with the target path. The file
        // written is a zip with an xl/worksheets part, and its first sheet is read back below.
        qel::ScriptedPrompts script;
        script.answerText(path);
        window->miZachowajClick();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].title, U("Wybierz format zapisu..."));
    }
    const QString sheet = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The sheet gets the uncut recipient even though the box is ticked. After the export the box
    // is still ticked and the grid cell still holds the shortened text.
    EXPECT_TRUE(sheet.contains(U("Na Pradze Północ w Warszawie</t>"))) << sheet.left(600).toStdString();
    EXPECT_TRUE(sheet.contains(U("<t>potw. salda</t>")));
    EXPECT_TRUE(Find<QCheckBox>(*window, "cbSkracaj")->isChecked());
    EXPECT_EQ(Column(*window, 2)[0], shortened);
}

TEST_F(JournalWindowTest, UntickingDrukujKwoteShowsADashForNoAmount)
{
    journal_.Add(Entry(17, "Potwierdzenie salda", 0, k21Dec));
    // With bDrukujKwote set, a zero amount is shown as 0,00 zł. Once the editor clears the flag,
    // the amount column shows a dash instead.
    static_cast<E*>(journal_.Get(0))->SetFlag(E::bDrukujKwote, true);
    auto window = Open();
    EXPECT_EQ(Column(*window, 5), QStringList{U("0,00 zł")});
    window->SelectRow(0);
    qel::ScriptedPrompts script;
    qel::Reply edit;
    // The reply acts on the modal editor: it checks and unticks the flag, enters a two-line title,
    // and confirms through bOKClick.
    edit.act = [](QDialog& d) {
        auto& editor = dynamic_cast<TeEdycjaDziennikItem&>(d);
        EXPECT_TRUE(editor.cbDrukujKwote->isChecked());
        editor.cbDrukujKwote->setChecked(false);
        editor.mTresc->setPlainText(U("Potwierdzenie salda\nna 31 grudnia"));
        editor.bOKClick();
    };
    script.answer(edit);
    window->miEdytujClick();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].title, U("Edytuj wpis Dziennika Wertala"));
    EXPECT_EQ(Column(*window, 5), QStringList{U("-")});
    // The grid shows the line break as a blank, while the stored title keeps it as CR LF.
    EXPECT_EQ(Column(*window, 7), QStringList{U("Potwierdzenie salda na 31 grudnia")});
    EXPECT_EQ(static_cast<E*>(journal_.Get(0))->g.s[E::sTresc], U("Potwierdzenie salda\r\nna 31 grudnia"));
}

TEST_F(JournalWindowTest, AnEditorCancelledLeavesTheEntryAsItWas)
{
    journal_.Add(Entry(41, "Umowa zlecenia", 250000, k21Dec));
    E& entry = *static_cast<E*>(journal_.Get(0));
    // The editor is built directly on the entry, without any journal window.
    TeEdycjaDziennikItem editor(entry);
    // For kind 41 the editor shows the lbUwaga note.
    EXPECT_TRUE(editor.findChild<QWidget*>(QStringLiteral("lbUwaga")) != nullptr) << "a contract is only a copy";
    editor.ceKwota->setValue(1);
    editor.cbPotwierdzony->setChecked(true);
    // reject leaves the entry unchanged, because edits are only written back by bOKClick. The
    // controls still hold the edits, so calling OK afterwards stores 1 złoty and the confirmed
    // flag.
    editor.reject();
    EXPECT_EQ(entry.g.c[E::cKwota], Money::FromGrosze(250000));
    EXPECT_FALSE(entry.Flag(E::bPotwierdzony));
    editor.bOKClick();
    EXPECT_EQ(entry.g.c[E::cKwota], Money::FromZloty(1));
    EXPECT_TRUE(entry.Flag(E::bPotwierdzony));
}

TEST_F(JournalWindowTest, DeletingAnEntryRemovesItFromJournalAndGrid)
{
    journal_.Add(Entry(14, "Pierwszy", 100, k21Dec));
    journal_.Add(Entry(14, "Drugi", 200, k21Dec));
    auto window = Open();
    window->SelectRow(0);
    // Deleting row 0 removes the entry from journal_ itself. The surviving row is renumbered from
    // 1, becomes the selection, and the count label is updated.
    window->miUsunClick();
    ASSERT_EQ(journal_.Count(), 1);
    EXPECT_EQ(static_cast<E*>(journal_.Get(0))->g.s[E::sTresc], U("Drugi"));
    EXPECT_EQ(Column(*window, 7), QStringList{U("Drugi")});
    EXPECT_EQ(Column(*window, 0), QStringList{U("1")});
    EXPECT_EQ(window->SelectedEntry(), journal_.Get(0));
    EXPECT_TRUE(Find<qel::MarkupLabel>(*window, "lbIlosc")->text().startsWith(U("pasuje <b>1</b> druk ")));
}

TEST_F(JournalWindowTest, MarkingACollectiveTransferIsForPaymentOrdersOnly)
{
    journal_.Add(Entry(14, "Wezwanie", 100, k21Dec));
    journal_.Add(Entry(0, "Przelew", 200, k21Dec));
    auto window = Open();
    window->SelectRow(0);
    // A kind-14 row is refused with an EQelError. For the kind-0 row the handler sets
    // bByloNaZbiorowce and prompts once, and the detail lists its 200 grosze as 2,00 zł.
    EXPECT_THROW(window->miZbiorowkaClick(), EQelError);
    window->SelectRow(1);
    qel::ScriptedPrompts script;
    window->miZbiorowkaClick();
    EXPECT_TRUE(static_cast<E*>(journal_.Get(1))->Flag(E::bByloNaZbiorowce));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(U("Zaznaczyłem, że przelew był na zbiorówce.")));
    EXPECT_TRUE(script.asked()[0].detail.contains(U("przelew -- 2,00 zł")));
}

TEST_F(JournalWindowTest, SelectingARowShowsItsPreview)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    auto window = Open();
    auto* preview = Find<TqelHTMSimplelistbox>(*window, "lbPodglad");
    // Before any row is selected, the preview shows only its placeholder.
    EXPECT_EQ(preview->visibleText(), U("(podgląd)"));
    window->SelectRow(0);
    // A selected row fills five items. Items 0, 2 and 4 are the kind with its icon, the amount,
    // and the recipient.
    ASSERT_EQ(preview->count(), 5);
    EXPECT_EQ(preview->item(0)->text(), U("rodzaj: <b><IMG src=\"res://TDI_\" align=\"bottom\"> wezwanie"));
    EXPECT_EQ(preview->item(2)->text(), U("kwota:   <b>1 500,00 zł"));
    EXPECT_TRUE(preview->item(4)->text().startsWith(U("odbiorca:   <br>Jan Kowalski")));
}

TEST_F(JournalWindowTest, ThePrintedJournalIsTheGridInPlainText)
{
    journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec));
    journal_.Add(Entry(7, "Czynsz za marzec", 80000, k21Dec, "Anna Nowak"));
    auto window = Open();
    const QString pdf = home_.file(QStringLiteral("dziennik.pdf"));
    qel::ScriptedPrompts script;
    qel::Reply print;
    // The print dialog is answered with print to the PDF path, and the first prompt's text is the
    // window's title.
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    script.answer(print);
    window->miDrukujClick();
    ASSERT_GE(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Dziennik Wertala"));
    const QString text = PdfText(pdf);
    for (const char* expected : {"Dziennik Wertala", "tytułem", "wezwanie", "Czynsz za marzec", "Anna Nowak", "800,00 zł"})
        EXPECT_TRUE(text.contains(U(expected))) << expected;
    EXPECT_FALSE(text.contains(U("res://")));
}

TEST_F(JournalWindowTest, EveryKindHasASmallPictureOfItsOwn)
{
    // Kind values 0 to 255 map onto eight icon names, and each name must load as a 16 by 16
    // picture from the markup resources.
    qel::LoadPrintResources();
    QSet<QString> names;
    for (int kind = 0; kind < 256; ++kind)
        names.insert(KindIconName(kind));
    EXPECT_EQ(names.size(), 8);
    for (const QString& name : names) {
        const QImage picture(QStringLiteral(":/markup/") + name + QStringLiteral(".png"));
        EXPECT_EQ(picture.size(), QSize(16, 16)) << name.toStdString();
    }
}

// The letters journal what reached paper: printed from the preview it counts,
// only previewed it does not.
TEST_F(JournalWindowTest, OnlyADocumentThatReachedPaperIsJournaled)
{
    // The three data files are written under Mirtal before the databases open, and opening them
    // raises no prompt.
    for (const char* name : {"Dziennik Wertala.dat", "Plan Wertala.dat", "Raport kasowy.dat"})
        ASSERT_TRUE(WriteFileBytes(home_.file(QStringLiteral("Mirtal/") + U(name)), QByteArray::fromHex("000000000000")));
    qel::ScriptedPrompts script;
    OpenJournalDatabases();
    ASSERT_EQ(script.asked().size(), 0);
    NewJournalEntry letter;
    letter.kind = 14;
    letter.title = U("Wezwanie do zapłaty");

    qel::Reply close;
    close.result = qel::mrCancel;
    script.answer(qel::kPrinterDialogPreview).answer(close);
    // The preview is closed with cancel, so the print returns false and records PreviewOnly.
    // AddJournalEntry then refuses the letter with nullptr.
    EXPECT_FALSE(qel::PrintMarkup(U("Wezwanie"), U("Wezwanie do zapłaty")));
    EXPECT_EQ(LastJobOutcome(), PrintOutcome::PreviewOnly);
    EXPECT_EQ(AddJournalEntry(letter, LastJobOutcome()), nullptr);

    qel::Reply printFromPreview;
    // This time the preview's own print button is clicked, which brings a third prompt: the print
    // dialog, answered with a PDF path. The outcome is Printed and the journal gains its single
    // entry.
    printFromPreview.act = [](QDialog& d) { dynamic_cast<TeDPrinter&>(d).bDrukujClick(); };
    qel::Reply pdf;
    pdf.result = qel::kPrinterDialogPrint;
    pdf.text = home_.file(QStringLiteral("wezwanie.pdf"));
    script.answer(qel::kPrinterDialogPreview).answer(printFromPreview).answer(pdf);
    EXPECT_TRUE(qel::PrintMarkup(U("Wezwanie"), U("Wezwanie do zapłaty")));
    EXPECT_EQ(LastJobOutcome(), PrintOutcome::Printed);
    EXPECT_NE(AddJournalEntry(letter, LastJobOutcome()), nullptr);
    EXPECT_EQ(Dziennik().Count(), 1);
}

}  // namespace
