// The table window's exports of 32 767 contractors (21 columns): each format
// written whole to a file, the rows taken from the records each time.

#include "contacts/contact_table.h"
#include "contractors_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

namespace {

// Set by main's setup callback before any benchmark runs; it points at the list kept in main's
// frame.
tQelList* g_contractors = nullptr;
QString g_folder;

void BM_SaveContactTable(benchmark::State& state)
{
    // Each Arg is a TableFormat value cast to int, cast back here to choose the format.
    const auto format = static_cast<qel::TableFormat>(state.range(0));
    const QString path = g_folder + QStringLiteral("/eksport");
    // The table is built once, outside the timed loop, but Rows is called in every iteration, so
    // building the rows is timed along with the writing.
    ContactTable table(*g_contractors);
    for (auto _ : state) {
        QString error;
        // A failed write reports its error text and skips the benchmark rather than timing further
        // runs.
        if (!qel::WriteTableFile(path, format, table.Rows(), table.title(), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_SaveContactTable)
    ->ArgName("format")
    ->Arg(static_cast<int>(qel::TableFormat::Text))
    ->Arg(static_cast<int>(qel::TableFormat::Csv))
    ->Arg(static_cast<int>(qel::TableFormat::Html))
    ->Arg(static_cast<int>(qel::TableFormat::Rtf))
    ->Arg(static_cast<int>(qel::TableFormat::Xlsx))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    tQelList contractors;
    // The callback captures the list by reference, so the list stays alive as long as main does.
    return RunFileBenchmarks(argc, argv, [&](const QString& home) {
        RegisterContactClasses();
        FillContractors(contractors, tQelList::kMaxNormalCount);
        g_contractors = &contractors;
        g_folder = home;
    });
}
