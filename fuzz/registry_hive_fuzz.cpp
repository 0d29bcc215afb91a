// libFuzzer target: any bytes read as a REGEDIT4 hive file are cleaned up to a
// text that reads back intact and unchanged, so a damaged hive is repaired once
// and not on every start.

#include "platform/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray cleaned = qel::CleanHiveText(qel::RegHive::CurrentUser, bytes);
    bool intact = false;
    const QByteArray again = qel::CleanHiveText(qel::RegHive::CurrentUser, cleaned, &intact);
    if (!intact || again != cleaned)
        std::abort();
    return 0;
}
