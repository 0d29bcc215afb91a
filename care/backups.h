#pragma once

#include <QString>

// The big copies: one cabinet holding the user databases and the shared
// settings files, written into the backup folder on demand, and single files
// taken back out of such a copy.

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
