// libFuzzer target: any bytes read as a cabinet. Listing and extracting every
// entry into a target folder either fail with a reason or give a file of the
// listed size in that folder; nothing appears anywhere else.

#include "platform/cab_file.h"
#include "scratch_file.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString archive = ScratchFile(QStringLiteral("archiwum.qel"), data, size);
    const QString target = ScratchFile(QStringLiteral("cel"));
    QDir(target).removeRecursively();
    qel::TCABFile cab;
    cab.CABFile = archive;
    cab.TargetPath = target;
    if (!cab.List()) {
        if (cab.LastError().isEmpty())
            std::abort();
        return 0;
    }
    for (const qel::TCABFileEntry& entry : cab.CABFileContents) {
        if (!cab.Extract(entry.path)) {
            // Nothing declines an overwrite here, so a failure says why.
            if (cab.LastError().isEmpty())
                std::abort();
            continue;
        }
        // Of entries whose names differ only in letter case, the first is
        // extracted, under its own name (names are matched as Windows does).
        const qel::TCABFileEntry* first = nullptr;
        for (const qel::TCABFileEntry& same : cab.CABFileContents)
            if (!first && same.path.compare(entry.path, Qt::CaseInsensitive) == 0)
                first = &same;
        const QFileInfo file(QDir(target).filePath(first->path));
        if (!file.isFile() || file.size() != first->size || file.absolutePath() != QFileInfo(target).absoluteFilePath())
            std::abort();
    }
    // Only the archive and the target folder in the scratch folder.
    const QStringList names = QFileInfo(archive).absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name != QLatin1String("archiwum.qel") && name != QLatin1String("cel"))
            std::abort();
    return 0;
}
