/*
 * Makes the big copies and takes single files back out of them. MakeBigCopy gathers the files
 * through BigCopyFiles and AddArchiveFile, picks a free archive name in BackupFolder, writes the
 * archive with WriteArchive and records the path and the day in the "-" section; a disabled or
 * declined copy records only the day. ExtractFromBackup and RestoreFromBackup both list the
 * archive and check that it holds the name. They then call TakeOut, which stages the entry in a
 * scratch folder beside the target through StagedEntry and renames it over the target.
 * SizeInWords, ShortSize, RestoreTarget and RestoreEntries build the text of the backup and
 * restore lists.
 */
#include "care/backups.h"

#include "core/database.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/progress_note.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "platform/cab_file.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/paths.h"
#include "text/dates.h"
#include "text/format.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString& LastCopySection()
{
    // The "-" section holds the last copy's path and its day; MakeBigCopy writes both here and
    // LastBigCopy reads the path.
    static const QString section = QStringLiteral("-");
    return section;
}

int TodayNumber()
{
    // Today as a whole day number, the form stored under "Kopia zapasowa - data".
    return int(qel::ToDateTime(qel::Today()));
}

// The next free name: a number from 0 to 99 added before the extension while
// the name is taken; each round adds to the last, so the search ends.
QString FreeArchiveName(const QString& folder, const QString& stamp)
{
    QString base = folder + QStringLiteral("qelKopiaZapasowa_") + stamp;
    // If base.qel exists and the draw gives 7, the next try is base7.qel; if that is taken too,
    // another number is appended to base7.
    while (QFileInfo::exists(base + QStringLiteral(".qel")))
        base += QString::number(QRandomGenerator::global()->bounded(100));
    return base + QStringLiteral(".qel");
}

// What goes into a big copy, each file once and no two under one name.
QStringList BigCopyFiles(const QString& applicationName, const QString& extraFile, bool allDatabases)
{
    QStringList files;
    AddArchiveFile(files, extraFile);
    // The databases are left out only when an extra file is given without an application name;
    // with neither, the databases and the settings files make up the copy.
    if (!applicationName.isEmpty() || extraFile.isEmpty()) {
        for (int index = 0; index < qel::kDatabaseCount; ++index) {
            if (qel::IsReferenceDatabase(index) && !allDatabases)
                continue;
            // A cached path is used when there is one; otherwise the database's location is
            // resolved.
            const QString cached = qel::CachedDatabasePath(index);
            AddArchiveFile(files, cached.isEmpty() ? qel::ResolveDatabaseLocation(index, QString(), false) : cached);
        }
    }
    // The shared settings file and the NIP exceptions come last; AddArchiveFile drops either one
    // when it is missing or when its bare name is already listed.
    AddArchiveFile(files, qel::QelIniPath());
    AddArchiveFile(files, qel::NipExceptionsFile());
    return files;
}

// Takes the entry out beside the target and renames it over the target: the
// target is replaced only by a whole file.
bool TakeOut(qel::TCABFile& cab, const QString& name, const QString& target)
{
    StagedEntry staged;
    // Commit runs only after Stage succeeded; the scratch folder owned by staged goes away when
    // staged goes out of scope.
    return staged.Stage(cab, name, target) && staged.Commit();
}

}  // namespace

bool StagedEntry::Stage(qel::TCABFile& cab, const QString& name, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // The scratch folder must sit beside the target because std::rename cannot move a file to
    // another volume.
    if (!qel::MakeFolder(folder) || !qel::RepairFileAttributes(target))
        return false;
    // QTemporaryDir replaces the XXXXXX with a unique part, so concurrent stagings in one folder
    // do not collide.
    scratch_ = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral(".kopia-XXXXXX")));
    if (!scratch_->isValid())
        return false;
    // Extract writes into TargetPath, so pointing it at the scratch folder leaves the target
    // untouched until Commit.
    cab.TargetPath = scratch_->path();
    if (!cab.Extract(name))
        return false;
    // The archive's own spelling of the name, found case-insensitively, gives the path of the file
    // actually written; when no entry matches, the name as given is kept.
    QString stored = name;
    for (const qel::TCABFileEntry& entry : cab.CABFileContents)
        if (entry.path.compare(name, Qt::CaseInsensitive) == 0) {
            stored = entry.path;
            break;
        }
    extracted_ = QDir(scratch_->path()).filePath(stored);
    target_ = target;
    return true;
}

