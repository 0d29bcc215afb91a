/*
 * Tests the loan calculator. Loan() builds a LoanInput, and ComputeLoan turns it into a schedule
 * of instalments, totals, nominal and real rates and any refusal text. ScheduleRows, ScheduleText
 * and LoanInfoText render these results as table rows and text. The later tests check the
 * real-rate search: ComputeLoan's fast search must land on the same step as FindRealRateByStep,
 * the plain search. This is tried over fixed and pseudo-random loans, and the fast search must use
 * far fewer evaluations.
 */
#include "calc/loan.h"

#include "text/dates.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// By default there is no commission, fee or leap year. The loan date is written as a yyyymmdd
// number and turned into a date by DateFromNumber.
LoanInput Loan(LoanFormula formula, long double amount, int n, long double rate, long double commission = 0,
               long double fee = 0, long double leapYears = 0, int yyyymmdd = 20020115)
{
    LoanInput in;
    in.formula = formula;
    in.amount = amount;
    in.instalments = n;
    in.annualRate = rate;
    in.commissionPercent = commission;
    in.fee = fee;
    in.leapYears = leapYears;
    in.date = DateFromNumber(yyyymmdd);
    return in;
}

std::string Text(const QString& s)
{
    return s.toStdString();
}

TEST(LoanTest, EqualInstalmentsOfTheExample)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1000, 12, 18.5L));
    ASSERT_TRUE(r.computed) << Text(r.error);
    EXPECT_EQ(Text(r.nominalRates), "efektywne: 20,15%, miesięczne 1,54%");
    ASSERT_EQ(r.schedule.size(), 12u);
    // Each equal instalment, capital plus interest, comes to the same 91,92.
    for (const ScheduleEntry& e : r.schedule)
        EXPECT_EQ(Text(FormatMoney(e.capital + e.interest)), "91,92 zł");
    EXPECT_EQ(Text(ShortDateText(r.schedule[0].due)), "15-02-2002");
    // days counts from the loan date, not from the previous instalment: one month for the first
    // instalment, the whole year for the twelfth.
    EXPECT_EQ(r.schedule[0].days, 31);
    EXPECT_EQ(r.schedule[11].days, 365);
    EXPECT_EQ(Text(PercentText(r.realRate)), "20,25 %");
    EXPECT_EQ(Text(FormatMoney(r.totalCapital)), "1 000,00 zł");
    EXPECT_EQ(Text(FormatMoney(r.paidOut)), "1 000,00 zł");
}

TEST(LoanTest, DecreasingInstalmentsPayEqualCapital)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Decreasing, 1200, 12, 12));
    ASSERT_TRUE(r.computed) << Text(r.error);
    ASSERT_EQ(r.schedule.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(Text(FormatMoney(r.schedule[k].capital)), "100,00 zł") << k;
        // Each month's interest is 1 % of the capital still owed: 12 on 1200, then 11 on 1100,
        // down to 1. These sum to 78, which is 6,5 % of 1200.
        EXPECT_EQ(r.schedule[k].interest, Money::FromZloty(12 - k)) << k;
    }
    EXPECT_EQ(Text(FormatMoney(r.totalInterest)), "78,00 zł");
    EXPECT_EQ(Text(PercentText(r.costPercent)), "6,5 %");
}

TEST(LoanTest, CreditLinePaysTheAmountAtTheEnd)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::CreditLine, 1200, 12, 12));
    ASSERT_TRUE(r.computed) << Text(r.error);
    ASSERT_EQ(r.schedule.size(), 12u);
    for (int k = 0; k < 11; ++k) {
        EXPECT_TRUE(r.schedule[k].capital.isZero()) << k;
        // Interest-only months pay 1 % of the full 1200 each time, and all the capital falls in
        // the last instalment.
        EXPECT_EQ(r.schedule[k].interest, Money::FromZloty(12)) << k;
    }
    EXPECT_EQ(r.schedule[11].capital, Money::FromZloty(1200));
    EXPECT_EQ(r.schedule[11].interest, Money::FromZloty(12));
}

