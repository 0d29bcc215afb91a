/*
 * Checks the database layer. It covers the catalogue of database identifiers and default file
 * names, and how ConstructDatabase finds, offers or creates each list's file and records its
 * location in both registry hives. It also covers how tQelList saves and loads files with their
 * safeguards (a concurrent change, much smaller data, read-only, unreadable or damaged files,
 * failed writes, missing folders), emergency and damage copies, text export, reads on the
 * background thread, and records whose save failed. Each test runs in a ScratchHome whose clock is
 * fixed at kNow, so time-stamped copy names and log lines are exact. Every question is answered
 * and recorded by qel::ScriptedPrompts.
 */
#include "core/background_reads.h"
#include "core/database.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/log_file.h"
#include "core/session.h"
#include "core/settings.h"
#include "file_permissions.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The fixed clock. The emergency copy suffix ".akz.20021221.153000", the damage copy prefix
// "_akz_021221_153000_" and the log stamp "21-12-2002 15:30:00" all come from it.
constexpr const char* kNow = "2002-12-21T15:30:00";

class Database : public ::testing::Test {
protected:
    // Runs before every test, so the persistent classes are registered before any list is saved or
    // loaded.
    void SetUp() override { qel::RegisterPersistentClasses(); }

    // Member initialisers run before SetUp, so every test already has its own home and clock.
    ScratchHome home{kNow};

    static QString InProgramFolder(const QString& name) { return qel::WithTrailingSlash(qel::ProgramFolder()) + name; }

    // Each item's first string is the text followed by its index, e.g. "Łukasz Żółkiewski0", and
    // later checks rely on that. The list takes the items through Add.
    static void Fill(tQelList& list, int count, const QString& text = QStringLiteral("Łukasz Żółkiewski"))
    {
        for (int k = 0; k < count; ++k) {
            auto* item = new TqelGenericItem;
            item->g.s[0] = text + QString::number(k);
            list.Add(item);
        }
    }

    // Gives the exact bytes a list of that many Fill items saves as. Tests use them to lay out
    // files of known content or to compare a file with what a list would write.
    static QByteArray ListBytes(int count)
    {
        tQelList list;
        Fill(list, count);
        tQelStream stream;
        list.SaveToStream(stream);
        return stream.Data();
    }

    // Text and detail are searched together because a reason may sit in either part of the
    // question.
    static bool AnyAskedContains(const qel::ScriptedPrompts& script, const QString& part)
    {
        for (const auto& p : script.asked())
            if ((p.text + p.detail).contains(part))
                return true;
        return false;
    }
};

// OK with "don't show again" ticked, so later questions with the same key are not asked.
qel::Reply Silence()
{
    qel::Reply r;
    r.result = qel::mrOk;
    r.dontShowAgain = true;
    return r;
}

TEST_F(Database, CatalogueAndReferenceSet)
{
    int family = 0;
    for (int k = 0; k < qel::kDatabaseCount; ++k) {
        EXPECT_TRUE(qel::DatabaseIdentifier(k).startsWith(QStringLiteral("tts"))) << k;
        EXPECT_TRUE(qel::DatabaseDefaultFileName(k).endsWith(QStringLiteral(".dat"))) << k;
        // Counts the databases that are not reference databases.
        family += qel::IsReferenceDatabase(k) ? 0 : 1;
    }
    EXPECT_EQ(family, 36);
    EXPECT_EQ(qel::DatabaseIdentifier(qel::dbUsers), QStringLiteral("tts_Uzytkownicy"));
    EXPECT_EQ(qel::DatabaseDefaultFileName(qel::dbUsers), QStringLiteral("Użytkownicy.dat"));
    EXPECT_EQ(qel::DatabaseDefaultFileName(qel::dbBankBranches), QStringLiteral("Oddzialy.dat"));
    EXPECT_TRUE(qel::IsReferenceDatabase(qel::dbTowns));
    EXPECT_FALSE(qel::IsReferenceDatabase(48));
    EXPECT_EQ(qel::DatabaseIdentifier(44), QString());
}

TEST_F(Database, DefaultFolderAvoidsTheDesktop)
{
    EXPECT_EQ(qel::DefaultDatabaseFolder(), qel::WithTrailingSlash(qel::ProgramFolder()));
    const QByteArray desktop = qgetenv("XDG_DESKTOP_DIR");
    // Pointing the desktop at the program folder must make DefaultDatabaseFolder pick another
    // folder. The variable is restored straight after the call so later tests see the old desktop.
    qputenv("XDG_DESKTOP_DIR", qel::ProgramFolder().toLocal8Bit());
    const QString folder = qel::DefaultDatabaseFolder();
    qputenv("XDG_DESKTOP_DIR", desktop);
    EXPECT_NE(folder, qel::WithTrailingSlash(qel::ProgramFolder()));
    EXPECT_TRUE(folder.endsWith(u'/'));
}

