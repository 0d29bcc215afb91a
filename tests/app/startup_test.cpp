/*
 * Exercises RunStartup and EndOfRun from start to finish in a scratch home: command-line switches,
 * the instance mark, shortcuts, and how the six user databases are found, created, read and
 * reported. Prompts are captured either by a ScriptedPrompts object or by a handler installed with
 * SetPromptHandler, and tests assert on which questions were asked and in what order. Tests on the
 * StartupTest fixture get desktop and data folders inside the home and start and end with batch
 * mode off. ReadHold pauses the background read of the contractors' file, so saves and the end of
 * the run can be checked while that read is unfinished.
 */
#include "app/startup.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/app_state.h"
#include "core/background_reads.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/qel_stream.h"
#include "core/session.h"
#include "dialogs/warning_dialog.h"
#include "journal/journal_databases.h"
#include "core/settings.h"
#include "platform/instance_mark.h"
#include "platform/paths.h"
#include "platform/shortcuts.h"
#include "read_hold.h"
#include "scratch_home.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// A scratch home with the desktop and start menu inside it.
class StartupTest : public ::testing::Test {
protected:
    // The XDG variables point the desktop and data folders into the scratch home, so shortcuts
    // written by start-up land there. Batch mode is reset because a first-step switch leaves it
    // on.
    void SetUp() override
    {
        qputenv("XDG_DESKTOP_DIR", home.file(QStringLiteral("Pulpit")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.file(QStringLiteral("data")).toLocal8Bit());
        qel::SetBatchMode(false);
    }
    void TearDown() override
    {
        // Several tests already call EndOfRun themselves, so this second call must cope with a run
        // that has already ended.
        EndOfRun();
        qel::SetBatchMode(false);
    }

    // The prompts whose head line contains the text.
    static int CountAsked(const qel::ScriptedPrompts& script, const QString& text)
    {
        // Matching is by substring, so a message that only contains the text counts too. For
        // example, the initialisation-failure text is found inside a message that begins with the
        // file's path.
        int n = 0;
        for (const qel::Prompt& p : script.asked())
            n += p.text.contains(text) ? 1 : 0;
        return n;
    }

    // Members are built before SetUp runs, so SetUp can already use home.file. The time string
    // given to the home is the one that shows up in the names the copy-log test checks.
    ScratchHome home{"2002-12-21T15:30:00"};
};

// Part of the question asked when another process already holds this executable's instance mark;
// tests count the prompts that contain it.
const QString kSecondCopy = QStringLiteral("KOLEJNĄ kopię");

// Another live process holding the instance mark of this very executable.
class MarkHolder {
public:
    // Starts this same test binary, filtered to InstanceMarkHolder.Hold, and waits for the child's
    // ready line, so the mark exists before the constructor returns. The hold variable passes the
    // parent's home to the child, so the child writes its mark where the parent looks for it.
    MarkHolder()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child's test main makes a home of its own; this one is shared with it.
        env.insert(QStringLiteral("MIRTAL_HOLD_MARK"), qEnvironmentVariable("QEL_HOME"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=InstanceMarkHolder.Hold")});
        // Output can arrive in several chunks. Reading goes on until a chunk contains the ready
        // line or ten seconds pass with no more data; the caller's InstanceMarkExists check then
        // shows whether the child got that far.
        process_.waitForReadyRead(10000);
        while (!process_.readAllStandardOutput().contains("holding") && process_.waitForReadyRead(10000)) {
        }
    }
    ~MarkHolder() { stop(); }
    // Kills the child and waits for it, which leaves its mark behind as the mark of a finished
    // process. The state check makes a second call, such as the one from the destructor after an
    // explicit stop, do nothing.
    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    QProcess process_;
};

}  // namespace

// Runs only as the child of the single-instance tests.
TEST(InstanceMarkHolder, Hold)
{
    // Without the variable this is an ordinary test run and the test skips; only a MarkHolder
    // parent sets it.
    if (qEnvironmentVariableIsEmpty("MIRTAL_HOLD_MARK"))
        GTEST_SKIP() << "helper process of the single-instance tests";
    // The parent's home is taken over before the mark is created, so both processes look in the
    // same place.
    qputenv("QEL_HOME", qgetenv("MIRTAL_HOLD_MARK"));
    qel::CreateInstanceMark(QCoreApplication::applicationFilePath());
    // The ready line is flushed at once because the parent is waiting on a pipe. The sleep keeps
    // the process, and so its mark, alive until the parent kills it.
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST_F(StartupTest, FirstStepSwitchRunsTheStepsAndStops)
{
    qel::ScriptedPrompts script;
    // A first-step switch does its work in batch mode and returns with no launcher and exit code
    // 0. It also records the executable's path under the local-machine paths key.
    StartupResult r = RunStartup({QStringLiteral("/PierwszyKrok")});
    EXPECT_FALSE(r.showLauncher);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.launcher);
    EXPECT_TRUE(qel::BatchMode());
    EXPECT_EQ(CountAsked(script, kSecondCopy), 0);
    EXPECT_EQ(qel::RegReadValue(qel::kHiveLocalMachine, QStringLiteral("Software\\QEL\\ścieżki"),
                                QStringLiteral("Mirtal")),
              QCoreApplication::applicationFilePath());
}

TEST_F(StartupTest, PlainStartCreatesTheLauncher)
{
    qel::ScriptedPrompts script;
    StartupResult r = RunStartup({});
    ASSERT_TRUE(r.showLauncher);
    ASSERT_TRUE(r.launcher);
    EXPECT_FALSE(qel::BatchMode());
    // After a plain start, a contractor is still to be picked every time.
    EXPECT_TRUE(qel::PickContractorEveryTime());
    // Centred on the screen, before it is ever shown.
    const QRect area = r.launcher->screen()->availableGeometry();
    // The frame's centre must match the centre of the available area to within one pixel, which
    // allows for rounding when a size is odd. This holds before the window is ever shown.
    const QRect frame = r.launcher->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    // Each of the five reference databases is registered as open, yet no default file for any of
    // them appears in the program folder.
    for (const int index : {qel::dbTowns, qel::dbPostalCodes, qel::dbBanks, qel::dbBankBranches, qel::dbTaxOffices}) {
        EXPECT_NE(qel::FindOpenDatabase(index), nullptr) << index;
        EXPECT_FALSE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(index)))
            << "a reference database is never created";
    }
    // EndOfRun is called here rather than left to TearDown so the interest table file it writes
    // can be checked.
    EndOfRun();
    EXPECT_TRUE(QFile::exists(qel::InterestTableFile())) << "the interest tables are written back at the end";
}

