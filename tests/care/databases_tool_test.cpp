/*
 * Tests the database care tools against real files in a scratch home: clearing after a typed word
 * and an emergency copy, CP1250 text export, statistics, merging from a file or a backup archive,
 * copying persons between databases, and moving the files to another folder. The fixture writes
 * and saves the sample records in one session, then reopens them in the test's own session, so
 * every test starts from files as a later start-up reads them. Each test queues prompt answers
 * with ScriptedPrompts, then checks the recorded prompts, the lists in memory and the bytes on
 * disk.
 */
#include "care/backups.h"
#include "care/database_merge.h"
#include "care/database_move.h"
#include "care/databases_tool.h"
#include "care/person_copy.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "contracts/contract_database.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "journal/journal_databases.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "platform/shortcuts.h"
#include "reference/reference_databases.h"
#include "sample_contract.h"
#include "raised_error.h"
#include "scratch_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>


namespace {

using F = TDane::Field;

// Every person gets the same tax number, so records differ only by id, name and city; the pick
// list rows in CopyingPersons show that shared value at their end.
tQelItem* Person(const char* id, const char* name, const char* city)
{
    auto* item = new tQelItem;
    item->dane.Set(F::Id, U(id));
    item->dane.Set(F::Nazwa, U(name));
    item->dane.Set(F::Miasto, U(city));
    item->dane.Set(F::NIP, U("725-000-12-34"));
    return item;
}

// The given string is used as both id and name of each side, so PersonChoices can be checked by
// ids alone.
TDziennikItem* Entry(const char* issuer, const char* recipient, const char* title)
{
    auto* entry = new TDziennikItem;
    entry->g.i[TDziennikItem::iRodzaj] = 14;
    entry->g.s[TDziennikItem::sTresc] = U(title);
    entry->wystawca.Set(F::Id, U(issuer));
    entry->wystawca.Set(F::Nazwa, U(issuer));
    entry->odbiorca.Set(F::Id, U(recipient));
    entry->odbiorca.Set(F::Nazwa, U(recipient));
    return entry;
}

// File prompts take the chosen path from text, so one reply carries both the button and the path.
qel::Reply Answer(int result, const QString& text = QString())
{
    qel::Reply r;
    r.result = result;
    r.text = text;
    return r;
}

// A failed load is reported with the path but does not stop the test, which then fails on the
// count instead.
int CountIn(const QString& path)
{
    tQelList list;
    EXPECT_TRUE(list.LoadFromFile(path, false)) << qPrintable(path);
    return list.LoadedCount();
}

// The databases as start-up opens them, in a scratch home: two users, two
// contractors, two journal entries and two contracts, all saved.
class DatabasesTool : public ::testing::Test {
protected:
    // Records are written by a nested session and read back by the fixture's own session, so the
    // file format is exercised and not just the lists held in memory.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        // Declared for the whole of SetUp, so it also covers the second OpenAll below.
        qel::ScriptedPrompts script;  // the files are made when asked
        {
            qel::SessionScope firstRun;
            OpenAll();
            Uzytkownicy().Add(Person("ŻUK", "Żuk sp. z o.o.", "Łódź"));
            Uzytkownicy().Add(Person("NOW", "Nowak", "Gdańsk"));
            Kontrahenci().Add(Person("KOW", "Kowalski", "Kraków"));
            // The same id in users and contractors is what makes CopyingPersons ask about a
            // duplicate.
            Kontrahenci().Add(Person("ŻUK", "Żuk sp. z o.o.", "Łódź"));
            Dziennik().Add(Entry("ŻUK", "KOW", "Wezwanie do zapłaty"));
            // This recipient is not a contractor, yet PersonChoices still lists it on the
            // recipient side.
            Dziennik().Add(Entry("ŻUK", "ŚWIT", "Potwierdzenie salda"));
            Umowy().Add(new TUmowa(SampleContract()));
            // The second contract differs only by its number, so both stay and statistics count 2.
            TUmowa* second = new TUmowa(SampleContract());
            second->extra.s[TUmowa::sNumer] = U("UM/13/2002");
            Umowy().Add(second);
            ASSERT_TRUE(qel::SaveAllUserDatabases());
        }
        // Read back as the next run finds them, the reading rules applied.
        OpenAll();
    }

