#pragma once

#include "contracts/contract.h"
#include "platform/datetime.h"
#include "text/money.h"

#include <QString>

// The settlement of a contract's gross fee: social contributions of both sides,
// costs of earning, taxable income, income-tax advance, health contribution and
// the net amount. Every percentage, split and rounding comes from a parameter
// set, so that the rules of another year are another set, not other code.

enum class Rounding { HalfUp, HalfEven };

struct SettlementParameters {
    TDateTime validFrom = 0;  // the first day the set applies to
    // What a new contract proposes, in per cent.
    Money kosztyProc, zaliczkaProc, emerytalneProc, rentoweProc, choroboweProc, wypadkoweProc, zdrowotneProc;
    // The contractor's share of the pension and of the disability contribution,
    // in per cent of each; the client pays the rest.
    Money emerytalneUdzialW, rentoweUdzialW;
    // Contributions, costs, tax and health are amounts of this step (a grosz).
    Money amountStep;
    Rounding amountRounding = Rounding::HalfUp;
    // The taxable income and the advance are rounded to these steps.
    Money dochodStep;
    Rounding dochodRounding = Rounding::HalfEven;
    Money zaliczkaStep;
    Rounding zaliczkaRounding = Rounding::HalfEven;
};

// The set in force on the date; before the first set, the first one.
const SettlementParameters& SettlementParametersFor(TDateTime date);

// What the user chooses: the gross fee, the percentages and the four switches.
struct SettlementInput {
    Money brutto;
    Money kosztyProc, zaliczkaProc, emerytalneProc, rentoweProc, choroboweProc, wypadkoweProc, zdrowotneProc;
    bool emerytalneRentowe = true, chorobowe = true, wypadkowe = true, zdrowotne = true;
};

// The set's proposed percentages with every switch on.
SettlementInput DefaultSettlementInput(const SettlementParameters& set, Money brutto = {});
// The proposed percentages of the set, keeping the advance percentage ("standardowe").
void ResetStandardPercentages(SettlementInput& input, const SettlementParameters& set);

// W: paid from the contractor's fee; Z: paid by the client.
struct Settlement {
    Money emerytalneW{}, emerytalneZ{}, rentoweW{}, rentoweZ{}, chorobowe{}, wypadkowe{};
    Money zusW{}, zusZ{};  // social contributions of each side
    Money koszty{}, dochod{}, podatek{}, zdrowotne{}, zaliczka{};
    Money netto{};
    Money us{};   // due to the tax office: the advance
    Money zus{};  // all contributions: both sides' and health
    bool operator==(const Settlement&) const = default;
};

Settlement Settle(const SettlementInput& input, const SettlementParameters& set);

// The largest gross fee taken; amounts derived from it stay far inside the money type.
inline constexpr Money kMaxBrutto = Money::FromZloty(1'000'000'000);
// Empty when the input can be settled, else the message for the user.
QString SettlementInputError(const SettlementInput& input);

// The contract's settlement slots: inputs and results.
SettlementInput ContractSettlementInput(const TUmowa& contract);
void StoreSettlement(TUmowa& contract, const SettlementInput& input, const Settlement& settlement);
