/*
 * Tests data sets: cabinet archives of the program's user database files that are kept in step on
 * a save of all databases and can be switched by closing into a set, starting from empty
 * databases, or opening and restoring a set. The DataSets fixture builds a scratch home with seven
 * user databases holding one record each, a reference banks database and a folder for sets, then
 * calls InstallDataSets. Tests queue answers with ScriptedPrompts::answer and read back what was
 * asked from asked(). They check archive entries with the cab tools, and also the stored setting,
 * the caption, the log and the report. Failure cases check that database files, the previous set
 * and the active set stay unchanged. The last test starts this same test binary as a child running
 * DataSetNeighbour.Run to play another program on the same data.
 */
#include "care/data_sets.h"
#include "core/database.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/atomic_file.h"
#include "platform/cp1250.h"
#include "platform/instance_mark.h"
#include "platform/paths.h"
#include "cab_tools.h"
#include "file_permissions.h"
#include "raised_error.h"
#include "scratch_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <iostream>
#include <string>

namespace {

// The user databases of a run of the program.
constexpr std::array<int, 7> kUserDatabases = {qel::dbJournal,       qel::dbContractors,         qel::dbUsers,
                                               qel::dbCashReport,    qel::dbPlan,                qel::dbCollectiveTransfers,
                                               qel::dbContracts};

// Joins the program folder with the database's default file name; the result is both where the
// seed file is written and what set entries are compared against.
QString InProgram(int database)
{
    return QDir(qel::ProgramFolder()).filePath(qel::DatabaseDefaultFileName(database));
}

// Reads the first string field of each loaded item through a cast to TqelGenericItem; a freshly
// seeded database therefore yields one name, its identifier.
QStringList Names(const tQelList& list)
{
    QStringList names;
    for (int k = 0; k < list.LoadedCount(); ++k)
        names << static_cast<const TqelGenericItem*>(list.ItemAt(k))->g.s[0];
    return names;
}

// A failed load is a non-fatal failure that carries the path, and the names are returned either
// way.
QStringList NamesInFile(const QString& path)
{
    tQelList list;
    EXPECT_TRUE(list.LoadFromFile(path, false)) << qPrintable(path);
    return Names(list);
}

// Only the first string field is set, which is all Names reads back.
void Add(tQelList& list, const QString& name)
{
    auto* item = new TqelGenericItem;
    item->g.s[0] = name;
    list.Add(item);
}

// The persisted path of the active set; an empty string means no set is stored for the next run.
QString StoredDataSet()
{
    return qel::ReadSetting(QStringLiteral("- Ścieżki"), QStringLiteral("Zestaw danych"));
}

// A reply whose text is a path, used to answer a file dialog prompt.
qel::Reply FileAnswer(const QString& path)
{
    qel::Reply reply;
    reply.text = path;
    return reply;
}

// A home with the program's seven user databases open, one record in each,
// a reference database beside them, and a folder for the sets.
class DataSets : public ::testing::Test {
protected:
    // Each user database file is written with one item named after its identifier before the
    // matching list is constructed from it. The out path is not checked. The banks file holds raw
    // bytes rather than a list, and the first test shows it never enters a set. InstallDataSets
    // runs last, once every database is open.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        for (size_t k = 0; k < kUserDatabases.size(); ++k) {
            tQelList file;
            Add(file, qel::DatabaseIdentifier(kUserDatabases[k]));
            // ASSERT_TRUE returns from SetUp on the first failed write, leaving later databases
            // unconstructed.
            ASSERT_TRUE(file.SaveToFile(InProgram(kUserDatabases[k]), false));
            QString path;
            qel::ConstructDatabase(lists[k], kUserDatabases[k], path);
        }
        ASSERT_TRUE(WriteFileBytes(InProgram(qel::dbBanks), "banki"));
        QString path;
        qel::ConstructDatabase(banks, qel::dbBanks, path);
        ASSERT_TRUE(qel::MakeFolder(folder));
        InstallDataSets();
    }
    // Clears the after-save-all callback so nothing this test installed runs during the next one.
    void TearDown() override { qel::SetAfterSaveAll({}); }

    // Finds the list at the same position as the index in kUserDatabases; any other index, dbBanks
    // included, gives banks.
    tQelList& Db(int index)
    {
        for (size_t k = 0; k < kUserDatabases.size(); ++k)
            if (kUserDatabases[k] == index)
                return lists[k];
        return banks;
    }

    // A snapshot of the seven user database files keyed by path; equal snapshots before and after
    // an operation show it wrote none of them. Banks is left out.
    QMap<QString, QByteArray> DatabaseFiles() const
    {
        QMap<QString, QByteArray> files;
        for (int index : kUserDatabases)
            files[InProgram(index)] = ReadFileBytes(InProgram(index));
        return files;
    }

    // Left in the sets' folder besides the sets: nothing.
    QStringList Leftovers() const
    {
        // Hidden entries are listed too, so a hidden file left behind by writing the set also
        // counts; only the set's own name is removed.
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QFileInfo(set).fileName());
        return left;
    }

    // Fixed clock value; it is the time shown in the log lines the tests expect.
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    std::array<tQelList, kUserDatabases.size()> lists;
    tQelList banks;
    // Needs home to be constructed already, which holds because members initialise in declaration
    // order and home is declared first.
    QString folder = home.file(QStringLiteral("zestawy"));
    // The name has a space and a non-ASCII letter; the caption test expects this file name
    // exactly.
    QString set = folder + QStringLiteral("/Mój zestaw danych.qel");
};

}  // namespace

