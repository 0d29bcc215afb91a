/*
 * Shows the contract register as a filtered, sorted grid and runs the actions on the selected
 * contract. The model only holds the pointers in shown_ and builds each cell when it is drawn.
 * filter() reads the panels into a ContractFilter. refresh() runs ShownContracts with it, refills
 * the model and summary, reselects the previous contract and re-enables the buttons. Every button
 * and menu action goes through guarded, so an exception raised inside it becomes a message box.
 * The filter fields are restored from form storage before the first refresh. done() saves them and
 * all user databases.
 */
#include "contracts/windows/contract_register_window.h"

#include "contracts/contract_database.h"
#include "contracts/windows/contract_editor_window.h"
#include "contracts/windows/contract_printing.h"
#include "contracts/windows/new_contract_window.h"
#include "controls/clickable_label.h"
#include "controls/color_button.h"
#include "controls/qel_panel.h"
#include "core/database.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "journal/windows/journal_view_window.h"
#include "platform/clock.h"
#include "print/windows/print_job.h"
#include "print/windows/table_printing.h"
#include "text/dates.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/markup_cell_delegate.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using C = TUmowa;

// Height of every grid row in pixels. The vertical header is set to Fixed, so rows never resize to
// their content.
constexpr int kRowHeight = 35;
// One width in pixels for each of the nine columns columnCount reports. The last column still
// stretches, because the horizontal header stretches its last section.
constexpr int kColumnWidths[] = {40, 110, 190, 90, 90, 100, 90, 90, 200};

// Today as a TDateTime, the form the model and ContractRowCells take for date-dependent cells.
TDateTime Today()
{
    return qel::ToDateTime(qel::Today());
}

// The desktop's calculator, the first one found.
bool StartCalculator()
{
    // Tried in this order, and only the first one found on PATH is started. It is started
    // detached, so it outlives the dialog. Its start result is returned as is: a found calculator
    // that fails to start does not fall through to the next name.
    for (const char* name : {"gnome-calculator", "kcalc", "qalculate-gtk", "galculator", "mate-calc", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

// Whether a filter panel takes part: expanded, also while the window is not shown yet.
bool Expanded(const TqelPanel* panel)
{
    // Any height above 5 px counts as expanded. A disabled panel never takes part, whatever its
    // height.
    return panel->height() > 5 && panel->isEnabled();
}

}  // namespace

int ContractGridModel::rowCount(const QModelIndex& parent) const
{
    // With 3 contracts shown there are 3 rows. With none there is 1 row, whose cells data() leaves
    // empty because its index is not below shown_.size().
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(shown_.size()));
}

int ContractGridModel::columnCount(const QModelIndex& parent) const
{
    // Nine columns, matching kColumnWidths and the width loop in the constructor.
    return parent.isValid() ? 0 : 9;
}

QVariant ContractGridModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served. The placeholder row of an empty list falls out here because row
    // 0 is not below size 0.
    if (role != Qt::DisplayRole || index.row() >= shown_.size())
        return {};
    // The cells are rebuilt on every request. For example, row index 4 is contract shown_[4] with
    // ordinal 5. value() gives an empty string for a column past the end of the cell list.
    return ContractRowCells(*shown_[index.row()], index.row() + 1, today_).value(index.column());
}

QVariant ContractGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // value() gives an empty title for a section outside the list.
    return titles_.value(section);
}

void ContractGridModel::Fill(const QList<TUmowa*>& shown, TDateTime today)
{
    // The reset brackets the swap of shown_, so the view drops its rows before the old pointers
    // are replaced.
    beginResetModel();
    shown_ = shown;
    today_ = today;
    // The titles are built once, on the first Fill, and kept for later refills.
    if (titles_.isEmpty()) {
        // The header draws plain text: the two lines of each title as two lines.
        titles_ = ContractColumnTitles();
        for (QString& title : titles_)
            title = title.replace(QStringLiteral("<br>"), QStringLiteral("\n")).remove(QStringLiteral("</b>"));
    }
    endResetModel();
}

