/*
 * Shows a filterable four-column picker over a contact database so the caller can pick one record.
 * PickerRowsModel keeps the database positions that match the filter text; SetFilter rebuilds that
 * list, Refresh rebuilds it after the database has changed, and ItemAt maps a visible row back to
 * its record. TeWybierzKontrahenta keeps the chosen record selected through filtering, sorting and
 * editing by remembering its pointer and calling Select afterwards. PickContact runs the dialog
 * and raises an error when nothing is picked. PickUser and PickContractor make the pick the
 * session's current record, and the Require functions pick when there is none or when the settings
 * ask for a pick every time.
 */
#include "contacts/windows/contact_picker_window.h"

#include "contacts/contact_databases.h"
#include "contacts/windows/contact_list_window.h"
#include "core/app_state.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "widgets/markup_cell_delegate.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Widths before scaling; the constructor multiplies them by the font's width factor.
constexpr int kColumnWidths[] = {38, 49, 83, 339};
// A cell's text is drawn inset from its grid lines.
constexpr int kCellPadding = 8;

}  // namespace

// --- PickerRowsModel ------------------------------------------------------------------

PickerRowsModel::PickerRowsModel(tQelList& database, QObject* parent)
    : QAbstractTableModel(parent), database_(database), filter_(database), rows_(filter_.Matching(QString()))
{
}

int PickerRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PickerRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

tQelItem* PickerRowsModel::ItemAt(int row) const
{
    // The range is checked here, then the visible row is mapped through rows_ to its database
    // position.
    return row >= 0 && row < rows_.size() ? dynamic_cast<tQelItem*>(database_.ItemAt(rows_[row])) : nullptr;
}

int PickerRowsModel::RowOf(const tQelItem* item) const
{
    const int position = item ? database_.IndexOf(item) : -1;
    // Gives -1 for null, for a record not in the database and for one the filter has left out of
    // rows_.
    return position < 0 ? -1 : static_cast<int>(rows_.indexOf(position));
}

QVariant PickerRowsModel::data(const QModelIndex& index, int role) const
{
    const tQelItem* item = ItemAt(index.row());
    if (!item)
        return {};
    if (role == Qt::DisplayRole)
        return PickerRowCells(index.row() + 1, item->dane).value(index.column());
    if (role == Qt::BackgroundRole && item->domyslny)
        return QBrush(Qt::yellow);
    return {};
}

QVariant PickerRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char16_t* const kHeaders[] = {u"lp<br>skrót</b>", u"NIP<br>REGON</b>", u"imię i nazwisko<br>firma</b>",
                                               u"adres<br>kod i miejscowość</b>"};
    // The vertical header and out-of-range sections get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= 4)
        return {};
    const QString markup = QString::fromUtf16(kHeaders[section]);
    // The header draws plain text: the line break kept, the tags dropped.
    if (role == Qt::DisplayRole)
        return QString(markup).replace(QStringLiteral("<br>"), QStringLiteral("\n")).remove(QStringLiteral("</b>"));
    return {};
}

void PickerRowsModel::SetFilter(const QString& text)
{
    beginResetModel();
    // The text is kept so that Refresh can apply it again after the database changes.
    text_ = text;
    rows_ = filter_.Matching(text);
    endResetModel();
}

void PickerRowsModel::Refresh()
{
    // The filter reloads its data from the database first; reapplying the same text then rebuilds
    // rows_ inside a model reset.
    filter_.Refresh();
    SetFilter(text_);
}

// --- TeWybierzKontrahenta ------------------------------------------------------------