// Only a save of all databases writes the set, from every user database's
// file; the path is kept for the next run and the caption names the set.
TEST_F(DataSets, ASaveOfAllDatabasesBringsTheSetUpToDate)
{
    qel::ScriptedPrompts script;
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    EXPECT_EQ(StoredDataSet(), QString());
    // Returns false only because the file does not exist yet. The set is still made active, since
    // the next save of all writes it, while the caption stays plain until then.
    EXPECT_FALSE(SetActiveDataSet(set));  // no file yet
    EXPECT_EQ(DataSetCaption(QStringLiteral("Mirtal")), QStringLiteral("Mirtal"));

    ASSERT_TRUE(qel::SaveAllUserDatabases());
    QStringList expected;
    for (int index : kUserDatabases)
        expected << qel::DatabaseDefaultFileName(index);
    // Both lists are sorted because archive order is not part of the check.
    QStringList names = CabextractNames(set);
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);  // the reference database stays out
    EXPECT_EQ(DataSetCaption(QStringLiteral("Mirtal")), QStringLiteral("Mirtal    [Mój zestaw danych.qel]"));
    EXPECT_EQ(StoredDataSet(), qel::StoredPath(set));
    // The setting holds the path in its stored form with a C: drive prefix, not the scratch home's
    // own path.
    EXPECT_TRUE(StoredDataSet().startsWith(QStringLiteral("C:\\")));

    // A save of one database leaves the set as it was; the next save of all
    // brings it up to date.
    const QByteArray before = CabextractEntry(set, QStringLiteral("Kontrahenci.dat"));
    // Saving one list through Save does not trigger the set write; only SaveAllUserDatabases does.
    Add(Db(qel::dbContractors), QStringLiteral("Nowy kontrahent"));
    ASSERT_TRUE(Db(qel::dbContractors).Save());
    EXPECT_EQ(CabextractEntry(set, QStringLiteral("Kontrahenci.dat")), before);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    EXPECT_EQ(CabextractEntry(set, QStringLiteral("Kontrahenci.dat")), ReadFileBytes(InProgram(qel::dbContractors)));
    // Synchronising asks nothing and leaves no temporary file beside the set.
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(Leftovers(), QStringList());

    // The next run finds the set in use.
    qel::SessionScope next;
    InstallDataSets();
    EXPECT_EQ(ActiveDataSet(), set);
}