    // Reference databases are not opened here, so the banks statistics test opens them itself.
    static void OpenAll()
    {
        OpenContactDatabases();
        OpenJournalDatabases();
        OpenContractDatabase();
    }

    // Emergency copies sit beside the database file and are named after it with an ".akz." suffix;
    // the result is empty when no copy was made.
    QStringList Emergency(const tQelList& list) const
    {
        const QFileInfo file(list.fileName);
        return QDir(file.path()).entryList({file.fileName() + QStringLiteral(".akz.*")}, QDir::Files);
    }

    // The fixed clock makes the emergency copy's date and time suffix predictable.
    ScratchHome home{"2002-12-21T15:30:00"};
    // Declared after home, so it is built while the scratch home already exists.
    qel::SessionScope session;
};

class ClearingWord : public DatabasesTool, public ::testing::WithParamInterface<const char*> {};

// The parameter is the typed word; the final question is answered OK.
TEST_P(ClearingWord, ClearsAfterTheEmergencyCopy)
{
    qel::ScriptedPrompts script;
    script.answerText(U(GetParam())).answer(qel::mrOk);
    ASSERT_TRUE(ClearToolDatabase(ttUzytkownicy));

    // Three prompts in order: the input asking for the word, the final question, then the notice
    // that the emergency copy was written.
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Input);
    EXPECT_EQ(script.asked()[0].title, U("Wyczyścić bazę użytkowników?"));
    EXPECT_EQ(script.asked()[0].text, U("Wpisz słowo WYCZYŚĆ, aby wyczyścić tę bazę danych."));
    EXPECT_EQ(script.asked()[1].text, U("?Ale czy aby na pewno? Wszystkie dane zostaną utracone!"));
    EXPECT_EQ(script.asked()[2].text, U("Zapisałem awaryjną kopię zapasową."));
    const QStringList copies = Emergency(Uzytkownicy());
    ASSERT_EQ(copies, QStringList{U("Użytkownicy.dat.akz.20021221.153000")});
    // The copy still holds both records while the database and its file hold none; other databases
    // are untouched.
    EXPECT_EQ(CountIn(QFileInfo(Uzytkownicy().fileName).dir().filePath(copies[0])), 2);
    EXPECT_EQ(Uzytkownicy().Count(), 0);
    EXPECT_EQ(CountIn(Uzytkownicy().fileName), 0);
    EXPECT_EQ(Kontrahenci().Count(), 2);
}

// Upper, title and lower case are all accepted, so the word is compared without regard to case,
// Polish letters included.
INSTANTIATE_TEST_SUITE_P(Words, ClearingWord, ::testing::Values("WYCZYŚĆ", "Wyczyść", "wyczyść"));

class WrongWord : public DatabasesTool, public ::testing::WithParamInterface<const char*> {};

TEST_P(WrongWord, StopsBeforeAnythingIsWritten)
{
    const QByteArray before = ReadFileBytes(Kontrahenci().fileName);
    qel::ScriptedPrompts script;
    script.answerText(U(GetParam()));
    EXPECT_EQ(ErrorOf([] { ClearToolDatabase(ttKontrahenci); }), U("%Nie wpisałeś żądanego tekstu, przerwano."));
    // Only the input prompt is shown: a wrong word stops the tool before the final question.
    EXPECT_EQ(script.asked().size(), 1);
    EXPECT_EQ(Kontrahenci().Count(), 2);
    // Unchanged bytes and no emergency copy show that refusal happens before anything is written.
    EXPECT_EQ(ReadFileBytes(Kontrahenci().fileName), before);
    EXPECT_TRUE(Emergency(Kontrahenci()).isEmpty());
}

// Rejected: empty text, the word without Polish letters, the word with a trailing space, and
// another word; so there is no trimming and no folding of diacritics.
INSTANTIATE_TEST_SUITE_P(Words, WrongWord, ::testing::Values("", "wyczysc", "WYCZYŚĆ ", "tak"));