// Declared here because the next test uses it before its definition further down.
QString ContactsPath(int index);

TEST_F(StartupTest, MissingDatabasesOfAUsedHomeAskWhatEachAnswerDoesThenTheLauncherIsCentred)
{
    qel::SessionScope session;
    // The home was used: the registry knows where the users' file was.
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(),
                                    qel::DatabaseIdentifier(qel::dbUsers), ContactsPath(qel::dbUsers)));
    // The real message dialog answers the six questions of a start with the
    // files missing: Anuluj for the users' file and the plan, OK for the others.
    QStringList captions;
    // Each message that goes through the dialog uses up the head of this list. The first and
    // fourth questions, the users' file and the plan as the file checks below show, get Cancel.
    QList<int> answers = {qel::mrCancel, qel::mrOk, qel::mrOk, qel::mrCancel, qel::mrOk, qel::mrOk};
    // Only initialisation-failure messages go through the real warning dialog; every other prompt
    // gets a default Reply. The previous handler is kept so it can be restored straight after
    // start-up.
    const qel::PromptHandler previous = qel::SetPromptHandler([&](const qel::Prompt& p) {
        qel::Reply reply;
        if (p.kind != qel::Prompt::Kind::Message || !p.text.contains(QStringLiteral("Nie powiodła się inicjalizacja")))
            return reply;
        TeQelWarningDialog dialog;
        dialog.Setup(p);
        // Buttons are found by their object names. Their captions are recorded to prove that each
        // question says what OK and Cancel will do. The click comes after show, as a user's click
        // would.
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("bOK"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("bAnuluj"));
        captions << ok->text() + u'|' + cancel->text();
        dialog.show();
        (answers.value(0) == qel::mrOk ? ok : cancel)->click();
        if (!answers.isEmpty())
            answers.removeFirst();
        // The dialog's own result is returned, not the planned answer, so the test also checks
        // that each button click maps to the right result.
        reply.result = dialog.result();
        return reply;
    });
    StartupResult r = RunStartup({});
    qel::SetPromptHandler(previous);
    // Six identical caption pairs mean each of the six databases was asked about exactly once.
    EXPECT_EQ(captions, QStringList(6, QStringLiteral("&OK – utwórz pusty plik|&Anuluj – nie teraz")));
    // Cancel leaves a database's file absent, and OK creates it at its default path: users and
    // plan are missing, the other four exist.
    EXPECT_FALSE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbUsers)));
    EXPECT_TRUE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbContractors)));
    EXPECT_TRUE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbJournal)));
    EXPECT_FALSE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbPlan)));
    EXPECT_TRUE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbCashReport)));
    EXPECT_TRUE(QFile::exists(qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(qel::dbContracts)));
    ASSERT_TRUE(r.launcher);
    const QRect area = r.launcher->screen()->availableGeometry();
    // The launcher is shown and pending events are processed so the frame geometry includes the
    // window frame. The launcher must still be centred after being shown.
    r.launcher->show();
    QApplication::processEvents();
    const QRect frame = r.launcher->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
}

