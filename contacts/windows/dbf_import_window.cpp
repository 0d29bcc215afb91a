/*
 * A three-page wizard that imports persons from a dBase table into the users or the contractors
 * database. Leaving the " Baza " page runs openTable, which opens the file and fills each person
 * field's list with the table's field names, preselected by the field's keys. Leaving " Pola "
 * runs fillRows, which reads the chosen fields and the code-page options into DbfRowsModel for
 * correction and row removal on " Treść ". The fast-end button runs finish, which imports the
 * rows, saves every user database and shows the target's contacts list. reachable_ keeps tab
 * clicks from skipping the page checks, and errors are raised and shown by the fast-end handler.
 */
#include "contacts/windows/dbf_import_window.h"

#include "contacts/contact_databases.h"
#include "contacts/windows/contact_list_window.h"
#include "controls/markup_radio.h"
#include "controls/tab_set.h"
#include "controls/wizard_button.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/table_files.h"
#include "dialogs/window_prompts.h"
#include "reference/banks.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"
#include "widgets/notebook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the first entry of every field list, so list index 0 means no table field and list index
// - 1 gives the table field's index, or -1 for none.
const QString kNoField = QStringLiteral("- (brak) - ");

// The list boxes of the fields page, by the person field each fills.
constexpr const char* kListNames[kDbfImportFields] = {"cbImieNazwisko", "cbFirma",   "cbAdres", "cbKod",  "cbMiasto",
                                                      "cbNIP",          "cbTelefon", "cbFaks",  "cbKonto"};

// Passed to ImportDbfRows as its one-argument bank lookup, with the second argument fixed at
// nullptr.
QString BankName(const QString& account)
{
    return BankNameOfAccount(account, nullptr);
}

QString DatabaseTitle(int database)
{
    // Any value other than qel::dbUsers is taken as the contractors.
    return database == qel::dbUsers ? QStringLiteral("Użytkownicy") : QStringLiteral("Kontrahenci");
}

tQelList& PersonDatabase(int database)
{
    return database == qel::dbUsers ? Uzytkownicy() : Kontrahenci();
}

}  // namespace

// --- DbfRowsModel -------------------------------------------------------------------

DbfRowsModel::DbfRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void DbfRowsModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int DbfRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DbfRowsModel::columnCount(const QModelIndex& parent) const
{
    // There is one column more than the import fields because column 0 holds "lp", which flags
    // keeps read-only.
    return parent.isValid() ? 0 : kDbfImportFields + 1;
}

QVariant DbfRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() gives an empty cell for a row shorter than the column count.
    return rows_[index.row()].value(index.column());
}

QVariant DbfRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return DbfImportColumns().value(section);
}

Qt::ItemFlags DbfRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 ("lp") can be selected but not edited; all other columns take corrections.
    return index.column() == 0 ? flags : flags | Qt::ItemIsEditable;
}

bool DbfRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QStringList& row = rows_[index.row()];
    // A short row is padded with empty strings before the write. For example, a row of 3 cells
    // edited at column 5 grows to 6 cells.
    while (row.size() <= index.column())
        row.append(QString());
    row[index.column()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

bool DbfRowsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The whole range must lie inside the rows, otherwise nothing is removed.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rows_.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    rows_.remove(row, count);
    endRemoveRows();
    return true;
}

// --- TeImportzDbf -------------------------------------------------------------------