TeWybierzKontrahenta::TeWybierzKontrahenta(tQelList& database, tQelItem* preselected, const QString& title,
                                           QWidget* parent)
    : QDialog(parent),
      database_(database),
      title_(title),
      model_(new PickerRowsModel(database, this)),
      eFiltr_(Named("eFiltr", new QLineEdit(this))),
      sgLista_(Named("sgLista", new QTableView(this))),
      lbAdres_(Named("lbAdres", new qel::MarkupLabel(this))),
      lbStatus_(Named("lbStatus", new QLabel(this))),
      bOK_(Named("bOK", new QPushButton(QStringLiteral("&OK"), this)))
{
    setObjectName(QStringLiteral("eWybierzKontrahenta"));
    setWindowTitle(QStringLiteral("Wybierz:  ") + title + QStringLiteral("..."));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(560, 460);

    auto* filterLabel = new QLabel(QStringLiteral("&Filtruj:"), this);
    filterLabel->setBuddy(eFiltr_);
    auto* choose = new QLabel(QStringLiteral("&Wybierz..."), this);
    // The ampersands make Alt+F focus the filter and Alt+W the list through these buddies.
    choose->setBuddy(sgLista_);

    sgLista_->setModel(model_);
    sgLista_->setItemDelegate(new MarkupCellDelegate(sgLista_));
    sgLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLista_->verticalHeader()->hide();
    sgLista_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row holds two lines: twice the line height plus 6.
    sgLista_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() * 2 + 6);
    // The designed widths are for Tahoma 8 (5 pixels a character on average);
    // the number column holds a NIP with its dashes whole, and the names and
    // addresses share the rest of the width, so nothing needs a scroll bar.
    const QFontMetrics metrics(font());
    // An average character width of 6 gives a scale of 1.2 and a last column of 339 * 1.2, about
    // 406 pixels; narrower fonts keep 1.0, so columns never shrink.
    const double scale = std::max(1.0, metrics.averageCharWidth() / 5.0);
    QHeaderView* columns = sgLista_->horizontalHeader();
    for (int c = 0; c < 4; ++c)
        sgLista_->setColumnWidth(c, static_cast<int>(kColumnWidths[c] * scale));
    // Column 1 is widened further when needed, to fit the sample number plus the padding.
    sgLista_->setColumnWidth(1, std::max(sgLista_->columnWidth(1),
                                         metrics.horizontalAdvance(QStringLiteral("000-000-00-00")) + kCellPadding));
    columns->setSectionResizeMode(0, QHeaderView::Fixed);
    columns->setSectionResizeMode(1, QHeaderView::Fixed);
    // Columns 2 and 3 share the remaining width, which is why the horizontal scroll bar can stay
    // off.
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    columns->setSectionResizeMode(3, QHeaderView::Stretch);
    columns->setMinimumHeight(metrics.height() * 2 + 6);
    sgLista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette gridPalette = sgLista_->palette();
    gridPalette.setColor(QPalette::Highlight, QColor(0xF0, 0xF2, 0xE3));
    gridPalette.setColor(QPalette::HighlightedText, Qt::black);
    sgLista_->setPalette(gridPalette);
    connect(sgLista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TeWybierzKontrahenta::SelectionChanged);
    // A double-click accepts with the clicked row current.
    connect(sgLista_, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(eFiltr_, &QLineEdit::textChanged, this, &TeWybierzKontrahenta::eFiltrChange);
    // The filter's key presses pass through eventFilter first.
    eFiltr_->installEventFilter(this);
    lbAdres_->setWordWrap(true);

    auto* sort = Named("bSortuj", new QPushButton(QStringLiteral("&Sortuj"), this));
    auto* edit = Named("bEdycja", new QPushButton(QStringLiteral("&Edycja bazy danych..."), this));
    auto* cancel = Named("bAnuluj", new QPushButton(QStringLiteral("&Anuluj"), this));
    // As the default button, OK takes Enter whenever it is enabled.
    bOK_->setDefault(true);
    connect(sort, &QPushButton::clicked, this, &TeWybierzKontrahenta::bSortujClick);
    connect(edit, &QPushButton::clicked, this, &TeWybierzKontrahenta::bEdycjaClick);
    connect(bOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(eFiltr_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sort);
    buttons->addWidget(edit);
    buttons->addStretch();
    buttons->addWidget(bOK_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(choose);
    layout->addWidget(sgLista_, 1);
    layout->addWidget(lbAdres_);
    layout->addWidget(lbStatus_);
    layout->addLayout(buttons);
    // OK is made first, for the selection to enable it; Tab follows the layout.
    const QList<QWidget*> tabOrder{eFiltr_, sgLista_, sort, edit, bOK_, cancel};
    // Chains each widget to the next, from the filter to Cancel.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // A null or filtered-out preselection leaves no current row, which also disables OK.
    Select(preselected);
}

tQelItem* TeWybierzKontrahenta::SelectedItem() const
{
    const QModelIndex index = sgLista_->currentIndex();
    // Only the current index counts here, not whether its row is also selected.
    return index.isValid() ? model_->ItemAt(index.row()) : nullptr;
}

void TeWybierzKontrahenta::Select(const tQelItem* item)
{
    const int row = model_->RowOf(item);
    if (row < 0) {
        // With no row, only the current index is cleared.
        sgLista_->setCurrentIndex({});
    } else {
        const QModelIndex index = model_->index(row, 0);
        sgLista_->setCurrentIndex(index);
        sgLista_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sgLista_->scrollTo(index);
    }
    // Called in both branches, because currentRowChanged may not fire when the current row stays
    // the same.
    SelectionChanged();
}

void TeWybierzKontrahenta::SelectionChanged()
{
    const tQelItem* item = SelectedItem();
    AddressBlockFlags flags;
    flags.correspondence = true;
    flags.delivery = true;
    lbAdres_->setText(item ? AddressBlock(item->dane, flags) : QString());
    // The 1-based visible row, or 0 when nothing is selected; the status also gets the record's
    // 1-based database position and the database size.
    const int row = item ? sgLista_->currentIndex().row() + 1 : 0;
    // Enter picks only a record that is there to be picked.
    bOK_->setEnabled(item != nullptr);
    lbStatus_->setText(PickerStatusText(row, model_->rowCount(), item ? database_.IndexOf(item) + 1 : 0,
                                        database_.Count()));
}

bool TeWybierzKontrahenta::eventFilter(QObject* watched, QEvent* event)
{
    // Down or Page Down in the filter goes on to the rows, to the first one
    // when none is selected, as a search field over a list does.
    if (watched == eFiltr_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // On an empty list the key is left to the line edit.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && model_->rowCount() > 0) {
            if (!SelectedItem())
                Select(model_->ItemAt(0));
            sgLista_->setFocus(Qt::TabFocusReason);
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TeWybierzKontrahenta::eFiltrChange()
{
    const tQelItem* keep = SelectedItem();
    model_->SetFilter(eFiltr_->text());
    // The record stays selected if it still matches the new filter; otherwise nothing is selected
    // and OK is disabled.
    Select(keep);
}

void TeWybierzKontrahenta::bSortujClick()
{
    const int key = AskSortOrder();
    if (key < 0)
        return;
    const tQelItem* keep = SelectedItem();
    SortContacts(database_, key);
    // The filter is rebuilt over the re-sorted database before the remembered record is looked up
    // again.
    model_->Refresh();
    Select(keep);
}

void TeWybierzKontrahenta::bEdycjaClick()
{
    const tQelItem* keep = SelectedItem();
    // The list window edits the same database; its result is not used.
    ShowContactListWindow(database_, title_);
    model_->Refresh();
    // The record may have been deleted there: only one still in the database is selected.
    Select(database_.IndexOf(keep) >= 0 ? keep : nullptr);
}

tQelItem* PickContact(tQelList& database, tQelItem* preselected, const QString& title)
{
    // An empty database with nothing preselected opens the list window so records can be added,
    // and returns null without raising an error.
    if (!preselected && database.Count() == 0) {
        ShowContactListWindow(database, title);
        return nullptr;
    }
    // A missing preselection, or one not found in this database, is replaced by DefaultElement.
    if (!preselected || database.IndexOf(preselected) < 0)
        preselected = DefaultElement(database, true);
    TeWybierzKontrahenta picker(database, preselected, title);
    // Cancel, or OK with no current row, gives null.
    tQelItem* picked = qel::ExecModal(picker) == qel::mrOk ? picker.SelectedItem() : nullptr;
    if (!picked)
        RaiseError(title + QStringLiteral(": Nic nie wybrano!"));
    return picked;
}

tQelItem* PickUser()
{
    tQelItem* picked = PickContact(Uzytkownicy(), CurrentUser(), QStringLiteral("Użytkownicy"));
    // Only a successful pick becomes the session's current user.
    if (picked)
        SetCurrentUser(picked);
    return picked;
}

tQelItem* PickContractor()
{
    tQelItem* picked = PickContact(Kontrahenci(), CurrentContractor(), QStringLiteral("Kontrahenci"));
    if (picked)
        SetCurrentContractor(picked);
    return picked;
}

tQelItem* RequireCurrentUser()
{
    // Picks only when there is no current user; if there is still none afterwards, the error is
    // raised.
    if (!CurrentUser())
        PickUser();
    if (!CurrentUser())
        RaiseError(QStringLiteral("Musisz wybrać użytkownika!"));
    return CurrentUser();
}

tQelItem* RequireCurrentContractor()
{
    // With the pick-every-time setting, a contractor is picked even when one is already current.
    if (!CurrentContractor() || qel::PickContractorEveryTime())
        PickContractor();
    if (!CurrentContractor())
        RaiseError(QStringLiteral("Musisz wybrać kontrahenta!"));
    return CurrentContractor();
}
