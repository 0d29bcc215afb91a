#pragma once

#include "platform/datetime.h"
#include "text/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The consumer-loan calculator's arithmetic, apart from its window: the
// instalment schedule, the total cost and the real annual rate.

enum class LoanFormula { Decreasing, Equal, CreditLine };

inline constexpr int kMaxLoanInstalments = 500;

struct LoanInput {
    long double amount = 1000;            // suma kredytu (its sign is ignored)
    long double instalments = 12;         // ilość rat (whole part used)
    long double annualRate = 18.5;        // oprocentowanie stałe, % a year
    TDateTime date = 0;                   // dzień udzielenia
    LoanFormula formula = LoanFormula::Decreasing;
    int monthsBetween = 1;                // raty co ... m-cy
    long double commissionPercent = 2;    // prowizja, %
    long double fee = 18;                 // opłata, zł
    long double leapYears = 0;            // lat przestępnych po drodze
};

struct ScheduleEntry {
    TDateTime due = 0;
    std::int32_t days = 0;  // since the loan date
    Money capital;
    Money interest;
};

// One payment as the real rate discounts it: the amount and its time in whole days.
struct LoanFlow {
    long double amount = 0;
    long double days = 0;
};

struct LoanResult {
    Money commission;
    QString nominalRates;  // «efektywne: 20,15%, miesięczne 1,54%»
    bool hasSchedule = false;
    std::vector<ScheduleEntry> schedule;
    std::vector<LoanFlow> flows;  // period 0 (commission and fee) first
    Money paidOut;                // suma do wypłaty
    std::int64_t realRateStep = 0;  // the grid point of the real rate
    int realRateEvaluations = 0;
    Money realRate;               // %, rounded to grosze
    Money totalCapital;
    Money totalInterest;
    Money totalCost;
    Money costPercent;            // of the amount, rounded to grosze
    bool computed = false;        // every result above is valid
    QString error;                // the message that stopped the computation, empty when none
};

// Runs the computation as far as it goes. An error leaves what came before it
// (the commission, the nominal rates, the schedule) filled and names itself in
// `error`; nothing is raised.
LoanResult ComputeLoan(const LoanInput& input);

// The days of a year the real rate counts: leap years / (n / 12) + 365.
long double LoanYearDays(long double leapYears, int instalments);

// S(x): the flows discounted at the yearly factor x.
long double DiscountedSum(const std::vector<LoanFlow>& flows, long double x, long double yearDays);

// The real rate is the first grid point x = 1 + k * 0,00001 (k >= 1) at which
// the discounted flows fall to the amount plus 0,001. Beyond k = kMaxRealRateStep
// (a rate of 1 000 000 %) no search goes on.
inline constexpr long double kRealRateStep = 0.00001L;
inline constexpr std::int64_t kMaxRealRateStep = 1'000'000'000;

struct RealRateSearch {
    std::int64_t step = 0;  // k; 0 when the rate exceeds the bound
    int evaluations = 0;    // passes over the flows
    bool exceeded = false;
};

// Steps k = 1, 2, 3 ... until the condition holds: the plain search, one pass a
// step, kept as the measure the fast one is checked against.
RealRateSearch FindRealRateByStep(const std::vector<LoanFlow>& flows, long double amount, long double yearDays,
                                  std::int64_t maxStep = kMaxRealRateStep);
// The same grid point from Newton steps on the continuous rate and a check of
// the neighbouring grid points, widened to a bisection where the estimate misses.
RealRateSearch FindRealRate(const std::vector<LoanFlow>& flows, long double amount, long double yearDays);

// The rate in % of grid point k, rounded to grosze: (x - 1) * 100.
Money RealRateOfStep(std::int64_t step);

// «24,53 %».
QString PercentText(Money percent);

// The grid of the schedule: the header row, one row a period and the totals row;
// 8 cells a row.
QList<QStringList> ScheduleRows(const LoanResult& result);

// "Harmonogram spłat kredytu:", then each row's cells each followed by a TAB.
QString ScheduleText(const QList<QStringList>& rows);

// The texts of the window that the information repeats.
struct LoanInfoFields {
    QString amount;            // the fields' texts as shown
    QString rate;
    QString commission;
    QString commissionAmount;  // lbProwizja
    QString fee;
    QString nominalRates;      // lbKredytProcent
    QString instalments;
    QString date;
    bool decreasing = true;
    QString realRate;          // lbStopaRzeczywista
    QString totalCost;         // lbKosztCalkowity
    QString costPercent;       // lbKosztCalkProc
};
QString LoanInfoText(const LoanInfoFields& fields);
