#pragma once

#include "contacts/dbf_import.h"
#include "platform/dbf_table.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TqelDalejWsteczButton;
class TqelTabSet;
namespace qel {
class Notebook;
}

// The rows to import as an editable grid: "lp" stays, the other cells take
// corrections, rows may be removed.
class DbfRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DbfRowsModel(QObject* parent = nullptr);

    void setRows(QList<QStringList> rows);
    const QList<QStringList>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    QList<QStringList> rows_;
};

// "Import bazy z DBF": the wizard that takes persons from a dBase table into
// the users or the contractors. " Baza " chooses the file and the database,
// " Pola " the table field for each person field and the code page, " Treść "
// shows the rows to correct before they are imported.
class TeImportzDbf : public QDialog {
    Q_OBJECT

public:
    // database: qel::dbUsers or qel::dbContractors, chosen at first.
    explicit TeImportzDbf(int database, const QString& file = {}, QWidget* parent = nullptr);
    ~TeImportzDbf() override;

    // Leaving a page forward: raises the page's error; false when the wizard
    // went back to the first page instead.
    bool checkPage(int page);
    // "&Zakończ": imports the rows; true when they were imported.
    bool finish();
    void bPlikClick();
    void DeleteRows();

    // The database chosen (qel::dbUsers or qel::dbContractors).
    int chosenDatabase() const;
    // How many persons the import added.
    int imported() const { return imported_; }

private:
    QWidget* buildBaza();
    QWidget* buildPola();
    QWidget* buildTresc();
    void openTable();
    void fillRows();

    TqelTabSet* ts;
    qel::Notebook* nb;
    QLabel* lbInfo;
    QLineEdit* ePlik;
    QPushButton* bPlik;
    QRadioButton* rbUzytkownicy;
    QRadioButton* rbKontrahenci;
    std::array<QComboBox*, kDbfImportFields> lists_{};
    QCheckBox* cbCP852;
    QCheckBox* cbMazovia;
    QCheckBox* cbDuzeMale;
    QTableView* sgDane;
    DbfRowsModel* rows_;
    TqelDalejWsteczButton* bWstecz;
    TqelDalejWsteczButton* bDalej;

    qel::DbfTable table_;
    QString openedFile_;  // the table whose fields the lists offer
    int reachable_ = 0;   // the last page the checks let the wizard reach
    int imported_ = 0;
};

// "Z pliku DBF... »": the wizard on the users' (qel::dbUsers) or contractors'
// (qel::dbContractors) database, on a file when given. True when persons were
// imported: they are then in the database chosen, whose contacts list was
// shown, and all databases were saved.
bool ShowDbfImport(QWidget* owner, int database, const QString& file = {});
