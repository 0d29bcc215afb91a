/*
 * Shows a ContactTable as an editable grid and decides what happens to the edits when the window
 * closes. ContactTableModel passes row and column counts, cell text and edits straight to the
 * table, which always keeps one empty row at its end. TeDaneTabela puts the model in a QTableView,
 * with an options menu for the exports, printing, CSV export and CSV import, and with row insert
 * and delete actions. Edits touch only the table until done runs: OK applies the table to the
 * database and saves it, while any other close asks before reverting a changed table.
 */
#include "contacts/windows/contact_table_window.h"

#include "controls/clickable_label.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "print/windows/grid_printing.h"
#include "widgets/named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Marks the rows that hold a record, for the printout that leaves the empty ones out.
constexpr int kHasRecordRole = Qt::UserRole + 1;
// The printing cursor.
constexpr int kPrintCursor = 131;

}  // namespace

// --- ContactTableModel -------------------------------------------------------------

ContactTableModel::ContactTableModel(ContactTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
}

int ContactTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children. The count includes the empty last row,
    // since setData and removeRows both treat RowCount() - 1 as that row.
    return parent.isValid() ? 0 : table_.RowCount();
}

int ContactTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ContactTable::ColumnCount();
}

QVariant ContactTableModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return table_.Cell(index.row(), index.column());
    // Gives "1" for rows backed by an item and an empty string otherwise. The fixed-string filter
    // "1" in miDrukujClick then drops the empty rows from the printout.
    if (role == kHasRecordRole)
        return table_.ItemAt(index.row()) ? QStringLiteral("1") : QString();
    return {};
}

QVariant ContactTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return ContactTableTitles().value(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

Qt::ItemFlags ContactTableModel::flags(const QModelIndex& index) const
{
    // Every valid cell is editable, including those of the empty last row.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool ContactTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int row = index.row();
    const QString text = value.toString();
    // Typing into the empty last row makes it a record and brings a new empty row.
    const bool grows = row == table_.RowCount() - 1 && !table_.ItemAt(row) && !text.isEmpty();
    // The insert notice brackets SetCell so the view learns of the new empty row. For example,
    // with RowCount 5, typing "x" into the empty row 4 announces row 5. Clearing a cell, or
    // editing a row that already holds a record, never grows the table.
    if (grows)
        beginInsertRows({}, row + 1, row + 1);
    const QList<int> changed = table_.SetCell(row, index.column(), text);
    if (grows)
        endInsertRows();
    // SetCell reports the columns it changed, which may be more than the edited one, and each gets
    // its own notice. The call returns true even when the list is empty.
    for (const int column : changed)
        emit dataChanged(this->index(row, column), this->index(row, column));
    return true;
}

bool ContactTableModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // The insert position must be an existing row, so new rows always land before some row and the
    // empty row stays last. For example, with RowCount 3, row 3 is refused and row 2 is accepted.
    if (parent.isValid() || row < 0 || row >= table_.RowCount() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    for (int k = 0; k < count; ++k)
        table_.InsertRow(row);
    endInsertRows();
    return true;
}

bool ContactTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The empty row at the end stays.
    if (parent.isValid() || row < 0 || count < 1 || row + count > table_.RowCount() - 1)
        return false;
    // With 3 records plus the empty row (RowCount 4), removeRows(2, 1) passes because 3 <= 3,
    // while removeRows(3, 1) is refused. DeleteRow is called at the same index each time because
    // the later rows shift up.
    beginRemoveRows({}, row, row + count - 1);
    for (int k = 0; k < count; ++k)
        table_.DeleteRow(row);
    endRemoveRows();
    return true;
}

void ContactTableModel::Append(const QList<tQelItem*>& records)
{
    if (records.isEmpty())
        return;
    // The records go in at the index of the empty row, which pushes it to the end. For example,
    // with RowCount 4 and 2 records, the new rows are 3 and 4 and the empty row becomes row 5.
    const int row = table_.RowCount() - 1;
    beginInsertRows({}, row, row + static_cast<int>(records.size()) - 1);
    table_.AppendRecords(records);
    endInsertRows();
}

// --- TeDaneTabela ---------------------------------------------------------------------