TeModulUmowy::TeModulUmowy(tQelList& contracts, QWidget* parent)
    : QDialog(parent), contracts_(contracts), model_(new ContractGridModel(this))
{
    setObjectName(QStringLiteral("TeModulUmowy"));
    setWindowTitle(QStringLiteral("Umowy zlecenia i o dzieło"));
    setFont(qel::DesignFont());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    sgUmowy = Named("sgUmowy", new QTableView(this));
    sgUmowy->setModel(model_);
    sgUmowy->setItemDelegate(new MarkupCellDelegate(sgUmowy));
    sgUmowy->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgUmowy->setSelectionMode(QAbstractItemView::SingleSelection);
    sgUmowy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgUmowy->verticalHeader()->hide();
    sgUmowy->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgUmowy->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgUmowy->horizontalHeader()->setStretchLastSection(true);
    // Filling once with an empty list gives the header its titles and nine sections before
    // setColumnWidth is applied to them.
    model_->Fill({}, Today());
    for (int c = 0; c < 9; ++c)
        sgUmowy->setColumnWidth(c, kColumnWidths[c]);
    lbPodsumowanie = Named("lbPodsumowanie", new qel::MarkupLabel(this));

    // Filters.
    auto* side = new QVBoxLayout;
    auto* kind = new QWidget(this);
    auto* kindGrid = new QGridLayout(kind);
    const auto check = [this](const char* name, const char* caption) {
        return Named(name, new QCheckBox(QString::fromUtf8(caption), this));
    };
    cbZlecenia = check("cbZlecenia", "zlecenia");
    cbODzielo = check("cbODzielo", "o dzieło");
    cbWykonane = check("cbWykonane", "wykonane");
    cbNieWykonane = check("cbNieWykonane", "nie wykonane");
    cbZaplacone = check("cbZaplacone", "zapłacone");
    cbNieZaplacone = check("cbNieZaplacone", "nie zapłacone");
    cbPrzelewem = check("cbPrzelewem", "przelewem");
    cbGotowka = check("cbGotowka", "gotówką");
    // Each row holds an opposing pair of filters, laid out side by side in grid row r.
    const QCheckBox* pairs[4][2] = {{cbZlecenia, cbODzielo}, {cbWykonane, cbNieWykonane}, {cbZaplacone, cbNieZaplacone},
                                    {cbPrzelewem, cbGotowka}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            kindGrid->addWidget(const_cast<QCheckBox*>(pairs[r][c]), r, c);
    // addPanel reparents the grid widget into the panel.
    pRodzaj = addPanel("pRodzaj", "Filtruj wg rodzaju", kind, side);

    auto* content = new QWidget(this);
    auto* contentGrid = new QGridLayout(content);
    eZleceniodawca = Named("eZleceniodawca", new QLineEdit(content));
    eWykonawca = Named("eWykonawca", new QLineEdit(content));
    ePrzedmiot = Named("ePrzedmiot", new QLineEdit(content));
    eNumer = Named("eNumer", new QLineEdit(content));
    int row = 0;
    // Each label and its edit fill one grid row, rows 0 to 3 in this order.
    for (const auto& [label, edit] : {std::pair{"Zleceniodawca:", eZleceniodawca}, std::pair{"Wykonawca:", eWykonawca},
                                      std::pair{"Przedmiot:", ePrzedmiot}, std::pair{"Numer:", eNumer}}) {
        contentGrid->addWidget(new QLabel(QString::fromUtf8(label), content), row, 0);
        contentGrid->addWidget(edit, row++, 1);
    }
    pZawartosc = addPanel("pZawartosc", "Filtruj wg zawartości", content, side);

    auto* dates = new QWidget(this);
    auto* datesGrid = new QGridLayout(dates);
    cbRodzajDaty = Named("cbRodzajDaty", new QComboBox(dates));
    // filter() casts the item index straight to ContractDateKind, so item i must stand for enum
    // value i.
    cbRodzajDaty->addItems(ContractDateKindNames());
    deOd = Named("deOd", new qel::DateEdit(dates));
    deDo = Named("deDo", new qel::DateEdit(dates));
    datesGrid->addWidget(cbRodzajDaty, 0, 0, 1, 2);
    datesGrid->addWidget(new QLabel(QStringLiteral("od"), dates), 1, 0);
    datesGrid->addWidget(deOd, 1, 1);
    datesGrid->addWidget(new QLabel(QStringLiteral("do"), dates), 2, 0);
    datesGrid->addWidget(deDo, 2, 1);
    pDaty = addPanel("pDaty", "Zakres dat", dates, side);

    auto* sort = new QWidget(this);
    auto* sortLayout = new QVBoxLayout(sort);
    cbSortowanie = Named("cbSortowanie", new QComboBox(sort));
    // filter() casts the item index straight to ContractSortKey, so the item order must match the
    // enum.
    cbSortowanie->addItems(ContractSortKeyNames());
    cbWstecz = Named("cbWstecz", new QCheckBox(QStringLiteral("wstecz od najnowszej"), sort));
    // This is only the initial state. Form storage may restore another value below.
    cbWstecz->setChecked(true);
    sortLayout->addWidget(cbSortowanie);
    sortLayout->addWidget(cbWstecz);
    pSortowanie = addPanel("pSortowanie", "Sortuj wg", sort, side);
    auto* filterButtons = new QHBoxLayout;
    side->addLayout(filterButtons);
    addAction("bWlaczFiltr", "Włącz filtr", &TeModulUmowy::refresh, filterButtons);
    addAction("bPokazWszystkie", "Pokaż wszystkie", &TeModulUmowy::showAll, filterButtons);

    // Actions.
    auto* actions = new QVBoxLayout;
    addAction("bNowa", "Nowa umowa", &TeModulUmowy::newContract, actions);
    // Buttons that need a selected contract are kept, so updateActions can enable or disable them.
    bEdycja = addAction("bEdycja", "Edycja umowy", &TeModulUmowy::editContract, actions);
    bDrukuj = addAction("bDrukuj", "Drukuj tę umowę", &TeModulUmowy::printContract, actions);
    bUsun = addAction("bUsun", "Usuń umowę", &TeModulUmowy::removeContract, actions);
    bKlon = addAction("bKlon", "Klon - nowa na to samo", &TeModulUmowy::cloneContract, actions);
    bRachunek = addAction("bRachunek", "Drukuj rachunek do umowy", &TeModulUmowy::printBill, actions);
    bPokwitowanie = addAction("bPokwitowanie", "Drukuj pokwitowanie", &TeModulUmowy::printReceipt, actions);
    bWykonana = addAction("bWykonana", "Oznacz jako wykonaną", &TeModulUmowy::markDone, actions);
    bZaplacona = addAction("bZaplacona", "Oznacz jako zapłaconą", &TeModulUmowy::markPaid, actions);
    actions->addSpacing(12);
    addAction("bWykaz", "Drukuj wykaz umów", &TeModulUmowy::printList, actions);
    auto* journal = Named("bDziennik", new QPushButton(QStringLiteral("Dziennik Wertala"), this));
    connect(journal, &QPushButton::clicked, this, [this] {
        // The journal window runs modally on the stack and is gone when the lambda returns.
        TeDziennikWertala window(Dziennik(), this);
        qel::ExecModal(window);
    });
    actions->addWidget(journal);
    auto* save = Named("bZapiszWszystko", new QPushButton(QStringLiteral("zapisz wszystko"), this));
    connect(save, &QPushButton::clicked, this, [] { qel::SaveAllUserDatabases(); });
    auto* calculator = Named("bKalkulator", new QPushButton(QStringLiteral("kalkulator"), this));
    connect(calculator, &QPushButton::clicked, this, [] {
        // A message appears only when no known calculator is found, or when the found one fails to
        // start.
        if (!StartCalculator())
            ShowMessage(QStringLiteral("Nie znalazłem kalkulatora na tym komputerze."));
    });
    actions->addWidget(save);
    actions->addWidget(calculator);
    actions->addStretch();
    auto* close = Named("bZamknij", new TqelColorButton(this));
    close->setKind(TqelColorButton::Kind::Close);
    actions->addWidget(close);

    auto* menu = new QMenu(this);
    // The context menu offers the same actions as the buttons. Each entry is wrapped in guarded as
    // well.
    const std::pair<const char*, void (TeModulUmowy::*)()> entries[] = {
        {"Nowa umowa... »", &TeModulUmowy::newContract},     {"Edycja umowy...", &TeModulUmowy::editContract},
        {"Usuń", &TeModulUmowy::removeContract},             {"Drukuj umowę...", &TeModulUmowy::printContract},
        {"Drukuj rachunek...", &TeModulUmowy::printBill},    {"Drukuj pokwitowanie...", &TeModulUmowy::printReceipt}};
    for (const auto& [caption, action] : entries)
        connect(menu->addAction(QString::fromUtf8(caption)), &QAction::triggered, this,
                [this, action] { guarded([this, action] { (this->*action)(); }); });
    sgUmowy->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global coordinates for
    // popup().
    connect(sgUmowy, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(sgUmowy->viewport()->mapToGlobal(at)); });
    connect(sgUmowy, &QTableView::doubleClicked, this, [this] {
        // A double-click on a contract edits it. A double-click on the placeholder row of an empty
        // list starts a new contract.
        guarded([this] { selected() ? editContract() : newContract(); });
    });

    auto* middle = new QVBoxLayout;
    middle->addWidget(sgUmowy, 1);
    middle->addWidget(lbPodsumowanie);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(middle, 1);
    layout->addLayout(actions);
    // The stretch goes after the filter buttons, so the panels and buttons stay packed at the top.
    side->addStretch();
    resize(1180, 700);

    // Each entry is "objectName.Property", so it only works for widgets given that name through
    // Named.
    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("cbZlecenia.Checked"),    QStringLiteral("cbODzielo.Checked"),
                    QStringLiteral("cbWykonane.Checked"),    QStringLiteral("cbNieWykonane.Checked"),
                    QStringLiteral("cbZaplacone.Checked"),   QStringLiteral("cbNieZaplacone.Checked"),
                    QStringLiteral("cbPrzelewem.Checked"),   QStringLiteral("cbGotowka.Checked"),
                    QStringLiteral("eZleceniodawca.Text"),   QStringLiteral("eWykonawca.Text"),
                    QStringLiteral("ePrzedmiot.Text"),       QStringLiteral("eNumer.Text"),
                    QStringLiteral("cbRodzajDaty.ItemIndex"), QStringLiteral("deOd.Text"),
                    QStringLiteral("deDo.Text"),             QStringLiteral("cbSortowanie.ItemIndex"),
                    QStringLiteral("cbWstecz.Checked")});
    // Restored before the first refresh, so the first list already uses the saved filter values.
    storage_->restoreQuietly(updating_);
    // The three filter panels start collapsed, so Expanded() leaves their restored values out
    // until the user opens them. The sort panel is left as built.
    for (TqelPanel* panel : {pRodzaj, pZawartosc, pDaty})
        panel->collapse();
    refresh();
    // Connected last, so later row changes re-enable the buttons. refresh() has already done this
    // for the first selection.
    connect(sgUmowy->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TeModulUmowy::updateActions);
}