TEST_F(Database, FirstStartAsksOnceWhenTheUserTicksDontShowAgain)
{
    // With the box ticked the first question silences the two that follow, so one question is
    // asked; without it each of the three databases asks.
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        // A new home each round, so the second round again finds no files and no stored answer.
        ScratchHome fresh(kNow);
        qel::ScriptedPrompts script;
        script.answer(tick ? Silence() : qel::Reply{});
        tQelList journal, contractors, users;
        QString p1, p2, p3;
        qel::ConstructDatabase(journal, qel::dbJournal, p1);
        qel::ConstructDatabase(contractors, qel::dbContractors, p2);
        qel::ConstructDatabase(users, qel::dbUsers, p3);
        EXPECT_EQ(script.asked().size(), tick ? 1 : 3);
        EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("Nie powiodła się inicjalizacja")));
        EXPECT_EQ(script.asked()[0].key, QStringLiteral("plikInit37611"));
        // The buttons say what each answer does.
        EXPECT_EQ(script.asked()[0].buttons.ok, QStringLiteral("&OK – utwórz pusty plik"));
        EXPECT_EQ(script.asked()[0].buttons.cancel, QStringLiteral("&Anuluj – nie teraz"));
        EXPECT_FALSE(script.asked()[0].buttons.cancelHint.isEmpty());
        EXPECT_EQ(p3, InProgramFolder(QStringLiteral("Użytkownicy.dat")));
        for (const QString& path : {p1, p2, p3})
            EXPECT_EQ(ReadFileBytes(path), QByteArray::fromHex("000000000000")) << path.toStdString();
        // Stored as a path of the home's drive, so a copied home keeps to its own files.
        const QString stored = QStringLiteral("C:\\Mirtal\\Kontrahenci.dat");
        EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(), QStringLiteral("tts_Kontrahenci")), stored);
        EXPECT_EQ(qel::RegReadValue(qel::kHiveLocalMachine, qel::DatabaseLocationsKey(), QStringLiteral("tts_Kontrahenci")), stored);
        // ConstructDatabase registers the list as open. The second call for the same list must not
        // register it again.
        EXPECT_EQ(qel::FindOpenDatabase(qel::dbUsers), &users);
        EXPECT_TRUE(users.constructed);
        qel::ConstructDatabase(users, qel::dbUsers, p3);  // once a list
        EXPECT_EQ(qel::UserDatabases().count(&users), 1);
    }
    // The lists of the last round are destroyed by now, and so are no longer found.
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbUsers), nullptr);  // gone with the lists
}

TEST_F(Database, FileMovedToASubfolderIsFoundAndOffered)
{
    // OK takes the found file and its two items. Cancel creates a fresh default file and leaves
    // the found file as it was.
    for (const int answer : {qel::mrOk, qel::mrCancel}) {
        SCOPED_TRACE(answer);
        ScratchHome fresh(kNow);
        const QString moved = InProgramFolder(QStringLiteral("stare/dane/Kontrahenci.dat"));
        ASSERT_TRUE(WriteFileBytes(moved, ListBytes(2)));
        qel::ScriptedPrompts script;
        script.answer(answer);
        tQelList list;
        QString path;
        qel::ConstructDatabase(list, qel::dbContractors, path);
        ASSERT_GE(script.asked().size(), 1);
        EXPECT_TRUE(script.asked()[0].text.startsWith(moved + QStringLiteral(": Znalazłem plik z danymi.")));
        if (answer == qel::mrOk) {
            EXPECT_EQ(path, moved);
            EXPECT_EQ(list.Count(), 2);
        } else {
            EXPECT_EQ(path, InProgramFolder(QStringLiteral("Kontrahenci.dat")));
            EXPECT_EQ(list.Count(), 0);
            EXPECT_TRUE(QFileInfo::exists(path));
            EXPECT_EQ(ReadFileBytes(moved), ListBytes(2));
        }
    }
}

TEST_F(Database, SeveralFoundFilesArePicked)
{
    ASSERT_TRUE(WriteFileBytes(InProgramFolder(QStringLiteral("a/Umowy.dat")), ListBytes(1)));
    ASSERT_TRUE(WriteFileBytes(InProgramFolder(QStringLiteral("b/Umowy.dat")), ListBytes(3)));
    qel::ScriptedPrompts script;
    // The pick answer chooses the second entry in the list of found files, and OK then confirms
    // it.
    script.answerIndex(1).answer(qel::mrOk);
    tQelList list;
    QString path;
    qel::ConstructDatabase(list, qel::dbContracts, path);
    ASSERT_GE(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Pick);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Pliki baz danych"));
    EXPECT_EQ(script.asked()[0].items.size(), 2);
    EXPECT_TRUE(script.asked()[0].items[0].contains(QStringLiteral("<br>zajmuje ")));
    // The order of found files is not fixed, so the expected count follows whichever file was
    // picked: three items in b, one in a.
    EXPECT_EQ(list.Count(), path.contains(QStringLiteral("/b/")) ? 3 : 1);
    // The question after the pick names the picked file.
    EXPECT_TRUE(script.asked()[1].text.startsWith(path));
}

