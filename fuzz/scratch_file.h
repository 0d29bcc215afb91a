#pragma once

#include "platform/atomic_file.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// The path of a file named `name` in the fuzz program's scratch folder. With
// data, the file is first replaced by those bytes: by rename, so a reader's
// cache keyed on the file's identity sees a new file.
inline QString ScratchFile(const QString& name, const std::uint8_t* data = nullptr, std::size_t size = 0)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (data && !qel::WriteFileAtomically(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        std::abort();
    return path;
}
