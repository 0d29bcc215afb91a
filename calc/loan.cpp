/*
 * Builds the loan's instalment schedule under one of three formulas, then finds the real annual
 * rate as the first point of a fixed rate grid at which the discounted payments fall to the amount
 * lent. ComputeLoan fills a LoanResult in stages and stops at the first error. Its flows, with
 * commission and fee at day 0 in front, feed FindRealRate, which narrows a Newton estimate to a
 * grid point through GridCondition. FindRealRateByStep walks the same grid one point at a time.
 * ScheduleRows turns a result into table rows, and ScheduleText and LoanInfoText build the texts.
 */
#include "calc/loan.h"

#include "platform/clock.h"
#include "text/dates.h"
#include "text/format.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// What the money type holds with room for the sums of a schedule.
constexpr long double kLargestPayments = 900'000'000'000'000.0L;

// The discounted flows may exceed the amount by this much at the real rate.
constexpr long double kRateTolerance = 0.001L;

// A Newton step this small has found the continuous rate to far below a grid step.
constexpr long double kNewtonPrecision = 1e-12L;
// When this cap is hit, the estimate is still left of the root, and the bracket search in
// FindRealRate still reaches the grid point.
constexpr int kMaxNewtonSteps = 100;

QString TooLargeNumbersText()
{
    return QStringLiteral("Zbyt duże liczby. Podziel sumę kredytu przez tysiąc i operuj na zaokrągleniach.");
}

// The grid test that both searches use; each call adds one pass over the flows to the caller's
// evaluations. It holds a reference to the flows, so it must not outlive them. The searches rely
// on it failing below the real rate's grid point and holding from that point on.
class GridCondition {
public:
    GridCondition(const std::vector<LoanFlow>& flows, long double amount, long double yearDays, int* evaluations)
        : flows_(flows), amount_(amount), yearDays_(yearDays), evaluations_(evaluations)
    {
    }

    // True when grid point k lies at or beyond the real rate.
    bool operator()(std::int64_t k) const
    {
        ++*evaluations_;
        // k = 1 000 gives x = 1,01, a rate of 1 %.
        const long double x = 1 + static_cast<long double>(k) * kRealRateStep;
        return DiscountedSum(flows_, x, yearDays_) - amount_ <= kRateTolerance;
    }

private:
    const std::vector<LoanFlow>& flows_;
    long double amount_;
    long double yearDays_;
    int* evaluations_;
};

// The continuous root of S(e^u) = amount + tolerance by Newton steps in u = ln x.
// S is a sum of decaying exponentials in u, so convex and falling: started left of
// the root the steps never overshoot it. Returns a point at or left of the root
// (up to rounding), never beyond uLimit.
long double NewtonEstimate(const std::vector<LoanFlow>& flows, long double target, long double yearDays,
                           long double uStart, long double uLimit, int* evaluations)
{
    long double u = uStart;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        ++*evaluations;
        // g is S(e^u) less the target and slope is its derivative in u; each flow adds
        // amount·e^(-a·u) to g and minus a times that to slope.
        long double g = -target;
        long double slope = 0;
        for (const LoanFlow& f : flows) {
            const long double a = f.days / yearDays;
            const long double term = f.amount * std::exp(-a * u);
            g += term;
            slope -= a * term;
        }
        // A g at or below 0 means u has reached the root; a slope not below 0 (every flow at day
        // 0) leaves nothing to step along.
        if (!(g > 0) || !(slope < 0))
            break;
        const long double du = -g / slope;
        if (!std::isfinite(du))
            break;
        // Here du is positive, so u only grows; clamping to uLimit keeps the estimate inside the
        // searched grid.
        u = std::min(u + du, uLimit);
        if (u >= uLimit || du < kNewtonPrecision)
            break;
    }
    return u;
}

}  // namespace

long double LoanYearDays(long double leapYears, int instalments)
{
    // One leap year over 24 instalments gives 1 / 2 + 365 = 365,5 days; the count of instalments
    // is used, not the months between them.
    return leapYears / (static_cast<long double>(instalments) / 12) + 365;
}

