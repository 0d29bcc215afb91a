#pragma once

#include "contracts/contract.h"
#include "contracts/settlement_parameters.h"

#include <QString>

// The settlement of a contract's gross fee: social contributions of both sides,
// costs of earning, taxable income, income-tax advance (or the flat tax of a
// small contract), health contribution and the net amount. Roundings and the
// cases a date allows come from the parameter set of the contract's date.

// What the user chooses: the gross fee, the percentages and the switches.
struct SettlementInput {
    Money brutto;
    Money kosztyProc, zaliczkaProc, emerytalneProc, choroboweProc, wypadkoweProc;
    Money rentoweProc, rentoweProcZ;               // the contractor's, the client's
    Money zdrowotneProc, zdrowotneOdliczProc;      // the contribution, the part off the advance
    bool emerytalneRentowe = true, chorobowe = true, wypadkowe = true, zdrowotne = true;
    bool oDzielo = false;
    bool ryczalt = true;          // a small contract takes the flat tax where its date has one
    bool pit2 = false;            // the contractor filed PIT-2 ...
    int platnicy = 1;             // ... with this many payers (1 to 3)
    bool ulgaDlaMlodych = false;  // the contractor is under 26 (zlecenie)
    bool student = false;         // a pupil or student under 26 (zlecenie): no contributions
};

// The set's proposed percentages with every switch on.
SettlementInput DefaultSettlementInput(const SettlementParameters& set, Money brutto = {});
// The proposed percentages of the set, keeping the advance percentage ("standardowe").
void ResetStandardPercentages(SettlementInput& input, const SettlementParameters& set);

// Which of the cases the set's date knows of apply to the input.
bool TakesFlatTax(const SettlementInput& input, const SettlementParameters& set);
bool AllowsPit2(const SettlementInput& input, const SettlementParameters& set);
bool AllowsUlgaDlaMlodych(const SettlementInput& input, const SettlementParameters& set);

// W: paid from the contractor's fee; Z: paid by the client.
struct Settlement {
    Money emerytalneW{}, emerytalneZ{}, rentoweW{}, rentoweZ{}, chorobowe{}, wypadkowe{};
    Money zusW{}, zusZ{};  // social contributions of each side
    Money koszty{}, dochod{}, podatek{}, zdrowotne{}, zaliczka{};
    Money zdrowotneOdlicz{};  // the part of the health contribution taken off the advance
    Money pit2{};             // the advance's reduction for PIT-2
    Money ryczalt{};          // the flat tax of a small contract (then no advance)
    bool ryczaltem = false;       // the flat tax taken
    bool ulgaDlaMlodych = false;  // the income exempt
    Money netto{};
    Money us{};   // due to the tax office: the advance or the flat tax
    Money zus{};  // all contributions: both sides' and health
    bool operator==(const Settlement&) const = default;
};

Settlement Settle(const SettlementInput& input, const SettlementParameters& set);

// The largest gross fee taken; amounts derived from it stay far inside the money type.
inline constexpr Money kMaxBrutto = Money::FromZloty(1'000'000'000);
// Empty when the input can be settled, else the message for the user.
QString SettlementInputError(const SettlementInput& input);

// The date whose set settles a contract: the payment deadline, or the contract
// date when there is none.
TDateTime SettlementDate(TDateTime deadline, TDateTime contractDate);
TDateTime ContractSettlementDate(const TUmowa& contract);

// The contract's settlement slots: inputs and results. A contract stored
// before the disability split and the health deduction had slots of their own
// reads back by the old rule: disability half each side, all health deducted.
SettlementInput ContractSettlementInput(const TUmowa& contract);
void StoreSettlement(TUmowa& contract, const SettlementInput& input, const Settlement& settlement);
// The contract settled anew from its slots, by the set of its date.
Settlement SettleContract(const TUmowa& contract);
