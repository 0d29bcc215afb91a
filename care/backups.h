#pragma once

#include "platform/cab_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The big copies: one cabinet holding the user databases and the shared
// settings files, written into the backup folder on demand, and single files
// taken back out of such a copy.

// Adds an existing file to the files of an archive, unless a file of that
// name is listed already: an archive holds its files under their bare names.
void AddArchiveFile(QStringList& files, const QString& path);

// Writes the files into a cabinet (big copies and data sets have one layout),
// the progress window showing progressText and how far it got. Written beside
// and renamed into place: a failure keeps the previous archive whole and
// throws qel::ECABFileError naming the file and why.
void WriteArchive(const QString& archive, const QStringList& files, const QString& progressText);

// An entry of an archive taken out into a private folder beside the file it
// replaces, then renamed over that file: the file is only ever replaced by a
// whole one, and several entries can all be taken out before any file changes.
class StagedEntry {
public:
    // Takes `name` out of the listed cab beside target (asking to clear
    // attributes that stop the target's replacement); false when that failed,
    // cab.LastError() saying why when the archive was at fault.
    bool Stage(qel::TCABFile& cab, const QString& name, const QString& target);
    // Renames the staged file over the target; true when done.
    bool Commit();

private:
    std::unique_ptr<QTemporaryDir> scratch_;
    QString extracted_;
    QString target_;
};

// The folder of big copies, ending in "/": the one chosen in the settings, else
// the documents folder, else the program's folder. Recorded in
// "Software\QEL\QEL" as the family's current backup folder.
QString BackupFolder();

// "raport.txt" in the program's folder, where the big copies log their steps.
QString BigCopyReportFile();

// Writes a big copy "qelKopiaZapasowa_yyyymmdd_hhmmss.qel" into the backup
// folder. extraFile (may be empty) goes first; the databases follow when an
// application name is given or there is no extra file, the reference
// databases only with allDatabases. With askFirst the user may decline; with
// report the outcome is shown. True when the archive was written.
bool MakeBigCopy(const QString& applicationName, const QString& extraFile, bool askFirst, bool allDatabases,
                 bool report);

// The path of the last big copy made ("Kopia zapasowa"), empty before the first.
QString LastBigCopy();

// "%d bajtów" up to 1024 bytes, then kilo-, mega- and gigabytes with one decimal.
QString SizeInWords(qint64 bytes);

// Takes the file `name` out of the archive as `target`, asking before an
// existing target is replaced. Raises the error for a missing archive, name
// or target, and for a name the archive lacks; true when the file was taken.
bool ExtractFromBackup(const QString& archive, const QString& name, const QString& target);

// The restore list of the backup options: one mark-up item a copy in the
// backup folder ("*qelKopia*.cab", then "*qelKopia*.qel"), each with its link
// "Odtwórz z tej kopii" to the copy's path.
QStringList BackupListItems(const QString& folder);

// "%d B" up to 1024 bytes, then "%.1f kB", "%.1f MB", "%.1f GB".
QString ShortSize(qint64 bytes);

// Where a file of a copy goes back to: the database whose current file has
// that name, else the shared settings file, the NIP exceptions or the
// interest tables when the name is theirs; empty for anything else.
QString RestoreTarget(const QString& name);

// One entry of a copy as the restore window lists it: its name, the database
// it belongs to, date, size and the link "jako: target" ("name|target").
struct RestoreEntry {
    QString name;
    QString target;
    QString markup;
};
// Lists the archive; raises "Plik nie istnieje!" for a missing file.
QList<RestoreEntry> RestoreEntries(const QString& archive);

// Puts the entry `name` back as target after the user confirmed; raises the
// error when the archive lacks it or the file cannot be restored. True when
// restored, false when declined.
bool RestoreFromBackup(const QString& archive, const QString& name, const QString& target);