long double DiscountedSum(const std::vector<LoanFlow>& flows, long double x, long double yearDays)
{
    // x^-a as e^(-a ln x): one logarithm a pass instead of one a flow.
    const long double lnX = std::log(x);
    long double sum = 0;
    for (const LoanFlow& f : flows)
        sum += f.amount * std::exp(-(f.days / yearDays) * lnX);
    return sum;
}

RealRateSearch FindRealRateByStep(const std::vector<LoanFlow>& flows, long double amount, long double yearDays,
                                  std::int64_t maxStep)
{
    RealRateSearch search;
    GridCondition reached(flows, amount, yearDays, &search.evaluations);
    for (std::int64_t k = 1; k <= maxStep; ++k) {
        if (reached(k)) {
            search.step = k;
            return search;
        }
    }
    // No k up to maxStep held, so step stays 0.
    search.exceeded = true;
    return search;
}

RealRateSearch FindRealRate(const std::vector<LoanFlow>& flows, long double amount, long double yearDays)
{
    RealRateSearch search;
    GridCondition reached(flows, amount, yearDays, &search.evaluations);
    // A rate at or below the first grid point needs no estimate, and from here on the bracket can
    // rely on k = 1 failing.
    if (reached(1)) {
        search.step = 1;
        return search;
    }
    // uLimit is the logarithm of the largest grid x, so Newton never proposes a point beyond
    // kMaxRealRateStep.
    const long double uLimit = std::log1p(static_cast<long double>(kMaxRealRateStep) * kRealRateStep);
    const long double u = NewtonEstimate(flows, amount + kRateTolerance, yearDays, std::log1p(kRealRateStep),
                                         uLimit, &search.evaluations);
    // Newton stops at or left of the continuous root, so rounding its rate up to the grid gives
    // the likely first point. A non-finite estimate falls back to 2, and the clamp keeps guess
    // within 2..kMaxRealRateStep because 1 is known to fail.
    const long double estimate = std::ceil(std::expm1(u) / kRealRateStep);
    std::int64_t guess = 2;
    if (std::isfinite(estimate))
        guess = static_cast<std::int64_t>(std::clamp<long double>(estimate, 2, kMaxRealRateStep));

    // Bracket the first grid point that holds between lo (fails) and hi (holds),
    // widening from the estimate by doubling steps, then halve the bracket.
    std::int64_t lo = 1;
    std::int64_t hi = 0;
    if (reached(guess)) {
        hi = guess;
        // Walks down from a holding guess by widths 1, 2, 4 …; if no point above 1 fails, lo stays
        // 1, which failed at the start.
        for (std::int64_t width = 1; hi - width > 1; width *= 2) {
            const std::int64_t below = hi - width;
            if (!reached(below)) {
                lo = below;
                break;
            }
            hi = below;
        }
    } else {
        lo = guess;
        // Walks up from a failing guess by 1, 2, 4 …, capped at the top grid point; if even that
        // point fails, the rate exceeds 1 000 000 %.
        for (std::int64_t width = 1;; width *= 2) {
            const std::int64_t above = std::min(lo + width, kMaxRealRateStep);
            if (reached(above)) {
                hi = above;
                break;
            }
            if (above == kMaxRealRateStep) {
                search.exceeded = true;
                return search;
            }
            lo = above;
        }
    }
    // Bisection keeps lo failing and hi holding, so once they are adjacent hi is the first holding
    // point.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (reached(mid))
            hi = mid;
        else
            lo = mid;
    }
    search.step = hi;
    return search;
}

// Step 2 453 gives 24 530 units, that is 2,453 %, rounded to 2,45.
Money RealRateOfStep(std::int64_t step)
{
    // (x - 1) * 100 = k * 0,001 %: ten units of the money type a step.
    return RoundToGrosz(Money::FromUnits(step * 10));
}

QString PercentText(Money percent)
{
    return MoneyToShortText(percent) + QStringLiteral(" %");
}

