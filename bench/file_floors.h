#pragma once

// What a database file's load and save are measured against, in the same
// iterations: the file's bytes read plainly, and written plainly and flushed.
// Each figure is given as a ratio to its floor, beside the limit it must keep.

#include <benchmark/benchmark.h>

#include "core/database.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

// The limits: a load at most 2,5 times the plain read, a save at most twice
// the plain write and flush, both full contact databases in memory at most
// 1,25 times their size on disk.
inline constexpr double kLoadLimit = 2.5;
inline constexpr double kSaveLimit = 2.0;
inline constexpr double kMemoryLimit = 1.25;

struct Elapsed {
    double wallMs = 0;
    double cpuMs = 0;
};

inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Work>
void AddTime(Elapsed& sum, Work&& work)
{
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuMs();
    work();
    sum.cpuMs += ThreadCpuMs() - cpu;
    sum.wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
}

// What earlier iterations freed goes back to the system, so that the plain
// read and the load each take new memory, as at start-up, rather than one of
// them the room the other just left. Called outside the timed parts.
inline void FreshMemory()
{
    malloc_trim(0);
}

inline QByteArray RawRead(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline void RawWriteAndFlush(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
    ::fsync(fd);
    ::close(fd);
}

// floorName_ms and floorName_cpu_ms, the work as x_wall and x_cpu times the
// floor, and x_limit.
inline void SetRatios(benchmark::State& state, const char* floorName, const Elapsed& work, const Elapsed& floor,
                      double limit)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters[std::string(floorName) + "_ms"] = floor.wallMs / n;
    state.counters[std::string(floorName) + "_cpu_ms"] = floor.cpuMs / n;
    state.counters["x_wall"] = floor.wallMs > 0 ? work.wallMs / floor.wallMs : 0;
    state.counters["x_cpu"] = floor.cpuMs > 0 ? work.cpuMs / floor.cpuMs : 0;
    state.counters["x_limit"] = limit;
}

// The load as start-up makes it, and in the same iteration the same bytes
// read into memory: the floor a load is measured against.
inline void MeasureLoad(benchmark::State& state, const QString& path)
{
    Elapsed load;
    Elapsed raw;
    for (auto _ : state) {
        state.PauseTiming();
        FreshMemory();
        AddTime(raw, [&] { benchmark::DoNotOptimize(RawRead(path)); });
        auto list = std::make_unique<tQelList>();
        FreshMemory();
        state.ResumeTiming();
        AddTime(load, [&] { benchmark::DoNotOptimize(list->LoadFromFile(path, false)); });
        state.PauseTiming();  // freeing the records is no part of a load
        list.reset();
        state.ResumeTiming();
    }
    SetRatios(state, "raw_read", load, raw, kLoadLimit);
}

// A save as the program makes it (the small copy of the previous version, the
// stream, one write, the flush and the rename), and in the same iteration the
// same bytes written to a new file and flushed.
inline void MeasureSave(benchmark::State& state, const QString& path)
{
    tQelList list;
    list.LoadFromFile(path, false);
    const QByteArray bytes = RawRead(path);
    const QByteArray rawPath = QFile::encodeName(path + QStringLiteral(".surowy"));
    Elapsed save;
    Elapsed raw;
    for (auto _ : state) {
        state.PauseTiming();
        AddTime(raw, [&] { RawWriteAndFlush(rawPath, bytes); });
        state.ResumeTiming();
        AddTime(save, [&] { benchmark::DoNotOptimize(list.SaveToFile(path, true)); });
    }
    ::unlink(rawPath.constData());
    SetRatios(state, "raw_write", save, raw, kSaveLimit);
}
