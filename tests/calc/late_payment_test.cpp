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
    LatePaymentResult r = ComputeLatePayment(in);
    EXPECT_EQ(r.days, QStringLiteral("203 dni"));
    EXPECT_EQ(r.interest, Money::FromGrosze(62972));
    EXPECT_EQ(r.statement.stretches.size(), 3u);
    EXPECT_EQ(r.total, Money::FromGrosze(1062972));
    in.healthCareDebtor = true;
    r = ComputeLatePayment(in);
    EXPECT_EQ(r.interest, Money::FromGrosze(52452));
    EXPECT_EQ(r.statement.stretches.size(), 2u);
    const std::vector<RateLine> lines = RateListLines(in, r);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, QStringLiteral("01-07-2020 – 10-07-2020, 10 dni, <b>8,1%</b>|22,19 zł"));
    EXPECT_EQ(lines[1].row, 0);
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
    in.moveDeadline = false;
    LatePaymentResult r = ComputeLatePayment(in);
    EXPECT_FALSE(r.statement.moved());
    EXPECT_EQ(r.days, QStringLiteral("2201 dni"));
    in.moveDeadline = true;
    r = ComputeLatePayment(in);
    EXPECT_TRUE(r.statement.moved());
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
    EXPECT_TRUE(r.interest.isZero());
    EXPECT_TRUE(r.statement.stretches.empty());
    EXPECT_EQ(r.total, Money::FromZloty(-50));
    EXPECT_EQ(RateListLines(in, r).front().text, QStringLiteral("<b>13,75%</b> od 1 lipca 2026"));

    // The contractual tab: its one stretch and no table.
    in.tab = lpContractual;
    in.paid = Money();
    in.annualRate = Money::FromZloty(10);
    in.end = D(2020, 1, 3);
    const LatePaymentResult one = ComputeLatePayment(in);
    const std::vector<RateLine> lines = RateListLines(in, one);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("03-01-2020 – 03-01-2020, 1 dzień, <b>10%</b>|0,03 zł"));
}

}  // namespace