TEST_F(StartupTest, ANewHomeGetsItsEmptyDatabasesAndOneWelcome)
{
    const QString welcome = QStringLiteral("*Witaj w programie Mirtal");
    {
        qel::SessionScope session;
        qel::ScriptedPrompts script;
        // With no registry entry the home counts as new. Empty files are created without asking,
        // and a single welcome names both the home and the default database folder.
        StartupResult r = RunStartup({});
        ASSERT_TRUE(r.launcher);
        EXPECT_EQ(CountAsked(script, QStringLiteral("Nie powiodła się inicjalizacja")), 0);
        ASSERT_EQ(CountAsked(script, welcome), 1);
        for (const qel::Prompt& p : script.asked()) {
            if (p.text == welcome) {
                EXPECT_TRUE(p.detail.contains(qel::QelHome())) << p.detail.toStdString();
                EXPECT_TRUE(p.detail.contains(qel::DefaultDatabaseFolder())) << p.detail.toStdString();
            }
        }
        for (const int index : {qel::dbUsers, qel::dbContractors, qel::dbJournal, qel::dbPlan, qel::dbCashReport,
                                qel::dbContracts})
            EXPECT_TRUE(QFile::exists(ContactsPath(index))) << index;
        // This run is ended so that the next block starts as a second run of the same home.
        EndOfRun();
    }
    {
        // The next start is no first one; a file that went missing is asked about.
        ASSERT_TRUE(QFile::remove(ContactsPath(qel::dbUsers)));
        qel::SessionScope session;
        qel::ScriptedPrompts script;
        StartupResult r = RunStartup({});
        ASSERT_TRUE(r.launcher);
        EXPECT_EQ(CountAsked(script, welcome), 0);
        QStringList asked;
        for (const qel::Prompt& p : script.asked()) {
            if (p.text.contains(QStringLiteral("Nie powiodła się inicjalizacja")))
                asked << p.text;
        }
        ASSERT_EQ(asked.size(), 1);
        // The question begins with the missing file's full path, which shows that the users' file
        // is the one asked about.
        EXPECT_TRUE(asked[0].startsWith(ContactsPath(qel::dbUsers))) << asked[0].toStdString();
        // After its first run the home is no longer new.
        EXPECT_FALSE(qel::NewHome());
    }
}

// A contacts file of records named after the prefix, as a save writes it.
QByteArray ContactsFile(const QString& prefix, int count)
{
    // Registration comes before building and saving the list. It runs on every call of this
    // helper, and some tests call the helper several times.
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    tQelList list;
    for (int k = 0; k < count; ++k) {
        auto* item = new tQelItem;
        // Ids are the prefix followed by the index: for example, prefix KŁ with k equal to 69
        // gives KŁ69, which tests read back through IdAt.
        item->dane.Set(TDane::Field::Id, prefix + QString::number(k));
        item->dane.Set(TDane::Field::Nazwa, prefix + QStringLiteral(" Łęcki ") + QString::number(k));
        list.Add(item);
    }
    // The result is the bytes a save would write, so tests can write it to disk, cut it short or
    // compare it with what is on disk.
    tQelStream stream;
    list.SaveToStream(stream);
    return stream.Data();
}

QString ContactsPath(int index)
{
    // Each user database file lives in the program folder under its default name. Tests use this
    // path both to plant files and to check what start-up created.
    return qel::ProgramFolder() + u'/' + qel::DatabaseDefaultFileName(index);
}

QString IdAt(tQelList& list, int k)
{
    // The item is cast without a check, so only lists of tQelItem may be passed, and k must be
    // below the loaded count.
    return static_cast<tQelItem*>(list.ItemAt(k))->dane[TDane::Field::Id];
}