TEST_F(DataSets, SwitchingOffStopsTheSynchronisation)
{
    qel::ScriptedPrompts script;
    // ErrorOf captures the raised message; switching off with no active set is an error, not a
    // question.
    EXPECT_EQ(ErrorOf([] { SwitchOffDataSet(); }), QStringLiteral("%Zestaw danych nie był aktywny."));
    SetActiveDataSet(set);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    const QByteArray synchronised = ReadFileBytes(set);

    // Each SwitchOffDataSet call asks one question: the first is answered No and keeps the set,
    // the second Ok switches it off.
    script.answer(qel::mrNo).answer(qel::mrOk);
    SwitchOffDataSet();
    EXPECT_EQ(ActiveDataSet(), set);
    SwitchOffDataSet();
    EXPECT_EQ(ActiveDataSet(), QString());
    EXPECT_EQ(StoredDataSet(), QString());
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("?Czy wyłączyć zestaw danych?"));
    EXPECT_TRUE(script.asked()[1].detail.startsWith(set + QStringLiteral("\r\nWszystkie dane zostaną zachowane")));

    Add(Db(qel::dbContractors), QStringLiteral("Po wyłączeniu"));
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    // Once switched off, a save of all no longer touches the set file.
    EXPECT_EQ(ReadFileBytes(set), synchronised);
    EXPECT_EQ(DataSetCaption(QStringLiteral("Mirtal")), QStringLiteral("Mirtal"));
}

// The data go into a new set, the program starts from empty databases, new
// data go into a second set, and opening the first brings its data back.
TEST_F(DataSets, ARoundTripThroughTwoSets)
{
    const QString first = folder + QStringLiteral("/pierwszy.qel");
    const QString second = folder + QStringLiteral("/drugi.qel");
    const QMap<QString, QByteArray> original = DatabaseFiles();
    qel::ScriptedPrompts script;

    // First Ok confirms the change, then the save dialog is answered with the first set's path;
    // the dialog proposes the default set name in the program folder.
    script.answer(qel::mrOk).answer(FileAnswer(first));
    ASSERT_TRUE(CloseIntoDataSet());
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Czy chcesz zmienić zestaw danych?"));
    EXPECT_EQ(script.asked()[1].title, QStringLiteral("Zapisz zestaw danych"));
    EXPECT_EQ(script.asked()[1].value, qel::ProgramFolder() + QStringLiteral("/Mój zestaw danych.qel"));
    EXPECT_EQ(ActiveDataSet(), first);
    EXPECT_EQ(CabextractEntry(first, QStringLiteral("Kontrahenci.dat")), original[InProgram(qel::dbContractors)]);
    // The log is stored in CP1250, so it is decoded before searching.
    EXPECT_TRUE(qel::DecodeCp1250(ReadFileBytes(qel::ProgramLogFile()))
                    .contains(QStringLiteral("21-12-2002 15:30:00 - CABBER: Zamykamy zestaw danych ") + first));

    script.clear();
    // Three confirmations: using an empty set, closing the current set into its file, and emptying
    // every database.
    script.answer(qel::mrOk).answer(qel::mrOk).answer(qel::mrOk);
    ASSERT_TRUE(UseEmptyDataSet());
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Czy na pewno użyć pustego zestawu danych?"));
    EXPECT_TRUE(script.asked()[0].detail.endsWith(QStringLiteral("\r\n") + first));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("?Czy chcesz zamknąć ten zestaw danych?"));
    EXPECT_EQ(script.asked()[2].text, QStringLiteral("?Czy na pewno opróżnić wszystkie bazy?"));
    // Both the loaded lists and their files must end up empty.
    for (int index : kUserDatabases) {
        EXPECT_EQ(Db(index).LoadedCount(), 0) << index;
        EXPECT_EQ(NamesInFile(InProgram(index)), QStringList()) << index;
    }
    EXPECT_EQ(ActiveDataSet(), QString());
    EXPECT_EQ(StoredDataSet(), QString());

    // Added in memory only; CloseIntoDataSet still carries it into the second set, as the check on
    // its entry shows.
    Add(Db(qel::dbContractors), QStringLiteral("Drugi kontrahent"));
    script.clear();
    script.answer(qel::mrOk).answer(FileAnswer(second));
    ASSERT_TRUE(CloseIntoDataSet());

    script.clear();
    // Ok to change, the first set's path to the open dialog, and No to the offer of a detailed
    // report.
    script.answer(qel::mrOk).answer(FileAnswer(first)).answer(qel::mrNo);
    ASSERT_TRUE(OpenDataSet());
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[1].title, QStringLiteral("Odczytaj zestaw danych"));
    EXPECT_EQ(script.asked()[2].text, QStringLiteral("?Odczytano zestaw danych ") + first);
    EXPECT_EQ(script.asked()[2].detail,
              QStringLiteral("- baz odczytanych: 7, brakowało 0 baz.\r\nCzy wyświetlić szczegółowy raport?"));
    // Restoring brings back the files byte for byte as they were before the first close.
    EXPECT_EQ(DatabaseFiles(), original);
    for (int index : kUserDatabases)
        EXPECT_EQ(Names(Db(index)), QStringList{qel::DatabaseIdentifier(index)}) << index;
    EXPECT_TRUE(CabextractEntry(second, QStringLiteral("Kontrahenci.dat")).contains("Drugi kontrahent"));
    EXPECT_EQ(ActiveDataSet(), first);
    EXPECT_EQ(StoredDataSet(), qel::StoredPath(first));
}

