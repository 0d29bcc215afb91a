// A big copy of the two contact databases at their largest (32 767 records,
// every field filled) against gcab on the same files in the same iterations,
// and taking both back out against gcab's extraction; given as ratios.

#include "contractors_fixture.h"
#include "platform/cab_file.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>

#include <chrono>

namespace {

QString g_home;
QStringList g_files;

template <class Work>
double WallMs(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Gcab(const QStringList& arguments)
{
    QProcess gcab;
    gcab.start(QStringLiteral("gcab"), arguments);
    gcab.waitForFinished(-1);
}

// The copy of both databases, as the big copy lists them.
void PrepareCopy(qel::TCABFile& cab)
{
    cab.CABFile = g_home + QStringLiteral("/kopia.qel");
    for (const QString& file : g_files) {
        qel::TCABFileEntry entry;
        entry.path = file;
        cab.CABFileContents.append(entry);
    }
}

void SetRatio(benchmark::State& state, double ours, double gcab)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters["gcab_ms"] = gcab / n;
    state.counters["ours_ms"] = ours / n;
    state.counters["x_gcab"] = gcab > 0 ? ours / gcab : 0;
}

void BM_BigCopyAgainstGcab(benchmark::State& state)
{
    qel::TCABFile cab;
    PrepareCopy(cab);
    double ours = 0;
    double gcab = 0;
    for (auto _ : state) {
        ours += WallMs([&] { cab.Write(); });
        gcab += WallMs([&] {
            Gcab(QStringList{QStringLiteral("--create"), QStringLiteral("--zip"), QStringLiteral("--nopath"),
                             g_home + QStringLiteral("/gcab.cab")} + g_files);
        });
    }
    SetRatio(state, ours, gcab);
}
BENCHMARK(BM_BigCopyAgainstGcab)->Unit(benchmark::kMillisecond);

void BM_TakeBackAgainstGcab(benchmark::State& state)
{
    const QString target = g_home + QStringLiteral("/wypakowane");
    double ours = 0;
    double gcab = 0;
    for (auto _ : state) {
        ours += WallMs([&] {
            qel::TCABFile cab;
            cab.CABFile = g_home + QStringLiteral("/kopia.qel");
            cab.TargetPath = target;
            cab.List();
            for (const qel::TCABFileEntry& entry : QList(cab.CABFileContents))
                benchmark::DoNotOptimize(cab.Extract(entry.path));
        });
        gcab += WallMs([&] {
            Gcab({QStringLiteral("--extract"), QStringLiteral("--directory"), target, g_home + QStringLiteral("/gcab.cab")});
        });
    }
    SetRatio(state, ours, gcab);
}
BENCHMARK(BM_TakeBackAgainstGcab)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString& home) {
        RegisterContactClasses();
        g_home = home;
        g_files = {home + QStringLiteral("/Kontrahenci.dat"), home + QStringLiteral("/Użytkownicy.dat")};
        tQelList list;
        FillFullContacts(list, tQelList::kMaxNormalCount);
        list.SaveToFile(g_files[0], false);
        QFile::copy(g_files[0], g_files[1]);
        qel::TCABFile cab;
        PrepareCopy(cab);
        cab.Write();
        Gcab(QStringList{QStringLiteral("--create"), QStringLiteral("--zip"), QStringLiteral("--nopath"),
                         home + QStringLiteral("/gcab.cab")} + g_files);
    });
}
