// A database file of 32 767 generic items saved and loaded end to end (page
// cache warm): the save with its checks, the small copy of the previous file
// and the atomic replace, beside the same bytes written plainly and flushed;
// the load from disk beside the same bytes read plainly. Both in the same
// iterations, given as ratios beside their limits.

#include "file_floors.h"
#include "generic_item_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString g_path;

// A list saved by the program and read back, as a run finds it.
void BM_SaveDatabaseFile(benchmark::State& state)
{
    tQelList list;
    list.LoadFromFile(g_path, false);
    const QByteArray bytes = RawRead(g_path);
    const QByteArray rawPath = QFile::encodeName(g_path + QStringLiteral(".surowy"));
    Elapsed save;
    Elapsed raw;
    for (auto _ : state) {
        state.PauseTiming();
        AddTime(raw, [&] { RawWriteAndFlush(rawPath, bytes); });
        state.ResumeTiming();
        AddTime(save, [&] { benchmark::DoNotOptimize(list.SaveToFile(g_path, true)); });
    }
    ::unlink(rawPath.constData());
    SetRatios(state, "raw_write", save, raw, kSaveLimit);
}
BENCHMARK(BM_SaveDatabaseFile)->Unit(benchmark::kMillisecond);

void BM_LoadDatabaseFile(benchmark::State& state)
{
    Elapsed load;
    Elapsed raw;
    for (auto _ : state) {
        state.PauseTiming();
        FreshMemory();
        AddTime(raw, [] { benchmark::DoNotOptimize(RawRead(g_path)); });
        auto list = std::make_unique<tQelList>();
        FreshMemory();
        state.ResumeTiming();
        AddTime(load, [&] { benchmark::DoNotOptimize(list->LoadFromFile(g_path, false)); });
        state.PauseTiming();  // freeing the records is no part of a load
        list.reset();
        state.ResumeTiming();
    }
    SetRatios(state, "raw_read", load, raw, kLoadLimit);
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
