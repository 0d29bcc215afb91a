/*
 * Tests full backups: which databases go into a CAB archive, how the archive is named and
 * reported, and how single files are extracted or restored from it. Every archive is checked with
 * the external cabextract tool rather than the program's own reader. The fixture gives each test a
 * scratch home with a fixed clock, two user databases, one reference database, the shared settings
 * file, and its own backup folder. A child run of this test binary makes copies until it is
 * killed, which shows that an interrupted write never leaves a broken archive under a copy's name.
 */
#include "care/backups.h"
#include "core/database.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "platform/atomic_file.h"
#include "platform/cab_file.h"
#include "platform/cp1250.h"
#include "platform/datetime.h"
#include "platform/paths.h"
#include "cab_tools.h"
#include "raised_error.h"
#include "scratch_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>

namespace {

// Loads a list file and returns the first string field of each item. The load result is only
// expected, so a failed load gives an empty list plus a test failure.
QStringList Names(const QString& path)
{
    tQelList list;
    EXPECT_TRUE(list.LoadFromFile(path, false)) << qPrintable(path);
    QStringList names;
    for (int k = 0; k < list.LoadedCount(); ++k)
        names << static_cast<const TqelGenericItem*>(list.ItemAt(k))->g.s[0];
    return names;
}

// The list takes the new items, and its save result is asserted.
void SaveNames(const QString& path, const QStringList& names)
{
    tQelList list;
    for (const QString& name : names) {
        auto* item = new TqelGenericItem;
        item->g.s[0] = name;
        list.Add(item);
    }
    ASSERT_TRUE(list.SaveToFile(path, false));
}

// The path the program uses by default for the given database.
QString InProgram(int database)
{
    return QDir(qel::ProgramFolder()).filePath(qel::DatabaseDefaultFileName(database));
}

// Only *.qel files, sorted by name, so counts and order are stable.
QStringList Archives(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.qel")}, QDir::Files, QDir::Name);
}

// A home with two user databases, one reference database and the shared
// settings file, and a backup folder of its own.
class BigCopies : public ::testing::Test {
protected:
    // Persistent classes are registered before any list is saved or loaded. The backup folder is
    // created and stored in the settings, so backups land there and not in any fallback.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        SaveNames(InProgram(qel::dbContractors), {QStringLiteral("Żuraw Sp. z o.o."), QStringLiteral("Kowalski")});
        SaveNames(InProgram(qel::dbUsers), {QStringLiteral("Nowak")});
        ASSERT_TRUE(WriteFileBytes(InProgram(qel::dbBanks), "banki"));
        ASSERT_TRUE(WriteFileBytes(qel::QelIniPath(), "[Ogólne]\r\n"));
        ASSERT_TRUE(qel::MakeFolder(folder));
        BigCopySettings settings = BigCopySettings::Load();
        settings.folder = qel::StoredPath(folder);
        settings.Save();
    }

    // The fixed clock makes the archive names and the one-second timing below predictable. The
    // home is declared first because folder is built from it.
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    QString folder = home.file(QStringLiteral("kopie"));
};

}  // namespace

TEST_F(BigCopies, FolderFallsBackToDocumentsThenTheProgramFolder)
{
    // The folder comes back with a trailing slash, and the setting stores it in that form too.
    EXPECT_EQ(BackupFolder(), folder + u'/');
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("QEL"), QStringLiteral("Ścieżka kopii zapasowych")), qel::StoredPath(folder + u'/'));

    // The stored folder does not exist. With no Documents folder under HOME the program folder is
    // used, and once Documents exists it wins. HOME is restored so that later tests are
    // unaffected.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.file(QStringLiteral("użytkownik")).toUtf8());
    BigCopySettings settings = BigCopySettings::Load();
    settings.folder = QStringLiteral("C:\\nie ma\\");
    settings.Save();
    EXPECT_EQ(BackupFolder(), qel::WithTrailingSlash(qel::ProgramFolder()));
    ASSERT_TRUE(qel::MakeFolder(home.file(QStringLiteral("użytkownik/Documents"))));
    EXPECT_EQ(BackupFolder(), home.file(QStringLiteral("użytkownik/Documents/")));
    qputenv("HOME", oldHome);
}