TEST_F(StartupTest, BothContactFilesAreLoaded)
{
    qel::SessionScope session;
    // Both contact files hold records and the other four hold valid empty lists, so no question
    // about a missing or damaged file is expected.
    ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbUsers), ContactsFile(QStringLiteral("UŻ"), 40)));
    ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbContractors), ContactsFile(QStringLiteral("KŁ"), 70)));
    for (const int index : {qel::dbJournal, qel::dbPlan, qel::dbCashReport, qel::dbContracts})
        ASSERT_TRUE(WriteFileBytes(ContactsPath(index), ContactsFile(QString(), 0)));
    qel::ScriptedPrompts script;
    StartupResult r = RunStartup({});
    ASSERT_TRUE(r.launcher);
    EXPECT_EQ(CountAsked(script, QStringLiteral("Plik istnieje")), 0);
    EXPECT_EQ(CountAsked(script, QStringLiteral("Nie powiodła się inicjalizacja")), 0);
    // The loaded counts must equal the numbers written: 40 users and 70 contractors.
    ASSERT_EQ(Uzytkownicy().LoadedCount(), 40);
    ASSERT_EQ(Kontrahenci().LoadedCount(), 70);
    EXPECT_EQ(IdAt(Uzytkownicy(), 0), QStringLiteral("UŻ0"));
    EXPECT_EQ(IdAt(Uzytkownicy(), 39), QStringLiteral("UŻ39"));
    EXPECT_EQ(IdAt(Kontrahenci(), 69), QStringLiteral("KŁ69"));
    for (tQelList* list : {&Uzytkownicy(), &Kontrahenci()}) {
        // After a full read, each list records that it was constructed, that its file was read,
        // and the file's size on disk.
        EXPECT_TRUE(list->constructed);
        EXPECT_FALSE(list->fileUnread);
        EXPECT_EQ(list->fileSize, QFileInfo(list->fileName).size());
    }
    EXPECT_EQ(Uzytkownicy().fileName, ContactsPath(qel::dbUsers));
    EXPECT_EQ(Kontrahenci().fileName, ContactsPath(qel::dbContractors));
    EXPECT_TRUE(qel::UserDatabases().contains(&Uzytkownicy()));
    EXPECT_TRUE(qel::UserDatabases().contains(&Kontrahenci()));
}

TEST_F(StartupTest, TheJournalsAreLoadedAfterTheContacts)
{
    qel::SessionScope session;
    // Journal classes are registered before TDziennikItem entries are created and saved.
    RegisterJournalClasses();
    tQelList journal;
    for (const char* title : {"Wezwanie do zapłaty", "Potwierdzenie salda"}) {
        auto* entry = new TDziennikItem;
        entry->g.s[TDziennikItem::sTresc] = QString::fromUtf8(title);
        journal.Add(entry);
    }
    // Only the journal's file exists, so the other five databases each get a creation question.
    ASSERT_TRUE(journal.SaveToFile(ContactsPath(qel::dbJournal), false));
    qel::ScriptedPrompts script;
    StartupResult r = RunStartup({});
    ASSERT_TRUE(r.launcher);
    QStringList created;
    for (const qel::Prompt& p : script.asked())
        if (p.text.contains(QStringLiteral("Nie powiodła się inicjalizacja")))
            created << QFileInfo(p.text.section(QStringLiteral(": "), 0, 0)).fileName();
    // The creation questions come in set-up order with the journal skipped because its file
    // existed: users, contractors, plan, cash report, contracts.
    EXPECT_EQ(created, (QStringList{QStringLiteral("Użytkownicy.dat"), QStringLiteral("Kontrahenci.dat"),
                                    QStringLiteral("Plan Wertala.dat"), QStringLiteral("Raport kasowy.dat"),
                                    QStringLiteral("Umowy.dat")}));
    // Both entries are read back in the order they were saved.
    ASSERT_EQ(Dziennik().LoadedCount(), 2);
    EXPECT_EQ(static_cast<TDziennikItem*>(Dziennik().ItemAt(1))->g.s[TDziennikItem::sTresc],
              QStringLiteral("Potwierdzenie salda"));
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbJournal), &Dziennik());
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbPlan), &PlanDziennika());
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbCashReport), &RaportKasowy());
}

TEST_F(StartupTest, BothDamagedContactFilesAreReportedUsersFirst)
{
    qel::SessionScope session;
    // The users' file announces a negative count, the contractors' one stops short.
    ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbUsers), QByteArray::fromHex("fbff00000000")));
    const QByteArray contractors = ContactsFile(QStringLiteral("KŁ"), 3);
    // Cutting nine bytes off a three-record file leaves a file in which two records can still be
    // read, as the loaded count below expects.
    ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbContractors), contractors.left(contractors.size() - 9)));
    qel::ScriptedPrompts script;
    StartupResult r = RunStartup({});
    ASSERT_TRUE(r.launcher);
    QStringList damaged;
    for (const qel::Prompt& p : script.asked())
        if (p.text.startsWith(QStringLiteral("Plik istnieje, ale nie mogę go otworzyć!")))
            damaged << p.text + p.detail;
    // Both damaged files are reported, the users' first, and the reason for each is in the detail
    // text.
    ASSERT_EQ(damaged.size(), 2);
    EXPECT_TRUE(damaged[0].contains(QStringLiteral("ujemna liczba pozycji listy (-5")));
    EXPECT_TRUE(damaged[1].contains(QStringLiteral("brakuje danych")));
    // What could be read stays, and the copies beside the files let saves go ahead.
    EXPECT_EQ(Uzytkownicy().LoadedCount(), 0);
    EXPECT_EQ(Kontrahenci().LoadedCount(), 2);
    EXPECT_FALSE(Uzytkownicy().fileUnread);
    EXPECT_FALSE(Kontrahenci().fileUnread);
}