TeModulUmowy::~TeModulUmowy() = default;

QString TeModulUmowy::storageKey()
{
    // The register and the new-contract window share this key and differ only in their section.
    return QStringLiteral("Software\\QEL\\Umowy");
}

QString TeModulUmowy::storageSection()
{
    return QStringLiteral("Moduł umowy");
}

// Puts the caption label above the panel. The content is reparented into the panel and sized
// first, so fitHeight sees its natural size.
TqelPanel* TeModulUmowy::addPanel(const char* name, const char* caption, QWidget* content, QLayout* into)
{
    auto* label = new TqelClickableLabel(QString::fromUtf8(caption), this);
    label->setDotLeft(true);
    auto* panel = Named(name, new TqelPanel(this));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(panel);
    layout->addWidget(content);
    content->adjustSize();
    panel->fitHeight();
    label->setFocusControl(panel);
    into->addWidget(label);
    into->addWidget(panel);
    return panel;
}

QPushButton* TeModulUmowy::addAction(const char* name, const char* caption, void (TeModulUmowy::*action)(),
                                     QLayout* into)
{
    auto* button = Named(name, new QPushButton(QString::fromUtf8(caption), this));
    // With auto-default off, Enter in a filter edit does not press one of these buttons.
    button->setAutoDefault(false);
    // The click runs the action through guarded, so an exception becomes a message and the dialog
    // stays open.
    connect(button, &QPushButton::clicked, this, [this, action] { guarded([this, action] { (this->*action)(); }); });
    into->addWidget(button);
    return button;
}