// Stages, any of which can end with an error: commission, amount and count checks, nominal rates,
// the size check, the schedule, the payout, and the real rate. computed is set only after all of
// them pass.
LoanResult ComputeLoan(const LoanInput& input)
{
    LoanResult r;
    const long double amount = std::fabs(input.amount);
    // Only the whole parts of amount and percentage count: 1 000,75 zł at 2,5 % gives 1 000 · 2 /
    // 100 = 20 zł. It is set before any check, so every error leaves it filled.
    r.commission =
        RoundToGrosz(Money::FromReal(std::trunc(amount) * std::trunc(input.commissionPercent) / 100));

    if (Money::FromReal(amount).isZero()) {
        r.error = QStringLiteral("Zła kwota kredytu!");
        return r;
    }
    const long double wholeInstalments = std::trunc(input.instalments);
    if (wholeInstalments > kMaxLoanInstalments) {
        r.error = QStringLiteral("Max 500 rat!");
        return r;
    }
    // Counts below 1, negative ones included, become 0 and are refused after the size check.
    const int n = wholeInstalments < 1 ? 0 : static_cast<int>(wholeInstalments);

    // i is the monthly rate as a fraction: 18,5 % a year gives about 0,0154, and the effective
    // rate q^12 − 1 is about 20,15 %.
    const long double i = input.annualRate / 12 / 100;
    const long double q = 1 + i;
    r.nominalRates = SafeFormat(QStringLiteral("efektywne: %f%%, miesięczne %f%%"), (std::pow(q, 12) - 1) * 100,
                                i * 100);
    const long double qn = std::pow(q, n);
    // Bounds the amount with its simple interest, doubled, and the fee by what the money type can
    // hold; an infinite q^n fails the check too.
    if (!std::isfinite(qn) || amount * (1 + std::fabs(i) * n) * 2 > kLargestPayments ||
        std::fabs(input.fee) > kLargestPayments) {
        r.error = TooLargeNumbersText();
        return r;
    }
    // Without an instalment there is no schedule: said, rather than a blank
    // result or a count made 1 behind the user's back.
    if (n == 0) {
        r.error = QStringLiteral("Ilość rat musi wynosić co najmniej 1!");
        return r;
    }
    // A negative rate stops here with no schedule and no error text.
    if (i < 0)
        return r;

    // A loan without interest pays the amount in equal parts; the formula of
    // the equal instalment has no value there (0 / 0).
    const bool interestFree = !(qn > 1);
    // The equal instalment is i·q^n/(q^n − 1)·amount.
    const long double instalment = interestFree ? amount / n : (q - 1) * qn / (qn - 1) * amount;
    // Without a loan date today is used, and due days count from the loan date's whole day.
    const TDateTime start = input.date > 0 ? input.date : qel::ToDateTime(qel::Today());
    const long double startDay = std::floor(start);

    r.hasSchedule = true;
    r.schedule.reserve(static_cast<std::size_t>(n));
    r.flows.reserve(static_cast<std::size_t>(n) + 1);
    // Slot for period 0, filled with commission and fee only after the payout check passes.
    r.flows.push_back({});
    TDateTime previous = start;
    long double previousCapital = 0;
    for (int k = 1; k <= n; ++k) {
        ScheduleEntry e;
        // Each due date is monthsBetween months after the previous one, so the first falls one
        // interval after the loan date.
        e.due = AddMonths(input.monthsBetween, previous);
        previous = e.due;
        long double capital = 0;
        long double interest = 0;
        switch (input.formula) {
        case LoanFormula::Decreasing:
            // Equal capital parts, with the last taking what the others leave; interest is i on
            // the balance still owed. 1 200 zł over 12 at i = 0,01 pays 100 + 12 in the first
            // month and 100 + 1 in the last.
            capital = k < n ? amount / n : amount - (n - 1) * previousCapital;
            interest = (n - k + 1) * capital * i;
            break;
        case LoanFormula::CreditLine:
            // Interest on the whole amount every period, with the capital repaid in the last one.
            capital = k < n ? 0 : amount;
            interest = amount * i;
            break;
        case LoanFormula::Equal:
            if (interestFree) {
                capital = instalment;
            } else {
                // Capital grows and interest shrinks by q each period while their sum stays the
                // instalment.
                const long double qk = std::pow(q, k - 1);
                interest = (qn - qk) * instalment / qn;
                capital = qk * (q - 1) / (qn - 1) * amount;
            }
            break;
        }
        previousCapital = capital;
        // Whole days from the loan day to the due day: the time each flow is discounted over.
        e.days = static_cast<std::int32_t>(std::floor(e.due) - startDay);
        e.capital = Money::FromReal(capital);
        e.interest = Money::FromReal(interest);
        r.schedule.push_back(e);
        // The flow takes the long double payment, not the Money values.
        r.flows.push_back({capital + interest, static_cast<long double>(e.days)});
        r.totalCapital += e.capital;
        r.totalInterest += e.interest;
    }

    const Money fee = Money::FromReal(input.fee);
    r.paidOut = Money::FromReal(amount) - r.commission - fee;
    if (r.paidOut < Money()) {
        r.error = QStringLiteral("Opłaty przekroczyły sumę kredytu!");
        return r;
    }
    // Commission and fee are paid at the loan date, so they sit at day 0 and are not discounted.
    r.flows.front() = {r.commission.toReal() + input.fee, 0};

    const RealRateSearch search = FindRealRate(r.flows, amount, LoanYearDays(input.leapYears, n));
    r.realRateEvaluations = search.evaluations;
    if (search.exceeded) {
        r.error = QStringLiteral("Stopa rzeczywista tego kredytu przekracza 1 000 000 %!\r\n"
                                 "Sprawdź sumę kredytu, prowizję i opłatę.");
        return r;
    }
    r.realRateStep = search.step;
    r.realRate = RealRateOfStep(search.step);
    r.totalCost = r.totalInterest + r.commission + fee;
    // Total cost as a share of the amount: 200 zł on 1 000 zł gives 20,00.
    r.costPercent = RoundToGrosz(Money::FromReal(r.totalCost.toReal() / amount * 100));
    r.computed = true;
    return r;
}

