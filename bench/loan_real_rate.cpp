#include "calc/loan.h"
#include "text/dates.h"

#include <benchmark/benchmark.h>

// The real rate of a loan of about 30 %: 10 000 zł in 12 equal instalments at
// 25 % with a 2 % commission and an 18 zł fee. The plain search takes one pass
// over the 13 flows a grid step, some 30 000 passes; the fast one a handful.
static LoanResult ThirtyPercentLoan()
{
    LoanInput in;
    in.formula = LoanFormula::Equal;
    in.amount = 10000;
    in.instalments = 12;
    in.annualRate = 25;
    in.commissionPercent = 2;
    in.fee = 18;
    in.date = DateFromNumber(20020115);
    return ComputeLoan(in);
}

using RateSearch = RealRateSearch (*)(const std::vector<LoanFlow>&, long double, long double);

static RealRateSearch StepByStep(const std::vector<LoanFlow>& flows, long double amount, long double yearDays)
{
    return FindRealRateByStep(flows, amount, yearDays);
}

static void BM_RealRate(benchmark::State& state, RateSearch search)
{
    const LoanResult loan = ThirtyPercentLoan();
    const long double yearDays = LoanYearDays(0, 12);
    RealRateSearch found;
    for (auto _ : state) {
        found = search(loan.flows, 10000, yearDays);
        benchmark::DoNotOptimize(found);
    }
    state.counters["evaluations"] = found.evaluations;
    state.counters["rate_thousandths"] = static_cast<double>(found.step);
}
BENCHMARK_CAPTURE(BM_RealRate, step_by_step, &StepByStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RealRate, fast, &FindRealRate)->Unit(benchmark::kMicrosecond);

// The whole computation of the longest loan the window takes.
static void BM_ComputeLoan500(benchmark::State& state)
{
    LoanInput in;
    in.formula = LoanFormula::Equal;
    in.amount = 250000;
    in.instalments = 500;
    in.annualRate = 18.5;
    in.date = DateFromNumber(20020115);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeLoan(in));
}
BENCHMARK(BM_ComputeLoan500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
