// libFuzzer target: any bytes read as odsetki.dat give rate tables that, saved
// and read again, are the same tables.

#include "calc/interest_rates.h"
#include "scratch_file.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const RateTable& a, const RateTable& b)
{
    if (a.section != b.section || a.rows.size() != b.rows.size())
        return false;
    for (std::size_t k = 0; k < a.rows.size(); ++k)
        if (a.rows[k].startDate != b.rows[k].startDate || a.rows[k].rate != b.rows[k].rate)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = ScratchFile(QStringLiteral("odsetki.dat"), data, size);
    const QString saved = ScratchFile(QStringLiteral("zapisane.dat"));
    LoadRateTablesFrom(file);
    const RateTable statutory = StatutoryTable();
    const RateTable taxArrears = TaxArrearsTable();
    // Saved over a copy of the input, as the end of a run saves over the file read.
    QFile::remove(saved);
    if (!QFile::copy(file, saved) || !SaveRateTablesTo(saved))
        std::abort();
    LoadRateTablesFrom(saved);
    if (!Same(StatutoryTable(), statutory) || !Same(TaxArrearsTable(), taxArrears))
        std::abort();
    return 0;
}
