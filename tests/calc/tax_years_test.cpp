/*
 * Checks the income tax calculation against worked yearly cases, compared as formatted text. Each
 * case fills an IncomeTaxForm with a year, a method, a flat-rate kind and an income, applies the
 * year's settings and then the method's, and recomputes. It then compares the social
 * contributions, health, taxable base, tax and net. Further tests pin three more things: the
 * scale's rounding to whole złoty, the years offered and the year a calculator opens on, and the
 * names, costs and percentages that a year and a method put on the form.
 */
#include "calc/income_tax.h"

#include <gtest/gtest.h>

namespace {

// The text must be one that ParseMoney accepts, because its result is dereferenced directly.
Money Zl(const char* text)
{
    return *ParseMoney(QString::fromUtf8(text));
}

// Amounts are compared through FormatMoney, so the expected values read exactly as the program
// prints them, with spaced thousands and the currency.
std::string Text(Money m)
{
    return FormatMoney(m).toStdString();
}

// One row of the parameterised test. The year, method and flat-rate kind index select the rules.
// The salary is monthly and the gross annual, and only one of them is nonzero in any row. The
// remaining texts are the expected formatted amounts.
struct YearCase {
    const char* name;
    int year;
    TaxMethod method;
    int kind;
    const char* salary;
    const char* gross;
    const char* social;  // the three social contribution fields together
    const char* health;
    const char* taxable;
    const char* tax;
    const char* net;
};

class TaxYearTest : public ::testing::TestWithParam<YearCase> {};

TEST_P(TaxYearTest, Computes)
{
    const YearCase& c = GetParam();
    IncomeTaxForm form;
    form.year = c.year;
    form.method = c.method;
    form.flatRateKind = c.kind;
    form.monthlySalary = Zl(c.salary);
    form.annualGross = Zl(c.gross);
    ApplyTaxYear(form);
    ApplyTaxMethod(form);
    // The year is applied before the method, as in the other tests here, and only then is the
    // result recomputed from the form's fields.
    const IncomeTaxResult r = RecomputeIncomeTax(form, TaxInputChange::None, false);
    EXPECT_EQ(Text(form.retirement + form.disability + form.sickness), c.social);
    EXPECT_EQ(Text(r.health), c.health);
    EXPECT_EQ(Text(form.health), c.health);
    // Employee2026 traced: a monthly 10 000 makes 120 000 a year. Taking away 16 452 of social and
    // 3 000 of costs leaves a taxable 100 548. Health is 9 % of 120 000 − 16 452 = 103 548, which
    // is 9 319,32. The tax is 12 % of 100 548 less 3 600, which is 8 465,76, rounded to 8 466.
    EXPECT_EQ(Text(r.taxable), c.taxable);
    EXPECT_EQ(Text(r.tax), c.tax);
    EXPECT_EQ(Text(r.net), c.net);
    // The total contribution is the three social fields plus the result's health, compared as
    // Money rather than as text.
    EXPECT_EQ(r.zusTotal, form.retirement + form.disability + form.sickness + r.health);
}

// The sole traders' examples of the rules by year (a whole calendar year, no
// costs), then employees and the flat rate derived by the same rules.
INSTANTIATE_TEST_SUITE_P(Years, TaxYearTest, ::testing::Values(
    YearCase{"Scale2025", 2025, TaxMethod::BusinessGeneral, 0, "0", "120000", "19 757,64 zł", "9 021,81 zł",
             "100 242,36 zł", "8 429,00 zł", "82 791,55 zł"},
    YearCase{"Linear2025", 2025, TaxMethod::BusinessLinear, 0, "0", "120000", "19 757,64 zł", "4 911,88 zł",
             "95 330,48 zł", "18 113,00 zł", "77 217,48 zł"},
    YearCase{"ScaleLowIncome2025", 2025, TaxMethod::BusinessGeneral, 0, "0", "30000", "19 757,64 zł", "3 846,34 zł",
             "10 242,36 zł", "0,00 zł", "6 396,02 zł"},
    YearCase{"Linear2026", 2026, TaxMethod::BusinessLinear, 0, "0", "240000", "21 459,48 zł", "10 708,49 zł",
             "207 832,03 zł", "39 488,00 zł", "168 344,03 zł"},
    YearCase{"Scale2026", 2026, TaxMethod::BusinessGeneral, 0, "0", "240000", "21 459,48 zł", "19 668,65 zł",
             "218 540,52 zł", "42 333,00 zł", "156 538,87 zł"},
    // The least health of 2023 and 2024 over the calendar year.
    YearCase{"ScaleNoIncome2023", 2023, TaxMethod::BusinessGeneral, 0, "0", "0", "15 798,48 zł", "3 726,00 zł",
             "-15 798,48 zł", "0,00 zł", "-19 524,48 zł"},
    YearCase{"LinearNoIncome2024", 2024, TaxMethod::BusinessLinear, 0, "0", "0", "17 823,72 zł", "4 513,68 zł",
             "-22 337,40 zł", "0,00 zł", "-22 337,40 zł"},
    // An employee: 3 000 zł of costs, the contributions of the fee, health 9 % not deducted.
    YearCase{"Employee2026", 2026, TaxMethod::EmployedLocal, 0, "10000", "0", "16 452,00 zł", "9 319,32 zł",
             "100 548,00 zł", "8 466,00 zł", "82 762,68 zł"},
    // Above 282 600 zł pension and disability stop; 32 % above 120 000 zł.
    YearCase{"EmployeeAboveTheCap2026", 2026, TaxMethod::EmployedElsewhere, 0, "0", "300000", "39 170,76 zł",
             "23 474,63 zł", "257 229,24 zł", "54 713,00 zł", "179 041,61 zł"},
    // The flat rate of 12 %: health of the middle tier, half of it off the revenue.
    YearCase{"FlatRate2025", 2025, TaxMethod::BusinessFlatRate, 5, "0", "200000", "19 757,64 zł", "9 233,16 zł",
             "175 625,78 zł", "21 075,00 zł", "149 934,20 zł"}),
    [](const ::testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

TEST(TaxYears, TheScaleRoundsTheBaseAndTheTaxToWholeZloty)
{
    // FindTaxYear's result is dereferenced, so 2026 must be one of the known years.
    const TaxYear& y = *FindTaxYear(2026);
    struct Row {
        const char* income;
        const char* tax;
    } rows[] = {{"-5000", "0,00 zł"},         {"30000", "0,00 zł"},          {"30004,49", "0,00 zł"},
                {"30004,50", "1,00 zł"},      {"100000", "8 400,00 zł"},     {"120000", "10 800,00 zł"},
                {"120000,50", "10 800,00 zł"}, {"120002", "10 801,00 zł"},   {"218540,52", "42 333,00 zł"}};
    // The rows fit 12 % of the base rounded to whole złoty, less 3 600, with 32 % above 120 000.
    // For 30 004,49 the base is 30 004 and the tax 0,48, which rounds to 0. For 30 004,50 the base
    // is 30 005 and the tax 0,60, which rounds to 1. At 120 002 the extra 32 % of 2 is 0,64,
    // rounded onto 10 800. A negative income gives no tax.
    for (const Row& r : rows)
        EXPECT_EQ(Text(IncomeTaxOnScale(y, Zl(r.income))), r.tax) << r.income;
}

TEST(TaxYears, TheCalculatorOffersItsYearsAndOpensOnTheCurrentOne)
{
    EXPECT_EQ(TaxYearsOffered(), (QList<int>{2002, 2023, 2024, 2025, 2026}));
    // As the rows show, years up to 2022 (and 1999) open on 2002, an offered year opens on itself,
    // and a year after 2026 opens on 2026.
    for (const auto& [current, opening] : {std::pair{2002, 2002}, {2010, 2002}, {2022, 2002}, {2023, 2023},
                                           {2026, 2026}, {2027, 2026}, {1999, 2002}})
        EXPECT_EQ(OpeningTaxYear(current), opening) << current;
    EXPECT_EQ(TaxMethodNames().size(), 7);
    EXPECT_EQ(TaxMethodNames(2026).value(7), QStringLiteral("działalność gospodarcza, podatek liniowy 19%"));
    EXPECT_EQ(FlatRateKindNames(2025).join(u'|'), QStringLiteral("2%|3%|5,5%|8,5%|10%|12%|14%|15%|17%"));
    // The kind index is read against a year's list: index 2 is 5,5 % in 2025's list but 8,5 % when
    // no year is given.
    EXPECT_EQ(FlatRatePercent(2, 2025), 5.5L);
    EXPECT_EQ(FlatRatePercent(2), 8.5L);
}

TEST(TaxYears, EmployeesTakeTheYearsCostsAndPercentages)
{
    IncomeTaxForm form;
    form.year = 2024;
    ApplyTaxYear(form);
    EXPECT_EQ(form.disabilityPercent, 1.5L);
    EXPECT_EQ(form.healthPercent, 9.0L);
    const char* costs[] = {"3 000,00 zł", "3 600,00 zł", "4 500,00 zł", "5 400,00 zł", "0,00 zł"};
    // Methods 1 to 5 are taken by their numeric values. Each one's costs are read after
    // ApplyTaxMethod, and the fifth leaves the costs at zero.
    for (int m = 1; m <= 5; ++m) {
        form.method = static_cast<TaxMethod>(m);
        ApplyTaxMethod(form);
        EXPECT_EQ(Text(form.costs), costs[m - 1]) << m;
    }
    form.method = TaxMethod::BusinessLinear;
    form.costs = Zl("1234");
    ApplyTaxMethod(form);
    EXPECT_EQ(Text(form.costs), "1 234,00 zł");  // entered, as on the scale
    // The linear method fixes the contributions, so retirement comes from the method itself:
    // twelve months of 916,35 make 10 996,20.
    EXPECT_TRUE(MethodFixesContributions(form.method));
    EXPECT_EQ(Text(form.retirement), "10 996,20 zł");  // 916,35 a month
}

}  // namespace
