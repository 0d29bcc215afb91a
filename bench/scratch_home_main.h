#pragma once

#include "core/interaction.h"
#include "core/qel_object.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <type_traits>

// The main of a benchmark that works on files: a scratch QEL_HOME, the object
// model registered, every question answered at once; prepare(home folder) runs
// before the benchmarks. Benchmarks of windows pass QApplication, which draws
// offscreen unless a platform is named.
template <class Application = QCoreApplication>
int RunFileBenchmarks(int argc, char** argv, const std::function<void(const QString&)>& prepare)
{
    QTemporaryDir home;
    qputenv("QEL_HOME", home.path().toLocal8Bit());
    if (!std::is_same_v<Application, QCoreApplication> && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    qel::RegisterPersistentClasses();
    qel::ScriptedPrompts script;
    prepare(home.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
