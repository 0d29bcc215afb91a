/*
 * Works out a year's income tax, social and health contributions and net income from an
 * IncomeTaxForm. ApplyTaxYear and ApplyTaxMethod first fill in rates, costs and business
 * contributions. RecomputeIncomeTax then derives the annual gross when the salary leads. Years
 * with a TaxYear table go through RecomputeAfter2002; a year without one takes the older path with
 * the IncomeTax2002 scale. Both paths write contributions back into the form and return taxable
 * income, tax, health, net and the ZUS total. Amounts are rounded either to the grosz or to whole
 * zloty half up.
 */
#include "calc/income_tax.h"

#include <cmath>
#include <stdexcept>

namespace {

// The fields allow incomes beyond RoundHalfUp's 32-bit range; those round the
// same way (half towards +infinity) in long double instead of failing.
long double WholeHalfUp(long double value)
{
    try {
        // The fallback rounds half towards plus infinity: 2.5 gives 3, and -2.5 gives floor(-2.0)
        // = -2.
        return RoundHalfUp(value);
    } catch (const std::overflow_error&) {
        return std::floor(value + 0.5L);
    }
}

Money Percent(long double percent, Money base)
{
    // The result is rounded to the grosz, so Percent(19, 1000.00) gives 190.00.
    return RoundToGrosz(base * (percent / 100.0L));
}

Money WholeZloty(Money amount)
{
    return Money::FromReal(WholeHalfUp(amount.toReal()));
}

// base × percent %, the percentage held as money; to the grosz.
Money MoneyPercent(Money base, Money percent)
{
    // The percentage is carried in a Money, so 17.00 means 17 %.
    return Percent(percent.toReal(), base);
}

// The rates a flat-rate payer picks from after 2002.
constexpr long double kRyczaltRates[] = {2.0L, 3.0L, 5.5L, 8.5L, 10.0L, 12.0L, 14.0L, 15.0L, 17.0L};

// A sole trader's contributions after 2002: social on the year's base, health
// by the method's rule with the year's least amount.
constexpr long double kPensionRate = 19.52L, kDisabilityRate = 8.0L, kSicknessRate = 2.45L, kAccidentRate = 1.67L;
constexpr long double kScaleHealthRate = 9.0L, kLinearHealthRate = 4.9L, kLinearTaxRate = 19.0L;
constexpr Money kRyczaltTiers[] = {Money::FromZloty(60000), Money::FromZloty(300000)};

Money Annual(Money monthly)
{
    return monthly * std::int64_t{12};
}

Money LeastAnnualHealth(const TaxYear& y)
{
    // The least annual health is January's minimum plus eleven months at the regular minimum.
    return y.healthMinimumJanuary + y.healthMinimum * std::int64_t{11};
}

Money RyczaltHealth(const TaxYear& y, Money revenue)
{
    // Revenue up to 60 000 zł keeps tier 0, up to 300 000 zł tier 1, and above that tier 2. The
    // comparison is strict, so exactly 60 000 stays in tier 0; 100 000 takes ryczaltHealth[1] ×
    // 12.
    int tier = 0;
    while (tier < 2 && revenue > kRyczaltTiers[tier])
        ++tier;
    return Annual(y.ryczaltHealth[tier]);
}

// These fixed business contributions are used only for a year that has no TaxYear table.
constexpr Money kZusBaseCeiling = Money::FromGrosze(6462000);
constexpr Money kBusinessRetirement = Money::FromGrosze(295942);
constexpr Money kBusinessDisability = Money::FromGrosze(197088);
constexpr Money kBusinessSickness = Money::FromGrosze(61706);
constexpr Money kBusinessHealth = Money::FromGrosze(117494);

// Costs of earning a year, by method; negative: the method keeps what was entered.
constexpr std::int64_t kCostsGrosze[] = {-1, 115512, 144309, 173272, 216509, 0, -1};

bool IsEmployment(TaxMethod method)
{
    // This relies on the employment methods lying next to each other in TaxMethod, from
    // EmployedLocal to EmployedSeveralElsewhere.
    return method >= TaxMethod::EmployedLocal && method <= TaxMethod::EmployedSeveralElsewhere;
}

}  // namespace

Money IncomeTax2002(Money income)
{
    // The income is rounded to whole zloty before the brackets are picked; up to 2727 there is no
    // tax.
    const long double d = WholeHalfUp(income.toReal());
    Money tax;
    if (d <= 2727) {
        return Money();
    } else if (d <= 37024) {
        tax = RoundToGrosz(Money::FromReal(d * 0.19L)) - Money::FromGrosze(51816);
    } else if (d < 74048) {
        tax = RoundToGrosz(Money::FromReal((d - 37024) * 0.30L)) + Money::FromGrosze(651640);
    } else {
        tax = RoundToGrosz(Money::FromReal((d - 74048) * 0.40L)) + Money::FromGrosze(1762360);
    }
    // The tax is rounded to tens: 10 000 of income gives 1900.00 - 518.16 = 1381.84, and 138.184
    // rounds to 138, so the tax is 1380.00.
    const Money rounded = Money::FromReal(WholeHalfUp(tax.toReal() / 10) * 10);
    // Just above the free amount, for example 2728 giving 0.16, rounding can reach 0; the clamp
    // keeps the result from going below zero.
    return rounded < Money() ? Money() : rounded;
}

