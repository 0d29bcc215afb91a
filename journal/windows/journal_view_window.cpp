/*
 * Drives the journal window that lists journal entries through JournalGridModel. The constructor
 * builds the filter panel, the grid and the shared menu, restores the stored filter values, and
 * then connects every filter control to Refill. Refill asks SelectJournalEntries for the entries
 * that pass the filter and swaps them into the model. The model then makes each cell through
 * JournalCell when the cell is drawn. Menu actions work on the entry of the selected grid row.
 * Deleting an entry and flagging it update the grid in place and save the journal at once, while
 * an edit saves the journal and then refills the grid.
 */
#include "journal/windows/journal_view_window.h"

#include "controls/clickable_label.h"
#include "controls/htm_listbox.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "journal/windows/journal_item_window.h"
#include "platform/clock.h"
#include "print/windows/grid_printing.h"
#include "print/windows/print_job.h"
#include "text/dates.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/markup_cell_delegate.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using E = TDziennikItem;

// Every other data row in the grid's band colour, the first one white.
const QColor kBand(0xF0, 0xF2, 0xE3);
const QColor kSelection(0xFF, 0xF4, 0xC0);
constexpr int kPrintCursor = 131;

// Pixels of the eight columns.
constexpr int kColumnWidths[kJournalColumns] = {36, 110, 230, 64, 74, 92, 200, 200};

}  // namespace

// --- JournalGridModel -------------------------------------------------------------

int JournalGridModel::rowCount(const QModelIndex& parent) const
{
    // A child index has no rows because the table is flat. With no entries the grid still reports
    // one row, and data() finds no entry for that row 0, so it shows empty cells.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(selection_.entries.size()));
}

int JournalGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kJournalColumns;
}

TDziennikItem* JournalGridModel::EntryAt(int row) const
{
    // Rows out of range give nullptr, and so does the placeholder row 0 of an empty selection.
    // Callers use this to tell a real entry from the empty row.
    return row >= 0 && row < selection_.entries.size() ? selection_.entries[row] : nullptr;
}

QVariant JournalGridModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole: {
        const TDziennikItem* entry = EntryAt(index.row());
        // The number shown is the row plus one, so the first entry reads 1. shorten_ is the value
        // given to the last Fill.
        return entry ? JournalCell(*entry, index.row() + 1, index.column(), shorten_) : QString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(JournalColumnRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // The band follows the row position and not the entry, so the rows keep alternating after
        // a removal.
        return index.row() % 2 == 0 ? QBrush(Qt::white) : QBrush(kBand);
    default:
        return {};
    }
}

QVariant JournalGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles are taken by index with value(), so a section beyond the list gets an empty
    // title.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return JournalColumnTitles().value(section);
    return {};
}

void JournalGridModel::Fill(JournalSelection selection, bool shorten)
{
    // A full reset swaps the whole selection at once. Views drop their selection on a reset, which
    // is why Refill remembers the selected entry and selects it again.
    beginResetModel();
    selection_ = std::move(selection);
    shorten_ = shorten;
    endResetModel();
}

void JournalGridModel::RemoveEntry(int row)
{
    if (!EntryAt(row))
        return;
    // The last entry's row stays, empty.
    const bool last = selection_.entries.size() == 1;
    // With one entry left, rowCount is 1 both before and after the removal (max(1, 0)). So no row
    // removal is announced, and row 0 is repainted empty instead.
    if (!last)
        beginRemoveRows({}, row, row);
    // The entry's amount leaves the selection's sum and the total drops by one. This keeps the
    // text that JournalCountText builds in step with the rows.
    selection_.sum -= selection_.entries[row]->g.c[E::cKwota];
    selection_.entries.removeAt(row);
    --selection_.total;
    if (last) {
        emit dataChanged(index(0, 0), index(0, kJournalColumns - 1));
    } else {
        endRemoveRows();
        // The numbers below it move up.
        emit dataChanged(index(row, 0), index(rowCount() - 1, 0));
    }
}

// --- TeDziennikWertala ------------------------------------------------------------------

