/*
 * Tests the wizard that imports a DBF table of persons into the users or contractors database, and
 * the VAT register window that checks a taxpayer and account against a local server. In the import
 * tests, each test builds the fixture's empty databases and a bank branch, writes a DBF file,
 * opens TeImportzDbf on it and drives it page by page with the bDalej button. A
 * qel::ScriptedPrompts object records every question and message the window raises and answers
 * them in the order scripted. Results are read back from the pages' widgets, from Uzytkownicy()
 * and Kontrahenci(), and from the saved contractors file.
 */
#include "contacts/contact_databases.h"
#include "contacts/windows/dbf_import_window.h"
#include "controls/tab_set.h"
#include "controls/wizard_button.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/session.h"
#include "platform/cp1250.h"
#include "reference/reference_records.h"
#include "text/polish_letters.h"
#include "widgets/component_access.h"

#include "dbf_files.h"
#include "scratch_home.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using F = TDane::Field;

// Converts the UTF-8 literals of this file, which hold Polish letters, into QString.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Every Polish letter in both cases; it is used as a company name so that each letter passes
// through the code-page conversion and must come back unchanged.
const char* const kLetters = "ĄĆĘŁŃÓŚŹŻąćęłńóśźż";

// The session's users and contractors, empty, with their files in the scratch
// home, and one bank branch for the account lookup.
class DbfImportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The persistent classes are registered before any database is opened or loaded, since the
        // loads below and the saved-file checks rely on them.
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterReferenceClasses();
        QDir().mkpath(home.file(QStringLiteral("Mirtal")));
        qel::ScriptedPrompts script;  // the files are made when asked
        OpenContactDatabases();
        QString path;
        // The bank branches database lets the import find a bank for an account whose number
        // starts with the branch number 10201026 added below.
        qel::ConstructDatabase(branches, qel::dbBankBranches, path);
        auto* branch = new TMalyBAnk;
        branch->numer = QStringLiteral("10201026");
        branch->bank = U("PKO BP Z. Zam. w Radomiu");
        branches.Add(branch);
    }

    // A table of two persons in a DOS code page (Mazovia or CP 852), the second
    // without a company; its company field is named NAZWA_FIRMY, eleven letters,
    // as older programs wrote it.
    QString PersonsFile(bool mazovia)
    {
        // Encodes the text to CP 1250 bytes and then remaps only the Polish letters to the chosen
        // DOS code page, so the file holds what a DOS program would have written.
        const auto dos = [mazovia](const char* text) {
            return ConvertPolishLetters(qel::EncodeCp1250(U(text)), PolishCodePage::Windows1250,
                                        mazovia ? PolishCodePage::Mazovia : PolishCodePage::Cp852);
        };
        const QString path = home.file(QStringLiteral("osoby.dbf"));
        // Two records, nine columns; the first column spec alone takes the helper's defaults, the
        // others give type and width.
        EXPECT_TRUE(WriteDbfFile(path,
                                 {{"NAZWISKO"}, {"NAZWA_FIRM", 'C', 40}, {"ULICA"}, {"KOD", 'C', 6}, {"MIASTO"},
                                  {"NIP", 'C', 13}, {"TELEFON"}, {"FAX"}, {"KONTO", 'C', 32}},
                                 {{dos("Jan Łącki"), dos(kLetters), dos("Źródlana 1"), "00-950", dos("Łódź"),
                                   "123-456-32-18", "42 111", "42 112", "10201026 1234"},
                                  {dos("Żaneta Ćwik"), "", dos("Wąska 2"), "99-100", dos("Łęczyca"), "", "", "", ""}}));
        QByteArray bytes = ReadFileBytes(path);
        // indexOf finds the first occurrence, the field's entry in the header, where the name
        // occupies an 11-byte slot; offset 10 is the slot's last byte.
        const int descriptor = int(bytes.indexOf("NAZWA_FIRM"));
        // Overwriting the slot's last byte with 'Y' makes the stored name NAZWA_FIRMY, filling all
        // eleven bytes with no terminator, which the fields page must still read whole.
        bytes[descriptor + 10] = 'Y';
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    // Builds a reply that gives only a dialog result, for scripting a modal window that is not
    // really shown.
    static qel::Reply Answer(int result)
    {
        qel::Reply r;
        r.result = result;
        return r;
    }

    // Keeps only the texts of the prompts, in the order they were raised, so whole conversations
    // compare as one list.
    static QStringList Asked(const qel::ScriptedPrompts& script)
    {
        QStringList texts;
        for (const qel::Prompt& p : script.asked())
            texts.append(p.text);
        return texts;
    }

    // ASSERT inside a void helper stops only this helper, not the calling test.
    static void Next(TeImportzDbf& window) { ASSERT_TRUE(ClickComponent(&window, QStringLiteral("bDalej"))); }

    // The wizard's current page is the tab set's index: 0 database, 1 fields, 2 content.
    static int Page(TeImportzDbf& window) { return window.findChild<TqelTabSet*>(QStringLiteral("ts"))->tabIndex(); }

    static QComboBox* List(TeImportzDbf& window, const char* name)
    {
        return window.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    // A negative row returns the column headers instead of the cells, as in the first test.
    static QStringList GridRow(TeImportzDbf& window, int row)
    {
        const QAbstractItemModel* grid = window.findChild<QTableView*>(QStringLiteral("sgDane"))->model();
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.append(row < 0 ? grid->headerData(c, Qt::Horizontal).toString()
                                 : grid->data(grid->index(row, c)).toString());
        return cells;
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    tQelList branches;
};

// Opening on dbUsers must check the users radio button, and the grid's header lists lp plus the
// nine importable fields.
TEST_F(DbfImportWindow, OpensOnTheFileWithItsThreePagesAndTheDatabaseGiven)
{
    const QString file = PersonsFile(false);
    TeImportzDbf window(qel::dbUsers, file);
    EXPECT_EQ(window.windowTitle(), U("Import bazy z DBF"));
    auto* tabs = window.findChild<TqelTabSet*>(QStringLiteral("ts"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), U(" Baza "));
    EXPECT_EQ(tabs->tabText(1), U(" Pola "));
    EXPECT_EQ(tabs->tabText(2), U(" Treść "));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lbInfo"))->text(), U("Wybierz bazę danych"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("bWstecz"))->text(), U("Anuluj"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("ePlik"))->text(), file);
    EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("rbUzytkownicy"))->isChecked());
    EXPECT_EQ(window.chosenDatabase(), qel::dbUsers);
    EXPECT_EQ(GridRow(window, -1), QStringList({U("lp"), U("imię i nazwisko"), U("firma"), U("adres"), U("kod"),
                                                U("miasto"), U("NIP"), U("telefon"), U("faks"), U("konto")}));
}

