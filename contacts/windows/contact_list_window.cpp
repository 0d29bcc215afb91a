/*
 * Shows one contact database, users or contractors, in a dialog as a single column of mark-up
 * rows, with side buttons, a drop-down and context menu, and shortcuts to edit, copy, delete, add,
 * sort, move, search, remove clones and open the table view. ContactRowsModel reads each row from
 * the tQelList when the view asks for it and keeps only a cache of VAT summaries. After an action,
 * TeDane calls Refill to reset the model, refit row heights and reselect a remembered record. A
 * selection change updates the record counter and the description label, and it sets the session's
 * current user or contractor. Most changing actions end in Save, and done saves once more when the
 * dialog closes.
 */
#include "contacts/windows/contact_list_window.h"

#include "contacts/contact_databases.h"
#include "contacts/contact_list.h"
#include "contacts/windows/contact_editor_window.h"
#include "contacts/windows/contact_table_window.h"
#include "contacts/windows/vat_register_window.h"
#include "controls/clickable_label.h"
#include "core/cursors.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "core/pick_and_input.h"
#include "core/session.h"
#include "markup/markup_layout.h"
#include "text/strings.h"
#include "widgets/markup_cell_delegate.h"
#include "widgets/markup_label.h"
#include "whitelist/register_checks.h"
#include "widgets/named.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Selection background of the list; the constructor sets the selected text to black on it.
const QColor kSelection(0xF0, 0xF2, 0xE3);
// Background of a record whose domyslny flag is set; FitRowHeights also gives such rows a fourth
// line.
const QColor kDefaultRow(Qt::yellow);
// Put in front of the row mark-up of a record the database reports as unsaved, so searching and
// height measuring also see its text.
const QString kNotSavedMark = QStringLiteral("<font color=\"#C00000\"><b>(nie zapisany!)</b></font> ");

// The search text of the run, offered again by the next search.
struct ListSearch {
    QString text;
};

// Returns a reference to the text held in the session's ListSearch part, so an assignment to it
// lasts for the later searches of the session.
QString& LastSearch()
{
    return qel::CurrentSession().part<ListSearch>().text;
}

// Callers use this to choose between the current user and the current contractor.
bool IsUsers(const tQelList& database)
{
    return database.databaseIndex == qel::dbUsers;
}

}  // namespace

// --- ContactRowsModel ---------------------------------------------------------------

ContactRowsModel::ContactRowsModel(tQelList& database, QObject* parent)
    : QAbstractTableModel(parent), database_(database)
{
}

// Child indexes get no rows, which keeps the model flat; the count is read from the database on
// each call, with no copy kept.
int ContactRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : database_.Count();
}

int ContactRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

// dynamic_cast gives null when the stored object is not a tQelItem; data, SelectionChanged and the
// click handlers test for that.
tQelItem* ContactRowsModel::ItemAt(int row) const
{
    return dynamic_cast<tQelItem*>(database_.ItemAt(row));
}

QVariant ContactRowsModel::data(const QModelIndex& index, int role) const
{
    const tQelItem* item = ItemAt(index.row());
    if (role == Qt::DisplayRole) {
        if (!item)
            return QStringLiteral("-</b>");
        // A record whose save failed stays, marked, until a save succeeds.
        const bool contractors = database_.databaseIndex == qel::dbContractors;
        // The text is built on every call; for contractors it includes the VAT summary cached at
        // the last Refill and looked up by the record's NIP, and other databases pass an empty
        // summary.
        const QString row = ListRowText(*item, contractors ? VatSummaryOfNip(vatChecks_, item->dane[TDane::NIP]) : QString());
        return database_.IsUnsaved(item) ? kNotSavedMark + row : row;
    }
    // Default records get a yellow background; all other roles and rows fall through to an empty
    // variant.
    if (role == Qt::BackgroundRole && item && item->domyslny)
        return QBrush(kDefaultRow);
    return {};
}

