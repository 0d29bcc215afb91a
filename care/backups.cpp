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
    static const QString section = QStringLiteral("-");
    return section;
}

int TodayNumber()
{
    return int(qel::ToDateTime(qel::Today()));
}

// The next free name: a number from 0 to 99 added before the extension while
// the name is taken; each round adds to the last, so the search ends.
QString FreeArchiveName(const QString& folder, const QString& stamp)
{
    QString base = folder + QStringLiteral("qelKopiaZapasowa_") + stamp;
    while (QFileInfo::exists(base + QStringLiteral(".qel")))
        base += QString::number(QRandomGenerator::global()->bounded(100));
    return base + QStringLiteral(".qel");
}

// What goes into a big copy, each file once and no two under one name.
QStringList BigCopyFiles(const QString& applicationName, const QString& extraFile, bool allDatabases)
{
    QStringList files;
    const auto add = [&files](const QString& path) {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        const QString name = QFileInfo(path).fileName();
        for (const QString& listed : files)
            if (QFileInfo(listed).fileName().compare(name, Qt::CaseInsensitive) == 0)
                return;
        files << QFileInfo(path).absoluteFilePath();
    };
    add(extraFile);
    if (!applicationName.isEmpty() || extraFile.isEmpty()) {
        for (int index = 0; index < qel::kDatabaseCount; ++index) {
            if (qel::IsReferenceDatabase(index) && !allDatabases)
                continue;
            const QString cached = qel::CachedDatabasePath(index);
            add(cached.isEmpty() ? qel::ResolveDatabaseLocation(index, QString(), false) : cached);
        }
    }
    add(qel::QelIniPath());
    add(qel::NipExceptionsFile());
    return files;
}

}  // namespace

QString BackupFolder()
{
    QString folder = qel::MapWindowsPath(BigCopySettings::Load().folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = qel::ProgramFolder();
    folder = qel::WithTrailingSlash(folder);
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
    const QString archive = FreeArchiveName(BackupFolder(), start.toString(QStringLiteral("yyyyMMdd_hhmmss")));
    qel::AppendLogLine(log, QStringLiteral("Cabber: ") + archive);
    qel::AppendLogLine(log, QStringLiteral("Cabber: START"));

    qel::TCABFile cab;
    cab.CABFile = archive;
    QString failure;
    try {
        for (const QString& file : BigCopyFiles(applicationName, extraFile, allDatabases)) {
            qel::TCABFileEntry entry;
            entry.path = file;
            cab.CABFileContents.append(entry);
        }
        const QString text = QStringLiteral("Wykonuję ") + archive;
        qel::ShowProgressNote(text);
        cab.OnCompressProgress = [&text](qint64 position, qint64 total) {
            qel::ProgressNoteStep(text, int(position / 1024), int(total / 1024));
        };
        cab.Write();
    } catch (const std::exception& error) {
        failure = ErrorMessageOf(error);
    }
    const bool written = failure.isEmpty();
    if (written) {
        qel::AppendLogLine(log, QStringLiteral("Cabber: CREATED"));
        qel::WriteSetting(LastCopySection(), QStringLiteral("Kopia zapasowa"), qel::StoredPath(archive));
        qel::WriteSettingInt(LastCopySection(), QStringLiteral("Kopia zapasowa - data"), TodayNumber());
    } else {
        qel::AppendLogLine(log, QStringLiteral("Cabber: ERROR ") + failure);
    }
    if (report) {
        if (written) {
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
    // Taken out beside the target under the archive's name, then renamed over
    // it: the target is replaced only by a whole file.
    const QString folder = QFileInfo(target).absolutePath();
    bool taken = qel::MakeFolder(folder) && qel::RepairFileAttributes(target);
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".kopia-XXXXXX")));
    if (taken && scratch.isValid()) {
        cab.TargetPath = scratch.path();
        taken = cab.Extract(name);
        QString stored = name;
        for (const qel::TCABFileEntry& entry : cab.CABFileContents)
            if (entry.path.compare(name, Qt::CaseInsensitive) == 0) {
                stored = entry.path;
                break;
            }
        const QString extracted = QDir(scratch.path()).filePath(stored);
        taken = taken
                && std::rename(QFile::encodeName(extracted).constData(), QFile::encodeName(target).constData()) == 0;
    } else {
        taken = false;
    }
    if (!taken) {
        ShowMessage(QStringLiteral("Nie udało się odtworzyć pliku!\r\n")
                    + (cab.LastError().isEmpty() ? target : cab.LastError()));
        return false;
    }
    ShowMessage(QStringLiteral("Plik wypakowano pomyślnie, rozmiar: ") + SizeInWords(QFileInfo(target).size()));
    return true;
}
