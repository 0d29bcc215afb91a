/*
 * Keeps the active data set, a cabinet archive of the user database files, as session state and in
 * the settings, and switches the databases between sets. InstallDataSets reads the stored path and
 * registers SynchroniseDataSet as the hook after a save of all databases; that hook rewrites the
 * active set's archive. CloseIntoDataSet confirms the set, or makes the user's new file the active
 * one, and then starts that save. RestoreDataSet lists an archive and stages every file it holds
 * before committing them over the database files, then reads the replaced databases again and
 * empties those the archive lacks. Windows learn of changes through the DataSetEvents signals, and
 * each restore's log lines are gathered as its report.
 */
#include "care/data_sets.h"

#include "care/backups.h"
#include "core/background_reads.h"
#include "core/database.h"
#include "core/family_check.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "platform/atomic_file.h"
#include "platform/cab_file.h"
#include "platform/instance_mark.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <exception>
#include <thread>
#include <vector>

namespace {

// Per-session state: the active set's path (empty when none) and the log lines gathered since the
// last restore began.
struct DataSetState {
    QString path;
    QStringList report;
};

// Every function here reaches the active path and the report through this session part.
DataSetState& State()
{
    return qel::CurrentSession().part<DataSetState>();
}

const QString kSection = QStringLiteral("- Ścieżki");
const QString kValue = QStringLiteral("Zestaw danych");
// Caption and pattern pairs used by both the open and the save dialog, so a set may be a .qel or a
// .cab file.
const QString kFilter = QStringLiteral("Zestawy danych qel|*.qel|Kopie zapasowe CAB|*.cab");
// A set holds every user database; fewer files than this is no set.
constexpr int kFewestFiles = 6;

// Each line goes to the program log and also, formatted as the log writes it, into the report that
// DataSetReport returns.
void Log(const QString& text)
{
    qel::AppendLogLine(qel::ProgramLogFile(), text);
    State().report << qel::LogLineText(text);
}

// Written at once wherever the set changes without a save of all databases,
// so that the next run never takes another set's archive for this data.
void StoreActiveDataSet()
{
    const QString& path = State().path;
    // An empty path is stored as an empty value, which InstallDataSets maps back to no active set
    // at the next start.
    qel::WriteSetting(kSection, kValue, path.isEmpty() ? QString() : qel::StoredPath(path));
}

QString DatabaseFile(const tQelList& list)
{
    // A list without its own file name falls back to the cached path of its database index; the
    // result may still be empty, and callers check for that.
    return list.fileName.isEmpty() ? qel::CachedDatabasePath(list.databaseIndex) : list.fileName;
}

bool IsDatabaseFile(const QString& path)
{
    // Reference databases are checked as well, so a set's archive can never be written over any
    // database file the program reads.
    const QFileInfo chosen(path);
    for (const auto* registry : {&qel::UserDatabases(), &qel::ReferenceDatabases()})
        for (const tQelList* list : *registry)
            if (QFileInfo(DatabaseFile(*list)) == chosen)
                return true;
    return false;
}

// Another copy of this program holds the instance mark; the family check
// sees the other programs.
bool OtherProgramsRun()
{
    // Either check on its own is enough to refuse the switch.
    return qel::InstanceMarkExists(QCoreApplication::applicationFilePath()) || FamilyCheck(false, false).othersRun;
}

// Empties the database in memory and in its file, so that no record of the
// data set left behind comes back at the next start or into the next set. The
// file it replaces stays as the week's small copy (when small copies are made).
void EmptyDatabase(tQelList& list)
{
    list.FreeAll();
    const QString file = DatabaseFile(list);
    // With no file on disk, only the records in memory are dropped.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // When no small copy is taken, the old file is deleted before the empty list is written in its
    // place.
    if (!MakeSmallCopy(file, true, false))
        QFile::remove(file);
    list.SaveToFile(file, false);
}

// Reads the databases from their files again: each list is emptied and
// decoded on a thread of its own, all at once; what the user is told of a
// file follows here, in order.
void ReadAnew(const QList<tQelList*>& lists)
{
    // One result slot and one failure slot per list, indexed by k, so each thread writes only its
    // own elements and needs no lock.
    std::vector<qel::DatabaseRead> reads(size_t(lists.size()));
    std::vector<std::exception_ptr> failures(reads.size());
    {
        // A jthread joins when it is destroyed, so leaving this block waits for every read; only
        // after that are the results touched.
        std::vector<std::jthread> readers;
        for (size_t k = 0; k < reads.size(); ++k) {
            tQelList* list = lists[qsizetype(k)];
            // The file name is worked out on the calling thread, in the capture, before the reader
            // starts.
            readers.emplace_back([&reads, &failures, k, list, file = DatabaseFile(*list)] {
                try {
                    list->FreeAll();
                    reads[k] = qel::ReadDatabaseFile(file, *list);
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        }
    }
    // FinishLoad runs on the calling thread, in list order. The first failure by index is
    // rethrown, and later lists are then left unfinished even though their reads completed.
    for (size_t k = 0; k < reads.size(); ++k) {
        if (failures[k])
            std::rethrow_exception(failures[k]);
        lists[qsizetype(k)]->FinishLoad(reads[k]);
    }
}

}  // namespace

QString ActiveDataSet()
{
    return State().path;
}

bool SetActiveDataSet(const QString& path)
{
    // The path is set and the signal sent even when the file does not exist or the path is
    // unchanged; only the return value reports whether the file exists.
    State().path = path;
    emit DataSetNotifier().activeChanged();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString DataSetCaption(const QString& title)
{
    const QString& path = State().path;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return title;
    // Example: the existing file "C:/dane/Mój.qel" with the title "QEL" gives "QEL    [Mój.qel]".
    return title + QStringLiteral("    [") + QFileInfo(path).fileName() + u']';
}

DataSetEvents& DataSetNotifier()
{
    // A function-local static: one emitter for the whole program, created on first use.
    static DataSetEvents events;
    return events;
}

void InstallDataSets()
{
    // The return value is ignored, so a stored set whose file is missing stays active, and the
    // next save of all databases writes it.
    SetActiveDataSet(qel::MapWindowsPath(qel::ReadSetting(kSection, kValue)));
    qel::SetAfterSaveAll(&SynchroniseDataSet);
}

bool SynchroniseDataSet()
{
    const QString path = ActiveDataSet();
    bool written = true;
    if (!path.isEmpty()) {
        QStringList files;
        // Reference databases are kept out of the archive; only the user's own data goes into the
        // set.
        for (const tQelList* list : qel::UserDatabases())
            if (!qel::IsReferenceDatabase(list->databaseIndex))
                AddArchiveFile(files, DatabaseFile(*list));
        try {
            WriteArchive(path, files, QStringLiteral("Zapisuję zestaw ") + path);
        } catch (const std::exception& error) {
            // A failed write is logged and shown but not rethrown; the caller only sees false.
            written = false;
            Log(QStringLiteral("CABBER: Nie zapisano zestawu danych ") + path);
            ShowMessage(QStringLiteral("!Nie udało się zapisać zestawu danych.\r\n") + ErrorMessageOf(error)
                        + QStringLiteral("\r\nBazy danych są zapisane w swoich plikach, a plik zestawu pozostał "
                                         "taki, jak przy poprzednim zapisie."));
        }
    }
    // The caption follows the set's file, which may have just appeared.
    SetActiveDataSet(path);
    // Even after a failure the path is stored again, so the set stays active for the next save.
    StoreActiveDataSet();
    return written;
}

void SwitchOffDataSet()
{
    const QString path = ActiveDataSet();
    // Without an active set there is nothing to switch off, and RaiseError ends the call before
    // the question.
    if (path.isEmpty())
        RaiseError(QStringLiteral("Zestaw danych nie był aktywny."));
    if (!ShowGuardedQuestion(QStringLiteral("?Czy wyłączyć zestaw danych?\r\n") + path
                             + QStringLiteral("\r\nWszystkie dane zostaną zachowane tam gdzie były, utracisz natomiast "
                                              "synchronizację plików baz z plikiem zestawu danych. Wyłącz zestaw "
                                              "danych tylko wtedy, jeśli nie chcesz już używać funkcji przełączania.")))
        return;
    // Clearing the path before the save means the closing synchronisation writes no archive and
    // stores an empty path, so the last written archive stays as it was.
    SetActiveDataSet(QString());
    qel::SaveAllUserDatabases();
}

bool CloseIntoDataSet()
{
    // Checked before any question, so nothing is asked or changed while other programs run.
    if (OtherProgramsRun())
        RaiseError(QStringLiteral("Nie mogę przełączyć zestawu danych, gdy są uruchomione jakiekolwiek inne programy "
                                  "QEL. Zamknij wszystkie!"));
    const QString previous = ActiveDataSet();
    // With an active set, that set is written again. Without one, the user's new file is made
    // active before the save, so the save's synchronisation writes it.
    QString path = previous;
    if (!previous.isEmpty()) {
        if (!ShowGuardedQuestion(QStringLiteral("?Czy chcesz zamknąć ten zestaw danych?\r\nObecne dane zostaną "
                                                "zapisane w zestawie.\r\n")
                                 + previous))
            return false;
    } else {
        if (!ShowGuardedQuestion(QStringLiteral("?Czy chcesz zmienić zestaw danych?\r\nObecne dane zostaną zachowane "
                                                "w specjalnym skompresowanym zestawie danych, z którego będziesz "
                                                "mógł później z powrotem je odczytać.")))
            return false;
        path = qel::AskSaveFile(QStringLiteral("Zapisz zestaw danych"), QStringLiteral("Mój zestaw danych.qel"),
                                kFilter);
        if (path.isEmpty())
            return false;
        // This check comes before SetActiveDataSet, so a refused path never becomes active.
        if (IsDatabaseFile(path))
            RaiseError(QStringLiteral("Zestawu danych nie można zapisać w pliku bazy danych.\r\n") + path);
        SetActiveDataSet(path);
    }
    if (!qel::SaveAllUserDatabases()) {
        // A set whose archive was not written does not become the active one.
        SetActiveDataSet(previous);
        StoreActiveDataSet();
        return false;
    }
    // Logged only once the save has succeeded.
    Log(QStringLiteral("CABBER: Zamykamy zestaw danych ") + path);
    return true;
}

bool OpenDataSet()
{
    if (!CloseIntoDataSet())
        return false;
    const QString path =
        qel::AskOpenFile(QStringLiteral("Odczytaj zestaw danych"), kFilter, QFileInfo(ActiveDataSet()).absolutePath());
    return !path.isEmpty() && RestoreDataSet(path);
}

bool RestoreDataSet(const QString& path)
{
    // A missing file returns false without any message.
    if (!QFileInfo(path).isFile())
        return false;
    try {
        // Cleared first, so DataSetReport covers this restore only.
        State().report.clear();
        Log(QStringLiteral("CABBER: Odtwarzamy zestaw danych ") + path);
        qel::TCABFile cab;
        cab.CABFile = path;
        // The count of listed contents decides; the result of List only adds cab's error text to
        // the message.
        const bool listed = cab.List();
        const int files = int(cab.CABFileContents.size());
        // Example: an archive listing 5 files is refused, since kFewestFiles is 6.
        if (files < kFewestFiles)
            RaiseError(path + QStringLiteral("\r\nTen zestaw jest pusty lub o złym formacie!")
                       + (listed ? QString() : QStringLiteral("\r\n") + cab.LastError()));
        // A file still being read is taken in first: replaced under the reader,
        // its list would get the old records back.
        qel::AwaitBackgroundReads();
        const QList<tQelList*> databases = qel::UserDatabases();
        // Example: 9 open databases and an archive of 8 files leads to the question; declining
        // raises, before any file is taken out.
        if (files != databases.size()
            && !ShowGuardedQuestion(QStringLiteral("?Dotychczas używany zestaw baz zawierał %1 plików, ten który "
                                                   "próbujesz otworzyć zawiera plików %2.\r\nCzy chcesz użyć takiego "
                                                   "zestawu danych? Bazy, których nie będzie w zestawie, zostaną "
                                                   "utworzone jako puste.")
                                        .arg(databases.size())
                                        .arg(files)))
            RaiseError(QStringLiteral("Przerwano zmianę zestawu danych."));

        // Every file is taken out before the first database changes.
        std::vector<StagedEntry> staged;
        QList<tQelList*> read;
        QList<tQelList*> missing;
        for (tQelList* list : databases) {
            const QString file = DatabaseFile(*list);
            const QString name = QFileInfo(file).fileName();
            // Files are matched by name only. A database with no path, whose folder does not
            // exist, or whose file name the archive lacks, is emptied later rather than read.
            if (file.isEmpty() || !QFileInfo(QFileInfo(file).absolutePath()).isDir() || !cab.Contains(name)) {
                missing << list;
                continue;
            }
            StagedEntry entry;
            // A failed stage raises before any commit, so no database file or list has changed
            // yet.
            if (!entry.Stage(cab, name, file))
                RaiseError(QStringLiteral("Nie udało się odczytać zestawu danych ") + path + QStringLiteral("\r\n")
                           + (cab.LastError().isEmpty() ? file : cab.LastError())
                           + QStringLiteral("\r\nBazy danych pozostały bez zmian."));
            staged.push_back(std::move(entry));
            read << list;
        }

        QStringList unreplaced;
        QList<tQelList*> replaced;
        // staged and read were filled in the same loop steps, so index k refers to the same
        // database in both.
        for (qsizetype k = 0; k < read.size(); ++k) {
            // When a commit fails, errno is read right away for the reason; that database keeps
            // its old file and the records it had in memory.
            if (staged[size_t(k)].Commit())
                replaced << read[k];
            else
                unreplaced << DatabaseFile(*read[k]) + QStringLiteral(": ") + qel::WriteFailureReason(errno);
        }
        // Only the databases whose files were replaced are read again.
        ReadAnew(replaced);
        for (tQelList* list : missing) {
            EmptyDatabase(*list);
            Log(QStringLiteral("CABBER: ") + DatabaseFile(*list) + QStringLiteral(" - nie było pliku w zestawie ")
                + path);
        }
        // The set becomes active even when some files could not be replaced; those are listed in
        // the message that follows.
        SetActiveDataSet(path);
        StoreActiveDataSet();
        emit DataSetNotifier().databasesReplaced();
        if (!unreplaced.isEmpty())
            ShowMessage(QStringLiteral("!Nie udało się zastąpić plików baz plikami z zestawu:\r\n")
                        + unreplaced.join(QStringLiteral("\r\n")));
        // Databases read = staged minus not replaced; example: 8 staged and 1 failed commit gives
        // 7.
        if (ShowMessage(QStringLiteral("?Odczytano zestaw danych %1\r\n- baz odczytanych: %2, brakowało %3 baz.\r\n"
                                       "Czy wyświetlić szczegółowy raport?")
                            .arg(path)
                            .arg(read.size() - unreplaced.size())
                            .arg(missing.size())))
            qel::MessageWithList(QStringLiteral("Raport"), QStringLiteral("Raport odtwarzania"),
                                 State().report.join(QStringLiteral("\r\n")));
    } catch (const std::exception& error) {
        // Errors are shown here and turned into false rather than passed on to the caller.
        ShowMessage(ErrorMessageOf(error));
        return false;
    }
    return true;
}

bool UseEmptyDataSet()
{
    const QString current = ActiveDataSet();
    // Short-circuit order: declining the first question closes nothing; a failed close or a
    // declined second question empties nothing.
    if (!ShowGuardedQuestion(QStringLiteral("?Czy na pewno użyć pustego zestawu danych?\r\nAktualnie używane dane "
                                            "zostaną zamknięte jako zestaw danych, a następnie wszystkie bazy "
                                            "zostaną wyczyszczone.")
                             + (current.isEmpty() ? QString() : QStringLiteral("\r\n") + current))
        || !CloseIntoDataSet() || !ShowGuardedQuestion(QStringLiteral("?Czy na pewno opróżnić wszystkie bazy?")))
        return false;
    for (tQelList* list : qel::UserDatabases())
        EmptyDatabase(*list);
    // With no set active and an empty path stored, the next save of all databases does not touch
    // the closed set's archive.
    SetActiveDataSet(QString());
    StoreActiveDataSet();
    emit DataSetNotifier().databasesReplaced();
    return true;
}

QStringList DataSetReport()
{
    // Returned as a copy of the session's list.
    return State().report;
}