TeDziennikWertala::TeDziennikWertala(tQelList& journal, QWidget* parent)
    : QDialog(parent),
      journal_(journal),
      model_(new JournalGridModel(this)),
      deOd(Named("deOd", new qel::DateEdit(this))),
      deDo(Named("deDo", new qel::DateEdit(this))),
      cbPrzelewy(Named("cbPrzelewy", new QCheckBox(QStringLiteral("przelewy"), this))),
      cbWplaty(Named("cbWplaty", new QCheckBox(QStringLiteral("wpłaty gotówkowe"), this))),
      cbZUS(Named("cbZUS", new QCheckBox(QStringLiteral("przelewy i wpłaty ZUS"), this))),
      cbKasowe(Named("cbKasowe", new QCheckBox(QStringLiteral("kasowe"), this))),
      cbFaktury(Named("cbFaktury", new QCheckBox(QStringLiteral("faktury i rachunki"), this))),
      cbInne(Named("cbInne", new QCheckBox(QStringLiteral("inne druki"), this))),
      cbPoczta(Named("cbPoczta", new QCheckBox(QStringLiteral("poczta i korespondencja"), this))),
      eTresc(Named("eTresc", new QLineEdit(this))),
      eNazwa(Named("eNazwa", new QLineEdit(this))),
      cbSkracaj(Named("cbSkracaj", new QCheckBox(QStringLiteral("skracaj za długie teksty"), this))),
      lbPodglad(Named("lbPodglad", new TqelHTMSimplelistbox(this))),
      sgDziennik(Named("sgDziennik", new QTableView(this))),
      lbIlosc(Named("lbIlosc", new qel::MarkupLabel(this))),
      lbTytul(Named("lbTytul", new TqelClickableLabel(QStringLiteral("  Dziennik Wertala..."), this)))
{
    setObjectName(QStringLiteral("eDziennikWertala"));
    setWindowTitle(QStringLiteral("Dziennik Wertala"));
    setFont(qel::DesignFont());
    // The window stays on top and opens maximised. The resize sets the size it takes when it is
    // restored from maximised.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1180, 760);

    lbTytul->setDotLeft(true);
    QFont bold = lbTytul->font();
    bold.setBold(true);
    lbTytul->setFont(bold);
    // The same menu serves as the title label's drop-down and as the grid's context menu, which is
    // connected below.
    QMenu* menu = BuildMenu();
    lbTytul->setDropDownMenu(menu);

    sgDziennik->setModel(model_);
    sgDziennik->setItemDelegate(new MarkupCellDelegate(sgDziennik));
    sgDziennik->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgDziennik->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. A double click opens the entry dialog instead.
    sgDziennik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of moving from cell to cell.
    sgDziennik->setTabKeyNavigation(false);
    sgDziennik->verticalHeader()->hide();
    // Fixed heights and widths keep a journal of tens of thousands of entries fast.
    sgDziennik->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The kind's picture is 16 pixels high.
    sgDziennik->verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(font()).height(), 16) + 6);
    for (int c = 0; c < kJournalColumns; ++c)
        sgDziennik->setColumnWidth(c, kColumnWidths[c]);
    // The last column takes whatever width the eight fixed widths leave over.
    sgDziennik->horizontalHeader()->setStretchLastSection(true);
    QPalette gridPalette = sgDziennik->palette();
    gridPalette.setColor(QPalette::Highlight, kSelection);
    gridPalette.setColor(QPalette::HighlightedText, Qt::black);
    sgDziennik->setPalette(gridPalette);
    sgDziennik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgDziennik, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(sgDziennik->viewport()->mapToGlobal(at)); });
    // Any move of the current row, by keyboard or by mouse, refreshes the preview list.
    connect(sgDziennik->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TeDziennikWertala::SelectionChanged);
    connect(sgDziennik, &QTableView::doubleClicked, this, [this] { miEdytujClick(); });
    lbIlosc->setWordWrap(false);

    lbPodglad->addItem(QStringLiteral("(podgląd)"));
    lbPodglad->setSelectionInvisible(true);

    auto* again = Named("bWydrukujJeszczeRaz", new QPushButton(QStringLiteral("Wydrukuj jeszcze raz..."), this));
    // Enter anywhere in the dialog presses this button.
    again->setDefault(true);
    again->setAutoDefault(true);
    connect(again, &QPushButton::clicked, this, [this] { bWydrukujJeszczeRazClick(); });

    auto* left = new QVBoxLayout;
    left->addWidget(lbTytul);
    auto* period = new QGridLayout;
    period->addWidget(new QLabel(QStringLiteral("drukowane od"), this), 0, 0);
    period->addWidget(deOd, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("do"), this), 1, 0, Qt::AlignRight);
    period->addWidget(deDo, 1, 1);
    left->addLayout(period);
    for (QCheckBox* box : {cbPrzelewy, cbWplaty, cbZUS, cbKasowe, cbFaktury, cbInne, cbPoczta})
        left->addWidget(box);
    left->addWidget(new QLabel(QStringLiteral("zawierające w treści:"), this));
    left->addWidget(eTresc);
    auto* nameLabel = new QLabel(QStringLiteral("w nazwie kontrahenta lub użytkownika:"), this);
    nameLabel->setWordWrap(true);
    left->addWidget(nameLabel);
    left->addWidget(eNazwa);
    left->addWidget(cbSkracaj);
    left->addWidget(new QLabel(QStringLiteral(" Podgląd zawartości:"), this));
    left->addWidget(lbPodglad, 1);
    left->addWidget(again);
    auto* leftPanel = new QWidget(this);
    leftPanel->setLayout(left);
    leftPanel->setFixedWidth(240);

    auto* right = new QVBoxLayout;
    right->addWidget(sgDziennik, 1);
    right->addWidget(lbIlosc);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftPanel);
    layout->addLayout(right, 1);

    // The opening defaults: every box, the current month, long texts shortened;
    // the stored values of the last use come back over them.
    updating_ = true;
    for (QCheckBox* box : {cbPrzelewy, cbWplaty, cbZUS, cbKasowe, cbFaktury, cbInne, cbPoczta, cbSkracaj})
        box->setChecked(true);
    // deDo is today and deOd is the first day of the same month. For example, the 17th gives the
    // range from the 1st to the 17th.
    const TDateTime today = qel::ToDateTime(qel::Today());
    deOd->setDate(FirstDayOfMonth(today));
    deDo->setDate(today);
    updating_ = false;
    // cbPoczta is not among the stored values, so it opens with its default check. The other
    // boxes, both dates, both texts and cbSkracaj come back from storageKey and storageSection.
    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("cbPrzelewy.Checked"), QStringLiteral("cbWplaty.Checked"),
                    QStringLiteral("cbZUS.Checked"), QStringLiteral("cbKasowe.Checked"),
                    QStringLiteral("cbFaktury.Checked"), QStringLiteral("cbInne.Checked"),
                    QStringLiteral("deOd.Text"), QStringLiteral("deDo.Text"), QStringLiteral("eTresc.Text"),
                    QStringLiteral("eNazwa.Text"), QStringLiteral("cbSkracaj.Checked")});
    storage_->restoreQuietly(updating_);

    // These handlers are connected only after the restore, so restored values do not each start a
    // refill. The single Refill below builds the grid once.
    for (QCheckBox* box : {cbPrzelewy, cbWplaty, cbZUS, cbKasowe, cbFaktury, cbInne, cbPoczta, cbSkracaj})
        connect(box, &QCheckBox::toggled, this, [this] { Refill(); });
    for (qel::DateEdit* edit : {deOd, deDo})
        connect(edit, &qel::DateEdit::changed, this, [this] { Refill(); });
    for (QLineEdit* edit : {eTresc, eNazwa})
        connect(edit, &QLineEdit::textChanged, this, [this] { Refill(); });
    Refill();
    sgDziennik->setFocus();
}

