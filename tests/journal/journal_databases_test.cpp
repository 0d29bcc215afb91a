/*
 * Tests the start-up and add paths of the three journal databases. OpenJournalDatabases opens the
 * journal, plan and cash-report lists from the program folder and asks, through whatever
 * ScriptedPrompts is active, about each file it cannot read. AddJournalEntry and
 * AddJournalEntryForContacts put new entries into those lists and save each list that took one.
 * Each test runs in JournalTest's scratch home and session, so the databases it opens close with
 * it. The ScriptedPrompts object must exist before OpenJournalDatabases is called, and
 * LayEmptyFiles must run first when a test expects no prompts at all.
 */
#include "journal_fixture.h"

#include "core/database.h"
#include "core/interaction.h"
#include "core/progress_note.h"
#include "journal/journal_databases.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

namespace {

using E = TDziennikItem;

// Builds paths in the folder that OpenJournalDatabases reads, so a test can lay files before
// opening and compare prompt texts and files afterwards.
QString InProgramFolder(const QString& name)
{
    return qel::WithTrailingSlash(qel::ProgramFolder()) + name;
}

// The bytes of a list with no entries as these tests expect it on disk: a file created after an Ok
// answer must equal them exactly, and LayEmptyFiles writes the same bytes.
const QByteArray kEmptyList = QByteArray::fromHex("000000000000");

// The three files laid out empty, so that opening asks nothing.
void LayEmptyFiles()
{
    // The names must be the ones OpenJournalDatabases looks for; a missing file would add a prompt
    // and break the tests that count the prompts.
    for (const char* name : {"Dziennik Wertala.dat", "Plan Wertala.dat", "Raport kasowy.dat"})
        ASSERT_TRUE(WriteFileBytes(InProgramFolder(U(name)), kEmptyList));
}

// A demand of kind 14 for 150000 grosze, which prints as 1 500,00 zł, dated 37611 (2002-12-21),
// with both print flags set and planned left unset, so it goes to the journal.
NewJournalEntry Demand()
{
    NewJournalEntry d;
    d.kind = 14;
    d.title = U("Wezwanie do zapłaty");
    d.amount = Money::FromGrosze(150000);
    d.date = 37611;
    d.amountPrinted = true;
    d.datePrinted = true;
    return d;
}

// The answers are used in file order: Ok for the journal, Cancel for the plan and Ok for the cash
// report. The plan file therefore stays absent, but the plan database is still open and keeps its
// file name for later saves.
TEST_F(JournalTest, StartUpOpensTheThreeDatabasesAndAsksToCreateMissingFiles)
{
    qel::ScriptedPrompts script;
    script.answer(qel::mrOk).answer(qel::mrCancel).answer(qel::mrOk);
    QStringList notes;
    // The sink captures a list on this stack frame, so it is reset right after the call, before
    // that list goes out of scope.
    qel::SetProgressSink({[&](const QString& text) { notes.append(text); }, {}, {}});
    OpenJournalDatabases();
    qel::SetProgressSink({});
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes[0], U("Odczytuję dzienniki i raporty..."));

    ASSERT_EQ(script.asked().size(), 3);
    const QString journal = InProgramFolder(U("Dziennik Wertala.dat"));
    const QString plan = InProgramFolder(U("Plan Wertala.dat"));
    const QString cash = InProgramFolder(U("Raport kasowy.dat"));
    // Each prompt text starts with the full path of its file; only the first prompt is also
    // checked for the failure wording after the path.
    EXPECT_TRUE(script.asked()[0].text.startsWith(journal + U(": Nie powiodła się")));
    EXPECT_TRUE(script.asked()[1].text.startsWith(plan));
    EXPECT_TRUE(script.asked()[2].text.startsWith(cash));
    EXPECT_EQ(ReadFileBytes(journal), kEmptyList);
    EXPECT_FALSE(QFile::exists(plan));  // the user said not now
    EXPECT_EQ(ReadFileBytes(cash), kEmptyList);
    // Whether or not its file exists, each database is registered under its id as the same object
    // that its accessor returns.
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbJournal), &Dziennik());
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbPlan), &PlanDziennika());
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbCashReport), &RaportKasowy());
    EXPECT_EQ(PlanDziennika().fileName, plan);
}