bool StagedEntry::Commit()
{
    // An empty extracted_ means Stage never succeeded; std::rename returns 0 on success.
    return !extracted_.isEmpty()
           && std::rename(QFile::encodeName(extracted_).constData(), QFile::encodeName(target_).constData()) == 0;
}

void AddArchiveFile(QStringList& files, const QString& path)
{
    // Missing files and folders are skipped silently, so an absent database does not stop a copy.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString name = QFileInfo(path).fileName();
    // Two paths such as "a/DANE.db" and "b/dane.DB" would collide inside the archive; the one
    // listed first stays and the later one is dropped.
    for (const QString& listed : files)
        if (QFileInfo(listed).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return;
    files << QFileInfo(path).absoluteFilePath();
}

void WriteArchive(const QString& archive, const QStringList& files, const QString& progressText)
{
    qel::TCABFile cab;
    cab.CABFile = archive;
    for (const QString& file : files) {
        qel::TCABFileEntry entry;
        entry.path = file;
        cab.CABFileContents.append(entry);
    }
    qel::ShowProgressNote(progressText);
    // The callback captures progressText by reference, which holds because Write runs inside this
    // call. Positions go in kilobytes so they fit an int: 3,000,000 of 6,000,000 bytes shows as
    // 2929 of 5859.
    cab.OnCompressProgress = [&progressText](qint64 position, qint64 total) {
        qel::ProgressNoteStep(progressText, int(position / 1024), int(total / 1024));
    };
    cab.Write();
}

QString BackupFolder()
{
    QString folder = qel::MapWindowsPath(BigCopySettings::Load().folder);
    // Each fallback applies only when the previous choice is empty or not an existing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = qel::ProgramFolder();
    folder = qel::WithTrailingSlash(folder);
    // The folder finally used is written under "Ścieżka kopii zapasowych" of "QEL" on every call,
    // including a fallback folder.
    qel::WriteSetting(QStringLiteral("QEL"), QStringLiteral("Ścieżka kopii zapasowych"), qel::StoredPath(folder));
    return folder;
}

QString BigCopyReportFile()
{
    return QDir(qel::ProgramFolder()).filePath(QStringLiteral("raport.txt"));
}

QString LastBigCopy()
{
    return qel::MapWindowsPath(qel::ReadSetting(LastCopySection(), QStringLiteral("Kopia zapasowa")));
}

bool MakeBigCopy(const QString& applicationName, const QString& extraFile, bool askFirst, bool allDatabases,
                 bool report)
{
    const QDateTime start = qel::Now();
    // When copies are switched off or the user declines, the day is still recorded and false is
    // returned without writing anything.
    if (!BigCopySettings::Load().make
        || (askFirst
            && !ShowMessage(QStringLiteral("?Pora wykonać kopię zapasową. Czy mam ją zrobić teraz?"),
                            QStringLiteral("Kopia zapasowa zajmuje od 250kB do 1.5MB, powstanie w folderze Moje "
                                           "dokumenty i będzie zawierać wszystkie pliki danych, używane przez nasze "
                                           "programy. Zalecamy zrobienie takiej kopii. Zawsze będziesz mógł ją "
                                           "usunąć...")))) {
        qel::WriteSettingInt(LastCopySection(), QStringLiteral("Kopia zapasowa - data"), TodayNumber());
        return false;
    }
    qel::ShowProgressNote(QStringLiteral("Wykonuję kopię zapasową..."));
    const QString log = BigCopyReportFile();
    // The stamp comes from the start time: a start at 14:05:09 gives a name ending in "_140509"
    // before any added number.
    const QString archive = FreeArchiveName(BackupFolder(), start.toString(QStringLiteral("yyyyMMdd_hhmmss")));
    qel::AppendLogLine(log, QStringLiteral("Cabber: ") + archive);
    qel::AppendLogLine(log, QStringLiteral("Cabber: START"));

    QString failure;
    // WriteArchive throws on failure. The exception becomes text, so the log, the settings and the
    // report all see one failure, and the progress note is still ended below.
    try {
        WriteArchive(archive, BigCopyFiles(applicationName, extraFile, allDatabases),
                     QStringLiteral("Wykonuję ") + archive);
    } catch (const std::exception& error) {
        failure = ErrorMessageOf(error);
    }
    const bool written = failure.isEmpty();
    if (written) {
        qel::AppendLogLine(log, QStringLiteral("Cabber: CREATED"));
        // The path and the day are recorded only for a written archive, so a failed copy leaves
        // the previous path in place.
        qel::WriteSetting(LastCopySection(), QStringLiteral("Kopia zapasowa"), qel::StoredPath(archive));
        qel::WriteSettingInt(LastCopySection(), QStringLiteral("Kopia zapasowa - data"), TodayNumber());
    } else {
        qel::AppendLogLine(log, QStringLiteral("Cabber: ERROR ") + failure);
    }
    if (report) {
        if (written) {
            // One second (1/86400 of a day) is added, so a copy that finishes within the same
            // second still shows a duration above zero.
            const TDateTime elapsed = qel::ToDateTime(qel::Now()) - qel::ToDateTime(start) + 1.0 / 86400;
            ShowMessage(QStringLiteral("Kopia zapasowa została wykonana pomyślnie.\r\n%1\r\n- zajmuje: %2 kB\r\n"
                                       "Wykonanie tej kopii trwało %3")
                            .arg(archive)
                            .arg(QFileInfo(archive).size() / 1000)
                            .arg(DurationText(elapsed)));
        } else {
            ShowMessage(QStringLiteral("Nie udało się wykonać kopii zapasowej!\r\n") + failure);
        }
    }
    qel::EndProgressNote();
    return written;
}

QString SizeInWords(qint64 bytes)
{
    // The limits include their ends: exactly 1024 bytes gives "1024 bajtów", and 1025 gives "1.0
    // kilobajtów".
    if (bytes <= 1024)
        return SafeFormat(QStringLiteral("%d bajtów"), bytes);
    if (bytes <= 1024 * 1024)
        return SafeFormat(QStringLiteral("%.1f kilobajtów"), bytes / 1024.0);
    if (bytes <= 1024 * 1024 * 1024)
        return SafeFormat(QStringLiteral("%.1f megabajtów"), bytes / (1024.0 * 1024));
    return SafeFormat(QStringLiteral("%.1f gigabajtów"), bytes / (1024.0 * 1024 * 1024));
}

bool ExtractFromBackup(const QString& archive, const QString& name, const QString& target)
{
    if (!QFileInfo(archive).isFile())
        RaiseError(QStringLiteral("Plik nie istnieje!\r\n") + archive);
    if (name.isEmpty())
        RaiseError(QStringLiteral("Nie podano nazwy pliku!"));
    if (target.isEmpty())
        RaiseError(QStringLiteral("Nie podano lokalizacji docelowej!"));
    // The question comes before the archive is opened, so a user may confirm the overwrite and
    // only then learn that the name is missing.
    if (QFileInfo::exists(target)
        && !ShowGuardedQuestion(QStringLiteral("?Plik docelowy już istnieje. Czy chcesz utracić całą jego "
                                               "zawartość??\r\n") + target))
        return false;
    qel::TCABFile cab;
    cab.CABFile = archive;
    if (!cab.List() || !cab.Contains(name)) {
        RaiseError(QStringLiteral("Nie znalazłem pliku ") + name + QStringLiteral("\r\nw archiwum \r\n") + archive
                   + (cab.LastError().isEmpty() ? QString() : QStringLiteral("\r\n") + cab.LastError()));
    }
    // Here a failed take-out is shown and reported as false; RestoreFromBackup raises it instead.
    if (!TakeOut(cab, name, target)) {
        ShowMessage(QStringLiteral("Nie udało się odtworzyć pliku!\r\n")
                    + (cab.LastError().isEmpty() ? target : cab.LastError()));
        return false;
    }
    ShowMessage(QStringLiteral("Plik wypakowano pomyślnie, rozmiar: ") + SizeInWords(QFileInfo(target).size()));
    return true;
}

QStringList BackupListItems(const QString& folder)
{
    QStringList items;
    // ".cab" copies come before ".qel" ones, each group sorted by name. The path appears as the
    // shown text, hidden between "<z>" and "</z>", and as the link.
    for (const char* pattern : {"*qelKopia*.cab", "*qelKopia*.qel"}) {
        const QFileInfoList files = QDir(folder).entryInfoList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString path = file.absoluteFilePath();
            items << QStringLiteral("%1<br><b>%2, %3</b><z>%4</z> <a href=\"%5\">Odtwórz z tej kopii</a>")
                         .arg(path, RelativeDayPhrase(qel::ToDateTime(file.lastModified())), SizeInWords(file.size()),
                              path, path);
        }
    }
    return items;
}

