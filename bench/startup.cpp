// Time from process start to the end of "/pierwszykrok" and to the launcher
// shown, with no contact databases and with both at their largest (2 × 32 767
// records, every field filled), and the end of the run after the launcher.
// Both run the real start-up inside the snapshot tool, which answers its
// questions through the seam: with another copy of the program running, the
// single-copy and family questions must not wait for a window nobody sees.

#include "contractors_fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString g_fullFile;  // a full contacts file, copied into each home that wants one

QString BuildDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/..");
}

enum class Databases { None, Full };

// A run that dumps the shown launcher reports two phases: up to the dump (its
// first output) and from there to the process's end.
void RunProgram(benchmark::State& state, const QString& program, const QStringList& args, Databases databases)
{
    QTemporaryDir home;
    if (databases == Databases::Full) {
        const QString folder = home.path() + QStringLiteral("/Mirtal/");
        QDir().mkpath(folder);
        for (const QString& name : {QStringLiteral("Kontrahenci.dat"), QStringLiteral("Użytkownicy.dat")})
            QFile::copy(g_fullFile, folder + name);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QEL_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DESKTOP_DIR"), home.path() + QStringLiteral("/Pulpit"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    double shownMs = 0;
    double endMs = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(program, args);
        const bool phases = args.contains(QStringLiteral("--dump"));
        if (phases && !p.waitForReadyRead(30000)) {
            state.SkipWithError("the launcher was not shown");
            return;
        }
        const double shown = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        shownMs += shown;
        endMs += static_cast<double>(clock.nsecsElapsed()) / 1e6 - shown;
    }
    if (args.contains(QStringLiteral("--dump"))) {
        const auto n = static_cast<double>(state.iterations());
        state.counters["shown_ms"] = shownMs / n;
        state.counters["end_ms"] = endMs / n;
    }
}

void BM_FirstStepSwitch(benchmark::State& state)
{
    RunProgram(state, BuildDir() + QStringLiteral("/tools/snapshot"),
               {QStringLiteral("TeMain"), QStringLiteral("--arg"), QStringLiteral("/pierwszykrok")},
               Databases::None);
}
BENCHMARK(BM_FirstStepSwitch)->Unit(benchmark::kMillisecond);

// Argument 0: no contact databases yet; 1: both full.
void BM_LauncherShown(benchmark::State& state)
{
    RunProgram(state, BuildDir() + QStringLiteral("/tools/snapshot"), {QStringLiteral("TeMain"), QStringLiteral("--dump")},
               state.range(0) ? Databases::Full : Databases::None);
}
BENCHMARK(BM_LauncherShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    {
        RegisterContactClasses();
        tQelList list;
        FillFullContacts(list, tQelList::kMaxNormalCount);
        tQelStream stream;
        list.SaveToStream(stream);
        g_fullFile = scratch.path() + QStringLiteral("/pelny.dat");
        QFile file(g_fullFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(stream.Data()) != stream.Size())
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
