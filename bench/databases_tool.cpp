// The databases tool with both contact databases full (32 767 records each,
// every field filled, saved): opening its window until the first picture is
// drawn (the statistics of all thirteen databases), and exporting the
// contractors as text.

#include "contacts/contact_databases.h"
#include "contractors_fixture.h"
#include "care/windows/databases_tool_window.h"
#include "contracts/contract_database.h"
#include "core/database.h"
#include "journal/journal_databases.h"
#include "reference/reference_databases.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>

namespace {

QString g_exportFile;

void BM_OpenDatabasesTool(benchmark::State& state)
{
    for (auto _ : state) {
        TeModulBazyDanych window;
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_OpenDatabasesTool)->Unit(benchmark::kMillisecond);

// The export as the tool runs it once the file is chosen (the file exists
// after the first round: its question is answered at once).
void BM_ExportContractorsAsText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Kontrahenci().ExportToTextFile(g_exportFile, u'\t'));
    state.counters["MB"] = static_cast<double>(QFileInfo(g_exportFile).size()) / (1024 * 1024);
}
BENCHMARK(BM_ExportContractorsAsText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks<QApplication>(argc, argv, [](const QString& home) {
        OpenReferenceDatabases();
        OpenContactDatabases();
        OpenJournalDatabases();
        OpenContractDatabase();
        FillFullContacts(Uzytkownicy(), tQelList::kMaxNormalCount);
        FillFullContacts(Kontrahenci(), tQelList::kMaxNormalCount);
        qel::SaveAllUserDatabases();
        g_exportFile = home + QStringLiteral("/kontrahenci.txt");
    });
}
