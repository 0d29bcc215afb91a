/*
 * Tests the built-in interest-rate tables, the lookup of the rate in force on a day, and the
 * interest sums built from them. The interest sums are checked against hand-worked examples,
 * against published results and against a slow day-by-day reference. The reference is DayByDay
 * below, which groups days of one rate into stretches and rounds each stretch to the grosz. The
 * tables returned by StatutoryTable, TaxArrearsTable and CommercialTable are shared state set by
 * LoadRateTablesFrom and LoadRateTables. So each test that loads a file first loads a file it
 * never writes, which gives the built-in rows, and some tests reload one again at the end.
 */
#include "calc/interest_rates.h"

#include "core/progress_note.h"
#include "platform/cp1250.h"
#include "platform/profile.h"
#include "scratch_home.h"
#include "text/dates.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Turns a calendar date into the TDateTime day number that the interest functions take.
TDateTime D(int y, int m, int d) { return qel::ToDateTime(QDate(y, m, d)); }

// Takes grosze, not złoty: Zl(99) is 0,99 zł.
Money Zl(std::int64_t grosze) { return Money::FromGrosze(grosze); }

// Compares only startDate and rate of each row, in row order, so two tables with the same rows in
// another order are unequal.
bool SameRows(const RateTable& a, const RateTable& b)
{
    if (a.rows.size() != b.rows.size())
        return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].startDate != b.rows[i].startDate || a.rows[i].rate != b.rows[i].rate)
            return false;
    }
    return true;
}

TEST(RateTables, BuiltInRows)
{
    const RateTable statutory = BuiltInStatutoryTable();
    const RateTable tax = BuiltInTaxArrearsTable();
    const RateTable commercial = BuiltInCommercialTable();
    EXPECT_EQ(statutory.section, QStringLiteral("Ustawowe"));
    EXPECT_EQ(tax.section, QStringLiteral("Podatkowe"));
    EXPECT_EQ(commercial.section, QStringLiteral("Handlowe"));
    // Adjacent rows never repeat a rate and their dates strictly rise; the loop at the end of this
    // test checks that for all three tables.
    ASSERT_EQ(statutory.rows.size(), 39u);
    ASSERT_EQ(tax.rows.size(), 99u);
    EXPECT_EQ(statutory.rows[8].startDate, 20020725);
    EXPECT_EQ(statutory.rows[8].rate, Money::FromZloty(16));
    EXPECT_EQ(statutory.rows[9].startDate, 20030201);
    // A rate is a Money of ten thousand units per percent point, so 658800 units is 65,88 %.
    EXPECT_EQ(tax.rows[1].rate, Money::FromUnits(658800));
    EXPECT_EQ(tax.rows[36].startDate, 20021024);
    EXPECT_EQ(tax.rows[37].startDate, 20021128);
    EXPECT_EQ(statutory.rows.back().startDate, 20260305);
    EXPECT_EQ(statutory.rows.back().rate, Money::FromUnits(92500));
    EXPECT_EQ(tax.rows.back().startDate, 20260305);
    EXPECT_EQ(tax.rows.back().rate, Money::FromUnits(105000));
    // Strictly rising start dates let RateAt take the last row whose date is on or before the day.
    for (const RateTable* table : {&statutory, &tax, &commercial}) {
        for (std::size_t i = 1; i < table->rows.size(); ++i) {
            EXPECT_LT(table->rows[i - 1].startDate, table->rows[i].startDate) << table->section.toStdString() << i;
            EXPECT_NE(table->rows[i - 1].rate, table->rows[i].rate) << table->section.toStdString() << i;
        }
    }
}

