// Loading a contractors file of 32 767 records with realistic data from disk
// (page cache warm): the reading rules run on every record.

#include "contractors_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString g_contractorsPath;

void WriteContractors()
{
    tQelList list;
    FillContractors(list, tQelList::kMaxNormalCount);
    list.SaveToFile(g_contractorsPath, false);
}

void BM_LoadContractorsFile(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = std::make_unique<tQelList>();
        benchmark::DoNotOptimize(list->LoadFromFile(g_contractorsPath, false));
        state.PauseTiming();  // freeing the records is no part of a load
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadContractorsFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString& home) {
        RegisterContactClasses();
        g_contractorsPath = home + QStringLiteral("/Kontrahenci.dat");
        WriteContractors();
    });
}
