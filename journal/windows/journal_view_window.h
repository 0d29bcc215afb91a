#pragma once

#include "journal/journal_databases.h"
#include "journal/journal_view.h"
#include "widgets/form_storage.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTableView;
class TqelClickableLabel;
class TqelHTMSimplelistbox;
namespace qel {
class DateEdit;
class MarkupLabel;
}

// The entries that pass the window's filters as the grid's rows, their cells
// made when drawn; with no entry one empty row stays.
class JournalGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Fill(JournalSelection selection, bool shorten);
    void RemoveEntry(int row);
    const JournalSelection& selection() const { return selection_; }
    TDziennikItem* EntryAt(int row) const;

private:
    JournalSelection selection_;
    bool shorten_ = true;
};

// "Dziennik Wertala": the journal of printed documents with its filters, the
// preview of the selected entry, the count and sum, saving and printing.
class TeDziennikWertala : public QDialog {
    Q_OBJECT

public:
    explicit TeDziennikWertala(tQelList& journal, QWidget* parent = nullptr);
    ~TeDziennikWertala() override;

    static QString storageKey();      // "Software\QEL"
    static QString storageSection();  // "Dziennik Wertala"

    JournalFilter Filter() const;
    // The grid again from the journal, the top row kept.
    void Refill();
    TDziennikItem* SelectedEntry() const;
    void SelectRow(int row);
    JournalGridModel& grid() const { return *model_; }

    void miUsunClick();
    void miEdytujClick();
    void miZbiorowkaClick();
    void miDrukujClick();
    void miZachowajClick();
    void bWydrukujJeszczeRazClick();

private:
    QMenu* BuildMenu();
    void SelectionChanged();
    // The selected entry, or the message for none.
    TDziennikItem& Selected(const QString& noneMessage) const;

    tQelList& journal_;
    JournalGridModel* model_;
    qel::DateEdit* deOd;
    qel::DateEdit* deDo;
    QCheckBox* cbPrzelewy;
    QCheckBox* cbWplaty;
    QCheckBox* cbZUS;
    QCheckBox* cbKasowe;
    QCheckBox* cbFaktury;
    QCheckBox* cbInne;
    QCheckBox* cbPoczta;
    QLineEdit* eTresc;
    QLineEdit* eNazwa;
    QCheckBox* cbSkracaj;
    TqelHTMSimplelistbox* lbPodglad;
    QTableView* sgDziennik;
    qel::MarkupLabel* lbIlosc;
    TqelClickableLabel* lbTytul;
    QAction* miZbiorowka_ = nullptr;

    bool updating_ = false;
    std::unique_ptr<qel::FormStorage> storage_;
};

// How the last print job ended, for the journal: a job that ended in the
// preview without printing is PreviewOnly.
PrintOutcome LastJobOutcome();

// The journal window on the session's journal, modal.
void ShowJournal();
