#pragma once

#include "contracts/contract.h"

#include <QDialog>

class QCheckBox;
class ContractPages;
namespace qel {
class DateEdit;
}

// The edit window of a contract: the new-contract window's fields without the
// parties, plus completion, the payment deadline and date, done and paid.
class TeEdycjaUmowy : public QDialog {
    Q_OBJECT

public:
    explicit TeEdycjaUmowy(TUmowa& contract, QWidget* parent = nullptr);

    // OK stores every field back into the contract; an error keeps the window open.
    void done(int result) override;

private:
    TUmowa& contract_;
    ContractPages* pages_;
    qel::DateEdit *deWykonania, *deTerminZaplaty, *deZaplaty;
    QCheckBox *cbWykonano, *cbZaplacono;
};

// Opens the edit window modally; true when accepted. The user databases are
// saved afterwards.
bool EditContract(TUmowa& contract, QWidget* parent = nullptr);
// A copy dated today with the next number, opened for editing; stored (the
// last number updated) when accepted.
bool CloneContract(const TUmowa& contract, QWidget* parent = nullptr);