TEST(LoanTest, CommissionTruncatesBothInputs)
{
    LoanInput in = Loan(LoanFormula::Equal, 1000.90L, 12, 10, 2.5L);
    // Amount and percent are truncated before multiplying, so 1000 × 2 % gives 20,00 rather than
    // the 25,02 of 1000,90 × 2,5 %. The negative amount below gives the same commission.
    EXPECT_EQ(Text(FormatMoney(ComputeLoan(in).commission)), "20,00 zł");
    in.amount = -1000.90L;  // the sign of the amount is not the user's meaning
    EXPECT_EQ(Text(FormatMoney(ComputeLoan(in).commission)), "20,00 zł");
}

TEST(LoanTest, FeesAboveTheAmountAreRefusedAfterTheSchedule)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1000, 12, 18.5L, 50, 600));
    // A 50 % commission is 500 and the fee is 600, together above the 1000 lent. The schedule is
    // still built before the refusal.
    EXPECT_EQ(Text(r.error), "Opłaty przekroczyły sumę kredytu!");
    EXPECT_FALSE(r.computed);
    EXPECT_EQ(r.schedule.size(), 12u);
    EXPECT_EQ(Text(FormatMoney(r.commission)), "500,00 zł");
}

struct LimitCase {
    long double amount;
    int n;
    const char* error;
};

class LoanLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LoanLimitTest, RefusesOrComputes)
{
    const LimitCase& c = GetParam();
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, c.amount, c.n, 18.5L, 2, 18));
    EXPECT_EQ(Text(r.error), c.error);
    // An empty expected error means the loan must compute and yield one schedule entry per
    // instalment.
    EXPECT_EQ(r.computed, *c.error == '\0');
    if (r.computed) {
        EXPECT_EQ(r.schedule.size(), static_cast<std::size_t>(c.n));
    }
}

// The cases cap the count at 500 instalments and refuse zero, tiny and very large amounts. A
// negative amount is accepted.
INSTANTIATE_TEST_SUITE_P(Limits, LoanLimitTest, ::testing::Values(
    LimitCase{1000, 500, ""},
    LimitCase{1000, 501, "Max 500 rat!"},
    LimitCase{0, 12, "Zła kwota kredytu!"},
    LimitCase{0.00001L, 12, "Zła kwota kredytu!"},
    LimitCase{-1000, 12, ""},
    LimitCase{1e15L, 12, "Zbyt duże liczby. Podziel sumę kredytu przez tysiąc i operuj na zaokrągleniach."},
    LimitCase{1e11L, 500, ""}));

TEST(LoanTest, NoInstalmentsGiveNoScheduleAndSaySo)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1000, 0, 18.5L));
    // Zero instalments give no schedule, yet the nominal rates text is still filled.
    EXPECT_EQ(Text(r.error), "Ilość rat musi wynosić co najmniej 1!");
    EXPECT_FALSE(r.computed);
    EXPECT_FALSE(r.hasSchedule);
    EXPECT_EQ(Text(r.nominalRates), "efektywne: 20,15%, miesięczne 1,54%");
}

TEST(LoanTest, InterestFreeLoanStillShowsTheCostOfItsFees)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1200, 12, 0, 5, 0));
    ASSERT_TRUE(r.computed) << Text(r.error);
    for (const ScheduleEntry& e : r.schedule) {
        EXPECT_EQ(e.capital, Money::FromZloty(100));
        EXPECT_TRUE(e.interest.isZero());
    }
    // 5 % of 1200 is 60. With no interest that is the whole cost, so the real rate lands between 9
    // and 11 %.
    EXPECT_EQ(Text(FormatMoney(r.totalCost)), "60,00 zł");
    EXPECT_GT(r.realRate, Money::FromZloty(9));
    EXPECT_LT(r.realRate, Money::FromZloty(11));
}