// Only std::exception and its subclasses are caught. Whatever the action changed before throwing
// stays changed.
void TeModulUmowy::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        ShowMessage(ErrorMessageOf(error));
    }
}

// Runs on every close, OK or not: the filter fields are saved first, then all user databases.
void TeModulUmowy::done(int result)
{
    storage_->save();
    qel::SaveAllUserDatabases();
    QDialog::done(result);
}

// Every field is copied whatever the panels' state. The use flags tell ShownContracts which groups
// apply.
ContractFilter TeModulUmowy::filter() const
{
    ContractFilter f;
    f.useKind = Expanded(pRodzaj);
    f.zlecenia = cbZlecenia->isChecked();
    f.oDzielo = cbODzielo->isChecked();
    f.wykonane = cbWykonane->isChecked();
    f.niewykonane = cbNieWykonane->isChecked();
    f.zaplacone = cbZaplacone->isChecked();
    f.niezaplacone = cbNieZaplacone->isChecked();
    f.przelewem = cbPrzelewem->isChecked();
    f.gotowka = cbGotowka->isChecked();
    f.useContent = Expanded(pZawartosc);
    f.client = eZleceniodawca->text();
    f.contractor = eWykonawca->text();
    f.subject = ePrzedmiot->text();
    f.number = eNumer->text();
    f.useDates = Expanded(pDaty);
    // max turns -1, a combo with no current item, into the first kind.
    f.dateKind = static_cast<ContractDateKind>(std::max(0, cbRodzajDaty->currentIndex()));
    f.from = deOd->date();
    f.to = deDo->date();
    // The sort key is set only while its panel is expanded. Otherwise ContractFilter's own default
    // stays.
    if (Expanded(pSortowanie))
        f.sortKey = static_cast<ContractSortKey>(std::max(0, cbSortowanie->currentIndex()));
    // The direction is taken even while the sort panel is collapsed.
    f.newestFirst = cbWstecz->isChecked();
    return f;
}