// The databases go into the copy, cabextract takes out the same bytes, and a
// file changed afterwards is restored to what was copied.
TEST_F(BigCopies, RoundTripThroughCabextractAndBack)
{
    const QString contractors = InProgram(qel::dbContractors);
    const QByteArray copied = ReadFileBytes(contractors);
    qel::ScriptedPrompts script;
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, true));
    const QString archive = LastBigCopy();
    EXPECT_EQ(archive, folder + QStringLiteral("/qelKopiaZapasowa_20021221_153000.qel"));

    const QStringList names = CabextractNames(archive);
    EXPECT_TRUE(names.contains(QStringLiteral("Kontrahenci.dat")));
    EXPECT_TRUE(names.contains(qel::DatabaseDefaultFileName(qel::dbUsers)));
    EXPECT_TRUE(names.contains(QStringLiteral("qel.ini")));
    // Reference databases are left out unless all databases are asked for.
    EXPECT_FALSE(names.contains(qel::DatabaseDefaultFileName(qel::dbBanks)));  // a reference database
    EXPECT_EQ(CabextractEntry(archive, QStringLiteral("Kontrahenci.dat")), copied);
    EXPECT_EQ(CabextractEntry(archive, QStringLiteral("qel.ini")), ReadFileBytes(qel::QelIniPath()));

    ASSERT_EQ(script.asked().size(), 1);
    const qel::Prompt& report = script.asked()[0];
    EXPECT_EQ(report.text, QStringLiteral("Kopia zapasowa została wykonana pomyślnie."));
    EXPECT_TRUE(report.detail.startsWith(archive + QStringLiteral("\r\n- zajmuje: ")));
    // With the fixed clock the copy is reported as taking 1 second. The last-backup day is set to
    // the clock's day.
    EXPECT_TRUE(report.detail.contains(QStringLiteral("Wykonanie tej kopii trwało 1 sek.")));
    EXPECT_EQ(qel::ReadSettingInt(QStringLiteral("-"), QStringLiteral("Kopia zapasowa - data"), 0),
              int(qel::ToDateTime(QDate(2002, 12, 21))));

    // The report log is in CP1250. A START line and the archive name come before the closing
    // CREATED line.
    const QString log = qel::DecodeCp1250(ReadFileBytes(BigCopyReportFile()));
    EXPECT_TRUE(log.contains(QStringLiteral("21-12-2002 15:30:00 - Cabber: ") + archive + QStringLiteral("\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" - Cabber: START\r\n")));
    EXPECT_TRUE(log.endsWith(QStringLiteral(" - Cabber: CREATED\r\n")));

    // The contractors file is changed, then extracted under a lowercase name. The match ignores
    // case, and replacing the existing target needs the scripted OK.
    SaveNames(contractors, {QStringLiteral("Zmieniony")});
    script.clear();
    script.answer(qel::mrOk);  // the target exists: replace it
    ASSERT_TRUE(ExtractFromBackup(archive, QStringLiteral("kontrahenci.dat"), contractors));
    EXPECT_EQ(ReadFileBytes(contractors), copied);
    EXPECT_EQ(Names(contractors), (QStringList{QStringLiteral("Żuraw Sp. z o.o."), QStringLiteral("Kowalski")}));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].detail.contains(contractors));
    EXPECT_TRUE(script.asked()[1].text.startsWith(QStringLiteral("Plik wypakowano pomyślnie, rozmiar: ")));
    // No hidden ".kopia-*" temporary file is left in the program folder after the replace.
    EXPECT_EQ(QDir(qel::ProgramFolder()).entryList({QStringLiteral(".kopia-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// With the fourth flag true the reference databases go in too, and the extra file is the first
// entry.
TEST_F(BigCopies, AllDatabasesAndTheExtraFile)
{
    const QString program = home.file(QStringLiteral("nowa wersja/mirtal"));
    ASSERT_TRUE(WriteFileBytes(program, "program"));
    ASSERT_TRUE(MakeBigCopy(QStringLiteral("Mirtal"), program, false, true, false));
    const QStringList names = CabextractNames(LastBigCopy());
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("mirtal"));
    EXPECT_TRUE(names.contains(qel::DatabaseDefaultFileName(qel::dbBanks)));
    EXPECT_TRUE(names.contains(QStringLiteral("Kontrahenci.dat")));

    // The extra file alone when no application is named.
    ASSERT_TRUE(MakeBigCopy(QString(), program, false, true, false));
    EXPECT_EQ(CabextractNames(LastBigCopy()), (QStringList{QStringLiteral("mirtal"), QStringLiteral("qel.ini")}));
}

// Both copies are made in the same second of the fixed clock, so the second one must get a name
// that differs but shares the timestamp prefix.
TEST_F(BigCopies, TwoCopiesInOneSecondGetTwoNames)
{
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString first = LastBigCopy();
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString second = LastBigCopy();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QStringLiteral("qelKopiaZapasowa_20021221_153000")));
    EXPECT_EQ(Archives(folder).size(), 2);
    EXPECT_FALSE(CabextractNames(first).isEmpty());
    EXPECT_FALSE(CabextractNames(second).isEmpty());
}

// Declining the question returns false and writes no archive, yet the last-backup day is still set
// to today. With copies switched off there is no question and no archive at all.
TEST_F(BigCopies, DeclinedOrSwitchedOffWritesNothing)
{
    qel::ScriptedPrompts script;
    script.answer(qel::mrNo);
    EXPECT_FALSE(MakeBigCopy(QString(), QString(), true, false, true));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Pora wykonać kopię zapasową. Czy mam ją zrobić teraz?"));
    EXPECT_EQ(qel::ReadSettingInt(QStringLiteral("-"), QStringLiteral("Kopia zapasowa - data"), 0),
              int(qel::ToDateTime(QDate(2002, 12, 21))));

    BigCopySettings settings = BigCopySettings::Load();
    settings.make = false;
    settings.Save();
    script.clear();
    EXPECT_FALSE(MakeBigCopy(QString(), QString(), true, false, true));
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_TRUE(Archives(folder).isEmpty());
    EXPECT_TRUE(LastBigCopy().isEmpty());
}

// A full disk: the user hears which file and why; the earlier copy stays whole.
TEST_F(BigCopies, AFailedWriteSaysWhyAndKeepsTheEarlierCopy)
{
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString earlier = LastBigCopy();
    const QByteArray bytes = ReadFileBytes(earlier);
    qel::ScriptedPrompts script;
    qel::SimulateWriteFailure(ENOSPC, 100);
    EXPECT_FALSE(MakeBigCopy(QString(), QString(), false, false, true));
    qel::SimulateWriteFailure(0);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Nie udało się wykonać kopii zapasowej!"));
    EXPECT_TRUE(script.asked()[0].detail.contains(QStringLiteral(": brak miejsca na dysku")));
    EXPECT_TRUE(script.asked()[0].detail.contains(folder + QStringLiteral("/qelKopiaZapasowa_20021221_153000")));
    EXPECT_EQ(LastBigCopy(), earlier);
    EXPECT_EQ(ReadFileBytes(earlier), bytes);
    EXPECT_EQ(Archives(folder).size(), 1);
    EXPECT_TRUE(qel::DecodeCp1250(ReadFileBytes(BigCopyReportFile())).contains(QStringLiteral(" - Cabber: ERROR ")));
}

// Each bad argument throws a '%'-prefixed message naming what is missing: the archive, the entry
// name, the target, or the entry inside the archive.
TEST_F(BigCopies, ExtractingSaysWhatIsWrong)
{
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString archive = LastBigCopy();
    const QString target = home.file(QStringLiteral("cel/Kontrahenci.dat"));
    EXPECT_EQ(ErrorOf([&] { ExtractFromBackup(archive + u'x', QStringLiteral("Kontrahenci.dat"), target); }),
              QStringLiteral("%Plik nie istnieje!\r\n") + archive + u'x');
    EXPECT_EQ(ErrorOf([&] { ExtractFromBackup(archive, QString(), target); }), QStringLiteral("%Nie podano nazwy pliku!"));
    EXPECT_EQ(ErrorOf([&] { ExtractFromBackup(archive, QStringLiteral("Kontrahenci.dat"), QString()); }),
              QStringLiteral("%Nie podano lokalizacji docelowej!"));
    EXPECT_EQ(ErrorOf([&] { ExtractFromBackup(archive, QStringLiteral("Faktury.dat"), target); }),
              QStringLiteral("%Nie znalazłem pliku Faktury.dat\r\nw archiwum \r\n") + archive);

    // A declined replacement keeps the target; a damaged archive too.
    ASSERT_TRUE(WriteFileBytes(target, "obecne"));
    // The cancel answers the replace question for the existing target. The next call hits an
    // archive whose last 41 bytes have every bit flipped, and it fails with a damage message.
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    EXPECT_FALSE(ExtractFromBackup(archive, QStringLiteral("Kontrahenci.dat"), target));
    QByteArray damaged = ReadFileBytes(archive);
    for (qsizetype i = damaged.size() - 41; i < damaged.size(); ++i)
        damaged[i] = char(~damaged[i]);
    ASSERT_TRUE(WriteFileBytes(archive, damaged));
    script.clear();
    EXPECT_FALSE(ExtractFromBackup(archive, QStringLiteral("Kontrahenci.dat"), target));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Nie udało się odtworzyć pliku!"));
    EXPECT_TRUE(script.asked()[1].detail.contains(QStringLiteral("archiwum jest uszkodzone")));
    EXPECT_EQ(ReadFileBytes(target), "obecne");
    // After both failures the target folder holds only the original file, with no leftovers.
    EXPECT_EQ(QDir(home.file(QStringLiteral("cel"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Kontrahenci.dat")});
}

// The backup folder holds a .cab copy and a stray inny.qel. The list shows only two items, with
// the .cab one first. Each item carries the path, size, hidden path and a restore link.
TEST_F(BigCopies, RestoreListAndEntries)
{
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString archive = LastBigCopy();
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/starsza_qelKopia.cab"), ReadFileBytes(archive)));
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/inny.qel"), "x"));
    const QStringList items = BackupListItems(folder);
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0].startsWith(folder + QStringLiteral("/starsza_qelKopia.cab<br><b>")));
    EXPECT_TRUE(items[1].endsWith(QStringLiteral("</z> <a href=\"%1\">Odtwórz z tej kopii</a>").arg(archive)));
    EXPECT_TRUE(items[1].contains(QStringLiteral(", %1</b><z>%2</z>").arg(SizeInWords(QFileInfo(archive).size()), archive)));

    const QList<RestoreEntry> entries = RestoreEntries(archive);
    // Returns a default entry when the name is missing, so the checks below fail instead of
    // crashing.
    const auto find = [&entries](const QString& name) {
        for (const RestoreEntry& e : entries)
            if (e.name == name)
                return e;
        return RestoreEntry{};
    };
    const RestoreEntry contractors = find(QStringLiteral("Kontrahenci.dat"));
    EXPECT_EQ(contractors.target, InProgram(qel::dbContractors));
    EXPECT_TRUE(contractors.markup.startsWith(QStringLiteral("<z>Kontrahenci.dat|%1</z> <b>Kontrahenci.dat</b>  (tts_Kontrahenci) ")
                                                  .arg(contractors.target)));
    EXPECT_TRUE(contractors.markup.endsWith(QStringLiteral("<br>jako: <a href=\"Kontrahenci.dat|%1\">%1</a>").arg(contractors.target)));
    EXPECT_EQ(find(QStringLiteral("qel.ini")).target, qel::QelIniPath());
    // A name the program does not know has no restore target.
    EXPECT_EQ(RestoreTarget(QStringLiteral("obcy.txt")), QString());
}

// The first restore is cancelled and leaves the file as it is. The second asks with "name as
// target" in its detail and reports success, so three prompts in all.
TEST_F(BigCopies, RestoringAFileAsItsTarget)
{
    const QString users = InProgram(qel::dbUsers);
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString archive = LastBigCopy();
    SaveNames(users, {QStringLiteral("Ktoś inny")});
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    EXPECT_FALSE(RestoreFromBackup(archive, qel::DatabaseDefaultFileName(qel::dbUsers), users));
    EXPECT_EQ(Names(users), QStringList{QStringLiteral("Ktoś inny")});
    ASSERT_TRUE(RestoreFromBackup(archive, qel::DatabaseDefaultFileName(qel::dbUsers), users));
    EXPECT_EQ(Names(users), QStringList{QStringLiteral("Nowak")});
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[1].detail, qel::DatabaseDefaultFileName(qel::dbUsers) + QStringLiteral("\r\n   jako    \r\n") + users);
    EXPECT_EQ(script.asked()[2].text, QStringLiteral("Plik odtworzono pomyślnie."));
    try {
        RestoreFromBackup(archive, QStringLiteral("Faktury.dat"), users);
        ADD_FAILURE() << "restored what the copy lacks";
    } catch (const EQelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("%Nie znalazłem pliku w archiwum!\r\nFaktury.dat"));
    }
}

// Sizes stay in bytes up to 1024 and switch unit only above it: 1536 / 1024 = 1.5, written "1,5".
// Larger units show one decimal place.
TEST(Backups, SizeInWords)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 bajtów"},
        {1024, "1024 bajtów"},
        {1536, "1,5 kilobajtów"},
        {5 * 1024 * 1024, "5,0 megabajtów"},
        {3LL * 1024 * 1024 * 1024, "3,0 gigabajtów"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeInWords(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    EXPECT_EQ(ShortSize(1024), QStringLiteral("1024 B"));
    EXPECT_EQ(ShortSize(1536), QStringLiteral("1,5 kB"));
    EXPECT_EQ(ShortSize(3 * 1048576), QStringLiteral("3,0 MB"));
    EXPECT_EQ(ShortSize(2LL * 1073741824), QStringLiteral("2,0 GB"));
}

// Runs only as a child of the test below: makes big copies until it is killed.
TEST(BigCopyChild, Run)
{
    // Skipped unless the parent sets the variable. That variable then points the child at the
    // parent's scratch home.
    if (qEnvironmentVariableIsEmpty("MIRTAL_BIG_COPY_HOME"))
        GTEST_SKIP() << "runs only as a child";
    qputenv("QEL_HOME", qgetenv("MIRTAL_BIG_COPY_HOME"));
    for (int round = 0; round < 200; ++round) {
        MakeBigCopy(QString(), QString(), false, false, false);
        // endl flushes each line, so the parent sees every "made" as soon as the copy is finished.
        std::cout << "made" << std::endl;
    }
}

// Killed at any moment of a write, the program leaves every finished copy
// readable and no half archive under a copy's name.
TEST_F(BigCopies, AKilledWriteLeavesTheEarlierCopiesWhole)
{
    // Big enough that a write takes a while.
    const QByteArray noise = IncompressibleBytes(3000000, 5);
    // 3,000,000 incompressible bytes in the journal make each archive write long enough to be
    // killed part-way through.
    ASSERT_TRUE(WriteFileBytes(InProgram(qel::dbJournal), noise));
    // Round k waits for k more finished copies, or a 60-second timeout, then kills the child
    // mid-write. The archives collect across rounds, so at least k exist by then.
    for (int kill = 1; kill <= 3; ++kill) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRTAL_BIG_COPY_HOME"), home.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=BigCopyChild.Run"), QStringLiteral("--gtest_repeat=1")});
        QByteArray out;
        while (out.count("made") < kill && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        child.kill();
        child.waitForFinished(10000);
        const QStringList archives = Archives(folder);
        EXPECT_GE(archives.size(), kill);
        // Every archive left under a copy's name must extract the journal intact.
        for (const QString& name : archives) {
            const QString path = QDir(folder).filePath(name);
            EXPECT_EQ(CabextractEntry(path, qel::DatabaseDefaultFileName(qel::dbJournal)), noise) << qPrintable(name);
        }
    }
}
