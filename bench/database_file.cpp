// A database file of 32 767 generic items saved and loaded end to end (page
// cache warm): the save with its checks, the small copy of the previous file
// and the atomic replace, beside the same bytes written plainly and flushed;
// the load from disk beside the same bytes read plainly. Both in the same
// iterations, given as ratios beside their limits.

#include "file_floors.h"
#include "generic_item_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

namespace {

QString g_path;

// A list saved by the program and read back, as a run finds it.
void BM_SaveDatabaseFile(benchmark::State& state)
{
    MeasureSave(state, g_path);
}
BENCHMARK(BM_SaveDatabaseFile)->Unit(benchmark::kMillisecond);

void BM_LoadDatabaseFile(benchmark::State& state)
{
    MeasureLoad(state, g_path);
}
BENCHMARK(BM_LoadDatabaseFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString& home) {
        g_path = home + QStringLiteral("/Umowy.dat");
        tQelList list;
        FillRealisticItems(list);
        list.SaveToFile(g_path, false);
    });
}