void TeModulUmowy::refresh()
{
    // The pointer is taken before shown_ is replaced. select() looks it up in the new list by
    // address.
    const TUmowa* current = selected();
    shown_ = ShownContracts(contracts_, filter());
    model_->Fill(shown_, Today());
    // The summary gets both the shown contracts and the register's total count.
    lbPodsumowanie->setText(ContractSummary(shown_, contracts_.Count()));
    // If the contract is no longer shown, row 0 becomes current instead.
    select(current);
    updateActions();
}

TUmowa* TeModulUmowy::selected() const
{
    const int row = sgUmowy->currentIndex().row();
    // Row -1 (no current index) and the placeholder row both give nullptr.
    return row >= 0 && row < shown_.size() ? shown_[row] : nullptr;
}

void TeModulUmowy::select(const TUmowa* contract)
{
    const int row = shown_.indexOf(const_cast<TUmowa*>(contract));
    // indexOf gives -1 when the contract is missing, and max sends that to row 0. On an empty list
    // row 0 is the placeholder, so selected() stays null.
    sgUmowy->setCurrentIndex(model_->index(std::max(0, row), 0));
}

void TeModulUmowy::updateActions()
{
    const TUmowa* c = selected();
    for (QPushButton* b : {bEdycja, bDrukuj, bUsun, bKlon, bRachunek, bPokwitowanie})
        b->setEnabled(c != nullptr);
    // A contract can be marked done only while it is not done. It can be marked paid only after it
    // is done and while it is unpaid.
    bWykonana->setEnabled(c && !c->B(C::bWykonana));
    bZaplacona->setEnabled(c && c->B(C::bWykonana) && !c->B(C::bZaplacona));
}