TeImportzDbf::TeImportzDbf(int database, const QString& file, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeImportzDbf"));
    setWindowTitle(QStringLiteral("Import bazy z DBF"));
    setFont(qel::DesignFont());

    ts = Named("ts", new TqelTabSet(this));
    nb = Named("nb", new qel::Notebook(this));
    lbInfo = Named("lbInfo", new QLabel(this));
    QFont bold = lbInfo->font();
    bold.setBold(true);
    lbInfo->setFont(bold);
    // Each page name holds the tab caption and, after "|", the description that lbInfo shows.
    nb->addPage(QStringLiteral(" Baza |Wybierz bazę danych"), buildBaza());
    nb->addPage(QStringLiteral(" Pola |Wybierz pola, które chcesz importować"), buildPola());
    nb->addPage(QStringLiteral(" Treść |Sprawdź importowane dane, nanieś poprawki"), buildTresc());
    ts->setNotebook(nb);
    ts->setInfoLabel(lbInfo);
    // The info label starts with the first page's description.
    lbInfo->setText(TqelTabSetFlat::descriptionOfPageName(nb->pageName(0)));

    bWstecz = Named("bWstecz", new TqelDalejWsteczButton(this));
    bWstecz->setTabSet(ts);
    bWstecz->setRodzaj(TqelDAlejWstecz::dwWstecz);
    bWstecz->setAllowFastEnd(true);
    bDalej = Named("bDalej", new TqelDalejWsteczButton(this));
    bDalej->setTabSet(ts);
    bDalej->setRodzaj(TqelDAlejWstecz::dwDalej);
    bDalej->setAllowFastEnd(true);
    // The wizard moves forward only when the page's check passes. checkPage records the furthest
    // page reached.
    bDalej->onDalej = [this](int page, TqelDAlejWstecz, bool& allow) { allow = checkPage(page); };
    bDalej->onAfterFastEnd = [this](TqelDalejWsteczButton*) {
        // Errors raised by finish, including the "Przerwano." of a declined question, are shown
        // here and the wizard stays open.
        try {
            if (finish())
                accept();
        } catch (const std::exception& error) {
            ShowMessage(ErrorMessageOf(error));
        }
    };
    // The tabs lead back, never past the checks of the pages between.
    connect(ts, &TqelTabSet::clicked, this, [this] {
        if (ts->tabIndex() > reachable_)
            ts->setTabIndex(reachable_);
        // A click on an earlier tab lowers reachable_. For example, with reachable_ 2, clicking
        // tab 0 sets it to 0, and a later click on tab 2 lands on tab 0 until Dalej passes the
        // checks again.
        reachable_ = ts->tabIndex();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bWstecz);
    buttons->addWidget(bDalej);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ts);
    layout->addWidget(lbInfo);
    layout->addWidget(nb, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    (database == qel::dbUsers ? rbUzytkownicy : rbKontrahenci)->setChecked(true);
    ePlik->setText(file);
    ePlik->setFocus();
    qel::MoveOnWithEnter(this);
}

TeImportzDbf::~TeImportzDbf() = default;

QWidget* TeImportzDbf::buildBaza()
{
    auto* page = Named("tsBaza", new QWidget(this));
    ePlik = Named("ePlik", new QLineEdit(page));
    bPlik = Named("bPlik", new QPushButton(QStringLiteral("..."), page));
    bPlik->setFixedWidth(32);
    rbUzytkownicy = new QRadioButton(page);
    rbKontrahenci = new QRadioButton(page);
    auto* file = new QHBoxLayout;
    file->addWidget(ePlik, 1);
    file->addWidget(bPlik);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Wybierz zewnętrzną bazę danych, z której chcesz importować dane:"), page));
    layout->addLayout(file);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("Do której z podręcznych baz skopiować dane?"), page));
    layout->addLayout(MarkupRadioRow(rbUzytkownicy, QStringLiteral("rbUzytkownicy"),
                                     QStringLiteral("do bazy <b>użytkowników</b> czyli wystawców dokumentów"), page));
    layout->addLayout(MarkupRadioRow(rbKontrahenci, QStringLiteral("rbKontrahenci"),
                                     QStringLiteral("do bazy <b>kontrahentów</b> czyli odbiorców dokumentów"), page));
    layout->addStretch();
    connect(bPlik, &QPushButton::clicked, this, [this] { bPlikClick(); });
    return page;
}

