/*
 * Builds the late-payment calculator's figures and rate list from its inputs. ComputeLatePayment
 * maps the tab to an interest kind, runs ComputeInterest on the principal less what was paid, and
 * formats the first day, day count, interest, total and total in words. RateListLines takes that
 * result and turns its stretches and the tab's rate table into display lines, so it must be given
 * the output of ComputeLatePayment for the same input.
 */
#include "calc/late_payment.h"

#include "text/dates.h"
#include "text/format.h"
#include "text/words.h"

#include <algorithm>

#include <cmath>

namespace {

// Any tab other than the three table tabs counts at the fixed rate.
int KindOfTab(int tab)
{
    switch (tab) {
    case lpTaxArrears: return ikTaxArrears;
    case lpStatutory: return ikStatutory;
    case lpCommercial: return ikCommercial;
    default: return ikLinear;
    }
}

// «01-07-2020», as the date edits show it.
QString DayText(TDateTime day) { return PolishFormatDateTime(QStringLiteral("dd/mm/yyyy"), day); }

}  // namespace

LatePaymentResult ComputeLatePayment(const LatePaymentInput& in)
{
    LatePaymentResult r;
    // The phrases are set before the validity check, so they show even when a date is missing.
    r.startPhrase = RelativeDayPhrase(in.start);
    r.endPhrase = RelativeDayPhrase(in.end);
    const TDateTime start = std::floor(in.start);
    const TDateTime end = std::floor(in.end);
    // Negative when more was paid than owed; an overpayment is carried through to the total.
    const Money p = in.principal - in.paid;
    // Without either date there is no period: counting from 30 December 1899
    // would charge interest for every day since 1990.
    r.valid = start > 0 && end > 0;
    if (!r.valid) {
        // Every shown figure becomes "-" and the statement stays empty.
        r.firstDay = r.days = r.interestText = r.totalText = r.totalInWords = QStringLiteral("-");
        return r;
    }
    r.statement = ComputeInterest(KindOfTab(in.tab), p, in.annualRate, start, end,
                                  {.healthCareDebtor = in.healthCareDebtor, .moveDeadline = in.moveDeadline});
    r.firstDay = DayText(r.statement.start + 1);
    // A deadline moved past the end day, or an end before the deadline, leaves no day to count.
    const int days = static_cast<int>(std::max<TDateTime>(0, end - r.statement.start));
    r.days = FormatCount(QStringLiteral("%d %s"), days, QStringLiteral("dzień"), QStringLiteral("dni"),
                         QStringLiteral("dni"));
    r.interest = r.statement.total;
    // Interest "due" on an overpayment would be a debt of the creditor.
    if (r.interest < Money()) {
        r.interest = Money();
        r.statement.stretches.clear();
        r.statement.total = Money();
    }
    r.total = p + r.interest;
    r.interestText = FormatMoney(r.interest);
    // A negative total is shown as a positive amount after the "nadpłata " prefix, both in figures
    // and in words.
    if (r.total < Money()) {
        const QString overpaid = QStringLiteral("nadpłata ");
        r.totalText = overpaid + FormatMoney(-r.total);
        r.totalInWords = overpaid + AmountInWords(-r.total);
    } else {
        r.totalText = FormatMoney(r.total);
        r.totalInWords = AmountInWords(r.total);
    }
    return r;
}

std::vector<RateLine> RateListLines(const LatePaymentInput& in, const LatePaymentResult& r)
{
    std::vector<RateLine> lines;
    const InterestStatement& st = r.statement;
    if (st.moved()) {
        lines.push_back({SafeFormat(QStringLiteral("Termin %s (dzień wolny) przesunięty na %s"),
                                    DayText(st.deadline), DayText(st.start))});
    }
    for (const InterestStretch& s : st.stretches) {
        const QString days = s.days == 1 ? QStringLiteral("1 dzień") : QString::number(s.days) + QStringLiteral(" dni");
        // The text after "|" is the stretch's interest.
        lines.push_back({SafeFormat(QStringLiteral("%s – %s, %s, <b>%s%%</b>|%s"), DayText(s.from),
                                    DayText(s.to), days, MoneyToShortText(s.rate), FormatMoney(s.interest))});
    }

    RateTable table;
    switch (in.tab) {
    case lpTaxArrears: table = TaxArrearsTable(); break;
    case lpStatutory: table = StatutoryTable(); break;
    case lpCommercial: table = in.healthCareDebtor ? HealthCareDebtorRates(CommercialTable()) : CommercialTable(); break;
    // The fixed-rate tab has no table, so only the stretch lines are returned.
    default: return lines;
    }
    // The heading is added only when stretch lines or the moved-deadline line come before it.
    if (!lines.empty())
        lines.push_back({QStringLiteral("<b>Stawki odsetek:</b>")});
    // Rates are listed newest first. Zero-rate and empty rows are skipped, and i + 1 is the row's
    // key number as SaveTable writes it.
    for (int i = static_cast<int>(table.rows.size()) - 1; i >= 0; --i) {
        const RateTableEntry& e = table.rows[i];
        if (e.rate.isZero() || e.startDate == 0)
            continue;
        lines.push_back({SafeFormat(QStringLiteral("<b>%s%%</b> od %s"), MoneyToShortText(e.rate),
                                    DateText(DateFromNumber(e.startDate))),
                         i + 1});
    }
    return lines;
}