QStringList TaxMethodNames(int year)
{
    QStringList names = {
        QStringLiteral("wylicz na podstawie wpisów"),
        QStringLiteral("etat, zatrudnienie w tej samej miejscowości"),
        QStringLiteral("etat, zatrudnienie w innej miejscowości"),
        QStringLiteral("etat, więcej zakładów pracy"),
        QStringLiteral("etat, więcej zakładów pracy i inna miejscowość"),
        QStringLiteral("działalność gospodarcza, ryczałt"),
        QStringLiteral("działalność gospodarcza, zasady ogólne"),
    };
    // The linear-tax method is offered only outside 2002.
    if (year != kTaxYear2002)
        names << QStringLiteral("działalność gospodarcza, podatek liniowy 19%");
    return names;
}

QStringList FlatRateKindNames(int year)
{
    // The kind indexes differ between 2002 and later years, which is why FlatRatePercent also
    // takes the year.
    if (year == kTaxYear2002)
        return {QStringLiteral("handel (3%)"), QStringLiteral("produkcja (5,5%)"), QStringLiteral("usługi (8,5%)")};
    QStringList names;
    for (const long double rate : kRyczaltRates)
        names << FormatMoneyNumber(Money::FromReal(rate), rate == std::floor(rate) ? 0 : 1) + u'%';
    return names;
}

long double FlatRatePercent(int kind, int year)
{
    if (year != kTaxYear2002)
        return kind >= 0 && kind < static_cast<int>(std::size(kRyczaltRates)) ? kRyczaltRates[kind] : 0.0L;
    switch (kind) {
    case 0: return 3.0L;
    case 1: return 5.5L;
    case 2: return 8.5L;
    default: return 0.0L;
    }
}

QList<int> TaxYearsOffered()
{
    return QList<int>{kTaxYear2002} + TaxTableYears();
}

int OpeningTaxYear(int currentYear)
{
    // This picks the last offered year, in list order, that is not after currentYear; when there
    // is none it keeps 2002.
    int year = kTaxYear2002;
    for (const int offered : TaxYearsOffered())
        if (offered <= currentYear)
            year = offered;
    return year;
}

void ApplyTaxYear(IncomeTaxForm& form)
{
    const bool y2002 = form.year == kTaxYear2002;
    // The retirement rate is the same in every year; the other three rates depend on whether the
    // year is 2002.
    form.retirementPercent = 9.76L;
    form.disabilityPercent = y2002 ? 6.5L : 1.5L;
    form.sicknessPercent = y2002 ? 4.07L : 2.45L;
    form.healthPercent = y2002 ? 7.75L : 9.0L;
}

Money IncomeTaxOnScale(const TaxYear& y, Money income)
{
    // Only the part up to the threshold is taxed at the lower rate, less the tax-free amount. For
    // example, with a threshold of 120 000, a free amount of 30 000 and rates of 12 % and 32 %, an
    // income of 150 000 gives 10 800 + 9 600 = 20 400.
    const Money base = WholeZloty(income);
    const Money lower = std::min(base, y.threshold);
    const Money tax = MoneyPercent(lower - y.taxFree, y.lowerRate) +
                      MoneyPercent(std::max(Money{}, base - y.threshold), y.higherRate);
    // An income below the tax-free amount makes the first part negative, so the clamp keeps the
    // tax at 0.
    return std::max(Money{}, WholeZloty(tax));
}

bool MethodFixesCosts(TaxMethod method)
{
    // This depends on TaxMethod's order: every method from EmployedLocal through BusinessFlatRate
    // has fixed costs.
    return method >= TaxMethod::EmployedLocal && method <= TaxMethod::BusinessFlatRate;
}

bool MethodFixesContributions(TaxMethod method)
{
    return method > TaxMethod::EmployedSeveralElsewhere;
}

void ApplyTaxMethod(IncomeTaxForm& form)
{
    const int index = static_cast<int>(form.method);
    const TaxYear* year = FindTaxYear(form.year);
    if (MethodFixesCosts(form.method)) {
        // Without a table the costs come from kCostsGrosze at the method's index. With a table,
        // employees read employeeCosts at the index less one, and the flat rate gets zero costs.
        form.costs = !year                     ? Money::FromGrosze(kCostsGrosze[index])
                     : IsEmployment(form.method) ? year->employeeCosts[index - 1]
                                                 : Money{};
    }
    // Employment methods stop here; their contributions come from the salary in the recomputation.
    if (!MethodFixesContributions(form.method))
        return;
    if (!year) {
        form.retirement = kBusinessRetirement;
        form.disability = kBusinessDisability;
        form.sickness = kBusinessSickness;
        form.health = kBusinessHealth;
        return;
    }
    // Each month's contribution to the grosz, twelve of them; the health follows the income.
    const auto monthly = [&](long double rate) { return Percent(rate, year->minimumBase); };
    form.retirement = Annual(monthly(kPensionRate));
    form.disability = Annual(monthly(kDisabilityRate));
    form.sickness = Annual(monthly(kSicknessRate) + monthly(kAccidentRate));
}

