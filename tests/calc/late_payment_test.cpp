/*
 * Tests ComputeLatePayment and RateListLines directly, without a widget. Each test fills a
 * LatePaymentInput with a tab, principal, paid amount and two dates. It then checks the day count,
 * interest, total, shown texts and the stretches of the statement. SetUp reloads the rate tables
 * from a path inside a fresh scratch home before every test, so each test starts from the same
 * tables.
 */
#include "calc/late_payment.h"

#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return qel::ToDateTime(QDate(y, m, d)); }

class LatePayment : public ::testing::Test {
protected:
    void SetUp() override { LoadRateTablesFrom(home.file(QStringLiteral("brak.dat"))); }

    ScratchHome home{"2021-01-10T10:00:00"};
};

TEST_F(LatePayment, CommercialTabWithAndWithoutTheHealthCareDebtor)
{
    LatePaymentInput in;
    in.tab = lpCommercial;
    in.principal = Money::FromZloty(12000);
    in.paid = Money::FromZloty(2000);
    in.start = D(2019, 12, 20);
    in.end = D(2020, 7, 10);
    // The 2000 paid leaves 10000 owed, so the total is that base plus the 629,72 of interest:
    // 1062972 grosze.
    LatePaymentResult r = ComputeLatePayment(in);
    EXPECT_EQ(r.days, QStringLiteral("203 dni"));
    EXPECT_EQ(r.interest, Money::FromGrosze(62972));
    EXPECT_EQ(r.statement.stretches.size(), 3u);
    EXPECT_EQ(r.total, Money::FromGrosze(1062972));
    // With the health-care debtor flag the same period splits into two stretches instead of three,
    // and the interest falls.
    in.healthCareDebtor = true;
    r = ComputeLatePayment(in);
    EXPECT_EQ(r.interest, Money::FromGrosze(52452));
    EXPECT_EQ(r.statement.stretches.size(), 2u);
    const std::vector<RateLine> lines = RateListLines(in, r);
    ASSERT_GE(lines.size(), 4u);
    // A stretch line holds its text before the bar and its amount after. Ten days at 8,1 % on
    // 10000 over a 365-day year is 22,1918, shown as 22,19.
    EXPECT_EQ(lines[1].text, QStringLiteral("01-07-2020 – 10-07-2020, 10 dni, <b>8,1%</b>|22,19 zł"));
    EXPECT_EQ(lines[1].row, 0);
    // Table rows follow the stretch lines; this one's row index equals the commercial table's row
    // count.
    EXPECT_EQ(lines[3].text, QStringLiteral("<b>11,75%</b> od 1 lipca 2026"));
    EXPECT_EQ(lines[3].row, static_cast<int>(CommercialTable().rows.size()));
}

TEST_F(LatePayment, MovedDeadlineCountsTheDaysFromTheWorkingDay)
{
    LatePaymentInput in;
    in.tab = lpStatutory;
    in.principal = Money::FromZloty(10000);
    in.start = D(2015, 1, 1);
    in.end = D(2021, 1, 10);
    // The deadline falls on a day off; without the move the count runs one day longer.
    in.moveDeadline = false;
    LatePaymentResult r = ComputeLatePayment(in);
    EXPECT_FALSE(r.statement.moved());
    EXPECT_EQ(r.days, QStringLiteral("2201 dni"));
    in.moveDeadline = true;
    r = ComputeLatePayment(in);
    EXPECT_TRUE(r.statement.moved());
    // Moved to the next working day, the count loses one day, and the first rate-list line
    // explains the move.
    EXPECT_EQ(r.statement.start, D(2015, 1, 2));
    EXPECT_EQ(r.days, QStringLiteral("2200 dni"));
    EXPECT_EQ(r.interest, Money::FromGrosze(421485));
    EXPECT_EQ(RateListLines(in, r).front().text, QStringLiteral("Termin 01-01-2015 (dzień wolny) przesunięty na 02-01-2015"));
}