// The totals row leaves its first five cells empty; its sums are built from the rows themselves.
QList<QStringList> ScheduleRows(const LoanResult& result)
{
    QList<QStringList> rows;
    rows.append({QStringLiteral("nr"), QStringLiteral("data"), QStringLiteral("dzień"), QStringLiteral("kapitał"),
                 QStringLiteral("odsetki"), QStringLiteral("suma wpłaty"), QStringLiteral("suma spłat"),
                 QStringLiteral("suma odsetek")});
    Money capital;
    Money interest;
    int k = 0;
    for (const ScheduleEntry& e : result.schedule) {
        capital += e.capital;
        interest += e.interest;
        rows.append({QString::number(++k), ShortDateText(e.due), QString::number(e.days), FormatMoney(e.capital),
                     FormatMoney(e.interest), FormatMoney(e.capital + e.interest), FormatMoney(capital),
                     FormatMoney(interest)});
    }
    rows.append({QString(), QString(), QString(), QString(), QString(), FormatMoney(capital + interest),
                 FormatMoney(capital), FormatMoney(interest)});
    return rows;
}

QString ScheduleText(const QList<QStringList>& rows)
{
    QString text = QStringLiteral("Harmonogram spłat kredytu:") + kLineEnd;
    for (const QStringList& row : rows) {
        // Every cell, the last included, is followed by a TAB, and every row ends in CR LF.
        for (const QString& cell : row)
            text += cell + u'\t';
        text += kLineEnd;
    }
    return text;
}

QString LoanInfoText(const LoanInfoFields& f)
{
    const QStringList lines = {
        QStringLiteral("Suma kredytu: ") + f.amount,
        QStringLiteral("Oprocentowanie stałe: ") + f.rate,
        QStringLiteral("Prowizja: ") + f.commission + QStringLiteral(" - ") + f.commissionAmount,
        QStringLiteral("Opłaty dodatkowe: ") + f.fee,
        f.nominalRates,
        QStringLiteral("-"),
        QStringLiteral("Ilość rat: ") + f.instalments,
        QStringLiteral("Dzień udzielenia kredytu: ") + f.date,
        QString(20, u'-'),
        f.decreasing ? QStringLiteral("- Raty malejące.") : QStringLiteral("- Raty stałe."),
        QString(),
        QStringLiteral("Obliczona stopa rzeczywista: ") + f.realRate,
        QString(),
        QStringLiteral("Całkowity koszt kredytu: ") + f.totalCost + QStringLiteral(", ") + f.costPercent,
    };
    // Lines are joined with CR LF, and the last has none.
    return lines.join(kLineEnd);
}
