/*
 * Tests the databases tool window: the title, statistics and operation labels each tab shows, the
 * edit, DBF import, backup, clear, clearing-house and data-set actions, and the menu and tab
 * order. The fixture registers the persistent classes and opens the contact, journal and contract
 * databases while a silent ScriptedPrompts is in scope. It then adds two users, saves them and
 * points the big-copy settings at a copies folder. Tests call the click handlers directly.
 * ScriptedPrompts records each question or window and answers it from its queue, and a Reply's act
 * lets a test look inside a dialog while it is open.
 */
#include "care/windows/databases_tool_window.h"

#include "care/backups.h"
#include "care/data_sets.h"
#include "care/databases_tool.h"
#include "care/windows/backups_window.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "contacts/windows/dbf_import_window.h"
#include "contracts/contract_database.h"
#include "controls/clickable_label.h"
#include "controls/tab_set.h"
#include "controls/tab_set_flat.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "journal/journal_databases.h"
#include "platform/paths.h"
#include "reference/reference_databases.h"
#include "scratch_home.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

// Expected texts hold Polish letters, so literals are decoded as UTF-8 and not as Latin-1.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The databases as start-up opens them, with two users in the file.
class DatabasesToolWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first, before any database is opened.
        qel::RegisterPersistentClasses();
        qel::ScriptedPrompts script;  // the files are made when asked
        OpenContactDatabases();
        OpenJournalDatabases();
        OpenContractDatabase();
        // Two users are added so the users tab reports "baza zawiera 2 pozycji".
        for (const char* id : {"ŻUK", "NOW"}) {
            auto* item = new tQelItem;
            item->dane.Set(TDane::Id, U(id));
            Uzytkownicy().Add(item);
        }
        // Saving puts both users into the files on disk before any test copies or counts them.
        ASSERT_TRUE(qel::SaveAllUserDatabases());
        ASSERT_TRUE(qel::MakeFolder(folder));
        BigCopySettings settings = BigCopySettings::Load();
        settings.folder = qel::StoredPath(folder);
        settings.Save();
    }

    // Object names here are plain ASCII, so Latin-1 conversion is enough for the lookup.
    template <class T>
    static T* Find(const QWidget& w, const char* name)
    {
        return w.findChild<T*>(QString::fromLatin1(name));
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    QString folder = home.file(QStringLiteral("kopie"));
};

}  // namespace

