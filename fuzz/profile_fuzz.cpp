// libFuzzer target: any bytes read as an INI file; writing one key keeps every
// other key's value as it was read, and the written value reads back.

#include "platform/atomic_file.h"
#include "platform/profile.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<std::pair<QString, QString>, QString>;

std::vector<Entry> Entries(const QString& file)
{
    std::vector<Entry> entries;
    for (const QString& section : qel::ProfileSections(file))
        for (const QString& key : qel::ProfileKeys(file, section))
            entries.push_back({{section, key}, qel::ReadProfileString(file, section, key)});
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = ScratchFile(QStringLiteral("wejście.ini"), data, size);
    const QString copy = ScratchFile(QStringLiteral("kopia.ini"));
    const std::vector<Entry> before = Entries(file);
    // Into the first section when there is one, so that existing lines move.
    const QStringList sections = qel::ProfileSections(file);
    const QString section = sections.isEmpty() || sections.first().isEmpty() || sections.first().contains(u']')
                                ? QStringLiteral("Nowa sekcja")
                                : sections.first();
    const QString key = QStringLiteral("Zażółć");
    const QString value = QStringLiteral("gęślą jaźń");
    if (!qel::WriteProfileString(file, section, key, value))
        return 0;
    // Read what the disk holds, not what the writer remembers.
    if (!qel::CopyFileAtomically(file, copy))
        std::abort();
    if (qel::ReadProfileString(copy, section, key) != value)
        std::abort();
    for (const auto& [where, old] : before) {
        const bool overwritten = where.first.trimmed().compare(section, Qt::CaseInsensitive) == 0 &&
                                 where.second.trimmed().compare(key, Qt::CaseInsensitive) == 0;
        if (!overwritten && qel::ReadProfileString(copy, where.first, where.second) != old)
            std::abort();
    }
    return 0;
}