namespace {

// How each database file is prepared before start-up in a ReadOrder case.
enum class FileState { Whole, Damaged, Missing };

// The databases start-up sets up, in its order.
const int kSetUpOrder[] = {qel::dbUsers, qel::dbContractors, qel::dbJournal, qel::dbPlan, qel::dbCashReport,
                           qel::dbContracts};

// A file whose list header announces minus its database's index of records,
// so that the message about it names the file.
QByteArray DamagedFile(int index)
{
    // Six zero bytes, the first two overwritten with minus the index in host byte order. For an
    // index of 3 the header announces -3, so the message's detail contains "(-3," and FileNews can
    // tell which file it is about.
    QByteArray bytes(6, '\0');
    const qint16 count = static_cast<qint16>(-index);
    std::memcpy(bytes.data(), &count, sizeof count);
    return bytes;
}

// What the user was told about a database's file, by file name: "uszkodzony"
// (damaged) or "brak" (missing, the file offered to be made); empty otherwise.
QString FileNews(const qel::Prompt& p)
{
    // A damaged file is recognised by the count in the detail, tried against each set-up index.
    // The trailing comma keeps "(-1," from matching a detail that says "(-12,".
    if (p.text.startsWith(QStringLiteral("Plik istnieje, ale nie mogę go otworzyć!"))) {
        for (const int index : kSetUpOrder) {
            if (p.detail.contains(QStringLiteral("ujemna liczba pozycji listy (-%1,").arg(index)))
                return QStringLiteral("uszkodzony ") + qel::DatabaseDefaultFileName(index);
        }
    }
    // A missing file's message begins with its path followed by ": ", so the file name is taken
    // from the first section.
    if (p.text.contains(QStringLiteral(": Nie powiodła się inicjalizacja")))
        return QStringLiteral("brak ") + QFileInfo(p.text.section(QStringLiteral(": "), 0, 0)).fileName();
    // Any other prompt gives an empty string, which the test skips.
    return {};
}

struct ReadOrderCase {
    const char* name;
    std::array<FileState, 6> files;  // in set-up order
};

// Parameterised fixture that keeps StartupTest's scratch home and environment for each case.
class ReadOrder : public StartupTest, public ::testing::WithParamInterface<ReadOrderCase> {};

// Files read after the launcher is shown are told about in the order of a
// start that read each file as it came: a damaged file before the question
// about a missing one after it, whether start-up or the reader finds it.
TEST_P(ReadOrder, DamagedAndMissingFilesAreToldInTheOrderOfStartUp)
{
    qel::SessionScope session;
    // The home was used: missing files are asked about.
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveCurrentUser, qel::DatabaseLocationsKey(),
                                    qel::DatabaseIdentifier(qel::dbUsers), ContactsPath(qel::dbUsers)));
    // The expected list is built from the case itself, in set-up order. A damaged file adds its
    // "uszkodzony" entry and a missing file its "brak" entry; whole files add nothing.
    QStringList expected;
    for (std::size_t k = 0; k < std::size(kSetUpOrder); ++k) {
        const int index = kSetUpOrder[k];
        const QString name = qel::DatabaseDefaultFileName(index);
        switch (GetParam().files[k]) {
        case FileState::Whole:
            // Each whole file holds two records named from A.
            ASSERT_TRUE(WriteFileBytes(ContactsPath(index), ContactsFile(QStringLiteral("A"), 2)));
            break;
        case FileState::Damaged:
            ASSERT_TRUE(WriteFileBytes(ContactsPath(index), DamagedFile(index)));
            expected << QStringLiteral("uszkodzony ") + name;
            break;
        case FileState::Missing:
            expected << QStringLiteral("brak ") + name;
            break;
        }
    }
    qel::ScriptedPrompts script;
    StartupResult r = RunStartup({});
    ASSERT_TRUE(r.launcher);
    // The launcher is shown, then the test waits for the background reads, so every message about
    // a file read late has arrived before the check.
    r.launcher->show();
    qel::AwaitBackgroundReads();
    QStringList told;
    for (const qel::Prompt& p : script.asked()) {
        if (const QString news = FileNews(p); !news.isEmpty())
            told << news;
    }
    // Equality checks both which files were told about and the order in which they were told.
    EXPECT_EQ(told, expected);
}

// Each case's name comes from its name field. The cases put a damaged file before or after a
// missing one, damage both contact files, or damage one file alone.
INSTANTIATE_TEST_SUITE_P(
    StartupTest, ReadOrder,
    ::testing::Values(
        ReadOrderCase{"DamagedContractorsThenMissingJournal",
                      {FileState::Whole, FileState::Damaged, FileState::Missing, FileState::Whole, FileState::Whole,
                       FileState::Whole}},
        ReadOrderCase{"BothContactFilesDamagedThenMissingContracts",
                      {FileState::Damaged, FileState::Damaged, FileState::Whole, FileState::Whole, FileState::Whole,
                       FileState::Missing}},
        ReadOrderCase{"MissingContractorsThenDamagedJournal",
                      {FileState::Whole, FileState::Missing, FileState::Damaged, FileState::Whole, FileState::Whole,
                       FileState::Whole}},
        ReadOrderCase{"OnlyTheContractorsDamaged",
                      {FileState::Whole, FileState::Damaged, FileState::Whole, FileState::Whole, FileState::Whole,
                       FileState::Whole}}),
    [](const ::testing::TestParamInfo<ReadOrderCase>& info) { return std::string(info.param.name); });