// The fields page is checked after one Next, since its combo boxes only take part in the tab order
// there.
TEST_F(DbfImportWindow, TabFollowsEachPageInReadingOrder)
{
    TeImportzDbf window(qel::dbContractors, PersonsFile(false));
    EXPECT_TRUE(TabFollows(&window, {U("ePlik"), U("bPlik"), U("rbUzytkownicy"), U("bWstecz"), U("bDalej"), U("ts")}));
    Next(window);
    EXPECT_TRUE(TabFollows(&window, {U("cbImieNazwisko"), U("cbFirma"), U("cbAdres"), U("cbKod"), U("cbMiasto"),
                                     U("cbNIP"), U("cbTelefon"), U("cbFaks"), U("cbKonto"), U("cbCP852"),
                                     U("cbMazovia"), U("cbDuzeMale"), U("bWstecz"), U("bDalej")}));
}

class DbfImportCodePage : public DbfImportWindow, public ::testing::WithParamInterface<bool> {};

// GetParam() true writes and decodes the table as Mazovia, false as CP 852.
TEST_P(DbfImportCodePage, ImportsEveryLetterIntoTheChosenDatabaseAndShowsItsList)
{
    TeImportzDbf window(qel::dbContractors, PersonsFile(GetParam()));
    Next(window);
    ASSERT_EQ(Page(window), 1);
    // Each field is preselected from the DBF column of the matching name; NIP has no column named
    // so, and its first entry is the empty choice.
    EXPECT_EQ(List(window, "cbImieNazwisko")->currentText(), U("NAZWISKO"));
    EXPECT_EQ(List(window, "cbFirma")->currentText(), U("NAZWA_FIRMY"));
    EXPECT_EQ(List(window, "cbAdres")->currentText(), U("ULICA"));
    EXPECT_EQ(List(window, "cbKod")->currentText(), U("KOD"));
    EXPECT_EQ(List(window, "cbMiasto")->currentText(), U("MIASTO"));
    EXPECT_EQ(List(window, "cbFaks")->currentText(), U("FAX"));
    EXPECT_EQ(List(window, "cbKonto")->currentText(), U("KONTO"));
    EXPECT_EQ(List(window, "cbNIP")->itemText(0), U("- (brak) - "));
    // Checking the box of the file's own code page is what makes the content page show the Polish
    // letters correctly.
    window.findChild<QCheckBox*>(QString::fromLatin1(GetParam() ? "cbMazovia" : "cbCP852"))->setChecked(true);
    Next(window);
    ASSERT_EQ(Page(window), 2);
    // Row 0 starts with lp 1 and shows each column decoded, so every letter of kLetters arrived
    // intact.
    EXPECT_EQ(GridRow(window, 0), QStringList({U("1"), U("Jan Łącki"), U(kLetters), U("Źródlana 1"), U("00-950"),
                                               U("Łódź"), U("123-456-32-18"), U("42 111"), U("42 112"),
                                               U("10201026 1234")}));
    EXPECT_EQ(GridRow(window, 1)[1], U("Żaneta Ćwik"));

    qel::ScriptedPrompts script;
    // Three OKs answer, in turn, the confirmation, the count message and the contractors list
    // window shown afterwards.
    script.answer(qel::mrOk).answer(qel::mrOk).answer(qel::mrOk);
    Next(window);  // "&Zakończ"
    EXPECT_EQ(Asked(script), QStringList({U("?Czy na pewno zaimportować wyświetlone dane?"),
                                          U("*Ilość zaimportowanych danych: 2"), U("TeDane")}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.imported(), 2);
    // The window was opened on contractors, so the users database stays empty.
    EXPECT_EQ(Uzytkownicy().Count(), 0);
    ASSERT_EQ(Kontrahenci().Count(), 2);

    tQelList saved;
    // Reading the contractors file back shows what was saved, not just what is in memory.
    ASSERT_TRUE(saved.LoadFromFile(Kontrahenci().fileName, false));
    ASSERT_EQ(saved.LoadedCount(), 2);
    const TDane& firm = dynamic_cast<tQelItem*>(saved.ItemAt(0))->dane;
    EXPECT_EQ(firm[F::Nazwa], U(kLetters));
    EXPECT_EQ(firm[F::ImieNazwisko], U("Jan Łącki"));
    EXPECT_EQ(firm[F::Miasto], U("Łódź"));
    // The account 10201026 1234 begins with the branch number added in SetUp, so the branch's bank
    // is filled in.
    EXPECT_EQ(firm[F::Bank], U("PKO BP Z. Zam. w Radomiu"));
    const TDane& person = dynamic_cast<tQelItem*>(saved.ItemAt(1))->dane;
    EXPECT_EQ(person[F::Nazwa], U("Żaneta Ćwik"));  // no company: the person's name
    EXPECT_EQ(person[F::Firma], QString());
    EXPECT_EQ(person[F::Adres], U("Wąska 2"));
    // The second person has no account, so no bank is looked up.
    EXPECT_EQ(person[F::Bank], QString());
}

INSTANTIATE_TEST_SUITE_P(DosTables, DbfImportCodePage, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names each instance after its code page instead of gtest's index.
                             return std::string(info.param ? "mazovia" : "cp852");
                         });

