/*
 * Moves each database's file into one folder the user chooses and repoints both the open list and
 * the recorded location. For every index up to kDatabaseCount it finds the current file and skips
 * databases already in the folder, those whose name the folder holds already, and those the user
 * declines. It then renames the file, keeping the open list's remembered size, time and stamp
 * consistent with the file. MoveQuestionKey gives the key under which the per-file question may be
 * silenced.
 */
#include "care/database_move.h"

#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/file_stamp.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file of a database as the program knows it now, asking nobody.
QString CurrentFile(int index, const tQelList* open)
{
    // Order of lookup: the open list's own file name, then the cached path, then the recorded one.
    if (open && !open->fileName.isEmpty())
        return open->fileName;
    const QString cached = qel::CachedDatabasePath(index);
    return cached.isEmpty() ? qel::RecordedDatabasePath(index) : cached;
}

// The open database follows its file; what it remembers of the file stays
// true, so its next save does not take the move for another program's write.
void Follow(tQelList& list, const QString& newPath, bool inStep)
{
    list.fileName = newPath;
    // When the stamps differed before the move, the remembered size, time and stamp are left as
    // they were, so that difference still shows after the move.
    if (!inStep)
        return;
    const QFileInfo info(newPath);
    list.fileSize = static_cast<qint32>(info.size());
    list.fileTime = qel::ToDateTime(info.lastModified());
    list.fileStamp = qel::StampOf(newPath);
}

}  // namespace

QString MoveQuestionKey(const QString& folder)
{
    // Integer division by ten: date values 45000 to 45009 all give "4500przenies_" followed by the
    // folder.
    return QString::number(static_cast<int>(qel::ToDateTime(qel::Today())) / 10) + QStringLiteral("przenies_") +
           folder;
}

int MoveDatabasesToFolder()
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Folder;
    p.title = QStringLiteral("Wybierz katalog");
    p.value = qel::ProgramFolder();
    const qel::Reply reply = qel::Ask(p);
    if (!reply.accepted() || reply.text.isEmpty())
        return 0;
    return MoveDatabasesToFolder(reply.text);
}

int MoveDatabasesToFolder(const QString& chosen)
{
    if (!QFileInfo(chosen).isDir())
        RaiseError(chosen + QStringLiteral("\r\nTen katalog nie istnieje!"));
    if (!ShowMessage(QStringLiteral("?Czy przenieść wszystkie bazy do tego katalogu?\r\n") + chosen +
                     QStringLiteral("\r\nPamiętaj, że ścieżka ta musi być stale dostępna. Unikaj przenoszenia baz "
                                    "danych do lokalizacji sieciowej.")))
        return 0;
    // The trailing slash lets a file name be appended directly.
    const QString folder = qel::WithTrailingSlash(QFileInfo(chosen).absoluteFilePath());
    const QString key = MoveQuestionKey(folder);
    int moved = 0;
    for (int index = 0; index < qel::kDatabaseCount; ++index) {
        tQelList* open = qel::FindOpenDatabase(index);
        const QString oldPath = CurrentFile(index, open);
        const QString newPath = folder + QFileInfo(oldPath).fileName();
        // A case-insensitive text match or equal absolute paths both mean the file is already in
        // place.
        if (oldPath.isEmpty() || newPath.compare(oldPath, Qt::CaseInsensitive) == 0 ||
            QFileInfo(newPath).absoluteFilePath() == QFileInfo(oldPath).absoluteFilePath())
            continue;
        if (!QFileInfo(oldPath).isFile()) {
            // Nothing to move: an open database without its file yet is saved
            // in the new folder from now on; the others have no file to find.
            if (open) {
                open->fileName = newPath;
                qel::RecordDatabaseLocation(index, newPath);
            }
            continue;
        }
        // Checked first, because the target's name is taken and the move would replace that file.
        if (QFileInfo::exists(newPath)) {
            ShowMessage(QStringLiteral("!W katalogu %1 jest już plik %2.\r\nNie przenoszę pliku %3, żeby nie "
                                       "zastąpić tamtego.")
                            .arg(folder, QFileInfo(newPath).fileName(), oldPath));
            continue;
        }
        if (!ShowSuppressibleMessage(QStringLiteral("?Czy na pewno przenieść ten plik?\r\n") + oldPath +
                                         QStringLiteral("\r\ndo ") + newPath,
                                     key, true))
            continue;
        // The stamp is compared before the rename, while the old path still exists.
        const bool inStep = open && open->fileStamp == qel::StampOf(oldPath);
        QFile file(oldPath);
        if (!file.rename(newPath)) {
            ShowMessage(QStringLiteral("!Nie udało się przenieść pliku %1\r\ndo %2: %3")
                            .arg(oldPath, newPath, file.errorString()));
            continue;
        }
        ++moved;
        // The list is repointed only after a successful rename, so a failed move leaves it on its
        // old file.
        if (open)
            Follow(*open, newPath, inStep);
        qel::RecordDatabaseLocation(index, newPath);
    }
    return moved;
}