TUmowa& TeModulUmowy::selectedOrRaise() const
{
    TUmowa* c = selected();
    // Throws when nothing is selected. Every caller runs inside guarded, which shows the text.
    RaiseIf(!c, QStringLiteral("Nie zaznaczono żadnej Umowy!"));
    return *c;
}

void TeModulUmowy::newContract()
{
    // NewContract is true only when a contract was stored. The new contract is then taken to be
    // the last item of the register. A failed cast gives null, which selects row 0.
    if (NewContract(this)) {
        refresh();
        select(dynamic_cast<TUmowa*>(contracts_.Get(contracts_.Count() - 1)));
    }
}

void TeModulUmowy::editContract()
{
    if (EditContract(selectedOrRaise(), this))
        refresh();
}

void TeModulUmowy::printContract()
{
    // The register is saved whatever the print result, because PrintContract takes the contract by
    // non-const reference.
    PrintContract(selectedOrRaise(), true, false, false);
    contracts_.Save();
}

void TeModulUmowy::removeContract()
{
    TUmowa& c = selectedOrRaise();
    // Asks for confirmation, with the contract's number on a second line. Declining leaves
    // everything as it was.
    if (!ShowMessage(QStringLiteral("Czy usunąć tę Umowę?\r\n") + c.S(C::sNumer)))
        return;
    // After Delete, c must not be used. Only the save and the refresh follow.
    contracts_.Delete(contracts_.IndexOf(&c));
    contracts_.Save();
    refresh();
}

void TeModulUmowy::cloneContract()
{
    if (CloneContract(selectedOrRaise(), this))
        refresh();
}

void TeModulUmowy::printBill()
{
    TUmowa& c = selectedOrRaise();
    PrintContract(c, false, true, false);
    // A bill for a cash contract also offers the receipt, unless the receipt was already printed.
    // Transfer contracts get the bill alone.
    if (!c.B(C::bPrzelewem) && !c.B(C::bPokwitowanieWydrukowane) &&
        ShowMessage(QStringLiteral("Umowa jest płatna gotówką."), QStringLiteral("Czy wydrukować pokwitowanie do umowy?")))
        PrintContract(c, false, false, true);
    contracts_.Save();
    refresh();
}

void TeModulUmowy::printReceipt()
{
    TUmowa& c = selectedOrRaise();
    // For a transfer contract, confirming the warning cancels. Choosing Cancel falls through and
    // prints the receipt anyway.
    if (c.B(C::bPrzelewem) &&
        ShowMessage(QStringLiteral("Umowa jest płatna przelewem."),
                    QStringLiteral("Powinieneś zapłacić ją na konto zleceniodawcy.\r\nNaciśnij Anuluj, aby wydrukować "
                                   "pokwitowanie mimo wszystko.")))
        return;
    PrintContract(c, false, false, true);
    contracts_.Save();
    refresh();
}