struct FirstPageCase {
    const char* name;
    // A null QByteArray means no file is written and the window opens with an empty path;
    // QByteArray("") is empty but not null, giving a file of zero bytes.
    QByteArray bytes;  // the file's; null: no file at all
    const char* message;
};

// gtest prints a parameter with this, so a failing case shows its name and not its bytes.
void PrintTo(const FirstPageCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirstPageRefuses : public DbfImportWindow, public ::testing::WithParamInterface<FirstPageCase> {};

TEST_P(FirstPageRefuses, AFileThatIsNoTableOfPersons)
{
    QString file;
    // Only a non-null byte array writes baza.dbf; otherwise file stays an empty QString.
    if (!GetParam().bytes.isNull()) {
        file = home.file(QStringLiteral("baza.dbf"));
        ASSERT_TRUE(WriteFileBytes(file, GetParam().bytes));
    }
    TeImportzDbf window(qel::dbContractors, file);
    qel::ScriptedPrompts script;
    Next(window);
    ASSERT_EQ(script.asked().size(), 1);
    // startsWith because the text may go on after the expected start; the full text is printed on
    // failure.
    EXPECT_TRUE(script.asked()[0].text.startsWith(U(GetParam().message))) << script.asked()[0].text.toStdString();
    // A refused first page keeps the wizard on page 0 and writes nothing.
    EXPECT_EQ(Page(window), 0);
    EXPECT_EQ(Kontrahenci().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FirstPageRefuses,
    ::testing::Values(FirstPageCase{"none", QByteArray(), "%Wybierz jakiś plik bazy danych!"},
                      FirstPageCase{"empty", QByteArray(""), "%Plik jest pusty!"},
                      FirstPageCase{"text", QByteArray("NAZWISKO;FIRMA\r\nKowalski;Żuk\r\n" + QByteArray(40, 'x')),
                                    "%To nie jest plik bazy danych DBF:"},
                      FirstPageCase{"truncated", QByteArray("\x03\x66\x0C\x15\x05\x00\x00\x00\x41\x00\x0B\x00", 12) +
                                                     QByteArray(20, '\0') + QByteArray("NAZWA\0\0\0\0\0\0C", 12) +
                                                     QByteArray("\0\0\0\0\x0A", 5) + QByteArray(15, '\0') +
                                                     QByteArray("\r Kowalski  "),
                                    "%Plik bazy danych DBF jest uszkodzony:"}),
    [](const ::testing::TestParamInfo<FirstPageCase>& info) { return std::string(info.param.name); });

TEST_F(DbfImportWindow, AMissingFileIsNoChoice)
{
    // A path to a file that does not exist gets the same message as no path at all.
    TeImportzDbf window(qel::dbContractors, home.file(QStringLiteral("brak.dbf")));
    qel::ScriptedPrompts script;
    Next(window);
    EXPECT_EQ(Asked(script), QStringList{U("%Wybierz jakiś plik bazy danych!")});
    EXPECT_EQ(Page(window), 0);
}

TEST_F(DbfImportWindow, NoFieldChosenKeepsTheFieldsPage)
{
    TeImportzDbf window(qel::dbContractors, PersonsFile(false));
    Next(window);
    // Index 0 is the empty choice in every field list, so no field is chosen for import.
    for (QComboBox* list : window.findChildren<QComboBox*>())
        list->setCurrentIndex(0);
    qel::ScriptedPrompts script;
    Next(window);
    EXPECT_EQ(Asked(script), QStringList{U("%Wybierz przynajmniej jedno pole do importu!")});
    EXPECT_EQ(Page(window), 1);
}

TEST_F(DbfImportWindow, ATableWithoutRecordsLeadsBackToTheFirstPage)
{
    const QString file = home.file(QStringLiteral("pusta.dbf"));
    // A table with a NAZWISKO column but no records.
    ASSERT_TRUE(WriteDbfFile(file, {{"NAZWISKO"}}, {}));
    TeImportzDbf window(qel::dbContractors, file);
    qel::ScriptedPrompts script;
    Next(window);
    // The first Next passes the database page silently; the second finds no records when leaving
    // the fields page.
    Next(window);
    EXPECT_EQ(Asked(script), QStringList{U("Ale niestety nie ma w tej bazie żadnych danych...")});
    EXPECT_EQ(Page(window), 0);
    // The tabs lead no further than the checks did.
    window.findChild<TqelTabSet*>(QStringLiteral("ts"))->setTabIndex(2);
    EXPECT_EQ(Page(window), 0);
}

TEST_F(DbfImportWindow, AGridWithoutDataOrADeclinedQuestionImportsNothing)
{
    TeImportzDbf window(qel::dbContractors, PersonsFile(false));
    Next(window);
    Next(window);
    auto* grid = window.findChild<QTableView*>(QStringLiteral("sgDane"));
    // Cells of the content grid can be edited before import; here the second person gets a
    // company.
    grid->model()->setData(grid->model()->index(1, 2), U("Łąka sp. j."));
    EXPECT_EQ(GridRow(window, 1)[2], U("Łąka sp. j."));
    // Column 0 holds the row number and refuses edits, so setData returns false.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(1, 0), U("7")));  // "lp" stays
    {
        qel::ScriptedPrompts script;
        // Declining the confirmation ends with the interruption message and imports nothing.
        script.answer(qel::mrCancel);
        Next(window);
        EXPECT_EQ(Asked(script), QStringList({U("?Czy na pewno zaimportować wyświetlone dane?"), U("%Przerwano.")}));
    }
    grid->selectAll();
    // With every row selected, DeleteRows empties the grid.
    window.DeleteRows();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    {
        qel::ScriptedPrompts script;
        Next(window);
        // An empty grid is refused before the confirmation is even asked.
        EXPECT_EQ(Asked(script), QStringList{U("%Nie ma czego importować!")});
    }
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(Kontrahenci().Count(), 0);
}

TEST_F(DbfImportWindow, TheEntryPointImportsIntoTheDatabaseItWasOpenedOn)
{
    const QString file = PersonsFile(false);
    qel::Reply wizard;
    // The wizard's scripted reply clicks bDalej three times: database page to fields, fields to
    // content, then the finishing click that imports.
    wizard.act = [](QDialog& d) {
        for (int k = 0; k < 3; ++k)
            ClickComponent(&d, QStringLiteral("bDalej"));
    };
    qel::ScriptedPrompts script;
    // After the wizard come the three OKs of the import: confirmation, count and the list window.
    script.answer(wizard).answer(qel::mrOk).answer(qel::mrOk).answer(qel::mrOk);
    EXPECT_TRUE(ShowDbfImport(nullptr, qel::dbUsers, file));
    // The wizard itself is the first prompt, recorded under its class name.
    EXPECT_EQ(Asked(script).first(), U("TeImportzDbf"));
    EXPECT_EQ(Asked(script).last(), U("TeDane"));
    EXPECT_EQ(Uzytkownicy().Count(), 2);
    EXPECT_EQ(Kontrahenci().Count(), 0);

    // Answering the wizard with Cancel makes ShowDbfImport return false and leaves the two
    // imported users alone.
    script.answer(Answer(qel::mrCancel));
    EXPECT_FALSE(ShowDbfImport(nullptr, qel::dbUsers, file));
    EXPECT_EQ(Uzytkownicy().Count(), 2);
}

}  // namespace