TEST_F(Database, RegistryValueWithAMissingFolderIsCorrected)
{
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(), QStringLiteral("tts_Banki"),
                                    home.file(QStringLiteral("nie ma/takiego/Moje banki.dat"))));
    qel::ScriptedPrompts script;
    // Nothing of that name in the default folder: the default file is taken.
    EXPECT_EQ(qel::ResolveDatabaseLocation(qel::dbBanks, QString(), true), InProgramFolder(QStringLiteral("banki.dat")));
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(), QStringLiteral("tts_Banki"),
                                    home.file(QStringLiteral("nie ma/takiego/Moje banki.dat"))));
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveLocalMachine, qel::DatabaseLocationsKey(), QStringLiteral("tts_Banki"),
                                    home.file(QStringLiteral("nie ma/takiego/Moje banki.dat"))));
    // Both hives point into the missing folder again, but now a file of the same name lies in the
    // program folder. It is taken with no question, and the stored value is rewritten.
    ASSERT_TRUE(WriteFileBytes(InProgramFolder(QStringLiteral("Moje banki.dat")), ListBytes(1)));
    const QString path = qel::ResolveDatabaseLocation(qel::dbBanks, QString(), true);
    EXPECT_EQ(path, InProgramFolder(QStringLiteral("Moje banki.dat")));
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(), QStringLiteral("tts_Banki")),
              QStringLiteral("C:\\Mirtal\\Moje banki.dat"));
    EXPECT_EQ(qel::CachedDatabasePath(qel::dbBanks), path);
    // Identification goes by file name alone: the folder is ignored and the letter case does not
    // matter.
    EXPECT_EQ(qel::FileIdentifier(QStringLiteral("/gdzie/indziej/MOJE BANKI.dat")), QStringLiteral("tts_Banki"));
    EXPECT_EQ(qel::FileIdentifier(QStringLiteral("obcy.dat")), QStringLiteral("(nieznany plik!)"));

    // The machine-wide value wins.
    const QString machine = InProgramFolder(QStringLiteral("Banki firmy.dat"));
    ASSERT_TRUE(WriteFileBytes(machine, ListBytes(0)));
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveLocalMachine, qel::DatabaseLocationsKey(), QStringLiteral("tts_Banki"), machine));
    EXPECT_EQ(qel::ResolveDatabaseLocation(qel::dbBanks, QString(), true), machine);
}

TEST_F(Database, ReferenceDatabaseLoadsOnFirstUse)
{
    // For a reference database ConstructDatabase registers the list without reading it. The first
    // call to Count reads the four items and clears notLoaded.
    ASSERT_TRUE(WriteFileBytes(InProgramFolder(QStringLiteral("banki.dat")), ListBytes(4)));
    qel::ScriptedPrompts script;
    tQelList banks;
    QString path;
    qel::ConstructDatabase(banks, qel::dbBanks, path);
    EXPECT_TRUE(banks.notLoaded);
    EXPECT_EQ(banks.LoadedCount(), 0);
    EXPECT_EQ(qel::ReferenceDatabases().count(&banks), 1);
    EXPECT_EQ(banks.Count(), 4);
    EXPECT_FALSE(banks.notLoaded);

    // The existing comment holds even though no question is scripted, since nothing is asked at
    // all.
    tQelList towns;  // a missing reference file is neither announced nor created
    QString townsPath;
    qel::ConstructDatabase(towns, qel::dbTowns, townsPath);
    EXPECT_FALSE(QFileInfo::exists(townsPath));
    EXPECT_TRUE(script.asked().isEmpty());
}

TEST_F(Database, ConcurrentChangeAsksAndCancelWritesOnlyAnEmergencyCopy)
{
    const QString path = InProgramFolder(QStringLiteral("Kontrahenci.dat"));
    tQelList list;
    Fill(list, 3);
    ASSERT_TRUE(list.SaveToFile(path, false));
    const QByteArray theirs = ListBytes(5);
    // Another program replaces the file with five items after this list saved three. The list then
    // gains a fourth item.
    ASSERT_TRUE(WriteFileBytes(path, theirs));
    list.Add(new TqelGenericItem);

    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // Cancel leaves the other program's file alone, writes an emergency copy named from kNow, and
    // reports that copy in a second question.
    EXPECT_FALSE(list.SaveToFile(path, true));
    ASSERT_GE(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].key, QStringLiteral("próbazapisu"));
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    EXPECT_TRUE(script.asked()[0].offerDontShowAgain);
    EXPECT_EQ(ReadFileBytes(path), theirs);
    const QString copy = path + QStringLiteral(".akz.20021221.153000");
    // The copy begins with the same two bytes as the file written at the end by the save of this
    // four-item list.
    EXPECT_EQ(ReadFileBytes(copy).left(2), QByteArray::fromHex("0400"));
    EXPECT_TRUE(script.asked()[1].text.startsWith(QStringLiteral("Zapisałem awaryjną kopię zapasową.")));

    // Further copies within the same second take a counter; none is lost.
    for (int n = 2; n <= 3; ++n) {
        script.clear();
        EXPECT_TRUE(list.EmergencyCopy(path));
        EXPECT_EQ(ReadFileBytes(copy + u'-' + QString::number(n)).left(2), QByteArray::fromHex("0400"));
    }
    EXPECT_EQ(ReadFileBytes(copy).left(2), QByteArray::fromHex("0400"));

    script.clear();
    script.answer(qel::mrOk);  // overwrite the other program's data
    EXPECT_TRUE(list.SaveToFile(path, false));
    EXPECT_EQ(ReadFileBytes(path).left(2), QByteArray::fromHex("0400"));
}