QWidget* TeImportzDbf::buildPola()
{
    auto* page = Named("tsPola", new QWidget(this));
    auto* form = new QFormLayout;
    const auto& fields = DbfImportFields();
    for (int k = 0; k < kDbfImportFields; ++k) {
        // Each list is named from kListNames in field order and offers only kNoField until a table
        // is opened.
        lists_[k] = Named(kListNames[k], new QComboBox(page));
        lists_[k]->addItem(kNoField);
        form->addRow(fields[k].caption, lists_[k]);
    }
    cbCP852 = Named("cbCP852",
                    new QCheckBox(QStringLiteral("przekształć polskie litery z DOS (CP 852) na Windows (CP 1250)"), page));
    cbMazovia = Named("cbMazovia", new QCheckBox(QStringLiteral("stary DOS (Mazovia)"), page));
    cbDuzeMale = Named("cbDuzeMale", new QCheckBox(QStringLiteral("duże/małe litery"), page));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(cbCP852);
    auto* mazovia = new QHBoxLayout;
    mazovia->addSpacing(20);
    mazovia->addWidget(cbMazovia);
    layout->addLayout(mazovia);
    layout->addWidget(cbDuzeMale);
    layout->addStretch();
    return page;
}

QWidget* TeImportzDbf::buildTresc()
{
    auto* page = Named("tsTresc", new QWidget(this));
    auto* hint = new QLabel(QStringLiteral("Usuń te wiersze, których nie chcesz importować. Możesz poprawić ręcznie drobne "
                                           "błędy. Albo cofnij się i zmień ustawienia importu."),
                            page);
    hint->setWordWrap(true);
    // The rows model is owned by the dialog and is created here, so buildTresc must run before
    // fillRows or finish use rows_.
    rows_ = new DbfRowsModel(this);
    sgDane = Named("sgDane", new QTableView(page));
    sgDane->setModel(rows_);
    sgDane->setColumnWidth(0, 40);
    sgDane->verticalHeader()->hide();
    sgDane->verticalHeader()->setDefaultSectionSize(18);
    sgDane->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgDane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    auto* remove = Named("miUsunWiersze", new QAction(QStringLiteral("Usuń zaznaczone wiersze"), sgDane));
    // Delete acts only while the grid itself has focus, so pressing it inside a cell editor does
    // not remove rows.
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    sgDane->addAction(remove);
    sgDane->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(remove, &QAction::triggered, this, [this] { DeleteRows(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addWidget(sgDane, 1);
    return page;
}

int TeImportzDbf::chosenDatabase() const
{
    // When the users button is not checked, the target is the contractors.
    return rbUzytkownicy->isChecked() ? qel::dbUsers : qel::dbContractors;
}

void TeImportzDbf::bPlikClick()
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::OpenFile;
    p.title = QStringLiteral("Wybierz bazę danych");
    p.value = ePlik->text();
    // The dialog starts from the current path. Cancelling or returning an empty name keeps the
    // path as it was.
    p.items = qel::FileDialogFilters(QStringLiteral("Pliki dbf|*.dbf"));
    const qel::Reply reply = qel::Ask(p);
    if (reply.accepted() && !reply.text.isEmpty())
        ePlik->setText(reply.text);
}

void TeImportzDbf::DeleteRows()
{
    QList<int> chosen;
    // Whole selected rows are taken first, and only when there are none, the current cell's row.
    for (const QModelIndex& index : sgDane->selectionModel()->selectedRows())
        chosen.append(index.row());
    if (chosen.isEmpty() && sgDane->currentIndex().isValid())
        chosen.append(sgDane->currentIndex().row());
    // Rows are removed from the bottom up so that each removal leaves the indexes still to remove
    // unchanged. For example, with rows 2 and 5 selected, row 5 goes first, then row 2.
    std::sort(chosen.begin(), chosen.end(), std::greater<>());
    for (const int row : chosen)
        rows_->removeRow(row);
}

void TeImportzDbf::openTable()
{
    const QString file = ePlik->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        RaiseError(QStringLiteral("Wybierz jakiś plik bazy danych!"));
    if (file == openedFile_ && table_.IsOpen())
        return;  // the choices made for this table stay
    // Cleared before opening so that a failed open leaves no file name for the early return above
    // to match.
    openedFile_.clear();
    if (!table_.Open(file))
        RaiseError(table_.LastError());
    openedFile_ = file;
    QStringList names;
    for (const qel::DbfField& field : table_.Fields())
        names.append(field.name);
    const auto& fields = DbfImportFields();
    for (int k = 0; k < kDbfImportFields; ++k) {
        QComboBox* list = lists_[k];
        list->clear();
        list->addItem(kNoField);
        list->addItems(names);
        // The +1 shifts the preselected field past the kNoField entry at index 0.
        list->setCurrentIndex(PreselectDbfField(names, fields[k].keys) + 1);
    }
}

void TeImportzDbf::fillRows()
{
    std::array<int, kDbfImportFields> chosen{};
    // Each list index becomes a field index, or -1 for kNoField. For example, list index 3 gives
    // field 2. When every entry is -1, there is nothing to import and an error is raised.
    for (int k = 0; k < kDbfImportFields; ++k)
        chosen[k] = lists_[k]->currentIndex() - 1;
    if (std::all_of(chosen.begin(), chosen.end(), [](int field) { return field < 0; }))
        RaiseError(QStringLiteral("Wybierz przynajmniej jedno pole do importu!"));
    DbfTextOptions options;
    options.fromCp852 = cbCP852->isChecked();
    options.fromMazovia = cbMazovia->isChecked();
    options.properCase = cbDuzeMale->isChecked();
    // Repainting only: a click meanwhile would act on a grid half filled.
    rows_->setRows(DbfImportRows(table_, chosen, options,
                                 [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }));
}

bool TeImportzDbf::checkPage(int page)
{
    // The first page opens the table and the second builds the rows. An empty result sends the
    // wizard back to the first page and refuses to move on.
    if (page == 0)
        openTable();
    if (page == 1) {
        fillRows();
        if (rows_->rowCount() == 0) {
            ShowMessage(QStringLiteral("Ale niestety nie ma w tej bazie żadnych danych..."));
            ts->setTabIndex(0);
            return false;
        }
    }
    // Only a page that passed its check raises the furthest reachable page.
    reachable_ = page + 1;
    return true;
}

bool TeImportzDbf::finish()
{
    const QList<QStringList>& rows = rows_->rows();
    // At least one row must hold data, going by DbfRowHasData.
    if (std::none_of(rows.begin(), rows.end(), DbfRowHasData))
        RaiseError(QStringLiteral("Nie ma czego importować!"));
    if (!ShowMessage(QStringLiteral("?Czy na pewno zaimportować wyświetlone dane?")))
        RaiseError(QStringLiteral("Przerwano."));
    const int database = chosenDatabase();
    tQelList& target = PersonDatabase(database);
    // The rows shown, with their corrections and removals, are what is imported into the chosen
    // database.
    imported_ = ImportDbfRows(target, rows, BankName);
    // Saved before anything else is shown, so that nothing imported waits on a window.
    qel::SaveAllUserDatabases();
    ShowMessage(QStringLiteral("*Ilość zaimportowanych danych: ") + QString::number(imported_));
    // The contacts list of the database that received the persons is shown, under that database's
    // title.
    ShowContactListWindow(target, DatabaseTitle(database));
    return true;
}

bool ShowDbfImport(QWidget* owner, int database, const QString& file)
{
    TeImportzDbf window(database, file, owner);
    // The result is true only when the wizard was accepted and at least one person was added.
    return qel::ExecModal(window) == QDialog::Accepted && window.imported() > 0;
}
