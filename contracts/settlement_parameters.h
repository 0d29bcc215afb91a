#pragma once

#include "platform/datetime.h"
#include "text/money.h"

// The rules a contract's fee is settled by, one set a date from which they
// apply. Percentages are money values holding per cent (19,52 % is 19,52).

struct SettlementParameters {
    TDateTime validFrom = 0;  // the first day the set applies to
    Money kosztyProc, zaliczkaProc;
    // Pension and disability: the contractor's and the client's percentage.
    Money emerytalneW, emerytalneZ, rentoweW, rentoweZ;
    Money choroboweProc, wypadkoweProc;
    // The health contribution and the part of it taken off the advance.
    Money zdrowotneProc, zdrowotneOdliczProc;
    Money zaliczkaStep;  // the advance is rounded to it (10 gr, later whole złoty)
    // The flat tax on a small contract, of its gross up to the limit; 0: none.
    Money ryczaltProc, ryczaltLimit;
    // The advance's monthly reduction for a contractor who filed PIT-2, shared by
    // the payers he filed it with; 0: none.
    Money pit2Miesiecznie;
    bool ulgaDlaMlodych = false;  // income of contractors under 26 is exempt

    // The pension percentage a contract shows: both sides together.
    Money emerytalneProc() const { return emerytalneW + emerytalneZ; }
};

// The set in force on the date; before the first set, the first one.
const SettlementParameters& SettlementParametersFor(TDateTime date);