// Every file whole and the launcher made before any of them is read.
class ReadInFlight : public StartupTest {
protected:
    // Writes six readable files, runs start-up, and checks that the contractors' list, the second
    // of the six user databases, is still unloaded when start-up returns. A failed ASSERT here
    // only leaves this helper, and the calling test then goes on.
    void StartWithFullFiles()
    {
        ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbUsers), ContactsFile(QStringLiteral("UŻ"), 40)));
        ASSERT_TRUE(WriteFileBytes(ContactsPath(qel::dbContractors), contractors));
        for (const int index : {qel::dbJournal, qel::dbPlan, qel::dbCashReport, qel::dbContracts})
            ASSERT_TRUE(WriteFileBytes(ContactsPath(index), ContactsFile(QString(), 0)));
        start = RunStartup({});
        ASSERT_TRUE(start.launcher);
        ASSERT_EQ(qel::UserDatabases().size(), 6);
        tQelList* list = qel::UserDatabases()[1];
        ASSERT_EQ(list->databaseIndex, qel::dbContractors);
        EXPECT_TRUE(list->notLoaded) << "the launcher does not wait for the contractors";
        EXPECT_EQ(list->LoadedCount(), 0);
    }

    // A test may replace these bytes before calling StartWithFullFiles to start with a damaged
    // contractors' file.
    QByteArray contractors = ContactsFile(QStringLiteral("KŁ"), 70);
    // Kept in the fixture so the launcher outlives the helper; tests reset it to close the
    // launcher before the next round or at the end.
    StartupResult start;
};

// Saving all databases, or the end of the run, while the contractors' file is
// still being read: each waits for the read, and nothing is lost or written half read.
TEST_F(ReadInFlight, SavingAllAndTheEndOfTheRunWaitForTheRead)
{
    // Both ways of finishing run in one test, each with its own session and its own start-up.
    for (const bool saveAll : {true, false}) {
        SCOPED_TRACE(saveAll ? "save all" : "end of the run");
        qel::SessionScope session;
        qel::ScriptedPrompts script;
        StartWithFullFiles();
        // The hold on the contractors' file is set before the launcher is shown and awaited before
        // saving, so the save or the end of the run meets a read that has not yet finished.
        ReadHold hold(QStringLiteral("Kontrahenci.dat"));
        start.launcher->show();
        hold.AwaitHeld();
        // The list is taken by reference before the wait, so the checks below see the state the
        // wait left it in.
        tQelList& contractorsList = *qel::UserDatabases()[1];  // not waited for
        if (saveAll) {
            // One added user makes the users' list differ from its file. Reading the file back
            // with 41 records shows that the save went through.
            Uzytkownicy().Add(new tQelItem);
            EXPECT_TRUE(qel::SaveAllUserDatabases());
            tQelList users;
            ASSERT_TRUE(users.LoadFromFile(ContactsPath(qel::dbUsers), false));
            EXPECT_EQ(users.LoadedCount(), 41);
        } else {
            EndOfRun();
        }
        // The wait for the read showed an hourglass cursor, which the hold records.
        EXPECT_TRUE(hold.Cursors().contains(qel::crHourglass));
        EXPECT_FALSE(contractorsList.notLoaded);
        ASSERT_EQ(contractorsList.LoadedCount(), 70);
        EXPECT_EQ(IdAt(contractorsList, 69), QStringLiteral("KŁ69"));
        // Reading the file from disk shows it was not written from a half-read list: all 70
        // records and the last id are there.
        tQelList onDisk;
        ASSERT_TRUE(onDisk.LoadFromFile(ContactsPath(qel::dbContractors), false));
        ASSERT_EQ(onDisk.LoadedCount(), 70);
        EXPECT_EQ(IdAt(onDisk, 69), QStringLiteral("KŁ69"));
        // No file was found damaged, changed by another program or shrinking.
        EXPECT_EQ(CountAsked(script, QStringLiteral("Plik istnieje")), 0);
        EXPECT_EQ(CountAsked(script, QStringLiteral("Wykryłem próbę zapisu")), 0);
        EXPECT_EQ(CountAsked(script, QStringLiteral("dużo mniej danych")), 0);
        // The launcher is closed so that the next round's start-up makes its own.
        start.launcher.reset();
    }
}