TeDziennikWertala::~TeDziennikWertala() = default;

QString TeDziennikWertala::storageKey()
{
    return QStringLiteral("Software\\QEL");
}

QString TeDziennikWertala::storageSection()
{
    return QStringLiteral("Dziennik Wertala");
}

QMenu* TeDziennikWertala::BuildMenu()
{
    auto* menu = Named("pmDziennik", new QMenu(this));
    // Gives each action an object name, a caption and a handler. It returns the action for the
    // items that need more set-up.
    const auto item = [this, menu](const char* name, const QString& caption, auto handler) {
        QAction* action = Named(name, menu->addAction(caption));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* remove = item("miUsun", QStringLiteral("Usuń ten wpis"), [this] { miUsunClick(); });
    // Only on the grid: Delete in a filter field deletes text, never an entry.
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action must belong to the grid for its Delete shortcut to fire in the grid's context.
    sgDziennik->addAction(remove);
    item("miEdytuj", QStringLiteral("Edytuj..."), [this] { miEdytujClick(); });
    miZbiorowka_ = item("miZbiorowka", QStringLiteral("Zaznacz, że ten przelew już był na zbiorówce"),
                        [this] { miZbiorowkaClick(); });
    menu->addSeparator();
    item("miDrukuj", QStringLiteral("Drukuj Dziennik Wertala"), [this] { miDrukujClick(); });
    item("miZachowaj", QStringLiteral("Zachowaj do pliku..."), [this] { miZachowajClick(); });
    // The check runs each time the menu opens. The "zbiorówka" item shows only for a selected
    // payment order that is not flagged yet.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const TDziennikItem* entry = SelectedEntry();
        miZbiorowka_->setVisible(entry && IsPaymentOrder(entry->Kind()) && !entry->Flag(E::bByloNaZbiorowce));
    });
    return menu;
}