TeDaneTabela::TeDaneTabela(tQelList& database, QWidget* parent)
    : QDialog(parent),
      table_(database),
      model_(new ContactTableModel(table_, this)),
      sgDane_(Named("sgDane", new QTableView(this))),
      lbOpcje_(Named("lbOpcje", new TqelClickableLabel(QStringLiteral("Edycja bazy w tabeli..."), this)))
{
    setObjectName(QStringLiteral("eDaneTabela"));
    setWindowTitle(QStringLiteral("Dane"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(780, 480);

    lbOpcje_->setDotLeft(true);
    lbOpcje_->setDropArrowRight(true);
    lbOpcje_->setDropDownMenu(BuildMenu());

    sgDane_->setModel(model_);
    sgDane_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    sgDane_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgDane_->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgDane_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgDane_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    // Sized to the contents once; the header samples the first thousand rows of a large database.
    sgDane_->resizeColumnsToContents();
    // The context menu shows the grid's own actions. The WidgetWithChildrenShortcut context keeps
    // the Ctrl shortcuts working while a cell editor inside the grid has focus.
    sgDane_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto rowAction = [this](const char* name, const QString& caption, const QKeySequence& keys,
                                  void (TeDaneTabela::*handler)()) {
        auto* action = Named(name, new QAction(caption, sgDane_));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The pointer to member is called on this window when the action fires.
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        sgDane_->addAction(action);
    };
    rowAction("miWstawWiersz", QStringLiteral("Wstaw wiersz"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
              &TeDaneTabela::InsertRow);
    rowAction("miUsunWiersz", QStringLiteral("Usuń wiersz"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              &TeDaneTabela::DeleteRow);

    auto* ok = Named("bOK", new QPushButton(QStringLiteral("OK"), this));
    ok->setDefault(true);
    // accept and reject both end in the done override below, which applies or reverts the table.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = Named("bAnuluj", new QPushButton(QStringLiteral("Anuluj"), this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbOpcje_);
    layout->addWidget(sgDane_, 1);
    layout->addLayout(buttons);
    sgDane_->setFocus();
}

QMenu* TeDaneTabela::BuildMenu()
{
    auto* menu = Named("pmOpcje", new QMenu(this));
    const auto item = [this](QMenu* into, const char* name, const QString& caption, auto handler) {
        QAction* action = Named(name, into->addAction(caption));
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu* save = Named("miZapiszDoPliku", menu->addMenu(QStringLiteral("Zapisz do pliku")));
    const char* const names[] = {"miTekstowego", "miCsv", "miWorda", "miExcela", "miHtml"};
    // Each export entry captures its index k, and SaveAs looks the same export up by that index.
    for (int k = 0; k < ContactTableExports().size(); ++k)
        item(save, names[k], ContactTableExports()[k].caption, [this, k] { SaveAs(k); });
    item(menu, "miDrukuj", QStringLiteral("Wydrukuj tabelę..."), [this] { miDrukujClick(); });
    menu->addSeparator();
    item(menu, "miEksportCsv", QStringLiteral("Eksport do pliku CSV..."), [this] { miEksportCsvClick(); });
    item(menu, "miImportCsv", QStringLiteral("Import z pliku CSV..."), [this] { miImportCsvClick(); });
    return menu;
}

void TeDaneTabela::SaveAs(int exportIndex)
{
    SaveContactTable(table_, ContactTableExports().at(exportIndex));
}

void TeDaneTabela::miDrukujClick()
{
    // The proxy lives on the stack and filters the model through kHasRecordRole, so only rows that
    // hold a record are printed. The printing cursor shows while the grid is printed, until the
    // method returns.
    QSortFilterProxyModel records;
    records.setSourceModel(model_);
    records.setFilterRole(kHasRecordRole);
    records.setFilterFixedString(QStringLiteral("1"));
    qel::CursorScope printing(kPrintCursor);
    qel::PrintGridViaBrowser(&records, {table_.title()});
}

void TeDaneTabela::miEksportCsvClick()
{
    ExportContactTabLines(table_);
}

void TeDaneTabela::miImportCsvClick()
{
    // Records are added to the database by the import itself. When nothing was added, the grid
    // stays as it is; otherwise the model only announces the new rows and the columns are resized
    // to fit.
    const QList<tQelItem*> added = ImportContactFile(table_.database());
    if (added.isEmpty())
        return;
    model_->Append(added);
    sgDane_->resizeColumnsToContents();
}

void TeDaneTabela::InsertRow()
{
    // With no current cell (row -1), the new row goes in at the top. Otherwise it goes in above
    // the current row, which may be the empty last row. The new row then becomes current, keeping
    // the current column or falling back to column 0.
    const int row = std::max(sgDane_->currentIndex().row(), 0);
    model_->insertRow(row);
    sgDane_->setCurrentIndex(model_->index(row, std::max(sgDane_->currentIndex().column(), 0)));
}

void TeDaneTabela::DeleteRow()
{
    // With no current cell nothing happens. On the empty last row, removeRow is refused by the
    // model.
    const QModelIndex current = sgDane_->currentIndex();
    if (current.isValid())
        model_->removeRow(current.row());
}

void TeDaneTabela::done(int result)
{
    // OK gives the table's rows to the database first and only then saves the database.
    if (result == Accepted) {
        table_.Apply();
        table_.database().Save();
    } else if (table_.Changed()) {
        // Answering no returns before QDialog::done, so the window stays open with the edits kept.
        // An unchanged table closes without asking.
        if (!ShowGuardedQuestion(QStringLiteral("Czy porzucić zmiany wprowadzone w tabeli?")))
            return;
        table_.Revert();
    }
    QDialog::done(result);
}

bool ShowContactTableWindow(tQelList& database)
{
    TeDaneTabela window(database);
    // Only the OK result counts as true.
    return qel::ExecModal(window) == qel::mrOk;
}
