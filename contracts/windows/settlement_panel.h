#pragma once

#include "contracts/contract_settlement.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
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
    // Every field but the kind, which the contract's header holds.
    void setInput(const SettlementInput& input);
    Settlement settlement() const { return settlement_; }
    // The date whose parameter set applies. A new contract proposes the
    // percentages of each set its date moves into.
    void setDate(TDateTime date);
    void setFollowsSet(bool follows) { followsSet_ = follows; }
    // The kind of contract; a kind the user chooses switches the contributions
    // off for a contract for a specific work and on for a mandate.
    void setODzielo(bool oDzielo);
    void kindChosen();
    // "standardowe": the set's percentages, the advance percentage kept.
    void resetStandard();
    // The message for an input beyond the money type; empty when it settles.
    QString inputError() const { return SettlementInputError(input()); }

signals:
    void changed();

private:
    void recompute();
    void enableCases();
    qel::CalcEdit* amount(const char* name, bool result);
    qel::CalcEdit* percent(const char* name);
    const SettlementParameters& set() const { return SettlementParametersFor(date_); }

    qel::CalcEdit *ceBrutto, *ceKosztyProc, *ceZaliczkaProc, *ceEmerytalneProc, *ceRentoweProc, *ceRentoweProcZ,
        *ceChoroboweProc, *ceWypadkoweProc, *ceZdrowotneProc, *ceZdrowotneOdliczProc;
    QCheckBox *cbEmerytalneRentowe, *cbChorobowe, *cbWypadkowe, *cbZdrowotne;
    QCheckBox *cbRyczalt, *cbPIT2, *cbUlgaDlaMlodych, *cbStudent;
    QComboBox* cbLiczbaPlatnikow;
    qel::CalcEdit *ceEmerytalneW, *ceEmerytalneZ, *ceRentoweW, *ceRentoweZ, *ceChorobowe, *ceWypadkowe, *ceZUSW,
        *ceZUSZ, *ceKoszty, *ceDochod, *cePodatek, *ceZdrowotne, *ceZdrowotneOdlicz, *cePIT2, *ceZaliczka,
        *ceRyczalt, *ceNetto, *ceUS, *ceZUS;
    TDateTime date_ = 0;
    bool oDzielo_ = false;
    bool followsSet_ = false;
    Settlement settlement_;
    bool updating_ = false;
};
