#pragma once

#include "contracts/contract.h"
#include "widgets/form_storage.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class ContractPages;
class TqelDalejWsteczButton;
class TqelTabSetFlat;
namespace qel {
class DateEdit;
class MarkupLabel;
class Notebook;
}

// "Umowa zlecenie / o dzieło": the six-page wizard that makes, prints and
// stores a new contract.
class TeNowaUmowa : public QDialog {
    Q_OBJECT

public:
    explicit TeNowaUmowa(QWidget* parent = nullptr);
    ~TeNowaUmowa() override;

    static QString storageKey();      // "Software\QEL\Umowy"
    static QString storageSection();  // "Nowa umowa"

    // The stored contract after the window closed with OK.
    TUmowa* stored() const { return stored_; }

    // Leaving a page forward: raises the page's error.
    void checkPage(int page);
    // "&Zakończ": fills, prints and stores the contract; true when stored.
    bool finish();

    void fillUsers();
    void fillContractors();
    void userChanged();
    void contractorChanged();
    void findUser();
    void findContractor();
    void applyContractor();
    void taxOfficeChanged();
    void nipChanged();
    void accountChanged();
    void copyProvisions();

protected:
    void done(int result) override;

private:
    QWidget* buildParties();
    void fill(TUmowa& c) const;
    // The contractor's fields of the page and where they go in the contact data.
    QList<std::pair<QLineEdit*, TDane::Field>> partyFields() const;
    void guarded(const std::function<void()>& action);

    ContractPages* pages_;
    TqelTabSetFlat* tsStrony;
    qel::Notebook* nbStrony;
    TqelDalejWsteczButton* bDalej;
    TqelDalejWsteczButton* bWstecz;
    QComboBox* cbUser;
    QPushButton *bZnajdzUzytkownika, *bEdytujBaze;
    qel::MarkupLabel* lbZleceniodawca;
    QComboBox* cbKlient;
    QPushButton *bZnajdzKlienta, *bZastosuj;
    QLineEdit *eImieNazwisko, *eAdres, *eKod, *eMiasto, *eTelefon, *eKomorka, *eEmail, *eKonto, *eBank, *eNIP, *ePesel,
        *eDowod, *eMiejsceUrodzenia, *eRodzice, *eUrzadNazwa, *eUrzadAdres, *eUrzadKonto;
    qel::DateEdit* deUrodzenia;
    QComboBox* cbUrzad;
    QCheckBox* cbPrzelewem;
    TUmowa* stored_ = nullptr;
    bool updating_ = false;
    std::unique_ptr<qel::FormStorage> storage_;
};

// Opens the wizard modally; true when a contract was stored. The user
// databases are saved afterwards.
bool NewContract(QWidget* parent = nullptr);