// Each tab shows its own title line and statistics, and only its operations.
TEST_F(DatabasesToolWindow, TabsShowTheirDatabase)
{
    TeModulBazyDanych w;
    auto* ts = Find<TqelTabSet>(w, "ts");
    ASSERT_EQ(ts->count(), kToolTabCount);
    for (int k = 0; k < kToolTabCount; ++k) {
        EXPECT_EQ(ts->tabText(k), U(ToolDatabases()[k].tab));
        // Streaming k names the failing tab.
        EXPECT_EQ(w.statistics(k), ToolStatistics(k)) << k;
    }
    EXPECT_TRUE(w.statistics(ttUzytkownicy).startsWith(U("baza zawiera 2 pozycji")));

    // Each case gives a tab's title and whether each of four labels is visible; lbEksport is
    // checked separately because every case expects it shown.
    struct Shown {
        int tab;
        const char* title;
        bool edit, clear, kir, merge;
    };
    const Shown cases[] = {
        {ttUzytkownicy, "<b>Użytkownicy</b>  ·  Wystawcy większości dokumentów, sprzedawcy, zleceniodawcy...", true, true,
         false, true},
        {ttZamowienia, "<b>Zamówienia</b>  ·  Zamówienia, z których zrobisz faktury...", false, true, false, false},
        {ttDziennik, "<b>Dziennik Wertala</b>  ·  Rejestr wszystkich drukowanych dokumentów, także przelewów...", true,
         true, false, true},
        {ttBanki, "<b>Banki</b>  ·  Podręczny słownik banków...", true, false, true, false},
        {ttKody, "<b>Kody pocztowe</b>  ·  Podręczny słownik kodów pocztowych (rozpoznawanie)...", false, false, false,
         false},
    };
    // isVisible is false for every child of a hidden window, so the window must be shown before
    // visibility is compared.
    w.show();
    for (const Shown& c : cases) {
        ts->setTabIndex(c.tab);
        EXPECT_EQ(Find<QWidget>(w, "lbTytul")->property("text").toString(), U(c.title));
        EXPECT_EQ(Find<QLabel>(w, "lbStatystyka")->text(),
                  QString(w.statistics(c.tab)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(Find<QWidget>(w, "lbEdycja")->isVisible(), c.edit) << c.tab;
        EXPECT_EQ(Find<QWidget>(w, "lbWyczysc")->isVisible(), c.clear) << c.tab;
        EXPECT_EQ(Find<QWidget>(w, "lbKIR")->isVisible(), c.kir) << c.tab;
        EXPECT_EQ(Find<QWidget>(w, "lbZPliku")->isVisible(), c.merge) << c.tab;
        EXPECT_TRUE(Find<QWidget>(w, "lbEksport")->isVisible());
    }
    // On the contractors tab the merge labels carry their own texts.
    ts->setTabIndex(ttKontrahenci);
    EXPECT_EQ(Find<TqelClickableLabel>(w, "lbZListy")->text(), U("Z listy użytkowników..."));
    EXPECT_EQ(Find<TqelClickableLabel>(w, "lbZPliku")->text(),
              U("Z innego pliku kontrahenci.dat lub z kopii zapasowej... »"));
}

// The database's own window, or for a module this program lacks its statistics
// and that the module is not installed.
TEST_F(DatabasesToolWindow, EditingOpensTheDatabasesWindow)
{
    // Each tab's edit action opens a window, which is recorded with its class name as the prompt
    // text.
    const struct {
        int tab;
        const char* window;
    } cases[] = {{ttUzytkownicy, "TeDane"}, {ttKontrahenci, "TeDane"}, {ttDziennik, "TeDziennikWertala"},
                 {ttUmowy, "TeModulUmowy"}};
    TeModulBazyDanych w;
    auto* ts = Find<TqelTabSet>(w, "ts");
    for (const auto& c : cases) {
        ts->setTabIndex(c.tab);
        qel::ScriptedPrompts script;
        w.lbEdycjaClick();
        ASSERT_FALSE(script.asked().isEmpty()) << c.tab;
        EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
        EXPECT_EQ(script.asked()[0].text, U(c.window));
    }
    // On these tabs the module is absent, so the only prompt is a message whose detail is the
    // tab's trimmed statistics.
    for (int tab : {ttFaktury, ttMagazyn, ttPlan, ttBanki}) {
        ts->setTabIndex(tab);
        qel::ScriptedPrompts script;
        w.lbEdycjaClick();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].text,
                  U("Moduł obsługujący bazę „") + U(ToolDatabases()[tab].tab) + U("” nie jest zainstalowany w tym programie."));
        EXPECT_EQ(script.asked()[0].detail, ToolStatistics(tab).trimmed());
    }
}

// "Z pliku DBF... »" only on the person tabs, opening the wizard on the tab's database.
TEST_F(DatabasesToolWindow, DbfImportOpensTheWizardOnTheTabsDatabase)
{
    TeModulBazyDanych w;
    w.show();
    auto* ts = Find<TqelTabSet>(w, "ts");
    // lbDbf stays hidden on tabs that don't hold persons.
    for (int tab : {ttZamowienia, ttDziennik, ttBanki}) {
        ts->setTabIndex(tab);
        EXPECT_FALSE(Find<QWidget>(w, "lbDbf")->isVisible()) << tab;
    }
    const struct {
        int tab;
        int database;
    } cases[] = {{ttUzytkownicy, qel::dbUsers}, {ttKontrahenci, qel::dbContractors}};
    for (const auto& c : cases) {
        ts->setTabIndex(c.tab);
        EXPECT_TRUE(Find<QWidget>(w, "lbDbf")->isVisible());
        int chosen = -1;
        qel::Reply look;
        // The wizard reports which database it was opened on and is then rejected, so nothing is
        // imported.
        look.act = [&](QDialog& wizard) {
            chosen = static_cast<TeImportzDbf&>(wizard).chosenDatabase();
            wizard.reject();
        };
        qel::ScriptedPrompts script;
        script.answer(look);
        w.lbDbfClick();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].text, U("TeImportzDbf"));
        EXPECT_EQ(chosen, c.database);
    }
    // Because the wizard was rejected, the users count is still 2.
    EXPECT_TRUE(w.statistics(ttUzytkownicy).startsWith(U("baza zawiera 2 pozycji")));
}