// A damaged contractors' file found by the reader once the launcher is up: a
// save of all databases meanwhile first tells the user, in the words of a start
// that read the file at once, and writes nothing before the answer.
TEST_F(ReadInFlight, ADamagedFileIsToldBeforeAnythingIsWritten)
{
    qel::SessionScope session;
    // As in the earlier damaged test, three records cut by nine bytes leave two readable records.
    const QByteArray whole = ContactsFile(QStringLiteral("KŁ"), 3);
    contractors = whole.left(whole.size() - 9);
    const QByteArray users = ContactsFile(QStringLiteral("UŻ"), 40);
    QList<qel::Prompt> asked;
    QStringList atTheQuestion;
    // Only what is said about the files: another program of the family may be running.
    const qel::PromptHandler previous = qel::SetPromptHandler([&](const qel::Prompt& p) {
        if (p.text.startsWith(QStringLiteral("Plik")))
            asked << p;
        if (p.text.startsWith(QStringLiteral("Plik istnieje"))) {
            const QStringList files = QDir(qel::ProgramFolder()).entryList(QDir::Files);
            const auto said = [](bool yes, const char* ifYes, const char* ifNo) {
                return QString::fromLatin1(yes ? ifYes : ifNo);
            };
            atTheQuestion << said(ReadFileBytes(ContactsPath(qel::dbContractors)) == contractors, "untouched", "written")
                          << said(ReadFileBytes(ContactsPath(qel::dbUsers)) == users, "untouched", "written")
                          << said(files.filter(QStringLiteral("_akz_")).isEmpty(), "no copy", "copy");
        }
        return qel::Reply();
    });
    StartWithFullFiles();
    // Start-up returns before the contractors' file is read, so it has nothing to say about that
    // file.
    EXPECT_TRUE(asked.isEmpty()) << "start-up says nothing of the files";
    {
        ReadHold hold(QStringLiteral("Kontrahenci.dat"));
        start.launcher->show();
        hold.AwaitHeld();
        // The save of all databases meets the damaged file while its read is held, and must ask
        // before writing anything.
        EXPECT_TRUE(qel::SaveAllUserDatabases());
    }
    qel::SetPromptHandler(previous);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Plik istnieje, ale nie mogę go otworzyć! Tworzę awaryjną kopię zapasową."));
    EXPECT_TRUE(asked[0].detail.contains(QStringLiteral("brakuje danych"))) << asked[0].detail.toStdString();
    // At the moment of the question neither file had changed and no emergency copy existed yet.
    EXPECT_EQ(atTheQuestion, (QStringList{QStringLiteral("untouched"), QStringLiteral("untouched"),
                                          QStringLiteral("no copy")}));
    // Then as before: the damaged file kept aside, what could be read saved.
    const QStringList copies =
        QDir(qel::ProgramFolder()).entryList({QStringLiteral("_akz_*Kontrahenci.dat.akz")}, QDir::Files);
    // After the answer, exactly one copy holds the damaged bytes unchanged, and the contractors'
    // file now holds the two records that could be read.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFileBytes(qel::ProgramFolder() + u'/' + copies[0]), contractors);
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(ContactsPath(qel::dbContractors), false));
    EXPECT_EQ(saved.LoadedCount(), 2);
    start.launcher.reset();
}

}  // namespace

TEST_F(StartupTest, SecondCopyAsksAndStaleMarkDoesNot)
{
    MarkHolder holder;
    const QString exe = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(qel::InstanceMarkExists(exe));
    {
        qel::ScriptedPrompts script;
        // Cancel declines to start a second copy, so no launcher is shown.
        script.answer(qel::mrCancel);  // "&Nie"
        StartupResult r = RunStartup({});
        EXPECT_FALSE(r.showLauncher);
        ASSERT_EQ(CountAsked(script, kSecondCopy), 1);
        // The second-copy question is the first prompt asked, and its safe answer is Cancel.
        EXPECT_EQ(script.asked()[0].safeResult, qel::mrCancel) << "the safe answer is not to start it";
        EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("<b>Mirtal</b>")));
        EXPECT_TRUE(script.asked()[0].detail.startsWith(QStringLiteral("Zignoruj to ostrzeżenie")));
        EndOfRun();
        // Ending this declined run must leave the child's mark in place.
        EXPECT_TRUE(qel::InstanceMarkExists(exe)) << "the other copy's mark stays";
    }
    {
        qel::ScriptedPrompts script;  // "&Tak": a second copy runs
        StartupResult r = RunStartup({});
        EXPECT_TRUE(r.showLauncher);
        EXPECT_EQ(CountAsked(script, kSecondCopy), 1);
        EndOfRun();
    }
    // Once the child is killed, its mark belongs to a finished process, and the next start takes
    // it over without asking.
    holder.stop();
    {
        qel::ScriptedPrompts script;
        StartupResult r = RunStartup({});
        EXPECT_TRUE(r.showLauncher);
        EXPECT_EQ(CountAsked(script, kSecondCopy), 0) << "a mark of a finished process is taken over";
    }
}

