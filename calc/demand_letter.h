#pragma once

#include "calc/late_payment.h"
#include "calc/recovery_compensation.h"
#include "platform/datetime.h"
#include "text/money.h"

#include <QString>
#include <QStringList>

#include <optional>

struct TDane;

// The demand for payment ("Wezwanie do zapłaty", or "Nota odsetkowa" for the
// interest alone): its amounts and its text in the document mark-up.

// The items of the letter's interest kinds, in list order.
enum DemandInterestItem : int { diLinear = 0, diTaxArrears = 1, diStatutory = 2, diCommercial = 3 };
QStringList DemandInterestItems();

struct DemandInput {
    QString subject;        // what the debt is for (eTytulem)
    Money principal;        // M
    Money paid;             // Z
    TDateTime due = 0;      // T
    TDateTime issued = 0;   // W
    int interestItem = diLinear;  // -1 (none) counts as linear
    Money annualRate;       // R, the linear kind's
    bool healthCareDebtor = false;
    bool moveDeadline = true;     // a deadline on a day off moves to the next working day
    bool addInterest = false;     // "dolicz odsetki"
    bool interestOnly = false;    // the principal was paid, the letter claims the interest
    bool compensation = false;    // "dolicz rekompensatę", the commercial kind only
    bool finalTone = false;       // "ostateczne, groźne"; else the polite first reminder
    bool registerClause = false;
    bool prosecutionClause = false;
};

struct DemandAmounts {
    Money principal;              // P = M − Z
    LatePaymentResult interest;   // as the late-payment calculator computes it
    RecoveryCompensation compensation;
    Money total;                  // S

    bool interestCounted = false;  // "dolicz odsetki" or the interest alone
};

// The compensation is owed: the commercial kind with its box, a principal and
// an issue day after the due day.
bool CompensationApplies(const DemandInput& in);

// What the window shows and the letter demands, one computation for both: the
// interest of the late-payment calculator on M − Z from T (moved off a day off
// when asked) to W, counted with "dolicz odsetki" or the interest alone while
// W > T and M > 0; S the interest alone, or P plus the interest when added, or
// P; the compensation (at the rate given, none: not yet known) added to S.
DemandAmounts ComputeDemand(const DemandInput& in, const std::optional<EuroRate>& euroRate = std::nullopt);

// "Nota odsetkowa" for the interest alone, else "Wezwanie do zapłaty".
QString DemandLetterTitle(const DemandInput& in);

// Raises "Nie naliczono żadnych odsetek albo zerowa suma wezwania!" with the
// amount and the period when the sum is 0 or the interest alone is 0.
void CheckDemandAmounts(const DemandInput& in, const DemandAmounts& a);

// The letter's text: issue date, issuer, title and recipient (the title and
// recipient left to the address page when printed on one), the person
// responsible, the demand in its tone with the clauses of the final one, the
// amounts, the payment and fax lines, the signature.
QString DemandLetterText(const TDane& issuer, const TDane& recipient, const DemandInput& in, const DemandAmounts& a,
                         const QString& number, bool onAddressPage);
