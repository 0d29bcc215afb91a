#pragma once

#include "contracts/contract_settlement.h"

#include <QWidget>

class QCheckBox;
namespace qel {
class CalcEdit;
}

// The settlement fields of the new-contract and the edit window: the gross
// fee, the percentages and switches, and every result, recomputed on each
// change by the parameter set of the contract's date.
class ContractSettlementPanel : public QWidget {
    Q_OBJECT

public:
    explicit ContractSettlementPanel(QWidget* parent = nullptr);

    SettlementInput input() const;
    void setInput(const SettlementInput& input);
    Settlement settlement() const { return settlement_; }
    // The date whose parameter set applies.
    void setDate(TDateTime date);
    // "standardowe": the set's percentages, the advance percentage kept.
    void resetStandard();
    // The message for an input beyond the money type; empty when it settles.
    QString inputError() const { return SettlementInputError(input()); }

signals:
    void changed();

private:
    void recompute();
    qel::CalcEdit* amount(const char* name, bool result);
    qel::CalcEdit* percent(const char* name);

    qel::CalcEdit *ceBrutto, *ceKosztyProc, *ceZaliczkaProc, *ceEmerytalneProc, *ceRentoweProc, *ceChoroboweProc,
        *ceWypadkoweProc, *ceZdrowotneProc;
    QCheckBox *cbEmerytalneRentowe, *cbChorobowe, *cbWypadkowe, *cbZdrowotne;
    qel::CalcEdit *ceEmerytalneW, *ceEmerytalneZ, *ceRentoweW, *ceRentoweZ, *ceChorobowe, *ceWypadkowe, *ceZUSW,
        *ceZUSZ, *ceKoszty, *ceDochod, *cePodatek, *ceZdrowotne, *ceZaliczka, *ceNetto, *ceUS, *ceZUS;
    TDateTime date_ = 0;
    Settlement settlement_;
    bool updating_ = false;
};