// The commercial table's rates by the half-year table of the official announcements.
TEST(RateTables, CommercialRatesAndTheHealthCareDebtor)
{
    const RateTable general = BuiltInCommercialTable();
    // By the cases below, the health-care table equals the general one until 2019 and is two
    // points lower from 2020-01-01. One example is 11,5 % against 9,5 %.
    const RateTable healthCare = HealthCareDebtorRates(general);
    const struct { TDateTime day; int general; int healthCare; } cases[] = {
        {D(2002, 8, 1), 1600, 1600},   // the statutory rate
        {D(2013, 4, 27), 1300, 1300},
        {D(2013, 4, 28), 1150, 1150},  // the tax-arrears rate from here
        {D(2015, 12, 31), 800, 800},
        {D(2016, 1, 1), 950, 950},     {D(2019, 12, 31), 950, 950},   {D(2020, 1, 1), 1150, 950},
        {D(2020, 7, 1), 1010, 810},    {D(2021, 12, 31), 1010, 810},  {D(2022, 1, 1), 1175, 975},
        {D(2022, 7, 1), 1600, 1400},   {D(2023, 1, 1), 1675, 1475},   {D(2023, 12, 31), 1675, 1475},
        {D(2024, 1, 1), 1575, 1375},   {D(2025, 6, 30), 1575, 1375},  {D(2025, 7, 1), 1525, 1325},
        {D(2026, 1, 1), 1400, 1200},   {D(2026, 7, 1), 1375, 1175},
    };
    for (const auto& c : cases) {
        const std::string day = qel::DateOf(c.day).toString(Qt::ISODate).toStdString();
        // The table holds hundredths of a percent, so 1600 becomes 160000 units, which is 16 %.
        EXPECT_EQ(RateAt(general, c.day), Money::FromUnits(c.general * 100)) << day;
        EXPECT_EQ(RateAt(healthCare, c.day), Money::FromUnits(c.healthCare * 100)) << day;
    }
}

TEST(RateAt, RowInForceOnTheDay)
{
    const RateTable tax = BuiltInTaxArrearsTable();
    const struct { TDateTime day; std::int64_t percent100; } cases[] = {
        {D(1990, 5, 31), 0}, {D(1990, 6, 1), 9150}, {D(1990, 6, 30), 9150}, {D(2002, 10, 23), 2000},
        {D(2002, 10, 24), 1800}, {D(2002, 10, 24) + 0.5, 1800}, {D(2026, 3, 4), 1100}, {D(2030, 1, 1), 1050},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateAt(tax, c.day), Money::FromUnits(c.percent100 * 100)) << c.day;

    // The copy leaves the built-in table untouched, so its last row can be replaced freely.
    RateTable odd = tax;
    odd.rows.back() = {20000101, Money::FromZloty(5)};  // out of order: the last row in row order wins
    EXPECT_EQ(RateAt(odd, D(2030, 1, 1)), Money::FromZloty(5));
    odd.rows.back() = {20261399, Money::FromZloty(5)};  // no such date: ignored
    // The invalid row is skipped, so 2030 falls back to the row before it, at 11 %.
    EXPECT_EQ(RateAt(odd, D(2030, 1, 1)), Money::FromZloty(11));
}

