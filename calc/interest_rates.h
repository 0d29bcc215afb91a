#pragma once

#include "platform/datetime.h"
#include "text/money.h"

#include <QString>

#include <vector>

// The late-payment interest rates in force since 1990 and the interest on a
// principal over a period. The tables are read from odsetki.dat once at start
// (merged with their built-in rows) and written back at the end of the run.
//
// Interest is counted as the courts, the tax offices and the published
// calculators count it: from the day after the start through the end day, the
// year always of 365 days, each stretch of one rate rounded to the grosz on its
// own and the total the sum of the stretches.

struct RateTableEntry {
    int startDate = 0;  // yyyymmdd; 0 = empty row
    Money rate;         // annual rate in percent: 21 % is 21,0000
};

struct RateTable {
    QString section;  // its section in odsetki.dat
    std::vector<RateTableEntry> rows;  // in date order
};

// What the radio buttons and tabs of the calculators number.
enum InterestKind : int {
    ikLinear = 0,      // "liniowe (stała stopa)"
    ikTaxArrears = 1,  // "podatkowe"
    ikStatutory = 2,   // "ustawowe (cywilne)", from 2016 "ustawowe za opóźnienie"
    ikCommercial = 3,  // "w transakcjach handlowych"
};

RateTable BuiltInStatutoryTable();   // "Ustawowe"
RateTable BuiltInTaxArrearsTable();  // "Podatkowe"
// "Handlowe": the statutory rate until 2013-04-27, the tax-arrears rate until
// 2015-12-31, then the half-yearly rate for commercial transactions.
RateTable BuiltInCommercialTable();

// The commercial rates owed by a public health-care debtor: from 2020 two
// points below the general ones (the reference rate + 8 instead of + 10).
RateTable HealthCareDebtorRates(const RateTable& commercial);

// The tables of this run.
const RateTable& StatutoryTable();
const RateTable& TaxArrearsTable();
const RateTable& CommercialTable();

// Called once at start. Each table is its built-in rows and the file's
// (qel::InterestTableFile()) non-empty rows, sorted by date; where a date is in
// both the file's rate wins, so an older file corrects rates but never hides
// the newer built-in rows. Empty ("0;0") and damaged values count for nothing.
void LoadRateTables();
void LoadRateTablesFrom(const QString& file);
// Called once at the end: every table's rows as keys 1 ... N in date order, so
// the family's older programs, which read a fixed number of keys, find the
// oldest rows where they always were. False when the file could not be written.
bool SaveRateTables();
bool SaveRateTablesTo(const QString& file);

// The rate of the last row (in row order) whose valid start date is not later
// than the day; 0 before the first row.
Money RateAt(const RateTable& table, TDateTime day);

// A longest run of days at one rate (a new year does not end it).
struct InterestStretch {
    TDateTime from = 0;  // the first day that bears interest
    TDateTime to = 0;    // the last, inclusive
    int days = 0;
    Money rate;          // annual, in percent
    Money interest;      // principal × rate × days / 365, to the grosz
};

// The stretches of the table's rates over the days start + 1 through end
// (whole days); none when end < start + 1.
std::vector<InterestStretch> TableStretches(const RateTable& table, Money principal, TDateTime start, TDateTime end);

// principal × rate / 100 × days / 365, rounded to the grosz (half away from 0).
Money StretchInterest(Money principal, Money annualRate, long long days);

// The sum of the table's stretches. Not clamped: a negative principal gives a
// negative sum.
Money InterestByTable(const RateTable& table, Money principal, TDateTime start, TDateTime end);

// At a fixed rate over end − start days of a 365-day year; not clamped.
Money LinearInterest(Money principal, Money annualRate, TDateTime start, TDateTime end);

struct InterestOptions {
    bool healthCareDebtor = false;  // the commercial kind: a public health-care debtor
    bool moveDeadline = false;      // a start on a day off moves to the next working day
};

// What the interest on a debt is made of: the list of a calculator and the
// table of a demand letter, summing exactly to the total.
struct InterestStatement {
    TDateTime deadline = 0;  // the start as given (whole day)
    TDateTime start = 0;     // the day interest is counted from: the deadline, or the working day it moved to
    std::vector<InterestStretch> stretches;
    Money total;  // the sum of the stretches

    bool moved() const { return start != deadline; }
};

// The stretches of the kind (linear: one, at annualRate) from start through
// end. Not clamped.
InterestStatement ComputeInterest(int kind, Money principal, Money annualRate, TDateTime start, TDateTime end,
                                  InterestOptions options = {});

// 0 when not enabled, when end <= start, or for a negative result; otherwise
// the total of ComputeInterest (any kind but 1, 2 and 3 is linear).
Money InterestForKind(int kind, bool enabled, Money principal, Money annualRate, TDateTime end, TDateTime start,
                      InterestOptions options = {});