// Cancelling the last question returns false instead of raising an error, and no emergency copy is
// made, so the copy is written only after confirmation.
TEST_F(DatabasesTool, ClearingDeclinedAtTheLastQuestionKeepsEverything)
{
    const QByteArray before = ReadFileBytes(Dziennik().fileName);
    qel::ScriptedPrompts script;
    script.answerText(U("wyczyść")).answer(qel::mrCancel);
    EXPECT_FALSE(ClearToolDatabase(ttDziennik));
    EXPECT_EQ(Dziennik().Count(), 2);
    EXPECT_EQ(ReadFileBytes(Dziennik().fileName), before);
    EXPECT_TRUE(Emergency(Dziennik()).isEmpty());
}

// The tab number, the file name the save prompt suggests, and text every export of that tab must
// contain.
struct ExportCase {
    int tab;
    const char* fileName;
    const char* letters;  // Polish letters every export holds
};

class TextExport : public DatabasesTool, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(TextExport, ReadsBackAsHeaderAndOneLineARecord)
{
    const ExportCase c = GetParam();
    // Null when the tab's database is not open, as for invoices in the statistics test.
    tQelList* list = ToolDatabaseList(c.tab);
    ASSERT_TRUE(list);
    const QString path = home.file(QStringLiteral("eksport.txt"));
    qel::ScriptedPrompts script;
    script.answer(Answer(qel::mrOk, path));
    ASSERT_TRUE(ExportToolDatabase(c.tab));
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::SaveFile);
    EXPECT_EQ(script.asked()[0].title, U("Gdzie zapisać tę bazę danych?"));
    // The suggested name comes from the prompt's value; only its file part is compared, since the
    // folder varies.
    EXPECT_EQ(QFileInfo(script.asked()[0].value).fileName(), U(c.fileName));
    EXPECT_TRUE(script.asked()[1].text.startsWith(U("Wyeksportowałem bazę danych do pliku:"))) << qPrintable(script.asked()[1].text);

    const QByteArray bytes = ReadFileBytes(path);
    const QString text = qel::DecodeCp1250(bytes);
    // Decoding then re-encoding gives the same bytes, so the file is CP1250 and holds no byte that
    // would be lost in the round trip.
    EXPECT_EQ(qel::EncodeCp1250(text), bytes);
    // The letters are looked for in their CP1250 form, so a UTF-8 export would fail here.
    EXPECT_TRUE(bytes.contains(qel::EncodeCp1250(U(c.letters)))) << bytes.toStdString();
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Each line, the last one included, ends in CRLF; chopping the final pair first avoids an
    // empty last element, e.g. "h\r\nr\r\n" becomes "h\r\nr" and splits into two lines.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    // One header line, then one line for each record in list order.
    ASSERT_EQ(lines.size(), 1 + list->Count());
    const auto* first = dynamic_cast<const tQelObject*>(list->ItemAt(0));
    // The header is built from the first record and normalized with the same routine as the record
    // lines.
    QString header = first->ExportTitleString(u'\t');
    first->NormalizeExportString(header, u'\t');
    EXPECT_EQ(lines[0], header);
    for (int k = 0; k < list->Count(); ++k) {
        const auto* record = dynamic_cast<const tQelObject*>(list->ItemAt(k));
        QString line = record->ExportString(u'\t');
        record->NormalizeExportString(line, u'\t');
        EXPECT_EQ(lines[k + 1], line);
        // Every record line has the header's tab count, so the columns line up.
        EXPECT_EQ(lines[k + 1].count(u'\t'), lines[0].count(u'\t')) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Tabs, TextExport,
                         ::testing::Values(ExportCase{ttUzytkownicy, "użytkownicy.txt", "Żuk sp. z o.o."},
                                           ExportCase{ttKontrahenci, "kontrahenci.txt", "Kraków"},
                                           ExportCase{ttDziennik, "dziennik wertala.txt", "Wezwanie do zapłaty"},
                                           ExportCase{ttUmowy, "umowy.txt", "Przegląd instalacji elektrycznej"}));

