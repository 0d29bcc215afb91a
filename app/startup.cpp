#include "app/startup.h"

#include "app/application.h"
#include "app/launcher_actions.h"
#include "app/low_colour.h"
#include "calc/interest_rates.h"
#include "care/auto_update.h"
#include "care/data_sets.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "contracts/contract_database.h"
#include "controls/splash.h"
#include "core/app_state.h"
#include "core/background_reads.h"
#include "core/cursors.h"
#include "core/database.h"
#include "core/family_check.h"
#include "core/messages.h"
#include "core/progress_note.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/stored_paths.h"
#include "dialogs/qt_translation.h"
#include "dialogs/window_placement.h"
#include "dialogs/window_prompts.h"
#include "journal/journal_databases.h"
#include "platform/app_identity.h"
#include "platform/clock.h"
#include "platform/instance_mark.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shortcuts.h"
#include "print/print_settings.h"
#include "rates/rate_store.h"
#include "rates/windows/file_transfer_window.h"
#include "reference/reference_databases.h"
#include "text/regional.h"
#include "widgets/cursor_shapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace {

// The session's part kept between start-up and the orderly end.
struct StartState {
    // Whether this process holds the instance mark (it does not when it stopped at
    // the single-instance question: the mark is the other copy's).
    bool ownsInstanceMark = false;
    // The interest tables go back to their file only when they were read from it.
    bool rateTablesLoaded = false;
};