// Fewer than six files, a file that is no cabinet, and a set whose data are
// damaged are refused with the reason, and nothing changes.
TEST_F(DataSets, ASetThatCannotBeReadChangesNothing)
{
    const QString good = home.file(QStringLiteral("dobry.qel"));
    // Writes a good set, then deactivates it; the second save of all leaves that file as it is.
    SetActiveDataSet(good);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    SetActiveDataSet(QString());
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    QByteArray damaged = ReadFileBytes(good);
    // Inverts the bytes of the tail, so the file is still opened as a cabinet but extraction
    // fails, as the third case expects.
    for (qsizetype i = damaged.size() - 41; i < damaged.size(); ++i)
        damaged[i] = char(~damaged[i]);
    QStringList five;
    for (int k = 0; k < 5; ++k)
        five << InProgram(kUserDatabases[size_t(k)]);

    // Each case writes a file at the path; an empty head means the prompt text is just a percent
    // sign and the path.
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* head;    // the message's head line, after the path when empty
        const char* detail;  // how the detail starts
    } cases[] = {
        {"pięć plików", [&](const QString& path) { return GcabCreate(path, five); }, "",
         "Ten zestaw jest pusty lub o złym formacie!"},
        {"nie archiwum", [](const QString& path) { return WriteFileBytes(path, "to nie jest zestaw danych"); }, "",
         "Ten zestaw jest pusty lub o złym formacie!\r\nPlik "},
        {"uszkodzony", [&](const QString& path) { return WriteFileBytes(path, damaged); },
         "%Nie udało się odczytać zestawu danych ", "Nie udało się wypakować pliku"},
    };
    const QMap<QString, QByteArray> files = DatabaseFiles();
    for (const auto& c : cases) {
        const QString path = folder + u'/' + QString::fromUtf8(c.name) + QStringLiteral(".qel");
        ASSERT_TRUE(c.make(path)) << c.name;
        qel::ScriptedPrompts script;
        EXPECT_FALSE(RestoreDataSet(path)) << c.name;
        ASSERT_EQ(script.asked().size(), 1) << c.name;
        const QString head = QString::fromUtf8(c.head);
        EXPECT_EQ(script.asked()[0].text, head.isEmpty() ? u'%' + path : head + path) << c.name;
        EXPECT_TRUE(script.asked()[0].detail.startsWith(QString::fromUtf8(c.detail)))
            << c.name << ": " << script.asked()[0].detail.toStdString();
        EXPECT_EQ(DatabaseFiles(), files) << c.name;
        EXPECT_EQ(Names(Db(qel::dbContractors)), QStringList{qel::DatabaseIdentifier(qel::dbContractors)});
        EXPECT_EQ(ActiveDataSet(), QString()) << c.name;
        // No ".kopia-" backup may remain in the program folder after a refused restore.
        EXPECT_EQ(QDir(qel::ProgramFolder()).entryList({QStringLiteral(".kopia-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << c.name;
    }
}

// A set without the contracts: the count differs, so the user is asked; the
// contracts are emptied in memory and in their file and reported missing.
TEST_F(DataSets, ADatabaseTheSetLacksIsEmptiedAndCountedMissing)
{
    // Every user database except the contracts, so the set holds six files against the seven in
    // use.
    QStringList six;
    for (int index : kUserDatabases)
        if (index != qel::dbContracts)
            six << InProgram(index);
    const QString path = folder + QStringLiteral("/bez umów.cab");
    ASSERT_TRUE(GcabCreate(path, six));
    // Saved after the set was made, so a successful restore must replace it with the set's
    // version.
    Add(Db(qel::dbContractors), QStringLiteral("Po zestawie"));
    ASSERT_TRUE(Db(qel::dbContractors).Save());
    const QMap<QString, QByteArray> files = DatabaseFiles();

    qel::ScriptedPrompts script;
    // No to the count question aborts; the abort notice is the second prompt and needs no answer.
    script.answer(qel::mrNo);
    EXPECT_FALSE(RestoreDataSet(path));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Dotychczas używany zestaw baz zawierał 7 plików, ten który "
                                                     "próbujesz otworzyć zawiera plików 6."));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("%Przerwano zmianę zestawu danych."));
    EXPECT_EQ(DatabaseFiles(), files);
    EXPECT_EQ(Db(qel::dbContracts).LoadedCount(), 1);

    script.clear();
    // Ok to the count question and Ok to the report offer, which brings the report as a third
    // prompt.
    script.answer(qel::mrOk).answer(qel::mrOk);
    ASSERT_TRUE(RestoreDataSet(path));
    EXPECT_EQ(Db(qel::dbContracts).LoadedCount(), 0);
    EXPECT_EQ(NamesInFile(InProgram(qel::dbContracts)), QStringList());
    EXPECT_EQ(Names(Db(qel::dbContractors)), QStringList{qel::DatabaseIdentifier(qel::dbContractors)});
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[1].detail,
              QStringLiteral("- baz odczytanych: 6, brakowało 1 baz.\r\nCzy wyświetlić szczegółowy raport?"));
    const qel::Prompt& report = script.asked()[2];
    EXPECT_EQ(report.kind, qel::Prompt::Kind::MessageList);
    EXPECT_EQ(report.title, QStringLiteral("Raport"));
    EXPECT_EQ(report.text, QStringLiteral("Raport odtwarzania"));
    const QString missing = QStringLiteral("21-12-2002 15:30:00 - CABBER: ") + InProgram(qel::dbContracts)
                            + QStringLiteral(" - nie było pliku w zestawie ") + path;
    // The report starts with the restore line, followed by one line per missing database.
    EXPECT_EQ(DataSetReport(),
              (QStringList{QStringLiteral("21-12-2002 15:30:00 - CABBER: Odtwarzamy zestaw danych ") + path, missing}));
    EXPECT_TRUE(report.detail.contains(missing));
    EXPECT_TRUE(qel::DecodeCp1250(ReadFileBytes(qel::ProgramLogFile())).contains(missing + QStringLiteral("\r\n")));
    EXPECT_EQ(ActiveDataSet(), path);
    EXPECT_EQ(StoredDataSet(), qel::StoredPath(path));
}