JournalFilter TeDziennikWertala::Filter() const
{
    JournalFilter f;
    // Box k sets groups[k], so the order of this array decides which group each box controls.
    const QCheckBox* boxes[kJournalGroupCount] = {cbPrzelewy, cbWplaty, cbZUS, cbKasowe, cbFaktury, cbInne, cbPoczta};
    for (int k = 0; k < kJournalGroupCount; ++k)
        f.groups[k] = boxes[k]->isChecked();
    f.from = deOd->date();
    f.to = deDo->date();
    f.content = eTresc->text();
    f.name = eNazwa->text();
    f.shorten = cbSkracaj->isChecked();
    return f;
}

void TeDziennikWertala::Refill()
{
    if (updating_)
        return;
    // The scroll position and the selected entry are taken before Fill resets the model and loses
    // both.
    const int top = sgDziennik->verticalScrollBar()->value();
    const TDziennikItem* selected = SelectedEntry();
    const JournalFilter filter = Filter();
    model_->Fill(SelectJournalEntries(journal_, filter), filter.shorten);
    lbIlosc->setText(JournalCountText(model_->selection()));
    // The entry is looked up by pointer in the new selection. If it no longer passes the filter,
    // indexOf gives -1 and SelectRow clears the selection.
    SelectRow(static_cast<int>(model_->selection().entries.indexOf(const_cast<TDziennikItem*>(selected))));
    // The scroll value is set back after SelectRow, so the top row stays where it was even if
    // selecting moved the view.
    sgDziennik->verticalScrollBar()->setValue(top);
}

TDziennikItem* TeDziennikWertala::SelectedEntry() const
{
    const QModelIndex index = sgDziennik->currentIndex();
    // Only a row that is both current and selected counts. The empty placeholder row still gives
    // nullptr through EntryAt.
    if (!index.isValid() || !sgDziennik->selectionModel()->isRowSelected(index.row(), {}))
        return nullptr;
    return model_->EntryAt(index.row());
}