StartState& Started()
{
    return qel::CurrentSession().part<StartState>();
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

const QString kPathsKey = QStringLiteral("Software\\QEL\\ścieżki");
const QString kShortcutKey = QStringLiteral("Software\\Qel\\Lnk");

// Step 4: false when the user chose not to run a second copy.
bool SingleInstanceCheck(const TNazwaAplikacji& identity)
{
    const QString exe = ExecutablePath();
    if (qel::InstanceMarkExists(exe)) {
        const QString head =
            QStringLiteral("<img src=\"lsys:%1\"><b>%2</b>:<br>").arg(exe, identity.productName) +
            QStringLiteral("Przynajmniej jedna kopia tego programu jest lub była przed chwilą "
                           "uruchomiona. Czy jesteś pewien, że chcesz uruchomić "
                           "KOLEJNĄ kopię tego samego programu?");
        const QString detail = QStringLiteral("Zignoruj to ostrzeżenie, jeśli poprzednia "
                                              "kopia programu niespodziewanie zakończyła pracę.");
        // A second copy on the same data is what the safe answer avoids.
        if (!ShowGuardedQuestion(head + QStringLiteral("\r\n") + detail))
            return false;
    }
    Started().ownsInstanceMark = qel::CreateInstanceMark(exe).created;
    return true;
}

// Step 9: offers a shortcut in one folder.
void OfferShortcut(const QString& folder, const QString& product)
{
    const QString exe = ExecutablePath();
    const QString path = QDir(folder).filePath(qel::ShortcutFileName(product));
    const QString target = qel::ShortcutTarget(path);
    bool write = false;
    if (QFileInfo::exists(path)) {
        if (!target.isEmpty() && QFileInfo(target).canonicalFilePath() != QFileInfo(exe).canonicalFilePath())
            write = ShowMessage(QStringLiteral("Znalazłem skrót do programu, ale wskazuje na inny plik, niż "
                                               "powinien. Poprawić?"),
                                QStringLiteral("program: ") + exe + QStringLiteral("\r\nlokalizacja skrótu: ") +
                                    path + QStringLiteral("\r\nplik: ") + target);
    } else {
        write = ShowMessage(QStringLiteral("Czy stworzyć automatycznie skrót do programu?"),
                            QStringLiteral("lokalizacja: skrótu: ") + path + QStringLiteral("\r\nprogram: ") + exe);
    }
    if (write) {
        QString error;
        if (!qel::WriteShortcut(path, product, exe, &error))
            ShowMessage(QStringLiteral("!Nie udało się zapisać skrótu do programu."), error);
    }
    if (!qel::RegWriteString(qel::kHiveCurrentUser, kShortcutKey, product, path))
        qel::ShowRegistryFailure(qel::LastRegistryError());
}

void OfferShortcuts(const QString& product)
{
    if (!ExecutablePath().contains(QStringLiteral("usuwator"), Qt::CaseInsensitive))
        OfferShortcut(qel::DesktopFolder(), product);
    OfferShortcut(qel::StartMenuFolder(), product);
}

bool ExcludedFromFamilyCheck()
{
    const QString name = QFileInfo(ExecutablePath()).fileName();
    return IsInstallerFile(name) || name.startsWith(QStringLiteral("taryfikator"), Qt::CaseInsensitive);
}

struct BatchSwitch {
    const char* name;
    std::optional<LauncherFunction> function;  // none: stop right after start-up
};

// Step 11, in this order; the first one present decides.
const BatchSwitch kBatchSwitches[] = {
    {"/instaluj", LauncherFunction::Installer},
    {"/pierwszykrok", std::nullopt},
    {"/about", LauncherFunction::About},
    {"/ustawienia", LauncherFunction::PrintOptions},
    {"/kopiezapasowe", LauncherFunction::BackupOptions},
    {"/usuwator", LauncherFunction::Uninstaller},
};

// A home the program never ran in: no registry hive and no database file in
// the default folder. Asked before this run writes either.
bool IsNewHome()
{
    for (int hive = 0; hive <= 4; ++hive) {
        if (QFileInfo::exists(qel::HiveFilePath(qel::HiveFromNumber(hive))))
            return false;
    }
    const QString folder = qel::DefaultDatabaseFolder();
    for (int index = 1; index < qel::kDatabaseCount; ++index) {
        if (QFileInfo::exists(folder + qel::DatabaseDefaultFileName(index)))
            return false;
    }
    return true;
}

// Said once, on the first start: the empty databases were made, and where
// everything the program writes is kept.
void WelcomeToANewHome(const QString& product)
{
    // No "!" in the head line: it would bring the exclamation icon to a welcome.
    ShowMessage(QStringLiteral("*Witaj w programie ") + product + QStringLiteral("\r\n") +
                QStringLiteral("To pierwsze uruchomienie programu: utworzyłem puste bazy danych. "
                               "Wszystko, co program zapisuje (bazy danych, ustawienia, kopie zapasowe), "
                               "jest przechowywane w folderze:\r\n") +
                qel::QelHome() + QStringLiteral("\r\nPliki baz danych: ") + qel::DefaultDatabaseFolder() +
                QStringLiteral("\r\nFolder danych można wskazać zmienną środowiskową QEL_HOME."));
}

StartupResult Stop(int code = 0)
{
    StartupResult r;
    r.exitCode = code;
    return r;
}

}  // namespace

bool HasSwitch(const QStringList& arguments, const QString& name)
{
    return arguments.join(u' ').contains(name, Qt::CaseInsensitive);
}

void PrepareServices()
{
    qel::InitPrintSettings();
    qel::AddDocumentFonts();
    qel::RegisterCursors();
    qel::SetCurrencySymbol(QStringLiteral("zł"));
    qel::SetDateSeparator(u'-');
    qel::InstallQtTranslation();
    qel::InstallWindowPrompts();
    InstallProgressWindow();
    InstallTransferDialog();
}

