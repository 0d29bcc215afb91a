#pragma once

#include "platform/datetime.h"
#include "text/money.h"

#include <QString>

#include <optional>

// The flat compensation for the costs of recovering a debt in a commercial
// transaction (art. 10 of the act on payment terms in commercial transactions,
// from 2020 "o przeciwdziałaniu nadmiernym opóźnieniom w transakcjach
// handlowych"): an amount in euro owed with the commercial late-payment
// interest, converted at the NBP average EUR rate (table A) of the last
// business day of the month before the month the payment was due.

// 40, 70 or 100 euro for a claim of that value due on that day (the due day
// standing in for the unknown day the transaction was concluded): 40 up to
// 2019 and up to 5 000 zł, 70 below 50 000 zł, 100 from there; 0 for a claim
// due before the act (2013-04-28) or of no value.
int CompensationEuro(Money claim, TDateTime due);

// The last day of the month before the month of the due day: the month whose
// last table converts the compensation.
TDateTime CompensationRateMonthEnd(TDateTime due);

// The month's last day that is neither a Saturday, a Sunday nor a holiday:
// the day of the month's last table.
TDateTime LastBusinessDayOfMonth(TDateTime monthEnd);

struct EuroRate {
    Money rate;          // złoty for one euro
    QString table;       // «043/A/NBP/2024», or the table's name as stored
    TDateTime date = 0;  // the table's own date
};

// The EUR rate of the month's last table kept in the rate store; none when the
// store has no table of the month's last business day (or later in the month).
std::optional<EuroRate> StoredEuroRate(TDateTime monthEnd);

// The month's last table downloaded as the table for a given day (the
// AdresTabeli setting) and kept in the store; raises MissingEuroRateMessage
// when it cannot be had, and never guesses.
EuroRate DownloadEuroRate(TDateTime monthEnd);

// «Nie mam kursu EUR z ostatniego dnia roboczego miesiąca luty 2024.» and what to do.
QString MissingEuroRateMessage(TDateTime monthEnd);

struct RecoveryCompensation {
    int euro = 0;                  // 0: none owed
    TDateTime rateMonthEnd = 0;    // whose last table converts it
    std::optional<EuroRate> rate;  // none while not at hand
    Money amount;                  // euro × rate to the grosz (half up); 0 without a rate

    bool owed() const { return euro > 0; }
    bool known() const { return owed() && rate.has_value(); }
};

// The compensation of the claim with the rate given (none: not yet known).
RecoveryCompensation CompensationFor(Money claim, TDateTime due, const std::optional<EuroRate>& rate);

// What the window shows: «40 EUR × 4,3190 zł (tabela 043/A/NBP/2024 z
// 2024-02-29) = 172,76 zł»; without a rate, that it is fetched when the letter
// is produced; empty when none is owed.
QString CompensationLabel(const RecoveryCompensation& c);

// The letter's line (with its line end), naming the act as it was called on
// the issue day: «Rekompensata za koszty odzyskiwania należności (art. 10
// ustawy o …): <b>40 EUR = 172,76 zł</b><br>».
QString CompensationLetterLine(const RecoveryCompensation& c, TDateTime issued);
