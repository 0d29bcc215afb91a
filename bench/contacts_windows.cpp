// The contacts windows on 32 767 contractors: one keystroke in the picker's
// filter (the rows chosen again and the grid told), and opening the list
// window, the picker and the table window until the first picture is drawn.

#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/contact_picker_window.h"
#include "contacts/windows/contact_table_window.h"
#include "contractors_fixture.h"
#include "scratch_home_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

namespace {

tQelList* g_contractors = nullptr;

void BM_PickerFilterKeystroke(benchmark::State& state)
{
    TeWybierzKontrahenta picker(*g_contractors, nullptr, QStringLiteral("Kontrahenci"));
    picker.resize(560, 460);
    picker.show();
    QApplication::processEvents();
    auto* filter = picker.findChild<QLineEdit*>(QStringLiteral("eFiltr"));
    // A user typing "świt 12" and deleting it again, one key at a time.
    const QString word = QStringLiteral("świt 12");
    int k = 0;
    for (auto _ : state) {
        const int step = k++ % (2 * static_cast<int>(word.size()));
        const int length = step < word.size() ? step + 1 : static_cast<int>(2 * word.size()) - step - 1;
        filter->setText(word.left(length));
        picker.repaint();
    }
}
BENCHMARK(BM_PickerFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_OpenListWindow(benchmark::State& state)
{
    for (auto _ : state) {
        TeDane window(*g_contractors, QStringLiteral("Kontrahenci"));
        window.resize(720, 520);
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_OpenListWindow)->Unit(benchmark::kMillisecond);

void BM_OpenPicker(benchmark::State& state)
{
    for (auto _ : state) {
        TeWybierzKontrahenta picker(*g_contractors, nullptr, QStringLiteral("Kontrahenci"));
        picker.resize(560, 460);
        benchmark::DoNotOptimize(picker.grab());
    }
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);

void BM_OpenTableWindow(benchmark::State& state)
{
    for (auto _ : state) {
        TeDaneTabela window(*g_contractors);
        window.resize(780, 480);
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_OpenTableWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    tQelList contractors;
    return RunFileBenchmarks<QApplication>(argc, argv, [&](const QString&) {
        FillContractors(contractors, tQelList::kMaxNormalCount);
        g_contractors = &contractors;
    });
}