TEST_F(DatabasesTool, StatisticsOfHeldAndMissingDatabases)
{
    // The first line gives the count, the second the file path.
    EXPECT_TRUE(ToolStatistics(ttUzytkownicy).startsWith(U("baza zawiera 2 pozycji\r\nplik ") + Uzytkownicy().fileName));
    EXPECT_TRUE(ToolStatistics(ttUmowy).startsWith(U("baza zawiera 2 pozycji\r\n")));
    // Invoices are not opened in this fixture, so there is no list and the statistics name the
    // expected file in the default folder.
    EXPECT_EQ(ToolDatabaseList(ttFaktury), nullptr);
    EXPECT_EQ(ToolStatistics(ttFaktury),
              U("brak pliku bazy danych\r\n(") + qel::DefaultDatabaseFolder() + U("Faktury.dat)"));
    EXPECT_TRUE(ModuleNotInstalled(ttFaktury).startsWith(U("Moduł obsługujący bazę „Faktury” nie jest zainstalowany")));
    qel::ScriptedPrompts script;
    OpenReferenceDatabases();
    // Banks are opened but have no file: both the count line and the missing-file line appear.
    EXPECT_EQ(ToolStatistics(ttBanki),
              U("baza zawiera 0 pozycji\r\nbrak pliku bazy danych\r\n(") + qel::DefaultDatabaseFolder() + U("banki.dat)"));
}

// A copy of the users file elsewhere: every record is there already.
TEST_F(DatabasesTool, MergingAFileWhoseRecordsAllExistSkipsThemAll)
{
    const QString other = home.file(QStringLiteral("inne/użytkownicy.dat"));
    ASSERT_TRUE(WriteFileBytes(other, ReadFileBytes(Uzytkownicy().fileName)));
    qel::ScriptedPrompts script;
    MergeOutcome outcome;
    ASSERT_TRUE(MergeFromFile(Uzytkownicy(), ttUzytkownicy, other, &outcome));
    // Read with the final message, the three values are the count before, the count after, and the
    // duplicates skipped.
    EXPECT_EQ(outcome, (MergeOutcome{2, 2, 2}));
    EXPECT_EQ(script.asked()[0].text, U("?</b>Lista użytkowników zawiera aktualnie <b>2</b> pozycji."));
    EXPECT_EQ(script.asked()[0].detail, U("Czy dodać do nich <b>2</b> z pliku ") + other + U("?"));
    EXPECT_EQ(script.asked().last().text,
              U("Baza użytkowników zawierała 2 pozycji, teraz zawiera ich 2. Pominiętych duplikatów: 2."));
}

// The new record goes in, the one held (letters in another case count as the
// same) is skipped, and a record twice in the file goes in once.
TEST_F(DatabasesTool, MergingAddsOnlyWhatTheDatabaseLacks)
{
    tQelList file;
    // Upper- and lower-case forms of the id count as the same record and are skipped.
    file.Add(Person("żuk", "ŻUK SP. Z O.O.", "ŁÓDŹ"));
    file.Add(Person("ŚWIT", "Świt", "Toruń"));
    // The repeated record goes in once; the second copy counts as skipped, giving 2 before, 3
    // after and 2 skipped.
    file.Add(Person("ŚWIT", "Świt", "Toruń"));
    const QString path = home.file(QStringLiteral("Kontrahenci-stare.dat"));
    ASSERT_TRUE(file.SaveToFile(path, false));
    qel::ScriptedPrompts script;
    MergeOutcome outcome;
    ASSERT_TRUE(MergeFromFile(Kontrahenci(), ttKontrahenci, path, &outcome));
    EXPECT_EQ(outcome, (MergeOutcome{2, 3, 2}));
    // The new record is appended after the two held ones, and the database is saved, as the file
    // count shows.
    EXPECT_EQ(static_cast<tQelItem*>(Kontrahenci().ItemAt(2))->dane[F::Id], U("ŚWIT"));
    EXPECT_EQ(CountIn(Kontrahenci().fileName), 3);
}