// Only the single column has a caption; the constructor hides the vertical header.
QVariant ContactRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return QStringLiteral("dane kontrahenta");
    return {};
}

// The VAT summaries are reloaded between the begin and end of the reset, so the view re-reads rows
// only after the cache is current; for other databases vatChecks_ is never filled.
void ContactRowsModel::Refill()
{
    beginResetModel();
    if (database_.databaseIndex == qel::dbContractors)
        vatChecks_ = VatCheckSummaries();
    endResetModel();
}

// --- TeDane ---------------------------------------------------------------------

TeDane::TeDane(tQelList& database, const QString& title, QWidget* parent)
    : QDialog(parent),
      database_(database),
      model_(new ContactRowsModel(database, this)),
      sgBaza_(Named("sgBaza", new QTableView(this))),
      lbNrRekordu_(Named("lbNrRekordu", new QLabel(this))),
      lbZawartosc_(Named("lbZawartosc", new qel::MarkupLabel(this))),
      lbtytul_(Named("lbtytul", new TqelClickableLabel(title + QStringLiteral("..."), this)))
{
    setObjectName(QStringLiteral("eDane"));
    setWindowTitle(QStringLiteral("Dane"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    resize(720, 520);

    lbtytul_->setDotLeft(true);
    lbtytul_->setColor(QColor(0x40, 0x40, 0x40));
    QFont bold = lbtytul_->font();
    bold.setBold(true);
    lbtytul_->setFont(bold);
    QPalette titlePalette = lbtytul_->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    lbtytul_->setPalette(titlePalette);
    // One menu serves both as the title label's drop-down and as the right-click menu; BuildMenu
    // also registers its shortcuts on the dialog.
    QMenu* menu = BuildMenu();
    lbtytul_->setDropDownMenu(menu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
        // The point arrives in dialog coordinates, so it is mapped to the screen before the popup.
        menu->popup(mapToGlobal(at));
    });

    sgBaza_->setModel(model_);
    // The cells hold mark-up, so a delegate draws them rather than the plain item painter.
    sgBaza_->setItemDelegate(new MarkupCellDelegate(sgBaza_));
    sgBaza_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgBaza_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are never edited in place; a double-click opens the editor instead.
    sgBaza_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Up and Down go through the records; Tab leaves the list, however long it is.
    sgBaza_->setTabKeyNavigation(false);
    sgBaza_->verticalHeader()->hide();
    sgBaza_->horizontalHeader()->setStretchLastSection(true);
    // Every row shows three lines; fixed heights keep a large database fast.
    sgBaza_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Starting row height before FitRowHeights runs: with a 13-pixel line, 13 * 3 + 6 = 45 pixels.
    sgBaza_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() * 3 + 6);
    // Lets FitRowHeights set any height it computes without the header raising it to its own
    // minimum.
    sgBaza_->verticalHeader()->setMinimumSectionSize(1);
    QPalette gridPalette = sgBaza_->palette();
    gridPalette.setColor(QPalette::Highlight, kSelection);
    gridPalette.setColor(QPalette::HighlightedText, Qt::black);
    sgBaza_->setPalette(gridPalette);
    // currentRowChanged fires only when the current row changes, so SelectRow also calls
    // SelectionChanged itself.
    connect(sgBaza_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TeDane::SelectionChanged);
    connect(sgBaza_, &QTableView::doubleClicked, this, [this] { bEdycjaClick(); });
    // Viewport resizes reach eventFilter, which refits the row heights.
    sgBaza_->viewport()->installEventFilter(this);
    lbZawartosc_->setWordWrap(true);

    // Makes a named push button whose click calls the given handler through a pointer to member.
    const auto button = [this](const char* name, const QString& caption, void (TeDane::*handler)()) {
        auto* b = Named(name, new QPushButton(caption, this));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("<b>Baza danych</b>"), this));
    side->addWidget(new QLabel(QStringLiteral("<b>Elementy</b>"), this));
    side->addWidget(button("bEdycja", QStringLiteral("Edycja..."), &TeDane::bEdycjaClick));
    side->addWidget(button("bDodajKopie", QStringLiteral("Dodaj kopię..."), &TeDane::bDodajKopieClick));
    side->addWidget(button("bUsun", QStringLiteral("Usuń"), &TeDane::bUsunClick));
    side->addWidget(button("bDodaj", QStringLiteral("Dodaj nowego..."), &TeDane::bDodajClick));
    side->addWidget(new QLabel(QStringLiteral("<b>Serwis</b>"), this));
    side->addWidget(button("bSortuj", QStringLiteral("Sortuj..."), &TeDane::bSortujClick));
    auto* exports = Named("lbEksportImport", new TqelClickableLabel(QStringLiteral("Eksport, import..."), this));
    // This label opens the same table window as the bTabela button.
    connect(exports, &TqelClickableLabel::clicked, this, &TeDane::bTabelaClick);
    side->addWidget(exports);
    side->addWidget(button("bTabela", QStringLiteral("Pokaż jako tabelę..."), &TeDane::bTabelaClick));
    side->addWidget(button("bKlony", QStringLiteral("Usuń zbędne klony"), &TeDane::bKlonyClick));
    auto* search = Named("lbWyszukaj", new TqelClickableLabel(QStringLiteral("Wyszukaj"), this));
    connect(search, &TqelClickableLabel::clicked, this, &TeDane::lbWyszukajClick);
    // Ctrl+F searches from anywhere in the window, without going to the label.
    auto* find = Named("acWyszukaj", new QAction(this));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    // The search label's tooltip shows the platform's text for the find shortcut.
    search->setToolTip(find->shortcut().toString(QKeySequence::NativeText));
    addAction(find);
    connect(find, &QAction::triggered, this, &TeDane::lbWyszukajClick);
    side->addWidget(search);
    side->addStretch();
    auto* up = Named("bWGore", new QPushButton(QStringLiteral(" < w górę "), this));
    up->setToolTip(QStringLiteral("przenieś element w górę listy"));
    // Minus one moves the selected record one row up; the down button passes plus one.
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    auto* down = Named("bWDol", new QPushButton(QStringLiteral(" w dół > "), this));
    down->setToolTip(QStringLiteral("przenieś element w dół listy"));
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    side->addWidget(up);
    side->addWidget(down);
    auto* close = Named("bZamknij", new QPushButton(QStringLiteral("Zamknij"), this));
    // This button accepts, so ShowContactListWindow returns true; done saves whichever way the
    // dialog closes.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(sgBaza_, 1);
    left->addWidget(lbNrRekordu_);
    left->addWidget(lbZawartosc_);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtytul_);
    layout->addLayout(body, 1);
    // Tab goes from the title (its menu) down to the list, which has the focus first.
    QWidget::setTabOrder(lbtytul_, sgBaza_);
    sgBaza_->setFocus();

    // The current record of this database is shown selected.
    tQelItem* current = IsUsers(database_) ? CurrentUser() : CurrentContractor();
    // When the current record is null or IndexOf does not find it, Refill selects row 0, or
    // nothing when the list is empty.
    Refill(current);
}