TEST(LoanTest, WithoutCostTheRealRateIsZero)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1000, 12, 0));
    ASSERT_TRUE(r.computed) << Text(r.error);
    // With nothing paid beyond the capital, the search ends on its first step, which reads as 0 %.
    EXPECT_EQ(r.realRateStep, 1);
    EXPECT_EQ(Text(PercentText(r.realRate)), "0 %");
}

TEST(LoanTest, ARateBeyondTheBoundIsReportedNotSearched)
{
    // Nearly all the amount goes on the fee; the month's repayment then means
    // a yearly factor far above 10 001.
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 1000, 1, 100, 0, 999));
    // The refusal comes from the bound check. The low evaluation count shows the search did not
    // walk step by step up to the bound.
    EXPECT_FALSE(r.computed);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Stopa rzeczywista tego kredytu przekracza 1 000 000 %!")))
        << Text(r.error);
    EXPECT_LT(r.realRateEvaluations, 200);
}

TEST(LoanTest, LeapYearsLengthenTheYearAndRaiseTheRate)
{
    // The three cases fit 365 plus the leap-year count spread over the loan's years: one leap year
    // over 24 months adds half a day.
    EXPECT_EQ(LoanYearDays(0, 12), 365);
    EXPECT_EQ(LoanYearDays(1, 12), 366);
    EXPECT_EQ(LoanYearDays(1, 24), 365.5L);
    const LoanResult plain = ComputeLoan(Loan(LoanFormula::Equal, 1000, 24, 18.5L, 2, 18, 0));
    const LoanResult leap = ComputeLoan(Loan(LoanFormula::Equal, 1000, 24, 18.5L, 2, 18, 1));
    ASSERT_TRUE(plain.computed && leap.computed);
    EXPECT_GT(leap.realRate, plain.realRate);  // the same days weigh less
}

TEST(LoanTest, DueDatesStepAMonthFromThePreviousOne)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Decreasing, 1000, 3, 12, 0, 0, 0, 20040131));
    ASSERT_TRUE(r.computed) << Text(r.error);
    // Each due date steps a month from the previous one. The end of January clamps to the 29th of
    // February, and March keeps that 29th. days still counts from the loan date: 29 plus 29 gives
    // 58.
    EXPECT_EQ(Text(ShortDateText(r.schedule[0].due)), "29-02-2004");
    EXPECT_EQ(Text(ShortDateText(r.schedule[1].due)), "29-03-2004");
    EXPECT_EQ(r.schedule[1].days, 58);
}

TEST(LoanTest, ScheduleRowsAndTexts)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Decreasing, 1200, 2, 12, 2, 18));
    ASSERT_TRUE(r.computed) << Text(r.error);
    const QList<QStringList> rows = ScheduleRows(r);
    // The rows are a header, one row per instalment with running sums of capital and interest, and
    // a totals row whose first five cells are empty.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(Text(rows[0].join(u'|')), "nr|data|dzień|kapitał|odsetki|suma wpłaty|suma spłat|suma odsetek");
    EXPECT_EQ(Text(rows[1].join(u'|')),
              "1|15-02-2002|31|600,00 zł|12,00 zł|612,00 zł|600,00 zł|12,00 zł");
    EXPECT_EQ(Text(rows[2].join(u'|')),
              "2|15-03-2002|59|600,00 zł|6,00 zł|606,00 zł|1 200,00 zł|18,00 zł");
    EXPECT_EQ(Text(rows[3].join(u'|')), "|||||1 218,00 zł|1 200,00 zł|18,00 zł");
    // ScheduleText writes a heading line first. It follows every cell, empty ones included, with a
    // tab and ends every line with CRLF.
    EXPECT_EQ(Text(ScheduleText({{QStringLiteral("a"), QStringLiteral("b")}, {QString(), QStringLiteral("c")}})),
              "Harmonogram spłat kredytu:\r\na\tb\t\r\n\tc\t\r\n");
}