TEST(Interest, Examples)
{
    const RateTable tax = BuiltInTaxArrearsTable();
    const RateTable statutory = BuiltInStatutoryTable();
    const Money thousand = Money::FromZloty(1000);
    const struct { const char* what; Money got; Money want; } cases[] = {
        {"two days at 18 %", InterestByTable(tax, thousand, D(2002, 10, 23), D(2002, 10, 25)), Zl(99)},
        {"20 % then 18 %", InterestByTable(tax, thousand, D(2002, 10, 22), D(2002, 10, 24)), Zl(104)},
        {"end = start", InterestByTable(tax, thousand, D(2002, 10, 22), D(2002, 10, 22)), Zl(0)},
        {"end before start", InterestByTable(tax, thousand, D(2002, 10, 22), D(2002, 10, 1)), Zl(0)},
        {"before the first row", InterestByTable(tax, thousand, D(1990, 5, 1), D(1990, 5, 31)), Zl(0)},
        // 1990-05-31 .. 1990-06-02: one day without a rate, one at 91,5 %
        {"into the first row", InterestByTable(tax, thousand, D(1990, 5, 30), D(1990, 6, 1)), Zl(251)},
        // 12,25 % from 2003-09-25, two days of one stretch: 2 × 1 000 × 0,1225 / 365 = 0,6712
        {"across 1 January", InterestByTable(statutory, thousand, D(2003, 12, 30), D(2004, 1, 1)), Zl(67)},
        {"negative principal", InterestByTable(tax, -thousand, D(2002, 10, 23), D(2002, 10, 25)), Zl(-99)},
        {"linear 24 %", LinearInterest(thousand, Money::FromZloty(24), D(2004, 1, 15), D(2004, 2, 14)), Zl(1973)},
        // a leap year counts 365 days too: 1 000 × 0,24 × 30 / 365
        {"linear in a leap year", LinearInterest(thousand, Money::FromZloty(24), D(2004, 2, 15), D(2004, 3, 16)),
         Zl(1973)},
        {"linear negative", LinearInterest(-thousand, Money::FromZloty(24), D(2004, 1, 15), D(2004, 2, 14)),
         Zl(-1973)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got.units(), c.want.units()) << c.what;
}

// The rule itself, one day after another: days of one rate in a row form a
// stretch, each stretch is principal × rate × days / 365 to the grosz.
Money DayByDay(const RateTable& table, Money principal, TDateTime start, TDateTime end)
{
    Money total;
    const auto stretch = [&](Money rate, long long days) {
        // Principal units × rate units gives zloty × percent scaled twice by 10000. The divisions
        // by 100, then 10000, then 365 leave Money units, and the later division by 100 turns them
        // into grosze. long double keeps principals near 10^10 units times rates near 10^6 from
        // overflowing.
        const long double exact = static_cast<long double>(principal.units()) * rate.units() * days / 100 / 10000 / 365;
        return Money::FromGrosze(static_cast<std::int64_t>(std::round(exact / 100)));
    };
    long long days = 0;
    Money rate;
    for (TDateTime day = start + 1; day <= end; ++day) {
        const Money today = RateAt(table, day);
        // The first day only records its rate, because days is still 0. A stretch closes only on a
        // real change of rate.
        if (days > 0 && today != rate) {
            total += stretch(rate, days);
            days = 0;
        }
        rate = today;
        ++days;
    }
    return total + stretch(rate, days);
}

TEST(Interest, AgreesWithTheDailyRule)
{
    // All four tables, the derived health-care one included, must agree with the reference.
    const RateTable tables[] = {BuiltInTaxArrearsTable(), BuiltInStatutoryTable(), BuiltInCommercialTable(),
                                HealthCareDebtorRates(BuiltInCommercialTable())};
    // The principals are in Money units and include a negative one and a very large one, to test
    // sign handling and range.
    const std::int64_t principals[] = {1, 365, 73'000'000, 123'456'789, -5'000'000, 9'999'999'999};
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator makes the 200 cases the same on every run. The
    // low 8 bits are dropped before the modulo.
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const TDateTime from = qel::ToDateTime(QDate(1989, 6, 1));
    for (int i = 0; i < 200; ++i) {
        const RateTable& table = tables[i % 4];
        const Money principal = Money::FromUnits(principals[next(6)]);
        // Starts spread over about 38 years from 1989-06-01, so some periods begin before the tax
        // table's first row.
        const TDateTime start = from + next(14000);
        // Every tenth case spans up to 6000 days so that it crosses many rate changes. The others
        // span up to 800 days.
        const TDateTime end = start + next(i % 10 == 0 ? 6000 : 800);
        EXPECT_EQ(InterestByTable(table, principal, start, end).units(), DayByDay(table, principal, start, end).units())
            << table.section.toStdString() << " " << principal.units() << " " << start << " " << end;
    }
}

TEST(Interest, StretchesSumToTheTotal)
{
    const RateTable statutory = BuiltInStatutoryTable();
    const std::vector<InterestStretch> stretches =
        TableStretches(statutory, Money::FromZloty(10000), D(2015, 12, 31), D(2021, 1, 10));
    ASSERT_EQ(stretches.size(), 4u);
    // 2016-01-01 to 2020-03-17 is one stretch although it runs over four new years.
    EXPECT_EQ(stretches[0].from, D(2016, 1, 1));
    EXPECT_EQ(stretches[0].to, D(2020, 3, 17));
    // 2016 through 2019 is 1461 days, plus 31 + 29 + 17 days of 2020, which makes 1538. Leap days
    // are counted but still divided by 365: 10 000 × 0,07 × 1538 / 365 = 2949,59 zł.
    EXPECT_EQ(stretches[0].days, 1538);
    EXPECT_EQ(stretches[0].rate, Money::FromZloty(7));
    EXPECT_EQ(stretches[0].interest, Zl(294959));
    EXPECT_EQ(stretches[3].from, D(2020, 5, 29));
    EXPECT_EQ(stretches[3].to, D(2021, 1, 10));
    EXPECT_EQ(stretches[3].days, 227);
    EXPECT_EQ(stretches[3].rate, Money::FromUnits(56000));
    // 10 000 × 0,056 × 227 / 365 = 348,27 zł.
    EXPECT_EQ(stretches[3].interest, Zl(34827));
    Money sum;
    int days = 0;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        sum += stretches[i].interest;
        days += stretches[i].days;
        if (i > 0) {
            // The stretches leave no gap and no overlap: each starts the day after the previous
            // one ends.
            EXPECT_EQ(stretches[i].from, stretches[i - 1].to + 1);
        }
    }
    // The day counts sum to end − start, so the start day itself is never counted.
    EXPECT_EQ(days, D(2021, 1, 10) - D(2015, 12, 31));
    EXPECT_EQ(sum, Zl(341923));
    // An empty period yields no stretches at all, not one stretch of zero days.
    EXPECT_TRUE(TableStretches(statutory, Money::FromZloty(1), D(2020, 1, 1), D(2020, 1, 1)).empty());

    // Exact halves of a grosz go away from zero.
    EXPECT_EQ(StretchInterest(Money::FromUnits(36500), Money::FromZloty(1), 50), Zl(1));   // 0,5 gr
    EXPECT_EQ(StretchInterest(Money::FromUnits(36500), Money::FromZloty(1), 49), Zl(0));   // 0,49 gr
    EXPECT_EQ(StretchInterest(Money::FromUnits(-36500), Money::FromZloty(1), 50), Zl(-1));
}

// The published calculators' results for 10 000 zł at the statutory rate.
TEST(Interest, PublishedExamples)
{
    ScratchHome home;
    // brak.dat is never written, so the tables hold their built-in rows.
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
    const struct { TDateTime deadline; TDateTime payment; std::int64_t grosze; } cases[] = {
        {D(2015, 1, 1), D(2021, 1, 10), 421485},  // a holiday: counted from 2015-01-02
        {D(2015, 12, 31), D(2021, 1, 10), 341923},
        {D(2020, 3, 17), D(2021, 1, 10), 46964},
        {D(2020, 5, 29), D(2021, 1, 10), 34674},
        {D(2022, 3, 1), D(2022, 9, 20), 60576},
    };
    // With moveDeadline set, a deadline on a day off is moved to the next working day before
    // counting.
    const InterestOptions moving{.moveDeadline = true};
    for (const auto& c : cases) {
        // InterestForKind takes the end day before the start day. The end here is the payment and
        // the start is the deadline.
        EXPECT_EQ(InterestForKind(ikStatutory, true, Money::FromZloty(10000), Money(), c.payment, c.deadline, moving),
                  Zl(c.grosze))
            << qel::DateOf(c.deadline).toString(Qt::ISODate).toStdString();
    }
}

TEST(Interest, CommercialAcrossTheChangesOfTheLaw)
{
    ScratchHome home;
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
    const Money principal = Money::FromZloty(10000);
    const struct { const char* what; TDateTime start; TDateTime end; bool healthCare; std::int64_t grosze; } cases[] = {
        // 7 days at 13 % (statutory), 11 at 11,5 % and 2 at 11 % (tax arrears)
        {"2013-04-28", D(2013, 4, 20), D(2013, 5, 10), false, 2493 + 3466 + 603},
        // 16 days at 8 % (tax arrears), 20 at 9,5 %
        {"2015-12-31", D(2015, 12, 15), D(2016, 1, 20), false, 3507 + 5205},
        {"2015-12-31, health care", D(2015, 12, 15), D(2016, 1, 20), true, 3507 + 5205},
        // 11 days at 9,5 %, 182 at 11,5 %, 10 at 10,1 %
        {"2020-01-01 and 2020-07-01", D(2019, 12, 20), D(2020, 7, 10), false, 2863 + 57342 + 2767},
        // 193 days at 9,5 % in one stretch, 10 at 8,1 %
        {"2020-01-01 and 2020-07-01, health care", D(2019, 12, 20), D(2020, 7, 10), true, 50233 + 2219},
        // 20 days at 11,75 % (or 9,75 %), 10 at 16 % (or 14 %)
        {"2022-07-01", D(2022, 6, 10), D(2022, 7, 10), false, 6438 + 4384},
        {"2022-07-01, health care", D(2022, 6, 10), D(2022, 7, 10), true, 5342 + 3836},
    };
    for (const auto& c : cases) {
        const InterestStatement st =
            ComputeInterest(ikCommercial, principal, Money(), c.start, c.end, {.healthCareDebtor = c.healthCare});
        EXPECT_EQ(st.total, Zl(c.grosze)) << c.what;
        EXPECT_EQ(InterestForKind(ikCommercial, true, principal, Money(), c.end, c.start,
                                  {.healthCareDebtor = c.healthCare}),
                  Zl(c.grosze))
            << c.what;
    }
    const InterestStatement healthCare = ComputeInterest(ikCommercial, principal, Money(), D(2019, 12, 20),
                                                         D(2020, 7, 10), {.healthCareDebtor = true});
    // For the health-care debtor the rate stays 9,5 % across 2020-01-01. So the 193 days form one
    // stretch where the general table has two.
    ASSERT_EQ(healthCare.stretches.size(), 2u);
    EXPECT_EQ(healthCare.stretches[0].days, 193);
    EXPECT_EQ(healthCare.stretches[1].rate, Money::FromUnits(81000));
}

// Art. 115 of the civil code: Sundays and holidays, Saturdays only from 2017.
TEST(Interest, DeadlineOnADayOff)
{
    ScratchHome home;
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
    const Money principal = Money::FromZloty(10000);
    const struct {
        const char* what; TDateTime deadline; TDateTime payment; bool move; TDateTime from; std::int64_t grosze;
    } cases[] = {
        {"Sunday", D(2021, 3, 14), D(2021, 3, 31), true, D(2021, 3, 15), 2455},     // 16 days at 5,6 %
        {"Sunday, kept", D(2021, 3, 14), D(2021, 3, 31), false, D(2021, 3, 14), 2608},
        {"holiday", D(2015, 1, 1), D(2015, 1, 31), true, D(2015, 1, 2), 6356},      // 29 days at 8 %
        {"holiday, kept", D(2015, 1, 1), D(2015, 1, 31), false, D(2015, 1, 1), 6575},
        {"Saturday 2016", D(2016, 12, 24), D(2017, 1, 10), true, D(2016, 12, 24), 3260},  // 17 days at 7 %
        {"Saturday 2016, kept", D(2016, 12, 24), D(2017, 1, 10), false, D(2016, 12, 24), 3260},
        {"Saturday 2017", D(2017, 1, 7), D(2017, 1, 31), true, D(2017, 1, 9), 4219},      // 22 days at 7 %
        {"Saturday 2017, kept", D(2017, 1, 7), D(2017, 1, 31), false, D(2017, 1, 7), 4603},
        {"working day", D(2017, 1, 9), D(2017, 1, 31), true, D(2017, 1, 9), 4219},
        {"moved past the payment", D(2017, 1, 7), D(2017, 1, 8), true, D(2017, 1, 9), 0},
    };
    for (const auto& c : cases) {
        // The statement keeps the original deadline and the moved start separately.
        const InterestStatement st =
            ComputeInterest(ikStatutory, principal, Money(), c.deadline, c.payment, {.moveDeadline = c.move});
        EXPECT_EQ(st.deadline, c.deadline) << c.what;
        EXPECT_EQ(st.start, c.from) << c.what;
        // moved() is expected to be true exactly when start differs from the deadline.
        EXPECT_EQ(st.moved(), c.from != c.deadline) << c.what;
        EXPECT_EQ(st.total, Zl(c.grosze)) << c.what;
        EXPECT_EQ(InterestForKind(ikStatutory, true, principal, Money(), c.payment, c.deadline, {.moveDeadline = c.move}),
                  Zl(c.grosze))
            << c.what;
    }
    // The linear kind moves its deadline the same way.
    const InterestStatement linear =
        ComputeInterest(ikLinear, principal, Money::FromZloty(10), D(2017, 1, 7), D(2017, 1, 31), {.moveDeadline = true});
    ASSERT_EQ(linear.stretches.size(), 1u);
    EXPECT_EQ(linear.stretches[0].from, D(2017, 1, 10));
    EXPECT_EQ(linear.stretches[0].days, 22);
    EXPECT_EQ(linear.total, Zl(6027));  // 10 000 × 0,10 × 22 / 365
}

TEST(InterestForKind, KindsAndGuards)
{
    ScratchHome home;
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
    const Money thousand = Money::FromZloty(1000);
    const Money rate = Money::FromZloty(24);
    // end comes before start here, in the argument order of InterestForKind.
    const struct { int kind; bool enabled; Money principal; TDateTime end; TDateTime start; Money want; } cases[] = {
        {ikTaxArrears, true, thousand, D(2002, 10, 25), D(2002, 10, 23), Zl(99)},
        {ikStatutory, true, thousand, D(2002, 10, 25), D(2002, 10, 23), Zl(88)},
        {ikLinear, true, thousand, D(2004, 2, 14), D(2004, 1, 15), Zl(1973)},
        {7, true, thousand, D(2004, 2, 14), D(2004, 1, 15), Zl(1973)},
        {ikTaxArrears, false, thousand, D(2002, 10, 25), D(2002, 10, 23), Zl(0)},
        {ikLinear, true, thousand, D(2004, 1, 15), D(2004, 1, 15), Zl(0)},
        {ikStatutory, true, thousand, D(2002, 10, 23), D(2002, 10, 23), Zl(0)},
        {ikTaxArrears, true, -thousand, D(2002, 10, 25), D(2002, 10, 23), Zl(0)},
        {ikLinear, true, -thousand, D(2004, 2, 14), D(2004, 1, 15), Zl(0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterestForKind(c.kind, c.enabled, c.principal, rate, c.end, c.start).units(), c.want.units())
            << c.kind;
    }
}

TEST(RateFile, RoundTripAndDamagedValues)
{
    ScratchHome home;
    const QString file = home.file(QStringLiteral("odsetki.dat"));
    // The file holds INI-style sections in CP1250 with CRLF line ends. Each row is key=rate;date,
    // with the rate in hundredths of a percent, so 5400 means 54 %.
    LoadRateTablesFrom(file);  // missing file: the built-in rows
    EXPECT_TRUE(SameRows(TaxArrearsTable(), BuiltInTaxArrearsTable()));
    ASSERT_TRUE(SaveRateTablesTo(file));

    const QString text = qel::DecodeCp1250(ReadFileBytes(file));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Ustawowe]\r\n1=5400;19930501\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Podatkowe]")));
    EXPECT_TRUE(text.contains(QStringLiteral("37=1800;20021024\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("2=6588;19900701\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("99=1050;20260305\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("14=1300;20081215\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Handlowe]")));
    // Empty rows written as "0;0" never appear in a saved file.
    EXPECT_FALSE(text.contains(QStringLiteral("0;0")));
    LoadRateTablesFrom(file);
    EXPECT_TRUE(SameRows(StatutoryTable(), BuiltInStatutoryTable()));
    EXPECT_TRUE(SameRows(TaxArrearsTable(), BuiltInTaxArrearsTable()));
    EXPECT_TRUE(SameRows(CommercialTable(), BuiltInCommercialTable()));

    ASSERT_TRUE(WriteFileBytes(file, QByteArray("[Podatkowe]\r\n"
                                                "37=1500;20021024\r\n"
                                                "38=1300=20030101\r\n"
                                                "36=abc;xyz\r\n"
                                                "35=2100;20021399\r\n"
                                                "34=;\r\n"
                                                "33=99999999999999;20020530\r\n"
                                                "[ustawowe]\r\n"
                                                "10= 1400 ; 20030101 \r\n")));
    LoadRateTablesFrom(file);
    const RateTable& tax = TaxArrearsTable();
    // A row with the same date as a built-in row replaces its rate.
    EXPECT_EQ(RateAt(tax, D(2002, 10, 24)), Money::FromZloty(15));  // corrected
    EXPECT_EQ(RateAt(tax, D(2003, 1, 1)), Money::FromZloty(13));    // a row of its own between the built-in ones
    // The built-in rate from the next built-in row applies again after the added 2003-01-01 row.
    EXPECT_EQ(RateAt(tax, D(2003, 1, 30)), Money::FromZloty(17));
    // Damaged values put nothing in force and blank out no built-in row.
    EXPECT_EQ(RateAt(tax, D(2002, 10, 1)), Money::FromZloty(20));
    EXPECT_EQ(RateAt(tax, D(2002, 6, 1)), Money::FromZloty(24));
    const auto kept = std::find_if(tax.rows.begin(), tax.rows.end(), [](const RateTableEntry& e) { return e.startDate == 20021399; });
    ASSERT_NE(kept, tax.rows.end());  // kept as read, but no date: ignored
    EXPECT_EQ(kept - tax.rows.begin(), 38);  // after 2002-11-28 by its number
    // Only the 2003-01-01 row and the row with the impossible date are added.
    EXPECT_EQ(tax.rows.size(), BuiltInTaxArrearsTable().rows.size() + 2);
    EXPECT_EQ(RateAt(StatutoryTable(), D(2003, 1, 15)), Money::FromZloty(14));
    EXPECT_EQ(RateAt(StatutoryTable(), D(2003, 6, 1)), Money::FromZloty(13));
}

// odsetki.dat as the family's Windows programs leave it: the fixed 14 and 41
// rows, the empty ones "0;0".
QByteArray OldFamilyFile(const char* statutoryRow9)
{
    QByteArray text = "[Ustawowe]\r\n";
    const RateTable statutory = BuiltInStatutoryTable();
    for (int r = 1; r <= 14; ++r) {
        const QByteArray value = r == 9 ? QByteArray(statutoryRow9)
                                 : r < 9 ? QByteArray::number(statutory.rows[r - 1].rate.units() / 100) + ';'
                                               + QByteArray::number(statutory.rows[r - 1].startDate)
                                         : QByteArray("0;0");
        text += QByteArray::number(r) + '=' + value + "\r\n";
    }
    text += "[Podatkowe]\r\n";
    const RateTable tax = BuiltInTaxArrearsTable();
    for (int r = 1; r <= 41; ++r) {
        const QByteArray value = r <= 37 ? QByteArray::number(tax.rows[r - 1].rate.units() / 100) + ';'
                                               + QByteArray::number(tax.rows[r - 1].startDate)
                                         : QByteArray("0;0");
        text += QByteArray::number(r) + '=' + value + "\r\n";
    }
    return text;
}

TEST(RateFile, TheFamilysOldFileMergesWithTheNewerRows)
{
    ScratchHome home;
    const QString file = home.file(QStringLiteral("odsetki.dat"));
    // A file that repeats the built-in rows and pads with "0;0" must load as exactly the built-in
    // tables.
    ASSERT_TRUE(WriteFileBytes(file, OldFamilyFile("1600;20020725")));
    LoadRateTablesFrom(file);
    EXPECT_TRUE(SameRows(StatutoryTable(), BuiltInStatutoryTable()));
    EXPECT_TRUE(SameRows(TaxArrearsTable(), BuiltInTaxArrearsTable()));
    EXPECT_TRUE(SameRows(CommercialTable(), BuiltInCommercialTable()));

    // A corrected rate wins on its date; the rows after it stay.
    ASSERT_TRUE(WriteFileBytes(file, OldFamilyFile("1550;20020725")));
    LoadRateTablesFrom(file);
    EXPECT_EQ(StatutoryTable().rows.size(), BuiltInStatutoryTable().rows.size());
    // The corrected 15,5 % applies from its date, and the later built-in rows such as 5,6 % in
    // 2021 are still in force.
    EXPECT_EQ(RateAt(StatutoryTable(), D(2002, 8, 1)), Money::FromUnits(155000));
    EXPECT_EQ(RateAt(StatutoryTable(), D(2021, 1, 1)), Money::FromUnits(56000));
    EXPECT_EQ(RateAt(TaxArrearsTable(), D(2024, 1, 1)), Money::FromUnits(145000));

    // Written back: keys 1 ... N in date order, the oldest 14 and 41 where the old programs read them.
    ASSERT_TRUE(SaveRateTablesTo(file));
    const QString text = qel::DecodeCp1250(ReadFileBytes(file));
    EXPECT_TRUE(text.contains(QStringLiteral("[Ustawowe]\r\n1=5400;19930501\r\n")));
    // Keys are renumbered 1 to N in date order when saved, so the statutory table, with 39 rows,
    // ends with key 39.
    EXPECT_TRUE(text.contains(QStringLiteral("9=1550;20020725\r\n10=1300;20030201\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("39=925;20260305\r\n[Podatkowe]\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("41=1550;20030327\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("0;0")));
    // Copies are taken before reloading, because the reload replaces the shared tables that the
    // references would point into.
    const RateTable statutory = StatutoryTable();
    const RateTable tax = TaxArrearsTable();
    const RateTable commercial = CommercialTable();
    LoadRateTablesFrom(file);
    EXPECT_TRUE(SameRows(StatutoryTable(), statutory));
    EXPECT_TRUE(SameRows(TaxArrearsTable(), tax));
    EXPECT_TRUE(SameRows(CommercialTable(), commercial));

    // A later key of the same date wins; a future row joins the table at its place.
    ASSERT_TRUE(WriteFileBytes(file, QByteArray("[Handlowe]\r\n1=1200;20270101\r\n2=1500;20260701\r\n"
                                                "3=1375;20260701\r\n5=0;0\r\n")));
    LoadRateTablesFrom(file);
    EXPECT_EQ(CommercialTable().rows.size(), BuiltInCommercialTable().rows.size() + 1);
    EXPECT_EQ(CommercialTable().rows.back().startDate, 20270101);
    EXPECT_EQ(RateAt(CommercialTable(), D(2026, 8, 1)), Money::FromUnits(137500));
    // The derived health-care table is two points below the appended 12 % row.
    EXPECT_EQ(RateAt(HealthCareDebtorRates(CommercialTable()), D(2027, 2, 1)), Money::FromZloty(10));
    ASSERT_TRUE(SaveRateTablesTo(file));
    const QString merged = qel::DecodeCp1250(ReadFileBytes(file));
    EXPECT_FALSE(merged.contains(QStringLiteral("0;0")));  // no stale key is left
    // The saved section has one key per row, so no key left over from the loaded file survives.
    EXPECT_EQ(qel::ProfileKeys(file, QStringLiteral("Handlowe")).size(),
              static_cast<qsizetype>(CommercialTable().rows.size()));
    // Restores the built-in tables for the tests that follow.
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
}

TEST(RateFile, LoadAtStartFromTheSettingsLocation)
{
    ScratchHome home;
    QStringList notes;
    // Collects progress notes in a list, and the line after the load clears the sink again.
    qel::SetProgressSink({[&](const QString& text) { notes << text; }, {}, {}});
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("odsetki.dat")),
                               QByteArray("; uwagi\r\n[Ustawowe]\r\n9=1500;20020725\r\n[Inne]\r\nx=1\r\n")));
    // LoadRateTables reads odsetki.dat from the folder ScratchHome provides, the same file the
    // test just wrote.
    LoadRateTables();
    qel::SetProgressSink({});
    EXPECT_EQ(notes, QStringList{QStringLiteral("Odczytuję stawki odsetek...")});
    // Row 9 of the statutory table is replaced with 15 %, while the built-in rows elsewhere stay.
    EXPECT_EQ(StatutoryTable().rows[8].rate, Money::FromZloty(15));
    ASSERT_TRUE(SaveRateTables());
    const QString saved = qel::DecodeCp1250(ReadFileBytes(home.file(QStringLiteral("odsetki.dat"))));
    EXPECT_TRUE(saved.contains(QStringLiteral("9=1500;20020725\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("37=1800;20021024\r\n")));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("; uwagi\r\n")));  // the rest of the file is kept
    EXPECT_TRUE(saved.contains(QStringLiteral("[Inne]\r\nx=1\r\n")));
    LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
}

}  // namespace