QMenu* TeDane::BuildMenu()
{
    auto* menu = Named("pmDodatkoweFunkcje", new QMenu(this));
    // Each entry is added both to the menu and to the dialog, so its shortcut works while the menu
    // is closed; WindowShortcut limits it to this window.
    const auto item = [this, menu](const QString& caption, const QKeySequence& keys, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item(QStringLiteral("Nowy"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bDodajClick(); });
    item(QStringLiteral("Dodaj kopię"), {}, [this] { bDodajKopieClick(); });
    menu->addSeparator();
    item(QStringLiteral("Usuń"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { bUsunClick(); });
    menu->addSeparator();
    item(QStringLiteral("Sortuj"), {}, [this] { bSortujClick(); });
    item(QStringLiteral("Przenieś w górę listy"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { Move(-1); });
    item(QStringLiteral("Przenieś w dół listy"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { Move(1); });
    menu->addSeparator();
    item(QStringLiteral("Sprawdź w wykazie VAT"), {}, [this] { bBialaListaClick(); });
    menu->addSeparator();
    item(QStringLiteral("Pokaż w tabeli"), QKeySequence(Qt::CTRL | Qt::Key_T), [this] { bTabelaClick(); });
    // Both table entries open the same table window.
    item(QStringLiteral("Drukowanie, eksport, import..."), {}, [this] { bTabelaClick(); });
    menu->addSeparator();
    item(QStringLiteral("Zamknij"), {}, [this] { accept(); });
    return menu;
}

void TeDane::bBialaListaClick()
{
    tQelItem* item = SelectedItem();
    if (!item)
        RaiseError(QStringLiteral("Zaznacz kontrahenta na liście."));
    // The VAT register is opened with the record's NIP and account; the Refill after it reloads
    // the VAT summaries shown in contractor rows.
    ShowVatRegister(item->dane[TDane::NIP], item->dane[TDane::Konto], nullptr, this);
    Refill(item);
}

int TeDane::SelectedRow() const
{
    const QModelIndex index = sgBaza_->currentIndex();
    // Returns -1 when there is no current index or its row is not selected, so a current index
    // left after clearing the selection is not taken as a selection.
    return index.isValid() && sgBaza_->selectionModel()->isRowSelected(index.row(), {}) ? index.row() : -1;
}

tQelItem* TeDane::SelectedItem() const
{
    return model_->ItemAt(SelectedRow());
}

void TeDane::SelectRow(int row)
{
    // Out-of-range rows, -1 included, clear both the selection and the current index.
    if (row < 0 || row >= model_->rowCount()) {
        sgBaza_->clearSelection();
        sgBaza_->setCurrentIndex({});
        SelectionChanged();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    sgBaza_->setCurrentIndex(index);
    // ClearAndSelect with Rows replaces any previous selection with the whole row.
    sgBaza_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sgBaza_->scrollTo(index);
    SelectionChanged();
}

void TeDane::Refill(const tQelItem* keep)
{
    // The model is reset before the heights are fitted and before the kept record is looked up,
    // since both read the new rows.
    model_->Refill();
    FitRowHeights();
    const int row = keep ? database_.IndexOf(keep) : -1;
    // For example, keep found at index 5 selects row 5; keep missing with 3 rows selects row 0;
    // with no rows the selection is cleared.
    SelectRow(row >= 0 ? row : (model_->rowCount() > 0 ? 0 : -1));
}

bool TeDane::eventFilter(QObject* watched, QEvent* event)
{
    // The column stretches with the list: a new width wraps the names anew.
    if (watched == sgBaza_->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != static_cast<QResizeEvent*>(event)->size().width())
        FitRowHeights();
    return QDialog::eventFilter(watched, event);
}

void TeDane::FitRowHeights()
{
    // Three lines a row, four for a default record; a name too long for the
    // column wraps, and its row grows so that the address and the NIP stay in sight.
    const int lines = QFontMetrics(font()).height();
    // The one column stretches over the list; the viewport has its width first.
    const QRect text(0, 0, sgBaza_->viewport()->width() - 4, std::numeric_limits<int>::max() / 2);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const tQelItem* item = model_->ItemAt(row);
        // With 13-pixel lines a plain row gets 45 pixels and a default row 58, unless the measured
        // mark-up plus 6 is taller.
        int height = lines * (item && item->domyslny ? 4 : 3) + 6;
        // Before the viewport has a usable width only the line-based heights are set; a later
        // resize passes through eventFilter and measures again.
        if (text.width() > 0) {
            const QString markup = model_->data(model_->index(row, 0), Qt::DisplayRole).toString();
            height = std::max(height, qel::MeasureMarkup(markup, text, sgBaza_->font(), sgBaza_->viewport()).height + 6);
        }
        // Every row is measured and resized on each call, so the work grows with the size of the
        // database.
        sgBaza_->verticalHeader()->resizeSection(row, height);
    }
}

void TeDane::SelectionChanged()
{
    const int row = SelectedRow();
    tQelItem* item = model_->ItemAt(row);
    // With nothing selected, row is -1, so the counter gets 0 out of the row count.
    lbNrRekordu_->setText(ElementCountText(row + 1, model_->rowCount()));
    lbZawartosc_->setText(ListDescription(item));
    // Without an item the labels still change, but the session's current record stays as it was.
    if (!item)
        return;
    // Selecting a row makes it the session's current user or contractor; other databases only
    // update the labels.
    if (IsUsers(database_))
        SetCurrentUser(item);
    else if (database_.databaseIndex == qel::dbContractors)
        SetCurrentContractor(item);
}

void TeDane::Save(const tQelItem* changed)
{
    database_.SaveChange(changed);
    // Repaints the visible rows so an unsaved mark added or removed by SaveChange shows without a
    // model reset.
    sgBaza_->viewport()->update();
}

void TeDane::Forget(const tQelItem* item)
{
    // Called before a record leaves the database, so the session does not keep pointing at it as
    // its current user or contractor.
    if (CurrentUser() == item)
        SetCurrentUser(nullptr);
    if (CurrentContractor() == item)
        SetCurrentContractor(nullptr);
}

void TeDane::bEdycjaClick()
{
    tQelItem* item = SelectedItem();
    // Without a selection, the click adds a record only when the list is empty; otherwise it does
    // nothing.
    if (!item) {
        if (model_->rowCount() == 0)
            bDodajClick();
        return;
    }
    // The result of EditContact is not checked, so the list is refilled and saved after a
    // cancelled edit as well.
    EditContact(*item, false, ContactGroups(database_));
    // Refill comes before Save so the edited row is shown and stays selected; Save then repaints
    // any unsaved mark.
    Refill(item);
    Save(item);
}

void TeDane::bDodajKopieClick()
{
    const tQelItem* selected = SelectedItem();
    if (!selected)
        RaiseError(QStringLiteral("Nie zaznaczyłeś żadnego elementu!"));
    // The copy stays owned by the unique_ptr until EditContact confirms, so a cancelled edit frees
    // it; after release the pointer goes to database_.Add.
    auto copy = std::make_unique<tQelItem>();
    copy->Assign(selected);
    if (!EditContact(*copy, true, ContactGroups(database_)))
        return;
    tQelItem* added = copy.release();
    database_.Add(added);
    Refill(added);
    Save(added);
}

void TeDane::bUsunClick()
{
    tQelItem* item = SelectedItem();
    if (!item)
        RaiseError(QStringLiteral("Nie zaznaczyłeś żadnego elementu!"));
    // Left unanswered, the question keeps the record.
    if (!ShowGuardedQuestion(QStringLiteral("%Czy chcesz usunąć ten element z bazy?\r\n") + OneLineSummary(item->dane)))
        return;
    // The row is taken before Forget and Delete and is used afterwards to choose the neighbour to
    // select.
    const int row = database_.IndexOf(item);
    Forget(item);
    database_.Delete(row);
    Save();
    // For example, deleting row 2 of 5 leaves 4 rows and selects row 2, the former row 3, while
    // deleting row 4 of 5 selects row 3.
    Refill(model_->ItemAt(std::min(row, database_.Count() - 1)));
}

void TeDane::bDodajClick()
{
    std::unique_ptr<tQelItem> item = NewContact(ContactGroups(database_));
    // NewContact gives null when no record is made, and then nothing is added or saved.
    if (!item)
        return;
    tQelItem* added = item.release();
    database_.Add(added);
    Refill(added);
    Save(added);
}

void TeDane::bSortujClick()
{
    const int key = AskSortOrder();
    // A negative key means that no order was chosen.
    if (key < 0)
        return;
    // The record is remembered by pointer, so it stays selected at its new position after sorting.
    const tQelItem* keep = SelectedItem();
    SortContacts(database_, key);
    Refill(keep);
    Save();
}

// Save is not called here; the new order is written by the next Save, at the latest the one in
// done.
void TeDane::Move(int delta)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // MoveContact returns the record's new row, which is then selected.
    const int moved = MoveContact(database_, row, delta);
    model_->Refill();
    SelectRow(moved);
}

void TeDane::lbWyszukajClick()
{
    const QString text = qel::AskText(QStringLiteral("Wyszukaj"), QStringLiteral("Podaj szukany ciąg znaków"),
                                      LastSearch());
    if (text.isEmpty())
        return;
    // Stored before the search, so it is offered again even when nothing matches.
    LastSearch() = text;
    const int n = model_->rowCount();
    // The search starts at the first row each time, not at the selection, so repeating it finds
    // the same first match.
    for (int row = 0; row < n; ++row) {
        // The case-insensitive match is done on the row text with its tags stripped, so the
        // unsaved mark and the VAT summary can match as well.
        const QString cell = qel::MarkupPlainText(model_->data(model_->index(row, 0), Qt::DisplayRole).toString());
        if (ContainsNoCase(text, cell)) {
            SelectRow(row);
            return;
        }
    }
    RaiseError(QStringLiteral("Nic nie znalazłem!"));
}

void TeDane::bTabelaClick()
{
    const tQelItem* keep = SelectedItem();
    // The table window works on the same database object.
    ShowContactTableWindow(database_);
    // The table may have deleted the selected record: only a record still in the database is kept.
    Refill(database_.IndexOf(keep) >= 0 ? keep : nullptr);
}

void TeDane::bKlonyClick()
{
    TakenOutClones clones;
    // The hourglass is restored on the normal path and also, before the exception is rethrown,
    // when TakeOutClones throws.
    qel::ShowHourglass();
    try {
        TakeOutClones(database_, clones);
    } catch (...) {
        qel::RestoreNormalCursor();
        throw;
    }
    qel::RestoreNormalCursor();
    // Records taken out may be the session's current user or contractor, so those references are
    // cleared.
    for (const qel::Persistent* item : clones.items)
        Forget(dynamic_cast<const tQelItem*>(item));
    // The compacted list is shown before the question, so the counts in it match what is on
    // screen.
    Refill(SelectedItem());
    const bool keep = ShowMessage(QStringLiteral("Przed kompaktowaniem w bazie było %1 pozycji, teraz jest %2. "
                                                 "Czy tak zostawić?")
                                      .arg(clones.countBefore)
                                      .arg(clones.countAfter));
    if (keep) {
        // An empty name means no backup file was written, and then no message is shown.
        const QString name = SaveClones(clones);
        if (!name.isEmpty())
            ShowMessage(QStringLiteral("*Na wszelki wypadek usunięte elementy zapisałem w pliku:\r\n") + name +
                        QStringLiteral("\r\nW razie czego będziesz mógł odtworzyć te dane."));
    } else {
        // A no answer puts the clones back; a current user or contractor cleared above stays
        // cleared.
        PutClonesBack(database_, clones);
        Refill(SelectedItem());
    }
    // Saved after either answer.
    Save();
}

void TeDane::done(int result)
{
    // Accept, reject and closing the window all pass through done, so the database is saved once
    // more whichever way the dialog closes.
    Save();
    QDialog::done(result);
}

bool ShowContactListWindow(tQelList& database, const QString& title)
{
    TeDane window(database, title);
    // The dialog lives on the stack and runs modally; only mrOk gives true.
    return qel::ExecModal(window) == qel::mrOk;
}