QString ShortSize(qint64 bytes)
{
    // The limits match SizeInWords with short units: 1048576 bytes gives "1024.0 kB", and one byte
    // more gives "1.0 MB".
    if (bytes <= 1024)
        return SafeFormat(QStringLiteral("%d B"), bytes);
    if (bytes <= 1048576)
        return SafeFormat(QStringLiteral("%.1f kB"), bytes / 1024.0);
    if (bytes <= 1073741824)
        return SafeFormat(QStringLiteral("%.1f MB"), bytes / 1048576.0);
    return SafeFormat(QStringLiteral("%.1f GB"), bytes / 1073741824.0);
}

QString RestoreTarget(const QString& name)
{
    for (int index = 0; index < qel::kDatabaseCount; ++index) {
        const QString cached = qel::CachedDatabasePath(index);
        const QString path = cached.isEmpty() ? qel::ResolveDatabaseLocation(index, QString(), false) : cached;
        // A database matches only by its whole bare name, case aside. The shared files below match
        // by the end of the name, so an entry whose name merely ends with a shared file's name
        // also maps to that file.
        if (QFileInfo(path).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return path;
    }
    // Order decides ties: the databases first, then the settings file, the NIP exceptions and the
    // interest tables.
    for (const QString& file : {qel::QelIniPath(), qel::NipExceptionsFile(), qel::InterestTableFile()})
        if (name.endsWith(QFileInfo(file).fileName(), Qt::CaseInsensitive))
            return file;
    return QString();
}

QList<RestoreEntry> RestoreEntries(const QString& archive)
{
    if (!QFileInfo(archive).isFile())
        RaiseError(QStringLiteral("Plik nie istnieje!\r\n") + archive);
    qel::TCABFile cab;
    cab.CABFile = archive;
    if (!cab.List())
        RaiseError(cab.LastError());
    QList<RestoreEntry> entries;
    for (const qel::TCABFileEntry& entry : cab.CABFileContents) {
        RestoreEntry item;
        item.name = entry.path;
        item.target = RestoreTarget(entry.path);
        // The hidden "name|target" and the link carry both values for the window; an entry without
        // a target gets an empty part after "|" and an empty link text.
        item.markup = QStringLiteral("<z>%1|%2</z> <b>%3</b>  (%4) %5 - %6<br>jako: <a href=\"%7|%8\">%9</a>")
                          .arg(item.name, item.target, item.name, qel::FileIdentifier(item.name),
                               PolishFormatDateTime(QStringLiteral("d mmmmm yyyy, h:mm"), qel::ToDateTime(entry.date)),
                               ShortSize(entry.size), item.name, item.target, item.target);
        entries << item;
    }
    return entries;
}

bool RestoreFromBackup(const QString& archive, const QString& name, const QString& target)
{
    qel::TCABFile cab;
    cab.CABFile = archive;
    // The archive and the name are checked before the target, and both before the user is asked.
    if (!cab.List() || !cab.Contains(name))
        RaiseError(QStringLiteral("Nie znalazłem pliku w archiwum!\r\n") + name);
    if (target.isEmpty())
        RaiseError(QStringLiteral("Nie podano lokalizacji docelowej!"));
    if (!ShowGuardedQuestion(QStringLiteral("?Czy odtworzyć plik z kopii zapasowej? Aktualna zawartość tego pliku "
                                            "zostanie utracona!\r\n")
                             + name + QStringLiteral("\r\n   jako    \r\n") + target))
        return false;
    // The entry always lands under the target's name, so the restored file is
    // the one the databases read.
    if (!TakeOut(cab, name, target))
        RaiseError(QStringLiteral("Nie udało się odtworzyć pliku!\r\n")
                   + (cab.LastError().isEmpty() ? target : cab.LastError()));
    // Success is shown only after the rename, so the target holds either the old file or the whole
    // restored one.
    ShowMessage(QStringLiteral("Plik odtworzono pomyślnie."));
    return true;
}
