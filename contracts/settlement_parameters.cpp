/*
 * Turns the table of settlement rules into parameter sets once, on first use, and answers which
 * set is in force on a date. FromRow makes one set from each row, reading the table's hundredths
 * of a per cent and grosze as money values. SettlementParametersFor then scans the sets in table
 * order and keeps the last one whose first day is not after the date. That scan needs the rows to
 * stay in rising date order and the table to have at least one row.
 */
#include "contracts/settlement_parameters.h"

#include <vector>

namespace {

// A set as written in the table: percentages in hundredths of a per cent,
// amounts in grosze. A year's new rules are one row more.
struct Row {
    // Turned into a calendar date by qel::DateFromYmd. Rows must rise by this field, because the
    // lookup keeps the last row that starts on or before the date.
    int from;  // yyyymmdd
    // Percentages in hundredths of a per cent, so 2000 becomes the money value 20,00, that is 20
    // %.
    int koszty, zaliczka, emerytalneW, emerytalneZ, rentoweW, rentoweZ, chorobowe, wypadkowe, zdrowotne,
        zdrowotneOdlicz;
    // Amounts in grosze, so a step of 10 is 0,10 zł and a step of 100 is 1 zł. A ryczalt of 0
    // means no flat tax and also no flat-tax limit. A pit2 of 0 means no reduction.
    int zaliczkaStep, ryczalt, pit2;
    bool ulga;
};

// From 2003 the accident rate is the payer's own; the one proposed is the last
// general one until a general rate returns in 2008.
constexpr Row kRows[] = {
    // from     koszty zal   emW  emZ  reW  reZ  cho  wyp  zdr  odl  step  rycz  pit2   ulga
    {20020101, 2000, 2000, 976, 976, 650, 650, 245, 203, 775, 775, 10,   0,    0,     false},
    {20030101, 2000, 1900, 976, 976, 650, 650, 245, 203, 800, 775, 10,   0,    0,     false},
    {20040101, 2000, 1900, 976, 976, 650, 650, 245, 203, 825, 775, 10,   0,    0,     false},
    {20050101, 2000, 1900, 976, 976, 650, 650, 245, 203, 850, 775, 10,   0,    0,     false},
    {20060101, 2000, 1900, 976, 976, 650, 650, 245, 203, 875, 775, 100,  0,    0,     false},
    {20070101, 2000, 1900, 976, 976, 650, 650, 245, 203, 900, 775, 100,  0,    0,     false},
    {20070701, 2000, 1900, 976, 976, 350, 650, 245, 203, 900, 775, 100,  0,    0,     false},
    {20080101, 2000, 1900, 976, 976, 150, 450, 245, 203, 900, 775, 100,  0,    0,     false},
    {20080401, 2000, 1900, 976, 976, 150, 450, 245, 180, 900, 775, 100,  0,    0,     false},
    {20090101, 2000, 1800, 976, 976, 150, 450, 245, 180, 900, 775, 100,  1800, 0,     false},
    {20090401, 2000, 1800, 976, 976, 150, 450, 245, 167, 900, 775, 100,  1800, 0,     false},
    {20120201, 2000, 1800, 976, 976, 150, 650, 245, 167, 900, 775, 100,  1800, 0,     false},
    {20120401, 2000, 1800, 976, 976, 150, 650, 245, 193, 900, 775, 100,  1800, 0,     false},
    {20150401, 2000, 1800, 976, 976, 150, 650, 245, 180, 900, 775, 100,  1800, 0,     false},
    {20180401, 2000, 1800, 976, 976, 150, 650, 245, 167, 900, 775, 100,  1800, 0,     false},
    {20190801, 2000, 1800, 976, 976, 150, 650, 245, 167, 900, 775, 100,  1800, 0,     true},
    {20191001, 2000, 1700, 976, 976, 150, 650, 245, 167, 900, 775, 100,  1700, 0,     true},
    {20220101, 2000, 1700, 976, 976, 150, 650, 245, 167, 900, 0,   100,  1700, 0,     true},
    {20220701, 2000, 1200, 976, 976, 150, 650, 245, 167, 900, 0,   100,  1200, 0,     true},
    {20230101, 2000, 1200, 976, 976, 150, 650, 245, 167, 900, 0,   100,  1200, 30000, true},
};

// The gross up to which the flat tax applies. Only sets with a non-zero flat-tax percentage get
// it; the others get a zero limit.
constexpr Money kRyczaltLimit = Money::FromZloty(200);

SettlementParameters FromRow(const Row& r)
{
    // One conversion serves both units because both count in hundredths: FromGrosze(1952) holds
    // 19,52, read as per cent or as złoty alike.
    const auto g = [](int hundredths) { return Money::FromGrosze(hundredths); };
    SettlementParameters p;
    p.validFrom = qel::ToDateTime(qel::DateFromYmd(r.from));
    p.kosztyProc = g(r.koszty);
    p.zaliczkaProc = g(r.zaliczka);
    p.emerytalneW = g(r.emerytalneW);
    p.emerytalneZ = g(r.emerytalneZ);
    p.rentoweW = g(r.rentoweW);
    p.rentoweZ = g(r.rentoweZ);
    p.choroboweProc = g(r.chorobowe);
    p.wypadkoweProc = g(r.wypadkowe);
    p.zdrowotneProc = g(r.zdrowotne);
    p.zdrowotneOdliczProc = g(r.zdrowotneOdlicz);
    p.zaliczkaStep = g(r.zaliczkaStep);
    p.ryczaltProc = g(r.ryczalt);
    p.ryczaltLimit = r.ryczalt != 0 ? kRyczaltLimit : Money{};
    p.pit2Miesiecznie = g(r.pit2);
    p.ulgaDlaMlodych = r.ulga;
    return p;
}

}  // namespace

const SettlementParameters& SettlementParametersFor(TDateTime date)
{
    // Built on the first call from every row, in table order; later calls reuse the same vector,
    // so the returned references stay valid.
    static const std::vector<SettlementParameters> sets = [] {
        std::vector<SettlementParameters> all;
        for (const Row& r : kRows)
            all.push_back(FromRow(r));
        return all;
    }();
    // Starting at the first set gives a date before every row a set too. The loop never stops
    // early: with sets starting A < B < C and a date between B and C, found moves to A, then B,
    // and C is passed over.
    const SettlementParameters* found = &sets.front();
    for (const SettlementParameters& set : sets)
        if (set.validFrom <= date)
            found = &set;
    return *found;
}
