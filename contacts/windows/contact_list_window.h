#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

class QLabel;
class QMenu;
class QTableView;
class TqelClickableLabel;
class tQelItem;
class tQelList;
namespace qel {
class MarkupLabel;
}

// The records of a database as one column of mark-up cells, made when shown.
class ContactRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ContactRowsModel(tQelList& database, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    tQelItem* ItemAt(int row) const;
    // Reads the rows anew, with the contractors' last checks in the VAT register.
    void Refill();

private:
    tQelList& database_;
    QHash<QString, QString> vatChecks_;  // NIP -> summary; contractors only
};

// The list window of the users or contractors: browse, search, edit, add,
// delete, sort, move, remove duplicates and open the table; the database is saved after every
// change and when the window closes.
class TeDane : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    TeDane(tQelList& database, const QString& title, QWidget* parent = nullptr);

    tQelItem* SelectedItem() const;
    int SelectedRow() const;
    void SelectRow(int row);

    void bEdycjaClick();
    void bDodajKopieClick();
    void bUsunClick();
    void bDodajClick();
    void bSortujClick();
    void bKlonyClick();
    // The table window, where the records are also printed, exported and imported.
    void bTabelaClick();
    // The selected contractor in the VAT register (TeBialaLista).
    void bBialaListaClick();
    void lbWyszukajClick();
    void Move(int delta);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill(const tQelItem* keep);
    void FitRowHeights();
    void SelectionChanged();
    // Saves the database; a record given is marked as not saved when that fails.
    void Save(const tQelItem* changed = nullptr);
    void Forget(const tQelItem* item);
    QMenu* BuildMenu();

    tQelList& database_;
    ContactRowsModel* model_;
    QTableView* sgBaza_;
    QLabel* lbNrRekordu_;
    qel::MarkupLabel* lbZawartosc_;
    TqelClickableLabel* lbtytul_;
};

// Shows the list window of a database; true when closed with "Zamknij".
bool ShowContactListWindow(tQelList& database, const QString& title);