// Databases, their copies and logs hold personal data: in the home they are
// the owner's alone whatever the umask.
TEST_F(Database, WhatTheProgramWritesInItsHomeIsPrivate)
{
    // A zero umask lets files come out with open modes, so any 0600 or 0700 seen later must be set
    // by the program itself. The old umask is restored before the checks.
    const mode_t umask = ::umask(0);
    const auto mode = [](const QString& path) {
        struct stat st {};
        // 0xFFFF stands for a failed stat and can never equal the expected modes.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
    };
    qel::ScriptedPrompts script;
    const QString path = InProgramFolder(QStringLiteral("dane/Kontrahenci.dat"));
    tQelList list;
    Fill(list, 2);
    EXPECT_TRUE(list.SaveToFile(path, false));
    EXPECT_TRUE(list.EmergencyCopy(path));
    ASSERT_TRUE(qel::AppendLogLine(InProgramFolder(QStringLiteral("exce.txt")), QStringLiteral("zdarzenie")));
    // Cut to 20 bytes, the file fails to load, which makes the third file, a damage copy.
    ASSERT_TRUE(WriteFileBytes(path, ListBytes(3).left(20)));
    tQelList damaged;
    EXPECT_FALSE(damaged.LoadFromFile(path, false));
    ::umask(umask);

    const QStringList names = QDir(InProgramFolder(QStringLiteral("dane"))).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 3);  // the database, its emergency copy and the copy of the damaged file
    for (const QString& name : names)
        EXPECT_EQ(mode(InProgramFolder(QStringLiteral("dane/") + name)), 0600u) << name.toStdString();
    // The folder created for the database is private too.
    EXPECT_EQ(mode(InProgramFolder(QStringLiteral("dane"))), 0700u);
    EXPECT_EQ(mode(InProgramFolder(QStringLiteral("exce.txt"))), 0600u);
}

