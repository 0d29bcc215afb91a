// Loading a contractors file of 32 767 records with realistic data from disk
// (page cache warm): the reading rules run on every record.

#include "contractors_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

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

// The floor for a load: the same bytes read into memory.
void BM_RawReadSameBytes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(g_contractorsPath);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(BM_RawReadSameBytes)->Unit(benchmark::kMillisecond);

// A save as the program makes it: the small copy of the previous version, the
// stream, one write, the flush and the rename.
void BM_SaveContractorsFile(benchmark::State& state)
{
    tQelList list;
    list.LoadFromFile(g_contractorsPath, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.SaveToFile(g_contractorsPath, true));
}
BENCHMARK(BM_SaveContractorsFile)->Unit(benchmark::kMillisecond);

// The floor for a save: the same bytes written to a new file and flushed.
void BM_RawWriteAndFlushSameBytes(benchmark::State& state)
{
    QFile source(g_contractorsPath);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QByteArray path = QFile::encodeName(g_contractorsPath + QStringLiteral(".surowy"));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
        ::fsync(fd);
        ::close(fd);
    }
    ::unlink(path.constData());
}
BENCHMARK(BM_RawWriteAndFlushSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString& home) {
        RegisterContactClasses();
        g_contractorsPath = home + QStringLiteral("/Kontrahenci.dat");
        WriteContractors();
    });
}
