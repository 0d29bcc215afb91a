#pragma once

#include "contracts/contract_register.h"
#include "widgets/form_storage.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TqelPanel;
namespace qel {
class DateEdit;
class MarkupLabel;
}

// The shown contracts as the grid's rows, their cells made when drawn (a
// register of thousands opens at once); with no contract one empty row stays.
class ContractGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Fill(const QList<TUmowa*>& shown, TDateTime today);

private:
    QList<TUmowa*> shown_;
    QStringList titles_;
    TDateTime today_ = 0;
};

// "Umowy zlecenia i o dzieło": the register of contracts with its filter
// panels, sort order, summary and the actions on the selected contract.
class TeModulUmowy : public QDialog {
    Q_OBJECT

public:
    explicit TeModulUmowy(tQelList& contracts, QWidget* parent = nullptr);
    ~TeModulUmowy() override;

    static QString storageKey();      // "Software\QEL\Umowy"
    static QString storageSection();  // "Moduł umowy"

    ContractFilter filter() const;
    // The grid again from the register; the selected contract stays selected.
    void refresh();
    TUmowa* selected() const;
    void select(const TUmowa* contract);
    const QList<TUmowa*>& shown() const { return shown_; }

    void newContract();
    void editContract();
    void printContract();
    void removeContract();
    void cloneContract();
    void printBill();
    void printReceipt();
    void markDone();
    void markPaid();
    void printList();
    void showAll();

protected:
    void done(int result) override;

private:
    TqelPanel* addPanel(const char* name, const char* caption, QWidget* content, QLayout* into);
    QPushButton* addAction(const char* name, const char* caption, void (TeModulUmowy::*action)(), QLayout* into);
    TUmowa& selectedOrRaise() const;
    void guarded(const std::function<void()>& action);
    void updateActions();

    tQelList& contracts_;
    QList<TUmowa*> shown_;
    ContractGridModel* model_;
    QTableView* sgUmowy;
    qel::MarkupLabel* lbPodsumowanie;
    TqelPanel *pRodzaj, *pZawartosc, *pDaty, *pSortowanie;
    QCheckBox *cbZlecenia, *cbODzielo, *cbWykonane, *cbNieWykonane, *cbZaplacone, *cbNieZaplacone, *cbPrzelewem,
        *cbGotowka, *cbWstecz;
    QLineEdit *eZleceniodawca, *eWykonawca, *ePrzedmiot, *eNumer;
    QComboBox *cbRodzajDaty, *cbSortowanie;
    qel::DateEdit *deOd, *deDo;
    QPushButton *bEdycja, *bDrukuj, *bUsun, *bKlon, *bRachunek, *bPokwitowanie, *bWykonana, *bZaplacona;
    std::unique_ptr<qel::FormStorage> storage_;
    bool updating_ = false;
};

// Opens the register modally; true when it was closed with OK.
bool ShowContractRegister(QWidget* parent = nullptr);