TEST_F(DatabasesTool, MergingDeclinedChangesNothing)
{
    const QString other = home.file(QStringLiteral("inne/kontrahenci.dat"));
    ASSERT_TRUE(WriteFileBytes(other, ReadFileBytes(Uzytkownicy().fileName)));
    const QByteArray before = ReadFileBytes(Kontrahenci().fileName);
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // Cancelling the first question returns false; the list and its file bytes stay as they were.
    EXPECT_FALSE(MergeFromFile(Kontrahenci(), ttKontrahenci, other));
    EXPECT_EQ(Kontrahenci().Count(), 2);
    EXPECT_EQ(ReadFileBytes(Kontrahenci().fileName), before);
}

TEST_F(DatabasesTool, MergingRefusesTheOwnFileAnEmptyFileAndOtherRecords)
{
    qel::ScriptedPrompts script;
    // Merging a database's own file raises an error instead of returning false.
    EXPECT_EQ(ErrorOf([] { MergeFromFile(Uzytkownicy(), ttUzytkownicy, Uzytkownicy().fileName); }),
              U("%Nie możesz zassać już wczytanej bazy użytkowników!"));

    const QString empty = home.file(QStringLiteral("pusty.dat"));
    tQelList none;
    ASSERT_TRUE(none.SaveToFile(empty, false));
    // An empty file or one holding another kind of record returns false with a message; neither
    // changes the counts.
    EXPECT_FALSE(MergeFromFile(Uzytkownicy(), ttUzytkownicy, empty));
    EXPECT_EQ(script.asked().last().text, U("Plik jest pusty!"));

    EXPECT_FALSE(MergeFromFile(Uzytkownicy(), ttUzytkownicy, Dziennik().fileName));
    EXPECT_EQ(script.asked().last().text, U("Ten plik nie zawiera użytkowników!"));
    EXPECT_FALSE(MergeFromFile(Dziennik(), ttDziennik, Kontrahenci().fileName));
    EXPECT_EQ(script.asked().last().text, U("Ten plik nie zawiera wpisów Dziennika!"));
    EXPECT_EQ(Uzytkownicy().Count(), 2);
    EXPECT_EQ(Dziennik().Count(), 2);
}

// The file is taken out of the big copy to where the user says, then merged:
// the record deleted since the copy comes back.
TEST_F(DatabasesTool, MergingFromABackupCopyExtractsTheFileFirst)
{
    qel::ScriptedPrompts script;
    // The archive holds both users; one is deleted and saved after it, so the archive has a record
    // the database lacks.
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString archive = LastBigCopy();
    Uzytkownicy().Delete(1);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    // Cleared so that the first recorded prompt is the extraction question.
    script.clear();

    const QString extracted = home.file(QStringLiteral("wypakowane/Użytkownicy.dat"));
    // The extraction target's folder must exist before the path is given.
    ASSERT_TRUE(qel::MakeFolder(QFileInfo(extracted).path()));
    script.answer(Answer(qel::mrOk, extracted));
    MergeOutcome outcome;
    ASSERT_TRUE(MergeFromFile(Uzytkownicy(), ttUzytkownicy, archive, &outcome));
    const qel::Prompt& where = script.asked()[0];
    EXPECT_EQ(where.kind, qel::Prompt::Kind::SaveFile);
    EXPECT_EQ(where.title, U("Gdzie wypakować ten plik?"));
    // The suggested place is the desktop, under the database's file name.
    EXPECT_EQ(where.value, QDir(qel::DesktopFolder()).filePath(U("Użytkownicy.dat")));
    EXPECT_TRUE(script.asked()[1].text.startsWith(U("Plik wypakowano pomyślnie")));
    EXPECT_EQ(CountIn(extracted), 2);
    // One user before, two after, and the user still held skipped; the deleted one comes back at
    // index 1.
    EXPECT_EQ(outcome, (MergeOutcome{1, 2, 1}));
    EXPECT_EQ(static_cast<tQelItem*>(Uzytkownicy().ItemAt(1))->dane[F::Id], U("NOW"));
}