namespace {

// After 2002: the employees' contributions up to the year's cap, health not
// deducted from the tax; a sole trader's health by the method's rule, taken
// off the income on the flat tax (up to a cap) and half of it off the
// revenue on the flat rate.
IncomeTaxResult RecomputeAfter2002(IncomeTaxForm& form, const TaxYear& y, TaxInputChange change)
{
    const Money gross = form.annualGross;
    // When the user has just edited retirement or health, the employment contributions are kept as
    // typed.
    const bool recompute = change != TaxInputChange::Retirement && change != TaxInputChange::Health;
    if (IsEmployment(form.method) && recompute) {
        // Retirement and disability stop at the year's cap; sickness is taken on the full gross.
        const Money base = std::min(gross, y.contributionCap);
        form.retirement = Percent(form.retirementPercent, base);
        form.disability = Percent(form.disabilityPercent, base);
        form.sickness = Percent(form.sicknessPercent, gross);
    }
    const Money social = form.retirement + form.disability + form.sickness;
    if (IsEmployment(form.method) && recompute)
        form.health = Percent(form.healthPercent, gross - social);

    IncomeTaxResult r;
    Money income = RoundToGrosz(gross - form.costs);
    switch (form.method) {
    case TaxMethod::BusinessFlatRate:
        // On the flat rate the income is the revenue with no costs; half the health comes off
        // before the rate is applied to whole zloty.
        income = gross;
        form.health = RyczaltHealth(y, gross);
        r.taxable = RoundToGrosz(gross - social - form.health / 2);
        r.tax = WholeZloty(Percent(FlatRatePercent(form.flatRateKind, form.year), WholeZloty(r.taxable)));
        break;
    case TaxMethod::BusinessGeneral:
        r.taxable = RoundToGrosz(income - social);
        // The health is 9 % of the taxable income, but never less than the year's least annual
        // amount.
        form.health = std::max(Percent(kScaleHealthRate, r.taxable), LeastAnnualHealth(y));
        r.tax = IncomeTaxOnScale(y, r.taxable);
        break;
    case TaxMethod::BusinessLinear:
        form.health = std::max(Percent(kLinearHealthRate, income - social), LeastAnnualHealth(y));
        // Only the health up to flatHealthDeductionCap is taken off the income.
        r.taxable = RoundToGrosz(income - social - std::min(form.health, y.flatHealthDeductionCap));
        r.tax = WholeZloty(Percent(kLinearTaxRate, WholeZloty(r.taxable)));
        break;
    default:
        r.taxable = RoundToGrosz(income - social);
        r.tax = IncomeTaxOnScale(y, r.taxable);
        break;
    }
    r.tax = std::max(Money{}, r.tax);
    r.health = form.health;
    // Net equals income less social, health and tax; on the flat rate that income is the revenue.
    r.net = income - social - form.health - r.tax;
    r.zusTotal = social + form.health;
    return r;
}

}  // namespace

IncomeTaxResult RecomputeIncomeTax(IncomeTaxForm& form, TaxInputChange change, bool salaryHasFocus)
{
    // The salary leads on a fresh start, after a salary edit, or while its field has focus. A
    // monthly salary of 0 leaves the typed annual gross alone.
    const bool salaryLeads = change == TaxInputChange::None || change == TaxInputChange::MonthlySalary || salaryHasFocus;
    if (salaryLeads && form.monthlySalary > Money())
        form.annualGross = std::min(form.monthlySalary * std::int64_t{12}, Money::FromReal(kTaxInputMaximum));
    if (const TaxYear* year = FindTaxYear(form.year))
        return RecomputeAfter2002(form, *year, change);
    const Money gross = form.annualGross;

    // On this path the health is a percentage of the full gross, not of gross minus social.
    if (IsEmployment(form.method) && change != TaxInputChange::Retirement && change != TaxInputChange::Health) {
        const Money base = std::min(gross, kZusBaseCeiling);
        form.retirement = Percent(form.retirementPercent, base);
        form.disability = Percent(form.disabilityPercent, base);
        form.sickness = Percent(form.sicknessPercent, gross);
        form.health = Percent(form.healthPercent, gross);
    }

    const bool flatRate = form.method == TaxMethod::BusinessFlatRate;
    const Money income = RoundToGrosz(flatRate ? gross : gross - form.costs);
    const Money social = form.retirement + form.disability + form.sickness;

    IncomeTaxResult r;
    r.taxable = RoundToGrosz(income - social);
    // Here the health comes off the scale tax rather than off the income, and a negative result is
    // clamped just below.
    r.tax = flatRate ? RoundToGrosz(r.taxable * (FlatRatePercent(form.flatRateKind) / 100.0L))
                     : IncomeTax2002(r.taxable) - form.health;
    if (r.tax < Money())
        r.tax = Money();
    // The net on this path is the taxable income less the tax alone.
    r.net = r.taxable - r.tax;
    r.zusTotal = social + form.health;
    r.health = form.health;
    return r;
}
