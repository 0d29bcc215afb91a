#pragma once

#include "contacts/contact_table.h"

#include <QAbstractTableModel>
#include <QDialog>

class QMenu;
class QTableView;
class TqelClickableLabel;

// The table's cells as an editable grid model: every edit goes straight into
// the table, a row typed into the empty last row brings a new empty row.
class ContactTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ContactTableModel(ContactTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // Records already added to the database, as rows before the empty one.
    void Append(const QList<tQelItem*>& records);

private:
    ContactTable& table_;
};

// The table window: the records of a database as an editable grid, with its
// exports, printing and the import. OK gives the database the table's rows and
// saves it; Anuluj puts every edited record back.
class TeDaneTabela : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    explicit TeDaneTabela(tQelList& database, QWidget* parent = nullptr);

    ContactTable& table() { return table_; }
    QTableView* grid() const { return sgDane_; }

    void SaveAs(int exportIndex);
    void miDrukujClick();
    void miEksportCsvClick();
    void miImportCsvClick();
    void InsertRow();
    void DeleteRow();

    void done(int result) override;

private:
    QMenu* BuildMenu();

    ContactTable table_;
    ContactTableModel* model_;
    QTableView* sgDane_;
    TqelClickableLabel* lbOpcje_;
};

// Shows the table window of a database; true when closed with OK.
bool ShowContactTableWindow(tQelList& database);
