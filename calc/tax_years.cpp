#include "calc/tax_years.h"

namespace {

// A year as written in the table: per cent in hundredths, amounts in grosze.
// Next January's rules are one row more.
struct Row {
    int year;
    int lowerRate, higherRate;
    std::int64_t threshold, taxFree;
    std::int64_t costs[4];
    std::int64_t cap, base, healthJanuary, health, flatCap;
    std::int64_t ryczalt[3];
};

constexpr Row kRows[] = {
    // year  rates       threshold  tax-free  costs: local, elsewhere, several, several elsewhere
    //       30-fold cap  base    health Jan, Feb-  flat cap   ryczałt health up to 60 000 / 300 000 / above
    {2023, 1200, 3200, 12000000, 3000000, {300000, 360000, 450000, 540000},
     20805000, 416100, 27090, 31410, 1020000, {37616, 62693, 112848}},
    {2024, 1200, 3200, 12000000, 3000000, {300000, 360000, 450000, 540000},
     23472000, 469440, 31410, 38178, 1160000, {41946, 69911, 125839}},
    {2025, 1200, 3200, 12000000, 3000000, {300000, 360000, 450000, 540000},
     26019000, 520380, 38178, 31496, 1290000, {46166, 76943, 138497}},
    {2026, 1200, 3200, 12000000, 3000000, {300000, 360000, 450000, 540000},
     28260000, 565200, 31496, 43254, 1410000, {49835, 83058, 149504}},
};

TaxYear FromRow(const Row& r)
{
    const auto g = [](std::int64_t grosze) { return Money::FromGrosze(grosze); };
    TaxYear y;
    y.year = r.year;
    y.lowerRate = g(r.lowerRate);
    y.higherRate = g(r.higherRate);
    y.threshold = g(r.threshold);
    y.taxFree = g(r.taxFree);
    for (int k = 0; k < 4; ++k)
        y.employeeCosts[k] = g(r.costs[k]);
    y.contributionCap = g(r.cap);
    y.minimumBase = g(r.base);
    y.healthMinimumJanuary = g(r.healthJanuary);
    y.healthMinimum = g(r.health);
    y.flatHealthDeductionCap = g(r.flatCap);
    for (int k = 0; k < 3; ++k)
        y.ryczaltHealth[k] = g(r.ryczalt[k]);
    return y;
}

const QList<TaxYear>& Years()
{
    static const QList<TaxYear> years = [] {
        QList<TaxYear> all;
        for (const Row& r : kRows)
            all << FromRow(r);
        return all;
    }();
    return years;
}

}  // namespace

QList<int> TaxTableYears()
{
    QList<int> years;
    for (const TaxYear& y : Years())
        years << y.year;
    return years;
}

const TaxYear* FindTaxYear(int year)
{
    for (const TaxYear& y : Years())
        if (y.year == year)
            return &y;
    return nullptr;
}