void TeModulUmowy::markDone()
{
    TUmowa& c = selectedOrRaise();
    RaiseIf(c.B(C::bWykonana), QStringLiteral("Umowa jest już oznaczona jako zrealizowana!"));
    if (!ShowMessage(QStringLiteral("Czy oznaczyć umowę jako wykonaną?")))
        return;
    // The done flag is saved before the bill is offered, so it stays stored even if printing the
    // bill throws.
    c.SetB(C::bWykonana, true);
    contracts_.Save();
    // The bill is offered only if it was never printed. A second save records whatever the
    // printing changed.
    if (!c.B(C::bRachunekWydrukowany) &&
        ShowMessage(QStringLiteral("Rachunek do umowy nie był jeszcze drukowany."), QStringLiteral("Wydrukować?"))) {
        PrintContract(c, false, true, false);
        contracts_.Save();
    }
    refresh();
}

void TeModulUmowy::markPaid()
{
    TUmowa& c = selectedOrRaise();
    // Paying requires a done contract that is not yet paid, the same rule updateActions applies to
    // the button.
    RaiseIf(!c.B(C::bWykonana), QStringLiteral("Umowa nie jest jeszcze oznaczona jako wykonana!"));
    RaiseIf(c.B(C::bZaplacona), QStringLiteral("Umowa jest oznaczona jako zapłacona!"));
    // The receipt is offered before the paid question. The register is saved even when marking as
    // paid is declined.
    if (!c.B(C::bPokwitowanieWydrukowane) &&
        ShowMessage(QStringLiteral("Pokwitowanie nie było jeszcze drukowane!"), QStringLiteral("Wydrukować?")))
        PrintContract(c, false, false, true);
    if (ShowMessage(QStringLiteral("Czy oznaczyć umowę jako zapłaconą?")))
        c.SetB(C::bZaplacona, true);
    contracts_.Save();
    refresh();
}

void TeModulUmowy::printList()
{
    // Each table row is one '|'-joined string. The first row is the column titles as
    // ContractColumnTitles gives them, not the header's converted copy.
    QStringList rows{ContractColumnTitles().join(u'|')};
    const TDateTime today = Today();
    // The rows are numbered from 1, as in the grid, and only the shown contracts are listed.
    for (int r = 0; r < shown_.size(); ++r)
        rows << ContractRowCells(*shown_[r], r + 1, today).join(u'|');
    qel::TableOptions options;
    options.heading = QStringLiteral("<titlefont>Wykaz umów");
    options.tableTitle = QStringLiteral("Wykaz umów na ") + LongDateText(today);
    options.note = ContractSummary(shown_, contracts_.Count());
    options.headerRowSmall = true;
    QPrinter& printer = qel::ProgramPrinter();
    // The shared program printer is switched to landscape only for this list. It is set back to
    // portrait on return and before a failure is rethrown to guarded.
    printer.setPageOrientation(QPageLayout::Landscape);
    try {
        qel::PrintTable(QStringLiteral("Wykaz umów"), rows, options);
    } catch (...) {
        printer.setPageOrientation(QPageLayout::Portrait);
        throw;
    }
    printer.setPageOrientation(QPageLayout::Portrait);
}

void TeModulUmowy::showAll()
{
    // The three filter panels are collapsed so they no longer apply. The sort panel is untouched,
    // so the current sort order still holds.
    for (TqelPanel* panel : {pDaty, pRodzaj, pZawartosc})
        panel->collapse();
    refresh();
}

bool ShowContractRegister(QWidget* parent)
{
    // The dialog works on the register returned by Umowy().
    TeModulUmowy window(Umowy(), parent);
    return qel::ExecModal(window) == QDialog::Accepted;
}