TEST_F(LatePayment, AnOverpaymentHasNoStretches)
{
    LatePaymentInput in;
    in.tab = lpCommercial;
    in.principal = Money::FromZloty(100);
    in.paid = Money::FromZloty(150);
    in.start = D(2020, 1, 2);
    in.end = D(2020, 12, 31);
    const LatePaymentResult r = ComputeLatePayment(in);
    // Paid exceeds principal, so nothing accrues and there are no stretches. The rate list then
    // opens directly with the newest table row.
    EXPECT_TRUE(r.interest.isZero());
    EXPECT_TRUE(r.statement.stretches.empty());
    EXPECT_EQ(r.total, Money::FromZloty(-50));
    EXPECT_EQ(RateListLines(in, r).front().text, QStringLiteral("<b>13,75%</b> od 1 lipca 2026"));

    // The contractual tab: its one stretch and no table.
    in.tab = lpContractual;
    // Money() is zero paid. The contractual list holds its one stretch and no table rows: one day
    // at 10 % on 100 over 365 days is 0,0274, shown as 0,03.
    in.paid = Money();
    in.annualRate = Money::FromZloty(10);
    in.end = D(2020, 1, 3);
    const LatePaymentResult one = ComputeLatePayment(in);
    const std::vector<RateLine> lines = RateListLines(in, one);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("03-01-2020 – 03-01-2020, 1 dzień, <b>10%</b>|0,03 zł"));
}

TEST_F(LatePayment, WithoutBothDatesThereIsNoResult)
{
    LatePaymentInput in;
    in.principal = Money::FromZloty(1000);
    in.end = D(2021, 1, 10);  // the deadline was no date (31-02-2025 reads 0)
    // Round 0 has only an end date, and the swap at the bottom gives round 1 only a start date.
    // Either way every shown text is a dash and no stretch is built.
    for (int round = 0; round < 2; ++round) {
        const LatePaymentResult r = ComputeLatePayment(in);
        EXPECT_FALSE(r.valid);
        for (const QString& shown : {r.firstDay, r.days, r.interestText, r.totalText, r.totalInWords})
            EXPECT_EQ(shown, QStringLiteral("-"));
        EXPECT_TRUE(r.statement.stretches.empty());
        std::swap(in.start, in.end);
    }
}

// The deadline is the last day without interest: the count starts the day
// after it, or after the working day it moves to, and never goes below 0.
TEST_F(LatePayment, DaysCountFromTheDayAfterTheDeadline)
{
    const struct {
        TDateTime deadline, end;
        const char* firstDay;
        const char* days;
    } cases[] = {
        {D(2021, 1, 8), D(2021, 1, 8), "09-01-2021", "0 dni"},     // both on a Friday
        {D(2021, 1, 10), D(2021, 1, 10), "12-01-2021", "0 dni"},   // a Sunday: moves to Monday, after the end
        {D(2021, 1, 7), D(2021, 1, 8), "08-01-2021", "1 dzień"},
        {D(2021, 1, 8), D(2021, 1, 5), "09-01-2021", "0 dni"},     // paid before the deadline
        {D(2021, 1, 9), D(2021, 1, 14), "12-01-2021", "3 dni"},    // Saturday to Monday the 11th
    };
    // In the Sunday case the moved deadline lies after the end date, yet the count stays at 0. In
    // the last case counting starts the day after Monday the 11th and runs to the 14th inclusive,
    // which gives 3.
    for (const auto& c : cases) {
        LatePaymentInput in;
        in.tab = lpStatutory;
        in.principal = Money::FromZloty(1000);
        in.start = c.deadline;
        in.end = c.end;
        const LatePaymentResult r = ComputeLatePayment(in);
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.firstDay, QString::fromUtf8(c.firstDay)) << c.days;
        EXPECT_EQ(r.days, QString::fromUtf8(c.days)) << c.firstDay;
        // Whatever the dates, the interest is never negative.
        EXPECT_GE(r.interest, Money());
    }
}

TEST_F(LatePayment, AnOverpaymentReadsAsSuch)
{
    LatePaymentInput in;
    in.tab = lpStatutory;
    in.principal = Money::FromZloty(2000);
    in.paid = Money::FromZloty(3000);
    in.start = D(2020, 1, 2);
    in.end = D(2020, 12, 31);
    const LatePaymentResult r = ComputeLatePayment(in);
    // total keeps the negative value, while the interest text is zero. The total text and its
    // words carry the overpayment prefix in front of the absolute amount instead of a minus sign.
    EXPECT_EQ(r.total, Money::FromZloty(-1000));
    EXPECT_EQ(r.interestText, QStringLiteral("0,00 zł"));
    EXPECT_EQ(r.totalText, QStringLiteral("nadpłata 1 000,00 zł"));
    EXPECT_EQ(r.totalInWords, QStringLiteral("nadpłata jeden tysiąc 00/100"));
}

}  // namespace