// The tool closes and the backup options open on their restore page.
TEST_F(DatabasesToolWindow, BackupCopiesOpenTheRestorePage)
{
    TeModulBazyDanych w;
    w.show();
    qel::ScriptedPrompts script;
    int page = -1;
    qel::Reply look;
    // The options window's page index is read at the moment it opens.
    look.act = [&](QDialog& options) { page = options.findChild<TqelTabSetFlat*>(QStringLiteral("ts"))->tabIndex(); };
    script.answer(look);
    w.bKopieZapasoweClick();
    // The tool window is hidden before the options window is shown.
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("TeOpcjeKopiiZapasowych"));
    EXPECT_EQ(page, TeOpcjeKopiiZapasowych::pgOdtwarzanie);
}

// "Zrób kopię zapasową" asks first and copies the reference databases too.
TEST_F(DatabasesToolWindow, BackupTakesAllDatabasesAfterAsking)
{
    // The banks file is written straight into the default database folder and never opened as a
    // database.
    ASSERT_TRUE(WriteFileBytes(qel::DefaultDatabaseFolder() + qel::DatabaseDefaultFileName(qel::dbBanks), "banki"));
    TeModulBazyDanych w;
    {
        qel::ScriptedPrompts script;
        // Cancelling the first question means no copy is made.
        script.answer(qel::mrCancel);
        w.bKopiaClick();
        EXPECT_TRUE(LastBigCopy().isEmpty());
    }
    // A script with no queued answers lets the backup go ahead.
    qel::ScriptedPrompts script;
    w.bKopiaClick();
    ASSERT_FALSE(LastBigCopy().isEmpty());
    bool banks = false;
    // The archive's entries are searched for the banks file name.
    for (const RestoreEntry& entry : RestoreEntries(LastBigCopy()))
        banks = banks || entry.name == qel::DatabaseDefaultFileName(qel::dbBanks);
    EXPECT_TRUE(banks);
}

// Clearing through the window shows the emptied database at once.
TEST_F(DatabasesToolWindow, ChangesRefreshTheStatistics)
{
    TeModulBazyDanych w;
    qel::ScriptedPrompts script;
    // The typed reply is the confirmation word that clearing requires.
    script.answerText(U("WYCZYŚĆ"));
    w.lbWyczyscClick();
    // Both the stored statistics and the visible label must already show the emptied count.
    EXPECT_TRUE(w.statistics(ttUzytkownicy).startsWith(U("baza zawiera 0 pozycji"))) << qPrintable(w.statistics(0));
    EXPECT_TRUE(Find<QLabel>(w, "lbStatystyka")->text().startsWith(U("baza zawiera 0 pozycji")));
}

// The clearing house's list of branches replaces the banks, which the tab then counts.
TEST_F(DatabasesToolWindow, ClearingHouseFileUpdatesTheBanks)
{
    {
        // The reference databases are opened under their own silent prompts, so their questions
        // don't reach the test's script.
        qel::ScriptedPrompts opening;
        OpenReferenceDatabases();
    }
    TeModulBazyDanych w;
    Find<TqelTabSet>(w, "ts")->setTabIndex(ttBanki);
    qel::ScriptedPrompts script;
    qel::Reply file;
    // The reply's text is the file name given to the open-file prompt.
    file.text = SourceFile(QStringLiteral("tests/reference/banki_kir.txt"));
    script.answer(file);
    w.lbKIRClick();
    ASSERT_GE(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::OpenFile);
    EXPECT_EQ(script.asked()[0].title, U("Baza oddzialy.dbf w formacie txt"));
    // The second prompt reports the three banks read from the file, and the tab's statistics count
    // them.
    EXPECT_EQ(script.asked()[1].text, U("Banków: 3"));
    EXPECT_TRUE(w.statistics(ttBanki).startsWith(U("baza zawiera 3 pozycji"))) << qPrintable(w.statistics(ttBanki));
}

