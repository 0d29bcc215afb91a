#pragma once

#include "calc/interest_rates.h"
#include "platform/datetime.h"
#include "text/money.h"

#include <QString>

#include <vector>

// The late-payment interest calculator's arithmetic, apart from its window.

// The calculator's tabs.
enum LatePaymentTab : int { lpTaxArrears = 0, lpStatutory = 1, lpContractual = 2, lpCommercial = 3 };

struct LatePaymentInput {
    int tab = lpTaxArrears;
    Money principal;  // należność główna
    Money paid;       // już zapłacono
    TDateTime start = 0;  // termin płatności (0: none or not a date)
    TDateTime end = 0;    // do dnia
    Money annualRate;     // the contractual rate in percent (tab 2)
    bool healthCareDebtor = false;  // tab 3: the debtor is a public health-care entity
    bool moveDeadline = true;       // a start on a day off moves to the next working day
};

struct LatePaymentResult {
    bool valid = false;   // both dates given: the results below mean something
    QString startPhrase;  // «wczoraj», «3 dni temu», "-" for no date
    QString endPhrase;
    QString firstDay;     // «10-03-2025»: the first day that bears interest
    QString days;         // «10 dni»: the days that bear interest, never below 0
    InterestStatement statement;  // the stretches that make the interest
    Money interest;
    Money total;          // negative for an overpayment
    // What the window shows: "-" each while the input is not valid; an
    // overpayment as «nadpłata 1 000,00 zł», «nadpłata jeden tysiąc 00/100».
    QString interestText;
    QString totalText;
    QString totalInWords;
};

// The interest of the tab on principal less paid over the whole days after
// the deadline (or the working day it moves to) through end. An overpaid debt
// (paid above the principal) bears no interest on any tab, its total being
// the negative balance; without a valid start or end date there is no period
// and no result.
LatePaymentResult ComputeLatePayment(const LatePaymentInput& input);

// The lines of the calculator's list: when the deadline moved, from which day
// to which; then each stretch of the interest as "from – to, days, rate|amount"
// (summing to the interest shown); then the rates of the tab's table, newest
// first, as "<b>18%</b> od 24 października 2002" with the table's row number
// (tab 3: the commercial rates, those of a health-care debtor when ticked;
// tab 2 has no table).
struct RateLine {
    QString text;
    int row = 0;  // 1-based row of the table; 0 for the other lines
};
std::vector<RateLine> RateListLines(const LatePaymentInput& input, const LatePaymentResult& result);
