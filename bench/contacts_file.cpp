// A contacts file at its largest (32 767 records, every field filled; page
// cache warm): load and save beside a raw read and a raw write-and-flush of
// the same bytes, measured in the same iterations and given as ratios, and the
// memory both databases take once loaded.

#include "contractors_fixture.h"
#include "file_floors.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <malloc.h>
#include <memory>

namespace {

QString g_contractorsPath;
QString g_usersPath;

void WriteFullFile(const QString& path)
{
    tQelList list;
    FillFullContacts(list, tQelList::kMaxNormalCount);
    list.SaveToFile(path, false);
}

// kB of a line "Name:   123 kB" of /proc/self/status.
double StatusKb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The users and the contractors databases, both full, loaded as start-up
// loads them: the resident memory they add and the peak on the way, beside
// the bytes of the two files. Once a run: a second load would find the
// records the first one freed and take the file's buffer from among them,
// which start-up never does; so it also runs first.
void BM_BothDatabasesMemory(benchmark::State& state)
{
    const double onDisk = static_cast<double>(QFile(g_contractorsPath).size() + QFile(g_usersPath).size()) / 1024;
    double grown = 0;
    double peak = 0;
    double heap = 0;  // the bytes the allocator handed out
    for (auto _ : state) {
        state.PauseTiming();
        // What earlier runs freed goes back to the system, and the peak starts
        // from here.
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const double before = StatusKb("VmRSS");
        const auto heapBefore = static_cast<double>(mallinfo2().uordblks);
        state.ResumeTiming();
        auto users = std::make_unique<tQelList>();
        auto contractors = std::make_unique<tQelList>();
        users->LoadFromFile(g_usersPath, false);
        contractors->LoadFromFile(g_contractorsPath, false);
        state.PauseTiming();
        grown = StatusKb("VmRSS") - before;
        heap = (static_cast<double>(mallinfo2().uordblks) - heapBefore) / 1024;
        peak = StatusKb("VmHWM") - before;
        users.reset();
        contractors.reset();
        state.ResumeTiming();
    }
    state.counters["on_disk_MiB"] = onDisk / 1024;
    state.counters["resident_MiB"] = grown / 1024;
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["heap_MiB"] = heap / 1024;
    state.counters["x_on_disk"] = grown / onDisk;
    state.counters["x_limit"] = kMemoryLimit;
    state.counters["B_per_record"] = grown * 1024 / (2.0 * tQelList::kMaxNormalCount);
}
BENCHMARK(BM_BothDatabasesMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// One full contact file loaded, and saved, each beside its floor.
void BM_LoadFullFile(benchmark::State& state)
{
    MeasureLoad(state, g_contractorsPath);
}
BENCHMARK(BM_LoadFullFile)->Unit(benchmark::kMillisecond);

void BM_SaveFullFile(benchmark::State& state)
{
    MeasureSave(state, g_contractorsPath);
}
BENCHMARK(BM_SaveFullFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString& home) {
        RegisterContactClasses();
        g_contractorsPath = home + QStringLiteral("/Kontrahenci.dat");
        g_usersPath = home + QStringLiteral("/Użytkownicy.dat");
        WriteFullFile(g_contractorsPath);
        QFile::copy(g_contractorsPath, g_usersPath);
    });
}