// A database of a module this program lacks is neither exported nor merged.
TEST_F(DatabasesToolWindow, OperationsOnADatabaseNotHeldSaySo)
{
    TeModulBazyDanych w;
    Find<TqelTabSet>(w, "ts")->setTabIndex(ttTowary);
    // Member-function pointers let the same check run export, merge and clear on the goods tab.
    for (const auto& click : {&TeModulBazyDanych::lbEksportClick, &TeModulBazyDanych::lbZPlikuClick,
                              &TeModulBazyDanych::lbWyczyscClick}) {
        qel::ScriptedPrompts script;
        (w.*click)();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].text, U("Moduł obsługujący bazę „Towary” nie jest zainstalowany w tym programie."));
    }
}

// The data-set items reach the data sets: an empty set after both questions
// leaves every tab counting nothing.
TEST_F(DatabasesToolWindow, EmptyDataSetEmptiesEveryTab)
{
    TeModulBazyDanych w;
    QMenu* menu = Find<TqelClickableLabel>(w, "lbInneNarzedzia")->dropDownMenu();
    // The action is found by object name, so its text can change without breaking the test.
    QAction* empty = menu->findChild<QAction*>(QStringLiteral("Uzyjpustegozestawudanych1"));
    ASSERT_TRUE(empty);
    InstallDataSets();
    {
        qel::ScriptedPrompts script;
        // Answering No to the first question leaves the databases as they were.
        script.answer(qel::mrNo);
        empty->trigger();
        EXPECT_TRUE(w.statistics(ttUzytkownicy).startsWith(U("baza zawiera 2 pozycji")));
    }
    qel::ScriptedPrompts script;
    qel::Reply set;
    set.text = home.file(QStringLiteral("zestaw.qel"));
    // Four replies: two OKs, the file for the new set, then a final OK; the set file must exist
    // afterwards.
    script.answer(qel::mrOk).answer(qel::mrOk).answer(set).answer(qel::mrOk);
    empty->trigger();
    EXPECT_TRUE(w.statistics(ttUzytkownicy).startsWith(U("baza zawiera 0 pozycji"))) << qPrintable(w.statistics(0));
    EXPECT_TRUE(QFile::exists(set.text));
    // The after-save-all callback is cleared so that it does not carry into later tests in the
    // same process.
    qel::SetAfterSaveAll({});
}

TEST_F(DatabasesToolWindow, OtherToolsMenuAndTabOrder)
{
    TeModulBazyDanych w;
    QMenu* menu = Find<TqelClickableLabel>(w, "lbInneNarzedzia")->dropDownMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->objectName() + U(": ") + action->text());
    EXPECT_EQ(items, QStringList({U("Przeniesbazydanychdojednegokatalogu1: Przenieś bazy danych do jednego katalogu..."),
                                  U("-"), U("Uzyjinnegozestawudanych1: Użyj innego zestawu danych..."),
                                  U("Wylaczzestawdanych1: Wyłącz zestaw danych"),
                                  U("Uzyjpustegozestawudanych1: Użyj pustego zestawu danych...")}));
    // TabFollows checks that keyboard focus moves through these widgets in this order.
    EXPECT_TRUE(TabFollows(&w, {QStringLiteral("ts"), QStringLiteral("lbEdycja"), QStringLiteral("lbEksport"),
                                QStringLiteral("lbWyczysc"), QStringLiteral("lbZDziennika"), QStringLiteral("lbZListy"),
                                QStringLiteral("lbZFaktur"), QStringLiteral("lbZUmow"), QStringLiteral("lbZPliku"),
                                QStringLiteral("bKopia"), QStringLiteral("bKopieZapasowe"),
                                QStringLiteral("lbInneNarzedzia"), QStringLiteral("bZamknij")}));
}