// Saving two entries and cutting the last 9 bytes leaves a file from which only the first entry
// can be read. After the add, the reloaded file holds that survivor plus the new entry, so its
// count is 2.
TEST_F(JournalTest, ADamagedJournalIsReportedAndKeptAsideBeforeItIsSavedOver)
{
    LayEmptyFiles();
    tQelList list;
    list.Add(Entry(14, "Wezwanie", 100, 37611));
    list.Add(Entry(17, "Saldo", 200, 37611));
    const QString journal = InProgramFolder(U("Dziennik Wertala.dat"));
    ASSERT_TRUE(list.SaveToFile(journal, false));
    const QByteArray damaged = ReadFileBytes(journal).chopped(9);
    ASSERT_TRUE(WriteFileBytes(journal, damaged));

    // No answers are scripted; the damage notice is only recorded.
    qel::ScriptedPrompts script;
    OpenJournalDatabases();
    // The file is read in the background: the damage is told once the journal is needed.
    EXPECT_EQ(Dziennik().Count(), 1);  // what could be read
    // The count is read before the prompts are checked, because needing the journal is what raises
    // the notice.
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(U("Plik istnieje, ale nie mogę go otworzyć!")));
    // The copy's name has a varying part between the _akz_ prefix and the file name, so it is
    // found by pattern, and exactly one copy must exist, holding the damaged bytes.
    const QStringList copies =
        QDir(qel::ProgramFolder()).entryList({U("_akz_*Dziennik Wertala.dat.akz")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFileBytes(QDir(qel::ProgramFolder()).filePath(copies[0])), damaged);

    AddJournalEntry(Demand(), PrintOutcome::Printed);
    tQelList back;
    ASSERT_TRUE(back.LoadFromFile(journal, false));
    EXPECT_EQ(back.Count(), 2);
}

// With PreviewOnly nothing is added: the call returns null, the journal stays empty, the run is
// not marked as changed and the file keeps its empty bytes.
TEST_F(JournalTest, APreviewThatWasNotPrintedLeavesNoEntry)
{
    LayEmptyFiles();
    qel::ScriptedPrompts script;
    OpenJournalDatabases();
    EXPECT_EQ(AddJournalEntry(Demand(), PrintOutcome::PreviewOnly), nullptr);
    EXPECT_EQ(Dziennik().Count(), 0);
    EXPECT_FALSE(JournalChangedThisRun());
    EXPECT_EQ(ReadFileBytes(InProgramFolder(U("Dziennik Wertala.dat"))), kEmptyList);
}

