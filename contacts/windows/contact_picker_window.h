#pragma once

#include "contacts/contact_list.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace qel {
class MarkupLabel;
}

// The picker's rows: the records that pass the filter, in database order.
class PickerRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PickerRowsModel(tQelList& database, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetFilter(const QString& text);
    // After the database changed: summaries made again, the filter applied again.
    void Refresh();
    tQelItem* ItemAt(int row) const;
    int RowOf(const tQelItem* item) const;

private:
    tQelList& database_;
    ContactFilter filter_;
    QString text_;
    QList<int> rows_;
};

// The picker with which the letters choose a user or a contractor.
class TeWybierzKontrahenta : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    TeWybierzKontrahenta(tQelList& database, tQelItem* preselected, const QString& title, QWidget* parent = nullptr);

    tQelItem* SelectedItem() const;
    void Select(const tQelItem* item);

    void eFiltrChange();
    void bSortujClick();
    void bEdycjaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChanged();

    tQelList& database_;
    QString title_;
    PickerRowsModel* model_;
    QLineEdit* eFiltr_;
    QTableView* sgLista_;
    qel::MarkupLabel* lbAdres_;
    QLabel* lbStatus_;
    QPushButton* bOK_;
};

// The picked record; with an empty database and nothing preselected the list
// window opens instead and the result is none. Closing otherwise than with OK
// raises title + ": Nic nie wybrano!".
tQelItem* PickContact(tQelList& database, tQelItem* preselected, const QString& title);
// Preselect the current user / contractor; the result becomes the current one.
tQelItem* PickUser();
tQelItem* PickContractor();

// What the letters are issued by and addressed to. The current user, the user
// picker opening when none is chosen; "Musisz wybrać użytkownika!" when still
// none. The current contractor, the picker opening when none is chosen or the
// launcher asks to pick every time; "Musisz wybrać kontrahenta!" when still none.
tQelItem* RequireCurrentUser();
tQelItem* RequireCurrentContractor();