TEST_F(Database, ShrinkingSaveIsLoggedAndAsked)
{
    const QString path = InProgramFolder(QStringLiteral("Umowy.dat"));
    ASSERT_TRUE(WriteFileBytes(path, ListBytes(100)));
    tQelList list;
    Fill(list, 10);
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    // Ten items over a hundred-item file raise the shrink question. Cancel gives a second, failure
    // question, whose detail ends with the text that LastDatabaseError then returns.
    EXPECT_FALSE(list.SaveToFile(path, false));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Plik, który chcesz zapisać, zawiera dużo mniej danych")));
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
    EXPECT_TRUE(script.asked()[1].text.startsWith(QStringLiteral("Niestety, zapisanie danych nie było możliwe.")));
    EXPECT_TRUE(script.asked()[1].detail.endsWith(QStringLiteral("Nie zapisuję nowego pliku!")));
    EXPECT_EQ(qel::LastDatabaseError(), QStringLiteral("Nie zapisuję nowego pliku!"));
    EXPECT_EQ(ReadFileBytes(path), ListBytes(100));
    // The new file, written before the question, is gone with the answer.
    EXPECT_EQ(QDir(qel::ProgramFolder()).entryList({QStringLiteral("Umowy.dat*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Umowy.dat")});
    const QByteArray log = ReadFileBytes(InProgramFolder(QStringLiteral("exce.txt")));
    // The log line is checked as raw bytes: the kNow stamp in day-month-year order, then the
    // question text.
    EXPECT_TRUE(log.startsWith("21-12-2002 15:30:00 - Plik, kt\xf3ry"));
    EXPECT_TRUE(log.contains(QStringLiteral(": plik ma %1, zapisywane dane %2 bajtów.")
                                 .arg(ListBytes(100).size()).arg(ListBytes(10).size()).toLatin1().left(20)));
    EXPECT_TRUE(log.endsWith("\r\n"));

    script.clear();
    script.answer(qel::mrOk);
    // OK to the same question writes the ten-item list.
    EXPECT_TRUE(list.SaveToFile(path, false));
    EXPECT_EQ(ReadFileBytes(path), ListBytes(10));
}

TEST_F(Database, ReadOnlyFileOffersToClearTheAttribute)
{
    const QString path = InProgramFolder(QStringLiteral("Umowy.dat"));
    for (const int answer : {qel::mrCancel, qel::mrOk}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(WriteFileBytes(path, ListBytes(2)));
        // With no write bit set, the save must ask about the read-only attribute first.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        tQelList list;
        Fill(list, 2, QStringLiteral("nowy"));
        qel::ScriptedPrompts script;
        script.answer(answer);
        // Only OK clears the attribute and writes the file. A further question, with its own key,
        // then follows.
        EXPECT_EQ(list.SaveToFile(path, false), answer == qel::mrOk);
        ASSERT_GE(script.asked().size(), 2);
        EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Atrybuty pliku uniemożliwiają zapis do niego.")));
        EXPECT_TRUE((script.asked()[0].text + script.asked()[0].detail).contains(QStringLiteral("Plik tylko do odczytu. ")));
        if (answer == qel::mrOk) {
            EXPECT_EQ(script.asked()[1].key, QStringLiteral("wyzerowanEAtrybutyPLiku"));
            EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
            EXPECT_NE(ReadFileBytes(path), ListBytes(2));
        } else {
            EXPECT_EQ(ReadFileBytes(path), ListBytes(2));
        }
    }
}

TEST_F(Database, UnreadableFileIsReportedCopiedBesideItAndKeepsWhatWasRead)
{
    const QString folder = home.file(QStringLiteral("dane"));
    const QString path = folder + QStringLiteral("/Kontrahenci.dat");
    const QByteArray whole = ListBytes(3);
    // Cutting 20 bytes off the end leaves the first two items readable, and those are kept after
    // the failed load.
    ASSERT_TRUE(WriteFileBytes(path, whole.left(whole.size() - 20)));
    qel::ScriptedPrompts script;
    tQelList list;
    EXPECT_FALSE(list.LoadFromFile(path, false));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Plik istnieje, ale nie mogę go otworzyć!")));
    EXPECT_FALSE(script.asked()[0].detail.isEmpty());
    EXPECT_EQ(list.LoadedCount(), 2);
    // The damage copy sits beside the file, named from the kNow stamp and the file name, and holds
    // the damaged bytes unchanged.
    const QStringList copies = QDir(folder).entryList({QStringLiteral("_akz_021221_153000_*Kontrahenci.dat.akz")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFileBytes(folder + u'/' + copies[0]), whole.left(whole.size() - 20));

    // Read again and again in the same second (a fixed clock), the file gets a
    // copy each time, more than the 79 numbers drawn for the name.
    for (int k = 0; k < 100; ++k) {
        tQelList again;
        EXPECT_FALSE(again.LoadFromFile(path, false));
    }
    // One copy from the first load plus one for each of the hundred further loads.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("_akz_021221_153000_*Kontrahenci.dat.akz")}).size(), 101);
    EXPECT_FALSE(qel::LastDatabaseError().isEmpty());

    tQelList missing;
    EXPECT_FALSE(missing.LoadFromFile(folder + QStringLiteral("/brak.dat"), false));
    tQelList full;
    Fill(full, 1);
    // Passing true means reading only into an empty list. This one holds an item, so nothing is
    // read and the call still succeeds.
    EXPECT_TRUE(full.LoadFromFile(path, true));  // only-if-empty: nothing read
    EXPECT_EQ(full.LoadedCount(), 1);
}

TEST_F(Database, FailedWriteLeavesTheOldFileWhole)
{
    const QString path = InProgramFolder(QStringLiteral("Kontrahenci.dat"));
    const QByteArray old = ListBytes(5);
    ASSERT_TRUE(WriteFileBytes(path, old));
    tQelList list;
    Fill(list, 2000);

    // The kernel stops the write part-way, as a full disk would.
    struct rlimit saved {};
    // The old limit and handler are kept so they can be put back right after the save, before any
    // assertion could return early.
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    // 2000 items save to far more than 64 KiB, so the write stops part-way.
    setrlimit(RLIMIT_FSIZE, &small);
    qel::ScriptedPrompts script;
    const bool saved_ok = list.SaveToFile(path, false);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFileBytes(path), old);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Niestety, zapisanie danych nie było możliwe.")));
    // Nothing of the failed save is left beside the old file.
    EXPECT_EQ(QDir(qel::ProgramFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kontrahenci.dat")});
}

// A disk that fills up, a folder the user may not write to, a file-size limit:
// each save fails with the reason in Polish and the file's name, the old file
// whole and nothing left beside it. The limit is set without ignoring SIGXFSZ:
// the save itself must not let the signal end the program.
TEST_F(Database, FailedSavesSayWhyAndWhichFile)
{
    struct Case {
        const char* what;
        int simulated;  // errno of a simulated disk, 0 for a real limit
        bool readOnlyFolder;
        rlim_t sizeLimit;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", ENOSPC, false, 0, "brak miejsca na dysku"},
        {"read-only folder", 0, true, 0, "brak uprawnień do zapisu w tym miejscu"},
        {"file-size limit", 0, false, 64 * 1024, "plik jest za duży dla tego dysku lub dla limitu rozmiaru plików"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = InProgramFolder(QStringLiteral("Kontrahenci.dat"));
        const QByteArray old = ListBytes(5);
        ASSERT_TRUE(WriteFileBytes(path, old));
        tQelList list;
        Fill(list, 2000);
        qel::ScriptedPrompts script;
        bool saved = true;
        {
            // The setup and its undoing both happen inside this block, so the folder mode, the
            // size limit and the simulated failure are all undone before any expectation runs.
            const PermissionsApply permissions;
            const QFile::Permissions folderPermissions = QFile::permissions(qel::ProgramFolder());
            struct rlimit before {};
            getrlimit(RLIMIT_FSIZE, &before);
            if (c.simulated)
                qel::SimulateWriteFailure(c.simulated, 16 * 1024);
            if (c.readOnlyFolder)
                QFile::setPermissions(qel::ProgramFolder(), QFile::ReadOwner | QFile::ExeOwner);
            if (c.sizeLimit) {
                struct rlimit small = before;
                small.rlim_cur = c.sizeLimit;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            saved = list.SaveToFile(path, false);
            setrlimit(RLIMIT_FSIZE, &before);
            QFile::setPermissions(qel::ProgramFolder(), folderPermissions);
            qel::SimulateWriteFailure(0);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadFileBytes(path), old);
        ASSERT_EQ(script.asked().size(), 1);
        // The message gives the path and the case's reason in the form "Nie zapisano pliku path:
        // reason.".
        EXPECT_TRUE(AnyAskedContains(script, QStringLiteral("Nie zapisano pliku %1: %2.").arg(path, QString::fromUtf8(c.reason))))
            << (script.asked()[0].text + script.asked()[0].detail).toStdString();
        EXPECT_EQ(QDir(qel::ProgramFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Kontrahenci.dat")});
    }
}

// A file the user may not read: said at load, never saved over, and the edits
// made meanwhile kept in an emergency copy instead of being dropped silently.
TEST_F(Database, UnreadableFileIsReportedAndNeverSavedOver)
{
    const QString path = InProgramFolder(QStringLiteral("Kontrahenci.dat"));
    const QByteArray old = ListBytes(3);
    ASSERT_TRUE(WriteFileBytes(path, old));
    // Write bit only, so opening the file for reading fails on permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    tQelList list;
    qel::ScriptedPrompts script;
    bool loaded = true;
    {
        const PermissionsApply permissions;
        loaded = list.LoadFromFile(path, false);
    }
    EXPECT_FALSE(loaded);
    // The list still takes the file's name although nothing was read; the later Save relies on it.
    EXPECT_EQ(list.fileName, path);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(
        QStringLiteral("Nie mogę odczytać pliku %1: brak uprawnień do odczytu.").arg(path)))
        << script.asked()[0].text.toStdString();

    // Readable again meanwhile or not, the file is still not what the list holds.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // Nothing was read, so this is the list's only item, and it is the one found in the emergency
    // copy.
    Fill(list, 1, QStringLiteral("Nowy kontrahent"));
    script.clear();
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(ReadFileBytes(path), old);
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("Nie zapisuję pliku %1:").arg(path)));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Zapisałem awaryjną kopię zapasową."));
    const QStringList copies = QDir(qel::ProgramFolder()).entryList({QStringLiteral("Kontrahenci.dat.akz.*")});
    ASSERT_EQ(copies.size(), 1);
    tQelList kept;
    ASSERT_TRUE(kept.LoadFromFile(InProgramFolder(copies[0]), false));
    ASSERT_EQ(kept.LoadedCount(), 1);
    EXPECT_EQ(static_cast<TqelGenericItem*>(kept.ItemAt(0))->g.s[0], QStringLiteral("Nowy kontrahent0"));

    // Saved elsewhere, the list belongs to the new file.
    const QString other = InProgramFolder(QStringLiteral("Kontrahenci2.dat"));
    script.clear();
    // After a save to another file the list belongs to that file, so a plain Save works again.
    EXPECT_TRUE(list.SaveToFile(other, false));
    EXPECT_TRUE(list.Save());
}

TEST_F(Database, MissingFolderIsCreatedOnRequest)
{
    const QString path = home.file(QStringLiteral("nowy/folder/Umowy.dat"));
    tQelList list;
    Fill(list, 1);
    qel::ScriptedPrompts script;
    // No answers are scripted, so the defaults accept the offer to create the folder, and a second
    // question reports that it was created.
    EXPECT_TRUE(list.SaveToFile(path, false));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].text.startsWith(path + QStringLiteral(": taka ścieżka nie istnieje.")));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Ścieżka została utworzona pomyślnie."));
    EXPECT_EQ(list.fileName, path);
    EXPECT_EQ(list.fileSize, QFileInfo(path).size());

    // Declined, then offered the program's folder.
    const QString other = home.file(QStringLiteral("inny/Plan.dat"));
    script.clear();
    // Cancel declines creating the other folder, and OK accepts the program's folder instead,
    // where the file is then written.
    script.answer(qel::mrCancel).answer(qel::mrOk);
    EXPECT_TRUE(list.SaveToFile(other, false));
    EXPECT_TRUE(QFileInfo::exists(InProgramFolder(QStringLiteral("Plan.dat"))));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(Database, TextsAndExport)
{
    struct Case {
        qint64 bytes;
        const char* text;
    } sizes[] = {
        {0, "0 B"}, {1024, "1024 B"}, {1025, "1,00 kB"}, {1536, "1,50 kB"}, {1048576, "1024,00 kB"},
        {3 * 1048576, "3,00 MB"}, {1073741824, "1024,00 MB"}, {5LL * 1073741824, "5,00 GB"},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(qel::SizeFormat(c.bytes), QString::fromUtf8(c.text)) << c.bytes;

    const QString path = InProgramFolder(QStringLiteral("Umowy.dat"));
    tQelList list;
    Fill(list, 2);
    auto* note = new TqelGenericItem;
    note->g.s[0] = QStringLiteral("dwie\r\nlinie");
    list.Add(note);
    qel::ScriptedPrompts script;
    ASSERT_TRUE(list.SaveToFile(path, false));
    EXPECT_TRUE(qel::FileDescription(path).startsWith(QStringLiteral("plik ") + path + QStringLiteral("\r\nzajmuje ")));
    EXPECT_TRUE(qel::FileDescription(path).contains(QStringLiteral("ostatnio zapisany: ")));
    EXPECT_TRUE(list.Statistics().startsWith(QStringLiteral("baza zawiera 3 pozycji\r\nplik ")));
    tQelGenericLIst generic;
    generic.fileName = path;
    generic.fileSize = 2048;
    // The expected text below shows this day value as Saturday, 21 December 2002, with the half
    // day giving 12:00:00.
    generic.fileTime = 37611.5;
    EXPECT_EQ(generic.Statistics(),
              QStringLiteral("baza zawiera 0 pozycji\r\nzajmuje 2,00 kB, ostatnio zapisana: sobota, 21 grudzień 2002 "
                             "12:00:00\r\nw pliku ") + path);

    const QString text = InProgramFolder(QStringLiteral("eksport.txt"));
    ASSERT_TRUE(list.ExportToTextFile(text, u';'));
    // A header line of field names, one line for each of the three items, and an empty piece after
    // the final newline make five.
    const QList<QByteArray> lines = ReadFileBytes(text).split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("s0;s1;"));
    EXPECT_TRUE(lines[1].startsWith("\xa3ukasz \xaf\xf3\xb3kiewski" "0;"));
    // A line break inside a field becomes a tab. Lines end in CRLF, so the "\r" is left after the
    // split on "\n".
    EXPECT_TRUE(lines[3].startsWith("dwie\tlinie;"));
    EXPECT_TRUE(lines[3].endsWith("\r"));
    EXPECT_TRUE(script.asked().last().text.startsWith(QStringLiteral("Wyeksportowałem bazę danych do pliku:")));

    script.clear();
    script.answer(qel::mrCancel);
    // Exporting over the existing file asks first. Cancel, also the question's safe answer, makes
    // the export fail.
    EXPECT_FALSE(list.ExportToTextFile(text, u';'));
    EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel);
}

TEST_F(Database, SaveAllSavesEveryUserDatabase)
{
    qel::ScriptedPrompts script;
    tQelList users, contracts;
    QString p1, p2;
    qel::ConstructDatabase(users, qel::dbUsers, p1);
    qel::ConstructDatabase(contracts, qel::dbContracts, p2);
    Fill(users, 2);
    Fill(contracts, 7);
    // Both constructed user databases are saved, and the contracts file read back holds its seven
    // items.
    EXPECT_TRUE(qel::SaveAllUserDatabases());
    tQelList back;
    ASSERT_TRUE(back.LoadFromFile(p2, false));
    EXPECT_EQ(back.Count(), 7);
    EXPECT_TRUE(users.Save());
}

// The state of one file before two databases are set up together.
enum class FileState { Missing, Whole, Damaged };

struct PairCase {
    const char* name;
    FileState users;
    FileState contractors;
};

class DatabasePair : public Database, public ::testing::WithParamInterface<PairCase> {
protected:
    // Lays both files out afresh; the counts differ so that the messages about
    // damage differ too.
    static void Lay(FileState state, int index, int count)
    {
        const QString path = InProgramFolder(qel::DatabaseDefaultFileName(index));
        // Removed first, so Missing means no file, even one left by the previous Start.
        QFile::remove(path);
        const QByteArray whole = ListBytes(count);
        if (state == FileState::Whole) {
            ASSERT_TRUE(WriteFileBytes(path, whole));
        } else if (state == FileState::Damaged) {
            // Cutting 7 bytes off the end makes the file damaged but still present.
            ASSERT_TRUE(WriteFileBytes(path, whole.left(whole.size() - 7)));
        }
    }

    struct Outcome {
        QStringList asked;
        int users = -1;
        int contractors = -1;
        bool usersUnread = false;
        bool contractorsUnread = false;
    };

    // One start in a session of its own, with the files read in the background
    // or each as its database is set up.
    Outcome Start(bool together)
    {
        Lay(GetParam().users, qel::dbUsers, 3);
        Lay(GetParam().contractors, qel::dbContractors, 5);
        qel::SessionScope session;
        qel::ScriptedPrompts script;
        tQelList users;
        tQelList contractors;
        QString usersPath;
        QString contractorsPath;
        if (together) {
            // inOrder is held for the whole background construction and read.
            const qel::ReadsReportFirst inOrder;
            qel::ConstructDatabaseInBackground(users, qel::dbUsers, usersPath);
            qel::ConstructDatabaseInBackground(contractors, qel::dbContractors, contractorsPath);
            qel::StartBackgroundReads();
            qel::AwaitBackgroundReads();
        } else {
            qel::ConstructDatabase(users, qel::dbUsers, usersPath);
            qel::ConstructDatabase(contractors, qel::dbContractors, contractorsPath);
        }
        Outcome o;
        for (const qel::Prompt& p : script.asked())
            o.asked << p.text + u'|' + p.detail + u'|' + p.key;
        o.users = users.LoadedCount();
        o.contractors = contractors.LoadedCount();
        o.usersUnread = users.fileUnread;
        o.contractorsUnread = contractors.fileUnread;
        EXPECT_TRUE(users.constructed && contractors.constructed);
        EXPECT_EQ(users.fileName, usersPath);
        EXPECT_EQ(contractors.fileName, contractorsPath);
        // Both runs must register the two lists as user databases in the order they were set up.
        EXPECT_EQ(qel::UserDatabases(), (QList<tQelList*>{&users, &contractors}));
        return o;
    }
};

// Read on the reader thread, the two databases end as when each is read as it
// is set up, and the user hears of them in the same order.
TEST_P(DatabasePair, EndsAndSpeaksAsOneAfterTheOther)
{
    // Start lays out both files afresh each time, so the two runs begin from the same files.
    const Outcome alone = Start(false);
    const Outcome together = Start(true);
    EXPECT_EQ(together.asked, alone.asked);
    EXPECT_EQ(together.users, alone.users);
    EXPECT_EQ(together.contractors, alone.contractors);
    EXPECT_EQ(together.usersUnread, alone.usersUnread);
    EXPECT_EQ(together.contractorsUnread, alone.contractorsUnread);
    if (GetParam().users == FileState::Whole) {
        EXPECT_EQ(together.users, 3);
    }
    if (GetParam().contractors == FileState::Whole) {
        EXPECT_EQ(together.contractors, 5);
    }
    if (GetParam().users == FileState::Damaged && GetParam().contractors == FileState::Damaged) {
        ASSERT_EQ(together.asked.size(), 2);
        for (const QString& text : together.asked)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Plik istnieje, ale nie mogę go otworzyć!")));
        EXPECT_NE(together.asked[0], together.asked[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Database, DatabasePair,
    ::testing::Values(PairCase{"BothWhole", FileState::Whole, FileState::Whole},
                      PairCase{"BothDamaged", FileState::Damaged, FileState::Damaged},
                      PairCase{"DamagedThenWhole", FileState::Damaged, FileState::Whole},
                      PairCase{"DamagedThenMissing", FileState::Damaged, FileState::Missing},
                      PairCase{"MissingThenDamaged", FileState::Missing, FileState::Damaged},
                      PairCase{"BothMissing", FileState::Missing, FileState::Missing}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A record whose save failed (a read-only home) is kept, marked, written by the
// next save that works, and offered another file before the program ends.
TEST_F(Database, ARecordThatCouldNotBeSavedIsNeverDropped)
{
    // A session of its own for this test.
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    tQelList list;
    QString path;
    qel::ConstructDatabase(list, qel::dbContractors, path);
    Fill(list, 2);
    ASSERT_TRUE(list.Save());
    const QFile::Permissions folderPermissions = QFile::permissions(qel::ProgramFolder());
    const auto readOnly = [&](bool on) {
        QFile::setPermissions(qel::ProgramFolder(),
                              on ? QFile::ReadOwner | QFile::ExeOwner : folderPermissions);
    };
    const auto add = [&](const QString& name) {
        auto* item = new TqelGenericItem;
        item->g.s[0] = name;
        list.Add(item);
        return item;
    };
    const auto describe = [](const qel::Persistent* p) {
        return static_cast<const TqelGenericItem*>(p)->g.s[0];
    };
    // Held to the end of the test, across every switch of the folder to read-only.
    const PermissionsApply permissions;

    readOnly(true);
    TqelGenericItem* first = add(QStringLiteral("Żuk sp. z o.o."));
    // The folder cannot be written, so saving the new record fails. Only that record is marked;
    // the two saved earlier are not.
    EXPECT_FALSE(list.SaveChange(first));
    EXPECT_TRUE(list.HasUnsavedChanges());
    EXPECT_TRUE(list.IsUnsaved(first));
    EXPECT_FALSE(list.IsUnsaved(list.ItemAt(0)));
    readOnly(false);
    EXPECT_TRUE(list.Save());  // the retry writes it
    EXPECT_FALSE(list.HasUnsavedChanges());
    EXPECT_FALSE(list.IsUnsaved(first));

    const auto question = [&] {
        for (const qel::Prompt& p : script.asked()) {
            if (p.text.startsWith(QStringLiteral("Nie udało się zapisać zmian w pliku %1.").arg(path)))
                return p;
        }
        return qel::Prompt();
    };

    // Not writable to the end, and declined: the user hears which records stay unsaved.
    readOnly(true);
    // Nowak Ewa becomes the fourth item, index 3, and stays marked after the user declines.
    EXPECT_FALSE(list.SaveChange(add(QStringLiteral("Nowak Ewa"))));
    script.clear();
    script.answer(qel::mrOk).answer(qel::mrCancel);  // the retry's failure, then the question
    qel::KeepUnsavedDatabases(describe);
    EXPECT_TRUE(question().detail.contains(QStringLiteral("– Nowak Ewa")));
    ASSERT_FALSE(script.asked().isEmpty());
    // The last message starts with "!" and again lists the records that stay unsaved.
    EXPECT_EQ(script.asked().last().text, QStringLiteral("!Zmiany w bazie %1 nie zostały zapisane.").arg(path));
    EXPECT_TRUE(script.asked().last().detail.contains(QStringLiteral("– Nowak Ewa")));
    EXPECT_TRUE(list.IsUnsaved(list.ItemAt(3)));

    // Or saved in another file the user chooses (the dialog cancelled once: asked again).
    TqelGenericItem* last = add(QStringLiteral("Kowalski Jan"));
    EXPECT_FALSE(list.SaveChange(last));
    const QString other = home.file(QStringLiteral("pendrive/Kontrahenci.dat"));
    script.clear();
    qel::Reply file;
    file.text = other;
    // The final answer carries the chosen file's path as its text.
    script.answer(qel::mrOk).answer(qel::mrOk).answer(qel::mrCancel).answer(qel::mrOk).answer(file);
    qel::KeepUnsavedDatabases(describe);
    readOnly(false);
    // The question lists every unsaved record on its own line, separated by CRLF, in the order
    // added.
    EXPECT_TRUE(question().detail.contains(QStringLiteral("– Nowak Ewa\r\n– Kowalski Jan")));
    EXPECT_EQ(script.asked().last().text, QStringLiteral("Zapisałem bazę w pliku %1.").arg(other));
    EXPECT_FALSE(list.HasUnsavedChanges());
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(other, false));
    // Two items from Fill and three added later make five.
    EXPECT_EQ(saved.LoadedCount(), 5);
}

}  // namespace