void TeDziennikWertala::SelectRow(int row)
{
    // A row with no entry clears the selection. Examples are -1 from indexOf and row 0 of an empty
    // grid.
    if (!model_->EntryAt(row)) {
        sgDziennik->selectionModel()->clear();
    } else {
        const QModelIndex index = model_->index(row, 0);
        sgDziennik->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // This is called directly so the preview is refreshed even when the current row did not change
    // and no signal fires.
    SelectionChanged();
}

void TeDziennikWertala::SelectionChanged()
{
    const TDziennikItem* entry = SelectedEntry();
    lbPodglad->clear();
    lbPodglad->addItems(entry ? JournalPreviewLines(*entry) : QStringList{QStringLiteral("(podgląd)")});
}

TDziennikItem& TeDziennikWertala::Selected(const QString& noneMessage) const
{
    TDziennikItem* entry = SelectedEntry();
    if (!entry)
        RaiseError(noneMessage);
    return *entry;
}

void TeDziennikWertala::miUsunClick()
{
    TDziennikItem* entry = SelectedEntry();
    if (!entry)
        return;
    // The grid row and the journal index differ because the grid shows only the filtered entries,
    // so each one is looked up separately.
    const int row = sgDziennik->currentIndex().row();
    const int index = journal_.IndexOf(entry);
    if (index < 0)
        return;
    // The grid, the journal, the file and the count label are updated without a Refill, so the
    // scroll position and the other rows stay as they are.
    model_->RemoveEntry(row);
    journal_.Delete(index);
    journal_.Save();
    lbIlosc->setText(JournalCountText(model_->selection()));
    // The selection moves to the row that now sits in the deleted one's place, or to the new last
    // row. With five entries, deleting row 2 selects the new row 2 and deleting row 4 selects row
    // 3. Deleting the only entry gives -1, which clears the selection.
    SelectRow(std::min(row, static_cast<int>(model_->selection().entries.size()) - 1));
}

void TeDziennikWertala::miEdytujClick()
{
    TDziennikItem& entry = Selected(QStringLiteral("Brak elementu do edycji"));
    // A cancelled dialog returns false, and then nothing is saved or refilled.
    if (!EditJournalEntry(entry))
        return;
    // Kept at once: an edit is a change like any other.
    journal_.Save();
    // A refill is needed because the edited fields can change the cell texts and whether the entry
    // still passes the filter.
    Refill();
}

void TeDziennikWertala::miZbiorowkaClick()
{
    TDziennikItem& entry = Selected(QStringLiteral("Brak elementu do zaznaczenia"));
    if (!IsPaymentOrder(entry.Kind()))
        RaiseError(QStringLiteral("To nie jest przelew"));
    entry.SetFlag(E::bByloNaZbiorowce, true);
    journal_.Save();
    // Only the preview is refreshed. The grid cells are left as they are.
    SelectionChanged();
    ShowMessage(QStringLiteral("Zaznaczyłem, że przelew był na zbiorówce.\r\n") +
                qel::MarkupPlainText(JournalLine(entry)));
}

void TeDziennikWertala::miDrukujClick()
{
    const qel::TableRows rows = JournalExportRows(model_->selection(), cbSkracaj->isChecked());
    // rows[0] holds the column titles, so the printed model has one row fewer than rows.
    QStandardItemModel printed(static_cast<int>(rows.size()) - 1, kJournalColumns);
    printed.setHorizontalHeaderLabels(rows[0]);
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 0; c < kJournalColumns; ++c)
            printed.setItem(r - 1, c, new QStandardItem(rows[r].value(c)));
    // kPrintCursor is shown while printing runs.
    qel::CursorScope printing(kPrintCursor);
    qel::PrintGridViaBrowser(&printed, {QStringLiteral("Dziennik Wertala")});
}

void TeDziennikWertala::miZachowajClick()
{
    // The file takes the full texts whatever the grid shows.
    SaveJournalSelection(model_->selection());
}

void TeDziennikWertala::bWydrukujJeszczeRazClick()
{
    const TDziennikItem& entry = Selected(QStringLiteral("Zaznacz jakiś druk na liście."));
    RaiseError(ReprintMessage(entry.Kind()));
}

PrintOutcome LastJobOutcome()
{
    // Only a job in Preview mode that printed nothing counts as PreviewOnly. Every other case
    // counts as Printed.
    return qel::LastPrintMode() == qel::PrintMode::Preview && !qel::LastJobPrinted() ? PrintOutcome::PreviewOnly
                                                                                     : PrintOutcome::Printed;
}

void ShowJournal()
{
    TeDziennikWertala window(Dziennik());
    qel::ExecModal(window);
}
