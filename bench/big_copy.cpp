// A big copy of the two contact databases at their largest (32 767 records,
// every field filled) against gcab on the same files in the same iterations,
// taking both back out against gcab's extraction, and opening a data set of
// them (read back into the open databases) against gcab's extraction of that
// set; given as ratios.

#include "care/data_sets.h"
#include "contractors_fixture.h"
#include "core/database.h"
#include "platform/cab_file.h"
#include "platform/paths.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>

#include <array>
#include <chrono>

namespace {

QString g_home;
QStringList g_files;
QString g_set;

// The databases of the set: both contact databases, and four small ones, for
// a set has six files at the least.
constexpr std::array<int, 6> kSetDatabases = {qel::dbContractors, qel::dbUsers, qel::dbJournal,
                                              qel::dbCashReport,  qel::dbPlan,  qel::dbContracts};
std::array<tQelList, kSetDatabases.size()>* g_open = nullptr;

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

void BM_OpenDataSetAgainstGcab(benchmark::State& state)
{
    const QString target = g_home + QStringLiteral("/zestaw");
    double ours = 0;
    double gcab = 0;
    for (auto _ : state) {
        ours += WallMs([&] { benchmark::DoNotOptimize(RestoreDataSet(g_set)); });
        gcab += WallMs([&] { Gcab({QStringLiteral("--extract"), QStringLiteral("--directory"), target, g_set}); });
    }
    SetRatio(state, ours, gcab);
}
BENCHMARK(BM_OpenDataSetAgainstGcab)->Unit(benchmark::kMillisecond);

// The open databases of a set, each read from its file in the program's folder.
void OpenSetDatabases(const QString& home)
{
    const QString folder = qel::ProgramFolder() + u'/';
    for (size_t k = 0; k < kSetDatabases.size(); ++k) {
        const int index = kSetDatabases[k];
        const QString file = folder + qel::DatabaseDefaultFileName(index);
        if (index == qel::dbContractors || index == qel::dbUsers)
            QFile::copy(g_files[0], file);
        else
            (*g_open)[k].SaveToFile(file, false);
        QString path;
        qel::ConstructDatabase((*g_open)[k], index, path);
    }
    g_set = home + QStringLiteral("/zestaw.qel");
    SetActiveDataSet(g_set);
    SynchroniseDataSet();
}

}  // namespace

int main(int argc, char** argv)
{
    std::array<tQelList, kSetDatabases.size()> open;
    g_open = &open;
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
        OpenSetDatabases(home);
    });
}
