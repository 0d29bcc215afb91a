// The rate store with twenty years of daily tables: the start-up read, the save
// after a download or a hand edit, and the list of stored tables the rates
// window builds.

#include "scratch_home_main.h"
#include "platform/atomic_file.h"
#include "rates/rate_store.h"

namespace {

constexpr int kTables = 5000;  // about twenty years of working days

void FillStore()
{
    QByteArray text = "[Aktualizacja]\r\nOstatnia=" + QByteArray::number(40000 + kTables - 1) +
                      "\r\nPrzedostatnia=" + QByteArray::number(40000 + kTables - 2) + "\r\n";
    for (int t = 0; t < kTables; ++t) {
        text += "[" + QByteArray::number(40000 + t) + "]\r\nNazwa=Tabela nr " + QByteArray::number(t) + "/A/NBP\r\n";
        for (const TStaraWaluta& e : BuiltInCurrencies())
            if (e.symbol != QStringLiteral("zł"))
                text += RateKey(e).toUtf8() + '=' + QByteArray::number(e.rate.units() + t) + "\r\n";
    }
    qel::WriteFileAtomically(RateStorePath(), text);
}

void BM_LoadRateStore(benchmark::State& state)
{
    for (auto _ : state)
        LoadRateStore();
}

void BM_SaveChangedRates(benchmark::State& state)
{
    LoadRateStore();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 1; i < kCurrencyCount; ++i)
            LiveCurrencies()[i].rate = Money::FromUnits(30000 + round * 7 + i);
        SaveRateStore();
    }
}

void BM_StoredTables(benchmark::State& state)
{
    LoadRateStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredTables());
}

BENCHMARK(BM_LoadRateStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChangedRates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredTables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunFileBenchmarks(argc, argv, [](const QString&) { FillStore(); });
}