TEST(LoanTest, InformationText)
{
    LoanInfoFields f;
    f.amount = QStringLiteral("1 000 zł");
    f.rate = QStringLiteral("18,50 % p.a.");
    f.commission = QStringLiteral("2 %");
    f.commissionAmount = QStringLiteral("20,00 zł");
    f.fee = QStringLiteral("18 zł");
    f.nominalRates = QStringLiteral("efektywne: 20,15%, miesięczne 1,54%");
    f.instalments = QStringLiteral("12");
    f.date = QStringLiteral("15-01-2002");
    f.decreasing = false;
    f.realRate = QStringLiteral("27,5 %");
    f.totalCost = QStringLiteral("140,00 zł");
    f.costPercent = QStringLiteral("14 %");
    // Lines are joined with CRLF, and the text has no trailing line end. Only the decreasing flag
    // changes the instalment-type line.
    EXPECT_EQ(Text(LoanInfoText(f)),
              "Suma kredytu: 1 000 zł\r\n"
              "Oprocentowanie stałe: 18,50 % p.a.\r\n"
              "Prowizja: 2 % - 20,00 zł\r\n"
              "Opłaty dodatkowe: 18 zł\r\n"
              "efektywne: 20,15%, miesięczne 1,54%\r\n"
              "-\r\n"
              "Ilość rat: 12\r\n"
              "Dzień udzielenia kredytu: 15-01-2002\r\n"
              "--------------------\r\n"
              "- Raty stałe.\r\n"
              "\r\n"
              "Obliczona stopa rzeczywista: 27,5 %\r\n"
              "\r\n"
              "Całkowity koszt kredytu: 140,00 zł, 14 %");
    f.decreasing = true;
    EXPECT_TRUE(LoanInfoText(f).contains(QStringLiteral("\r\n- Raty malejące.\r\n")));
}

// The fast search against the plain one: the same grid point on loans of every
// formula, length, rate, fee and leap-year count.
struct SearchCase {
    LoanFormula formula;
    long double amount;
    int n;
    long double rate;
    long double commission;
    long double fee;
    int leapYears;
    int date;
};

// The hand-picked cases cover zero rates, a single instalment, loan dates on month ends and a leap
// day, 500 instalments and a very large leap-year count.
std::vector<SearchCase> SearchCases()
{
    const LoanFormula formulas[] = {LoanFormula::Decreasing, LoanFormula::Equal, LoanFormula::CreditLine};
    std::vector<SearchCase> cases = {
        {LoanFormula::Equal, 1000, 12, 18.5L, 0, 0, 0, 20020115},
        {LoanFormula::Equal, 1000, 12, 0, 0, 0, 0, 20020115},
        {LoanFormula::Equal, 1000, 12, 0, 3, 50, 0, 20020115},
        {LoanFormula::Decreasing, 1000, 1, 100, 0, 0, 0, 20040229},
        {LoanFormula::CreditLine, 1000, 1, 100, 2, 20, 0, 20040131},
        {LoanFormula::Equal, 1000, 1, 1, 0, 0, 1000, 20021231},
        {LoanFormula::Decreasing, 5000, 500, 5, 1, 0, 41, 20000101},
        {LoanFormula::Equal, 250000, 500, 6, 2, 500, 42, 20080315},
        {LoanFormula::CreditLine, 20000, 500, 3, 0, 0, 0, 19991130},
        {LoanFormula::Equal, 999.99L, 7, 99.99L, 3, 1.5L, 0, 20021031},
        {LoanFormula::Equal, 100, 3, 100, 2, 3, 3, 20020531},
    };
    // A fixed pseudo-random spread over the remaining space; long loans keep
    // lower rates so that the plain search stays within a test's time.
    std::uint32_t seed = 12345;
    // A linear congruential step. Shifting out the low 8 bits before the modulo avoids the short
    // cycles of an LCG's low bits.
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const int lengths[] = {1, 2, 3, 5, 6, 12, 18, 24, 36, 48, 60, 84, 120, 180, 240, 360, 480, 500};
    for (int c = 0; c < 45; ++c) {
        SearchCase s;
        s.formula = formulas[c % 3];
        // Amounts run from 100 to about 142 957 and include fractions.
        s.amount = 100 + next(1'000'000) / 7.0L;
        s.n = lengths[next(std::size(lengths))];
        const long double maxRate = s.n <= 12 ? 100 : s.n <= 36 ? 40 : s.n <= 120 ? 15 : 8;
        s.rate = next(static_cast<std::uint32_t>(maxRate * 100) + 1) / 100.0L;
        s.commission = s.n <= 12 ? next(4) : next(3);
        s.fee = next(5000) / 100.0L;
        // Gives from 0 leap years up to the loan's whole years plus one.
        s.leapYears = static_cast<int>(next(s.n / 12 + 2));
        // Months come out as 01 to 12 and days as 01 to 28, so every generated date exists.
        s.date = 19990101 + static_cast<int>(next(12)) * 100 + static_cast<int>(next(28));
        cases.push_back(s);
    }
    return cases;
}

class RealRateSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RealRateSearchTest, FastSearchFindsThePlainSearchsRate)
{
    const SearchCase& c = GetParam();
    LoanInput in = Loan(c.formula, c.amount, c.n, c.rate, c.commission, c.fee, c.leapYears, c.date);
    const LoanResult r = ComputeLoan(in);
    ASSERT_TRUE(r.computed) << Text(r.error);
    // The plain search runs on the flows ComputeLoan produced and the same year length, so both
    // searches solve one problem.
    const RealRateSearch plain = FindRealRateByStep(r.flows, c.amount, LoanYearDays(c.leapYears, c.n));
    ASSERT_FALSE(plain.exceeded);
    EXPECT_EQ(r.realRateStep, plain.step);
    EXPECT_EQ(Text(PercentText(r.realRate)), Text(PercentText(RealRateOfStep(plain.step))));
    // The fast search must hit the very same step, not just a close rate, within 70 evaluations.
    EXPECT_LE(r.realRateEvaluations, 70);
}

INSTANTIATE_TEST_SUITE_P(Loans, RealRateSearchTest, ::testing::ValuesIn(SearchCases()));

TEST(RealRateSearchTest, ThirtyPercentTakesAThousandTimesFewerPasses)
{
    const LoanResult r = ComputeLoan(Loan(LoanFormula::Equal, 10000, 12, 25, 2, 18));
    ASSERT_TRUE(r.computed) << Text(r.error);
    const RealRateSearch plain = FindRealRateByStep(r.flows, 10000, LoanYearDays(0, 12));
    // Once the plain search has gone past step 30000, the fast one must need at least a thousand
    // times fewer evaluations.
    ASSERT_GT(plain.step, 30000);
    EXPECT_EQ(r.realRateStep, plain.step);
    EXPECT_LE(r.realRateEvaluations * 1000, plain.evaluations);
}

TEST(RealRateSearchTest, PlainSearchStopsAtItsBound)
{
    const std::vector<LoanFlow> flows = {{0, 0}, {2000, 365}};
    // The last argument caps the plain search at 1000 evaluations. Repaying 2000 after 365 days on
    // 1000 lent lies beyond that cap, while the fast search still reaches 100 %.
    const RealRateSearch plain = FindRealRateByStep(flows, 1000, 365, 1000);
    EXPECT_TRUE(plain.exceeded);
    EXPECT_EQ(plain.evaluations, 1000);
    const RealRateSearch fast = FindRealRate(flows, 1000, 365);
    EXPECT_FALSE(fast.exceeded);
    EXPECT_EQ(RealRateOfStep(fast.step), Money::FromZloty(100));
}

}  // namespace