// Unpacking over the database's own file would replace what it is to be added to.
TEST_F(DatabasesTool, ABackupCopyIsNotUnpackedOverTheDatabasesOwnFile)
{
    qel::ScriptedPrompts script;
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QByteArray before = ReadFileBytes(Kontrahenci().fileName);
    // The extraction prompt is answered with the database's own path; the tool raises the own-file
    // error and the file's bytes stay unchanged.
    script.answer(Answer(qel::mrOk, Kontrahenci().fileName));
    EXPECT_EQ(ErrorOf([] { MergeFromFile(Kontrahenci(), ttKontrahenci, LastBigCopy()); }),
              U("%Nie możesz zassać już wczytanej bazy kontrahentów!"));
    EXPECT_EQ(ReadFileBytes(Kontrahenci().fileName), before);
}

TEST_F(DatabasesTool, MergeAsksForTheFileWithTheBackupsInTheFilter)
{
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // The open prompt is cancelled, so the call returns false after one prompt.
    EXPECT_FALSE(MergeIntoDatabase(Uzytkownicy(), ttUzytkownicy));
    const qel::Prompt& open = script.asked()[0];
    EXPECT_EQ(open.kind, qel::Prompt::Kind::OpenFile);
    EXPECT_EQ(open.title, U("Import z pliku"));
    EXPECT_EQ(open.value, QDir(qel::ProgramFolder()).filePath(U("użytkownicy.dat")));
    // Besides the plain file name, the filter offers backup archives of both kinds.
    EXPECT_EQ(open.items.join(u'|'), U("Pliki użytkownicy.dat (użytkownicy.dat*)|Kopie zapasowe *.cab (qelkopia*.cab)|"
                                       "Kopie zapasowe *.qel (qelkopia*.qel)"));
}

// The pick lists the contractors sorted, each once; the one equal to a user
// is asked about, and kept out (yes) or added (no).
class CopyingPersons : public DatabasesTool, public ::testing::WithParamInterface<int> {};

