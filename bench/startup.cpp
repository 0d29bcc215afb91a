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

#include <optional>

namespace {

QString g_fullFile;  // a full contacts file, copied into each home that wants one

// The launcher with both full files may take this many times the start with
// none: the files it does not show are read after it is up.
constexpr double kFullStartLimit = 1.5;

QString Snapshot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/snapshot");
}

enum class Databases { None, Full };

// A scratch home for the program, with both contact files full or none.
class Home {
public:
    explicit Home(Databases databases)
    {
        if (databases == Databases::Full) {
            const QString folder = dir_.path() + QStringLiteral("/Mirtal/");
            QDir().mkpath(folder);
            for (const QString& name : {QStringLiteral("Kontrahenci.dat"), QStringLiteral("Użytkownicy.dat")})
                QFile::copy(g_fullFile, folder + name);
        }
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("QEL_HOME"), dir_.path());
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env_.insert(QStringLiteral("XDG_DESKTOP_DIR"), dir_.path() + QStringLiteral("/Pulpit"));
        env_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.path() + QStringLiteral("/data"));
    }

    const QProcessEnvironment& env() const { return env_; }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

struct Phases {
    double shownMs = 0;  // up to the dump of the shown launcher (its first output)
    double endMs = 0;    // from there to the process's end
};

// One run of the program; none when it failed.
std::optional<Phases> RunOnce(const Home& home, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(home.env());
    QElapsedTimer clock;
    clock.start();
    p.start(Snapshot(), args);
    if (args.contains(QStringLiteral("--dump")) && !p.waitForReadyRead(30000))
        return std::nullopt;
    Phases phases;
    phases.shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    phases.endMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 - phases.shownMs;
    return phases;
}

void BM_FirstStepSwitch(benchmark::State& state)
{
    const Home home(Databases::None);
    for (auto _ : state) {
        if (!RunOnce(home, {QStringLiteral("TeMain"), QStringLiteral("--arg"), QStringLiteral("/pierwszykrok")})) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}
BENCHMARK(BM_FirstStepSwitch)->Unit(benchmark::kMillisecond);

// Each iteration starts the program on an empty home and on one with both
// files full, one after the other, so that both see the same load of the
// machine; the ratio of the two launcher times is reported beside its limit.
void BM_LauncherShown(benchmark::State& state)
{
    const Home empty(Databases::None);
    const Home full(Databases::Full);
    const QStringList args{QStringLiteral("TeMain"), QStringLiteral("--dump")};
    Phases emptySum;
    Phases fullSum;
    for (auto _ : state) {
        const std::optional<Phases> e = RunOnce(empty, args);
        const std::optional<Phases> f = RunOnce(full, args);
        if (!e || !f) {
            state.SkipWithError("the launcher was not shown, or the program did not end cleanly");
            return;
        }
        emptySum.shownMs += e->shownMs;
        emptySum.endMs += e->endMs;
        fullSum.shownMs += f->shownMs;
        fullSum.endMs += f->endMs;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["empty_shown_ms"] = emptySum.shownMs / n;
    state.counters["full_shown_ms"] = fullSum.shownMs / n;
    state.counters["empty_end_ms"] = emptySum.endMs / n;
    state.counters["full_end_ms"] = fullSum.endMs / n;
    state.counters["full_to_empty"] = fullSum.shownMs / emptySum.shownMs;
    state.counters["limit"] = kFullStartLimit;
}
BENCHMARK(BM_LauncherShown)->Unit(benchmark::kMillisecond);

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