// New entries go to the front, so the receipt added second is at index 0. Kind 7 also goes to the
// cash report as a separate object that IsEqual to the journal's one. A planned entry goes to the
// plan only.
TEST_F(JournalTest, EntriesGoToTheFrontOfJournalOrPlanAndCashDocumentsToTheCashReport)
{
    LayEmptyFiles();
    qel::ScriptedPrompts script;
    OpenJournalDatabases();

    E* first = AddJournalEntry(Demand(), PrintOutcome::Printed);
    ASSERT_NE(first, nullptr);
    NewJournalEntry receipt = Demand();
    receipt.kind = 7;
    receipt.title = U("Wpłata za czynsz");
    E* second = AddJournalEntry(receipt, PrintOutcome::Printed);
    NewJournalEntry planned = Demand();
    planned.planned = true;
    E* third = AddJournalEntry(planned, PrintOutcome::Printed);

    ASSERT_EQ(Dziennik().Count(), 2);
    EXPECT_EQ(Dziennik().Get(0), second);
    EXPECT_EQ(Dziennik().Get(1), first);
    ASSERT_EQ(PlanDziennika().Count(), 1);
    EXPECT_EQ(PlanDziennika().Get(0), third);
    EXPECT_EQ(third->Kind(), 14);
    ASSERT_EQ(RaportKasowy().Count(), 1);
    auto* cash = dynamic_cast<E*>(RaportKasowy().Get(0));
    ASSERT_NE(cash, nullptr);
    EXPECT_NE(cash, second);
    EXPECT_TRUE(cash->IsEqual(second));
    EXPECT_TRUE(JournalChangedThisRun());
    // LastJournalEntry follows the entry added most recently and gives null once that entry is
    // deleted, rather than falling back to an earlier entry.
    EXPECT_EQ(LastJournalEntry(), third);
    PlanDziennika().Delete(0);
    EXPECT_EQ(LastJournalEntry(), nullptr);

    // Demand's fields land in the generic slots for kind, title, amount and date and in the two
    // print flags; bEliksir and bGotowkowy stay clear.
    EXPECT_EQ(first->Kind(), 14);
    EXPECT_EQ(first->g.s[E::sTresc], U("Wezwanie do zapłaty"));
    EXPECT_EQ(first->g.c[E::cKwota], Money::FromGrosze(150000));
    EXPECT_EQ(first->g.d[E::dData], 37611);
    EXPECT_TRUE(first->Flag(E::bDrukujKwote) && first->Flag(E::bDrukujDate));
    EXPECT_FALSE(first->Flag(E::bEliksir) || first->Flag(E::bGotowkowy));

    // Every list that took an entry is on disk.
    for (const auto& [name, count] : {std::pair{"Dziennik Wertala.dat", 2}, {"Plan Wertala.dat", 1}, {"Raport kasowy.dat", 1}}) {
        SCOPED_TRACE(name);
        tQelList back;
        ASSERT_TRUE(back.LoadFromFile(InProgramFolder(U(name)), false));
        EXPECT_EQ(back.Count(), count);
    }
    // The stored order matches the order in memory: the receipt added second is first in the file.
    tQelList back;
    ASSERT_TRUE(back.LoadFromFile(InProgramFolder(U("Dziennik Wertala.dat")), false));
    EXPECT_TRUE(dynamic_cast<E*>(back.Get(0))->IsEqual(second));
}

// The user's dane becomes wystawca and the contractor's dane becomes odbiorca; the planned entry
// still goes to the journal, as the check after the call shows.
TEST_F(JournalTest, EntriesTakeThePartiesAndBlocksGiven)
{
    LayEmptyFiles();
    qel::ScriptedPrompts script;
    OpenJournalDatabases();

    tQelItem user;
    user.dane = Party({{TDane::Id, "ŻUK"}, {TDane::Nazwa, "Żuk sp. z o.o."}});
    tQelItem contractor;
    contractor.dane = Party({{TDane::Id, "KOWAL"}, {TDane::Nazwa, "Jan Kowalski"}});
    NewJournalEntry letter = Demand();
    letter.planned = true;  // a letter's entry is never planned
    E* entry = AddJournalEntryForContacts(letter, &user, &contractor, PrintOutcome::Printed);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Dziennik().Get(0), entry);
    EXPECT_EQ(entry->wystawca, user.dane);
    EXPECT_EQ(entry->odbiorca, contractor.dane);

    // A social-insurance form without a recipient is addressed to "ZUS"; a
    // short block is not taken.
    NewJournalEntry form;
    // Kind 3 with no contractor gets the recipient id ZUS. The form block has the exact size and
    // is taken, so byte 224 keeps 0x7f. The extra block is one byte short and is not taken, so its
    // first byte reads zero instead of 0x11.
    form.kind = 3;
    form.formBlock = QByteArray(E::kFormBlockSize, '\x7f');
    form.extraBlock = QByteArray(E::kExtraBlockSize - 1, '\x11');
    E* zus = AddJournalEntryForContacts(form, &user, nullptr, PrintOutcome::Printed);
    ASSERT_NE(zus, nullptr);
    EXPECT_EQ(zus->odbiorca[TDane::Id], U("ZUS"));
    EXPECT_EQ(zus->formBlock[224], '\x7f');
    EXPECT_EQ(zus->extraBlock[0], '\0');

    // Null contacts leave both parties empty instead of failing.
    E* bare = AddJournalEntryForContacts(Demand(), nullptr, nullptr, PrintOutcome::Printed);
    EXPECT_TRUE(bare->wystawca.IsEmpty());
    EXPECT_TRUE(bare->odbiorca.IsEmpty());
}

}  // namespace