TEST_P(CopyingPersons, AsksAboutDuplicates)
{
    // The answer to the duplicate question: OK skips the duplicate, Cancel adds it.
    const int answer = GetParam();
    {
        const int users = Uzytkownicy().Count();
        qel::ScriptedPrompts script;
        qel::Reply pick;
        // Both rows are picked: the contractor not yet a user and the one who is.
        pick.indexes = {0, 1};
        script.answer(pick).answer(answer);
        const int added = CopyPersons(PersonSource::Contractors, Uzytkownicy(), true);
        const qel::Prompt& p = script.asked()[0];
        EXPECT_EQ(p.kind, qel::Prompt::Kind::Pick);
        EXPECT_TRUE(p.multiSelect);
        EXPECT_EQ(p.title, U("Import użytkowników"));
        EXPECT_EQ(p.text, U("Wybierz jednego lub kilku użytkowników"));
        // Rows are sorted by id; each shows id and name, city and the tax number.
        EXPECT_EQ(p.items, (QStringList{U("<b>KOW</b>: Kowalski • ,  <b>Kraków</b> • 725-000-12-34"),
                                         U("<b>ŻUK</b>: Żuk sp. z o.o. • ,  <b>Łódź</b> • 725-000-12-34")}));
        EXPECT_EQ(script.asked()[1].text, U("?Zignorować duplikat?"));
        // Skipping the duplicate adds 1, adding it anyway gives 2; the file count shows the users
        // were saved.
        EXPECT_EQ(added, answer == qel::mrOk ? 1 : 2);
        EXPECT_EQ(Uzytkownicy().Count(), users + added);
        EXPECT_EQ(CountIn(Uzytkownicy().fileName), users + added);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CopyingPersons, ::testing::Values(qel::mrOk, qel::mrCancel));

TEST_F(DatabasesTool, PersonsOfTheJournalAndTheContractsTakeTheirSide)
{
    const auto ids = [](const QList<PersonChoice>& choices) {
        QStringList list;
        for (const PersonChoice& c : choices)
            list << (*c.person)[F::Id];
        return list;
    };
    // True selects the issuer side, false the recipient side; the two entries share one issuer,
    // listed once.
    EXPECT_EQ(ids(PersonChoices(Dziennik(), true)), QStringList{U("ŻUK")});
    EXPECT_EQ(ids(PersonChoices(Dziennik(), false)), (QStringList{U("KOW"), U("ŚWIT")}));
    // Both contracts are copies of one sample, so each side yields a single id.
    EXPECT_EQ(ids(PersonChoices(Umowy(), true)), QStringList{U("ŻUK")});
    EXPECT_EQ(ids(PersonChoices(Umowy(), false)), QStringList{U("KOWAL")});
    // Invoices are not open in this fixture, and the copy returns -1.
    EXPECT_EQ(CopyPersons(PersonSource::Invoices, Kontrahenci(), false), -1);
}

// The files go to the folder and the registry says so: a new run finds them
// there with their records.
TEST_F(DatabasesTool, MovedDatabasesAreFoundThereAfterARestart)
{
    const QString folder = home.file(QStringLiteral("bazy"));
    ASSERT_TRUE(qel::MakeFolder(folder));
    const QString oldUsers = Uzytkownicy().fileName;
    {
        qel::ScriptedPrompts script;
        // The first answer confirms moving all databases; the second ticks "don't show again" on
        // the next question.
        script.answer(qel::mrOk);
        qel::Reply silence;
        silence.dontShowAgain = true;
        script.answer(silence);
        // Six database files are moved.
        EXPECT_EQ(MoveDatabasesToFolder(folder), 6);
        EXPECT_EQ(script.asked()[0].text, U("?Czy przenieść wszystkie bazy do tego katalogu?"));
        // The second question's key is built from the target folder with a trailing slash.
        EXPECT_EQ(script.asked()[1].key, MoveQuestionKey(folder + u'/'));
        EXPECT_TRUE(script.asked()[1].offerDontShowAgain);
        EXPECT_EQ(script.asked().size(), 2);  // the other files move without asking
    }
    // The key is a fixed prefix followed by the folder as given.
    EXPECT_EQ(MoveQuestionKey(U("/x/")), U("3761przenies_/x/"));
    EXPECT_FALSE(QFileInfo::exists(oldUsers));
    EXPECT_EQ(Uzytkownicy().fileName, folder + U("/Użytkownicy.dat"));
    // The open database saves to its new file without taking the move for another program's write.
    {
        qel::ScriptedPrompts script;
        Uzytkownicy().Add(Person("NOWY", "Nowy", "Opole"));
        EXPECT_TRUE(Uzytkownicy().Save());
        EXPECT_TRUE(script.asked().isEmpty());
    }
    // A nested session starts afresh, so the paths read below come from stored settings and not
    // from lists still held.
    qel::SessionScope restart;
    qel::ScriptedPrompts script;
    OpenAll();
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(Uzytkownicy().fileName, folder + U("/Użytkownicy.dat"));
    // Two users from setup plus the one added after the move.
    EXPECT_EQ(Uzytkownicy().Count(), 3);
    EXPECT_EQ(Kontrahenci().fileName, folder + U("/Kontrahenci.dat"));
    EXPECT_EQ(Dziennik().Count(), 2);
    EXPECT_EQ(Umowy().fileName, folder + U("/Umowy.dat"));
}

TEST_F(DatabasesTool, MovingLeavesAFileTheFolderHoldsAlreadyAndChecksTheFolder)
{
    const QString folder = home.file(QStringLiteral("bazy"));
    // The target already has a contractors file with other content.
    ASSERT_TRUE(WriteFileBytes(folder + U("/Kontrahenci.dat"), "inne dane"));
    const QString oldContractors = Kontrahenci().fileName;
    qel::ScriptedPrompts script;
    // Only five files move: the contractors database keeps its old path, and the file already in
    // the folder is not overwritten.
    EXPECT_EQ(MoveDatabasesToFolder(folder), 5);
    EXPECT_EQ(Kontrahenci().fileName, oldContractors);
    EXPECT_EQ(ReadFileBytes(folder + U("/Kontrahenci.dat")), QByteArray("inne dane"));
    // A folder that does not exist raises an error naming the path, then the message on the next
    // line.
    EXPECT_EQ(ErrorOf([&] { MoveDatabasesToFolder(folder + U("/nie ma")); }),
              U("%") + folder + U("/nie ma\r\nTen katalog nie istnieje!"));
}

}  // namespace
