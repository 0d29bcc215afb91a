#pragma once

#include "contracts/contract.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class ContractSettlementPanel;
namespace qel {
class CalcEdit;
class DateEdit;
}

// The pages the new-contract and the edit window share: header, contract,
// additional text, settlement and printing. Built on the window, which lays
// the pages out (its own fields added) and loads and stores the contract.
class ContractPages : public QObject {
    Q_OBJECT

public:
    explicit ContractPages(QWidget* window);

    QWidget* header;
    QWidget* contract;
    QWidget* text;
    QWidget* settlement;
    QWidget* printing;

    // Header.
    QRadioButton *rbZlecenie, *rbODzielo;
    QLineEdit *ePrefiks, *eSufiks;
    qel::CalcEdit* ceNumer;
    QLabel* lbNumer;
    QPushButton* bUstaw;
    qel::DateEdit* deData;
    QLineEdit *eMiejsceSporzadzenia, *eNaglowek;
    // Contract.
    qel::DateEdit *deOd, *deDo;
    QPlainTextEdit* mPrzedmiot;
    QCheckBox *cbNieWykonanie, *cbWykonanieWadliwe, *cbOdstapienie, *cbPisemnie, *cbWskazowki, *cbKC;
    // Additional text.
    QPlainTextEdit* mPostanowienia;
    QPushButton* bSkopiuj;
    // Settlement.
    ContractSettlementPanel* panel;
    qel::CalcEdit* ceTerminDni;
    QLabel* lbTerminZaplaty;
    QPushButton* lStandardowe;
    // Printing.
    qel::CalcEdit *ceIleKopii, *ceKopieRachunku, *ceKopiePokwitowania;
    QCheckBox *cbRachunek, *cbPokwitowanie, *cbDataRachunku, *cbDataPokwitowania;
    qel::DateEdit *deRachunku, *dePokwitowania;
    QLineEdit *eTekstRachunku, *eTekstPokwitowania;
    QPushButton* bCzcionki;

    // The new-contract window's defaults for the date given (today).
    void setDefaults(TDateTime today);
    void load(const TUmowa& c);
    // Every field of these pages into the contract, the settlement recomputed;
    // the payment deadline becomes term to + days.
    void store(TUmowa& c) const;
    // The payment date "ddd, d mmm yyyy" of term to + days.
    void showPaymentDate();
    // The settlement takes the set of the payment deadline, or of the contract
    // date when there is none; by default the deadline is term to + days.
    std::function<TDateTime()> deadline;
    void updateSettlementDate();
    void showNumber();

private:
    void buildHeader();
    void buildContract();
    void buildText();
    void buildSettlement();
    void buildPrinting();
    void hookUp();
    QWidget* window_;
};