// A read-only folder: the user hears which file and why, the previous set
// stays whole, and a new set there does not become the active one.
TEST_F(DataSets, AReadOnlyFolderKeepsThePreviousSetAndSaysWhy)
{
    SetActiveDataSet(set);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    const QByteArray previous = ReadFileBytes(set);
    Add(Db(qel::dbContractors), QStringLiteral("Nowy"));
    qel::ScriptedPrompts script;
    {
        PermissionsApply permissions;
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Returns false for the failed set write even though the databases themselves are saved,
        // as checked below.
        EXPECT_FALSE(qel::SaveAllUserDatabases());
        // Write permission comes back inside the scope so later steps can write to the folder
        // again.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("!Nie udało się zapisać zestawu danych."));
    EXPECT_TRUE(script.asked()[0].detail.contains(set + QStringLiteral(": brak uprawnień do zapisu w tym miejscu")))
        << script.asked()[0].detail.toStdString();
    EXPECT_EQ(ReadFileBytes(set), previous);
    EXPECT_EQ(Leftovers(), QStringList());
    EXPECT_EQ(ActiveDataSet(), set);
    // Two names: the seeded record and the one added above.
    EXPECT_EQ(NamesInFile(InProgram(qel::dbContractors)).size(), 2);  // the databases are saved

    // Into a new set in such a folder: refused, no set active.
    SetActiveDataSet(QString());
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    const QString other = folder + QStringLiteral("/nowy.qel");
    script.clear();
    script.answer(qel::mrOk).answer(FileAnswer(other));
    {
        PermissionsApply permissions;
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_FALSE(CloseIntoDataSet());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(ActiveDataSet(), QString());
    EXPECT_EQ(StoredDataSet(), QString());
}

// A full disk: the databases and the previous set stay as they were.
TEST_F(DataSets, AFullDiskKeepsThePreviousSetAndTheDatabases)
{
    SetActiveDataSet(set);
    ASSERT_TRUE(qel::SaveAllUserDatabases());
    const QByteArray previous = ReadFileBytes(set);
    const QMap<QString, QByteArray> files = DatabaseFiles();
    Add(Db(qel::dbContractors), QStringLiteral("Nowy"));
    qel::ScriptedPrompts script;
    // Writes fail with ENOSPC until the call with 0 turns this off.
    qel::SimulateWriteFailure(ENOSPC);
    EXPECT_FALSE(qel::SaveAllUserDatabases());
    qel::SimulateWriteFailure(0);
    bool told = false;
    // Other prompts may appear too, so the set's failure message is looked for among all of them.
    for (const qel::Prompt& p : script.asked())
        if (p.text == QStringLiteral("!Nie udało się zapisać zestawu danych.")) {
            told = true;
            EXPECT_TRUE(p.detail.contains(set + QStringLiteral(": brak miejsca na dysku"))) << p.detail.toStdString();
        }
    EXPECT_TRUE(told);
    EXPECT_EQ(ReadFileBytes(set), previous);
    EXPECT_EQ(DatabaseFiles(), files);
    EXPECT_EQ(Leftovers(), QStringList());
}

// Runs only as a child of the test below: another program on the same data
// until its input closes.
TEST(DataSetNeighbour, Run)
{
    // An empty role means the binary was not started by the parent test, so this test is skipped.
    const QByteArray role = qgetenv("MIRTAL_DATA_SET_NEIGHBOUR");
    if (role.isEmpty())
        GTEST_SKIP() << "runs only as a child";
    // Points the child's home at the parent's scratch home so both work on the same data.
    qputenv("QEL_HOME", qgetenv("MIRTAL_DATA_SET_HOME"));
    const QString self = QCoreApplication::applicationFilePath();
    // Only the "mark" role creates an instance mark; the "family" role runs from the copied binary
    // instead.
    if (role == "mark")
        qel::CreateInstanceMark(self);
    // "ready" tells the parent setup is done; getline then blocks until the parent closes the
    // child's input.
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    if (role == "mark")
        qel::DeleteInstanceMark(self);
}

// Another program of the family, or another copy of this one, on the same
// data: switching sets is refused before anything is asked or written.
TEST_F(DataSets, SwitchingIsRefusedWhileAnotherProgramRuns)
{
    // A copy of this binary under another name plays another program of the family.
    const QString family = home.file(QStringLiteral("mirtal2"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), family));
    const struct {
        const char* role;
        QString program;
    } cases[] = {
        {"family", family},
        {"mark", QCoreApplication::applicationFilePath()},
    };
    for (const auto& c : cases) {
        QProcess neighbour;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRTAL_DATA_SET_NEIGHBOUR"), QString::fromLatin1(c.role));
        env.insert(QStringLiteral("MIRTAL_DATA_SET_HOME"), home.path());
        neighbour.setProcessEnvironment(env);
        // The filter makes the child run only the neighbour test.
        neighbour.start(c.program, {QStringLiteral("--gtest_filter=DataSetNeighbour.Run"), QStringLiteral("--gtest_repeat=1")});
        QByteArray out;
        // Reads output until "ready" arrives or no data comes within the timeout.
        while (!out.contains("ready") && neighbour.waitForReadyRead(30000))
            out += neighbour.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << c.role;

        qel::ScriptedPrompts script;
        const QString refused = QStringLiteral("%Nie mogę przełączyć zestawu danych, gdy są uruchomione jakiekolwiek "
                                               "inne programy QEL. Zamknij wszystkie!");
        EXPECT_EQ(ErrorOf([] { CloseIntoDataSet(); }), refused) << c.role;
        EXPECT_EQ(ErrorOf([] { OpenDataSet(); }), refused) << c.role;
        // The refusal is raised before any question is asked.
        EXPECT_TRUE(script.asked().isEmpty()) << c.role;
        // Closing the child's input ends its getline, so a mark child deletes its mark and exits.
        neighbour.closeWriteChannel();
        EXPECT_TRUE(neighbour.waitForFinished(30000)) << c.role;

        // Alone again, the question comes.
        script.answer(qel::mrNo);
        EXPECT_FALSE(CloseIntoDataSet()) << c.role;
        EXPECT_EQ(script.asked().size(), 1) << c.role;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(ActiveDataSet(), QString());
}