StartupResult RunStartup(const QStringList& arguments)
{
    const bool newHome = IsNewHome();
    // A new program file kept for this start goes into place before anything
    // else runs, and the new version starts instead of this one.
    if (ApplyPendingProgramUpdate(ExecutablePath())) {
        qel::SetProgramToRestart(ExecutablePath());
        return Stop();
    }

    // 1-2. Persistent classes, shared lists, cursors.
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    RegisterJournalClasses();
    RegisterContractClasses();
    PrepareServices();

    // 3. Low-colour mode follows every newly active window.
    if (auto* app = qobject_cast<TqelApplication*>(QCoreApplication::instance()))
        app->setLowColourMode(LowColourDisplay() || HasSwitch(arguments, QStringLiteral("/kolorystandardowe")));

    const TNazwaAplikacji identity = qel::OwnApplicationIdentity();

    // 4. Single instance.
    if (!SingleInstanceCheck(identity))
        return Stop();

    // Paths stored by an earlier build, before anything reads them.
    qel::RebaseStoredPaths();

    // 5-6. Help file, hourglass, money and date conventions.
    QCoreApplication::instance()->setProperty("helpFile", qel::HelpFile());
    qel::ShowHourglass();

    // 7. Where the program lives.
    if (!qel::RegWriteString(qel::kHiveLocalMachine, kPathsKey, identity.productName,
                             qel::StoredPath(ExecutablePath())))
        qel::ShowRegistryFailure(qel::LastRegistryError());

    // 9. Shortcuts after installation.
    if (HasSwitch(arguments, QStringLiteral("/pierwszyraz")))
        OfferShortcuts(identity.productName);

    // 10. Other programs of the family on the same data.
    if (!ExcludedFromFamilyCheck() && FamilyCheck(true, true).stopProgram) {
        qel::RestoreNormalCursor();
        EndOfRun();
        return Stop();
    }

    // 11. Switches that run one function without the launcher.
    for (const BatchSwitch& s : kBatchSwitches) {
        if (!HasSwitch(arguments, QString::fromLatin1(s.name)))
            continue;
        qel::SetBatchMode(true);
        qel::RestoreNormalCursor();
        if (s.function)
            OpenFunction(*s.function, nullptr);
        EndOfRun();
        return Stop();
    }

    // 12. The shared data; the reference databases wait for their first use,
    // and the files of the others are read once the launcher is shown. Whatever
    // start-up asks still comes after what the files before it had to tell.
    qel::SetNewHome(newHome);
    {
        const qel::ReadsReportFirst inOrder;
        OpenReferenceDatabases();
        OpenContactDatabases();
        OpenJournalDatabases();
        OpenContractDatabase();
        LoadRateTables();
        Started().rateTablesLoaded = true;
        LoadRateStore();
        InstallDataSets();
        qel::EndProgressNote();
        if (newHome)
            WelcomeToANewHome(identity.productName);
    }

    // 13. The launcher.
    qel::RestoreNormalCursor();
    StartupResult r;
    r.showLauncher = true;
    r.launcher = std::make_unique<TeMain>();
    qel::PlaceWindow(*r.launcher, nullptr);
    qel::SetMainWindow(r.launcher.get());
    return r;
}

void RestartIfAsked(const QStringList& arguments)
{
    const QString program = qel::ProgramToRestart();
    if (program.isEmpty())
        return;
    qel::SetProgramToRestart(QString());
    QProcess::startDetached(program, arguments);
}

bool PutAsideCopyLog(const QString& folder)
{
    const QString name = QStringLiteral("!!kopia.qel");
    const QString from = QDir(folder).filePath(name);
    if (!QFileInfo::exists(from))
        return false;
    const QString stamp = qel::Now().toString(QStringLiteral("_yyMMdd_HHmm_"));
    return QFile::rename(from, QDir(folder).filePath(name + stamp + QStringLiteral(".log")));
}

void EndOfRun()
{
    // Nothing ends half read: each file's news is told, and the reader is done.
    qel::AwaitBackgroundReads();
    // What a failed save left in memory is not lost without a word.
    qel::KeepUnsavedDatabases([](const qel::Persistent* record) {
        const auto* item = dynamic_cast<const tQelItem*>(record);
        return item ? OneLineSummary(item->dane) : QString();
    });
    if (Started().rateTablesLoaded) {
        SaveRateTables();
        Started().rateTablesLoaded = false;
    }
    if (Started().ownsInstanceMark) {
        qel::DeleteInstanceMark(ExecutablePath());
        Started().ownsInstanceMark = false;
    }
    qel::SetAfterSaveAll({});
    PutAsideCopyLog(qel::ProgramFolder());
    qel::RemoveDocumentFonts();
    qel::SetNewHome(false);
}