TEST_F(StartupTest, FirstRunOffersShortcutsOnceAndMendsWrongOnes)
{
    const QString desktop = QDir(qel::DesktopFolder()).filePath(qel::ShortcutFileName(QStringLiteral("Mirtal")));
    const QString menu = QDir(qel::StartMenuFolder()).filePath(qel::ShortcutFileName(QStringLiteral("Mirtal")));
    const QString create = QStringLiteral("Czy stworzyć automatycznie skrót do programu?");
    {
        qel::ScriptedPrompts script;
        // The first run asks twice, once for each shortcut location. Both shortcuts point at this
        // executable, and the start-menu path is stored under the current user's Lnk key.
        RunStartup({QStringLiteral("/pierwszyraz"), QStringLiteral("/pierwszykrok")});
        EXPECT_EQ(CountAsked(script, create), 2);
        EXPECT_EQ(qel::ShortcutTarget(desktop), QCoreApplication::applicationFilePath());
        EXPECT_EQ(qel::ShortcutTarget(menu), QCoreApplication::applicationFilePath());
        EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, QStringLiteral("Software\\Qel\\Lnk"),
                                    QStringLiteral("Mirtal")),
                  menu);
    }
    EndOfRun();
    // The desktop shortcut is rewritten to point at another program, so the next first run finds a
    // wrong target.
    ASSERT_TRUE(qel::WriteShortcut(desktop, QStringLiteral("Mirtal"), QStringLiteral("/usr/bin/true")));
    {
        qel::ScriptedPrompts script;
        // With OK answered, the wrong target is reported once and the shortcut is pointed back
        // here. No creation question is asked because both shortcuts exist.
        script.answer(qel::mrOk);
        RunStartup({QStringLiteral("/pierwszyraz"), QStringLiteral("/pierwszykrok")});
        EXPECT_EQ(CountAsked(script, create), 0);
        EXPECT_EQ(CountAsked(script, QStringLiteral("wskazuje na inny plik")), 1);
        EXPECT_EQ(qel::ShortcutTarget(desktop), QCoreApplication::applicationFilePath());
    }
}

TEST_F(StartupTest, BatchSwitchesGoInTheirOrder)
{
    qel::ScriptedPrompts script;
    // "/about" comes after "/pierwszykrok": the first present in the list decides.
    StartupResult r = RunStartup({QStringLiteral("/about"), QStringLiteral("/pierwszykrok")});
    // No prompt of kind Window means /about was not acted on.
    EXPECT_FALSE(r.showLauncher);
    for (const qel::Prompt& p : script.asked())
        EXPECT_NE(p.kind, qel::Prompt::Kind::Window);
}

TEST_F(StartupTest, BackupSwitchOpensTheBackupOptions)
{
    qel::ScriptedPrompts script;
    // The backup switch shows no launcher. It opens the backup options window, which arrives as a
    // Window prompt whose text is the window's class name.
    StartupResult r = RunStartup({QStringLiteral("/kopiezapasowe")});
    EXPECT_FALSE(r.showLauncher);
    bool opened = false;
    for (const qel::Prompt& p : script.asked())
        opened = opened || (p.kind == qel::Prompt::Kind::Window && p.text == QStringLiteral("TeOpcjeKopiiZapasowych"));
    EXPECT_TRUE(opened);
}

TEST(OrderlyEnd, CopyLogIsPutAsideWithTheTime)
{
    ScratchHome home("2002-12-21T15:30:00");
    const QString folder = home.path();
    // With no log in the folder there is nothing to put aside, and the call returns false.
    EXPECT_FALSE(PutAsideCopyLog(folder));
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/!!kopia.qel"), "log"));
    EXPECT_TRUE(PutAsideCopyLog(folder));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/!!kopia.qel")));
    // The log keeps its bytes under a new name: the home's time as two-digit year, month and day,
    // then hour and minute, followed by a .log ending.
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/!!kopia.qel_021221_1530_.log")), QByteArray("log"));
}

TEST(CommandLine, SwitchesMatchAnywhereInAnyCase)
{
    // Matching ignores case and finds the switch inside a longer argument, but an argument shorter
    // than the switch does not match it.
    EXPECT_TRUE(HasSwitch({QStringLiteral("x"), QStringLiteral("/KOLORYSTANDARDOWE")},
                          QStringLiteral("/kolorystandardowe")));
    EXPECT_TRUE(HasSwitch({QStringLiteral("--opt=/about")}, QStringLiteral("/about")));
    EXPECT_FALSE(HasSwitch({QStringLiteral("/abou")}, QStringLiteral("/about")));
}
