/*
 * Shows the stored rate tables in a combo, the chosen table's rates in a grid, and a currency
 * calculator that always works on the live rates. Each combo item carries a day number as its
 * data: 0 for the live table, kDayOfMemory for a downloaded table held only in dayTable_, and any
 * other value for a stored day that is read into a copy of the live table. display() rebuilds the
 * grid and both currency combos, then runs ceInChange() once. filling_ is set around every change
 * made by code, so the signals connected in the constructor do not re-enter while widgets are
 * refilled. Only live rates can be edited; edits go into LiveCurrencies(), and both bSaveClick and
 * the destructor save them through SaveRateStore().
 */
#include "rates/windows/rate_sheet_window.h"

#include "core/messages.h"
#include "platform/clock.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The window's main panel colour, with which every other row is banded.
const QColor kBandColour(0xF0, 0xF1, 0xE3);
// Must differ from 0, which marks the live table in the combo's data.
constexpr int kDayOfMemory = -1;  // the list item of a day's table held in memory only

QLabel* Label(const char* name, const QString& text, QWidget* parent)
{
    return Named(name, new QLabel(text, parent));
}

// floor drops the time-of-day fraction, so 45000.25 and 45000.9 both give 45000 and two moments of
// one day compare equal.
int WholeDay(TDateTime date)
{
    return static_cast<int>(std::floor(date));
}

}  // namespace

TeWaluty::TeWaluty(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeWaluty"));
    setWindowTitle(QStringLiteral("Waluty"));
    // Adds the maximise button, which the maximised state set at the end of the constructor needs
    // so the user can restore and re-maximise the window.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    cbTabele = Named("cbTabele", new QComboBox(this));
    cbTabele->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lbNajswiezsza = Label("lbNajswiezsza", QString(), this);
    QFont bold = lbNajswiezsza->font();
    bold.setBold(true);
    lbNajswiezsza->setFont(bold);

    asgKursy = new QTableWidget(this);
    asgKursy->setObjectName(QStringLiteral("asgKursy"));
    asgKursy->setColumnCount(rcCount);
    asgKursy->setHorizontalHeaderLabels(RateColumnTitles());
    asgKursy->verticalHeader()->hide();
    asgKursy->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers only say how editing starts; which cells can be edited is set per item in
    // display().
    asgKursy->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    asgKursy->horizontalHeader()->setStretchLastSection(true);
    asgKursy->setWordWrap(false);
    // Arrows go from cell to cell; Tab goes on to the calculator.
    asgKursy->setTabKeyNavigation(false);
    // Row height is the font height plus 6 pixels of padding.
    asgKursy->verticalHeader()->setDefaultSectionSize(asgKursy->fontMetrics().height() + 6);

    ceIn = new qel::CalcEdit(this);
    ceIn->setObjectName(QStringLiteral("ceIn"));
    ceIn->setDecimalPlaces(4);
    ceIn->setDisplayFormat(QStringLiteral(",0.0000"));
    // A starting amount of 1 makes the calculator first show the rate of one unit.
    ceIn->setValue(1);
    // The calculator's fields in the order they stand, which Tab follows.
    cbWalutaZ = Named("cbWalutaZ", new QComboBox(this));
    cbWalutaNa = Named("cbWalutaNa", new QComboBox(this));
    ceOut = new qel::CalcEdit(this);
    ceOut->setObjectName(QStringLiteral("ceOut"));
    ceOut->setDecimalPlaces(4);
    ceOut->setDisplayFormat(QStringLiteral(",0.0000"));
    // Written only by ceInChange().
    ceOut->setReadOnly(true);
    lbInfo = new qel::MarkupLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setBackground(kBandColour);

    deDzien = new qel::DateEdit(this);
    deDzien->setObjectName(QStringLiteral("deDzien"));
    deDzien->setQDate(qel::Today());
    bPobierzZDnia = new QPushButton(QStringLiteral("Pobierz tabelę NBP"), this);
    bPobierzZDnia->setObjectName(QStringLiteral("bPobierzZDnia"));
    // Turning off autoDefault stops Enter pressed in a grid cell or the calculator from starting a
    // download.
    bPobierzZDnia->setAutoDefault(false);
    bPobierzZDnia->setToolTip(QStringLiteral("Tabela A z ostatniego dnia roboczego przed podaną datą, "
                                             "jak do faktur i rozliczeń podatkowych w walucie obcej"));
    bSave = new QPushButton(QStringLiteral("Zachowaj zmiany"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label("lbTabela", QStringLiteral("tabela:"), this));
    top->addWidget(cbTabele);
    top->addSpacing(16);
    top->addWidget(Label("lbOpisNajswiezsza", QStringLiteral("najświeższa dostępna tabela:"), this));
    top->addWidget(lbNajswiezsza, 1);

    auto* calc = new QGridLayout;
    calc->addWidget(Label("lbKalkulator", QStringLiteral("<b>Kalkulator walutowy</b>"), this), 0, 0, 1, 2);
    calc->addWidget(Label("lbKwota", QStringLiteral("kwota:"), this), 1, 0);
    calc->addWidget(ceIn, 1, 1);
    calc->addWidget(Label("lbZ", QStringLiteral("z waluty:"), this), 2, 0);
    calc->addWidget(cbWalutaZ, 2, 1);
    calc->addWidget(Label("lbNa", QStringLiteral("na walutę:"), this), 3, 0);
    calc->addWidget(cbWalutaNa, 3, 1);
    calc->addWidget(Label("lbWynik", QStringLiteral("otrzymasz:"), this), 4, 0);
    calc->addWidget(ceOut, 4, 1);
    calc->addWidget(lbInfo, 5, 0, 1, 2);
    calc->addWidget(Label("lbDzien", QStringLiteral("<b>Kurs do dokumentu z dnia:</b>"), this), 6, 0, 1, 2);
    calc->addWidget(deDzien, 7, 0);
    calc->addWidget(bPobierzZDnia, 7, 1);
    calc->setRowStretch(8, 1);
    calc->setColumnMinimumWidth(1, 220);

    auto* calcPanel = new QWidget(this);
    calcPanel->setObjectName(QStringLiteral("pKalkulator"));
    calcPanel->setLayout(calc);
    calcPanel->setFixedWidth(380);
    auto* middle = new QHBoxLayout;
    middle->addWidget(asgKursy, 1);
    middle->addWidget(calcPanel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 600);  // the size it returns to from maximised
    setWindowState(Qt::WindowMaximized);

    connect(cbTabele, &QComboBox::currentIndexChanged, this, &TeWaluty::cbTabeleChange);
    connect(ceIn, &qel::CalcEdit::changed, this, &TeWaluty::ceInChange);
    connect(cbWalutaZ, &QComboBox::currentIndexChanged, this, &TeWaluty::ceInChange);
    connect(cbWalutaNa, &QComboBox::currentIndexChanged, this, &TeWaluty::ceInChange);
    // itemChanged also fires when code calls setText or setItem, which is why the slot checks
    // filling_.
    connect(asgKursy, &QTableWidget::itemChanged, this, &TeWaluty::asgKursyCellValidate);
    connect(bSave, &QPushButton::clicked, this, &TeWaluty::bSaveClick);
    connect(bPobierzZDnia, &QPushButton::clicked, this, &TeWaluty::bPobierzZDniaClick);

    // The combo is filled after the connections are made, but with filling_ set, so nothing is
    // displayed yet; the first display() comes from showEvent.
    FormCreate();
}

TeWaluty::~TeWaluty()
{
    // Saves whether the window closes through bSave or any other way, so hand edits are never
    // lost.
    SaveRateStore();
}

void TeWaluty::FormCreate()
{
    fillTableList();
}

// Lists the stored tables and then, if one is held, the unsaved day table, and selects the first
// item. filling_ keeps clear() and addItem() from calling display(); each caller decides when to
// display.
void TeWaluty::fillTableList()
{
    filling_ = true;
    cbTabele->clear();
    for (const StoredTable& t : StoredTables())
        cbTabele->addItem(t.name, t.day);
    if (dayTable_)
        cbTabele->addItem(dayTable_->name + QStringLiteral(" (niezapisana)"), kDayOfMemory);
    cbTabele->setCurrentIndex(0);
    filling_ = false;
}

void TeWaluty::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Redraws on every show, so the grid and calculator match the current rates.
    display();
}

bool TeWaluty::liveSelected() const
{
    // Day 0 is the live table's combo data.
    return cbTabele->currentData().toInt() == 0;
}

void TeWaluty::cbTabeleChange()
{
    if (!filling_)
        display();
}

void TeWaluty::display()
{
    // Starts from the live table; an unsaved day table replaces it, and a stored day is read into
    // the copy. The change column is shown only for the live table.
    const int day = cbTabele->currentData().toInt();
    CurrencyTable shown = LiveCurrencies();
    // True only when a previous table exists and falls on another day than the latest. If both are
    // dated the same day, the result is false and no changes are shown.
    bool changes = PreviousTableDate() != 0 && WholeDay(PreviousTableDate()) != WholeDay(LatestTableDate());
    if (day == kDayOfMemory && dayTable_) {
        shown = dayTable_->table;
        changes = false;
    } else if (day != 0) {
        ReadTableRates(shown, 0, day);
        changes = false;
    }

    // Keeps the items' itemChanged signals away from asgKursyCellValidate and keeps the combo
    // refills from calling ceInChange.
    filling_ = true;
    lbNajswiezsza->setText(LatestTableName());
    const QList<RateRow> rows = RateSheetRows(shown, changes);
    asgKursy->clearContents();
    asgKursy->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rcCount; ++c) {
            auto* item = new QTableWidgetItem(rows[r].cells[c]);
            // Each cell keeps its currency's index, so an edit finds its entry without relying on
            // row order.
            item->setData(Qt::UserRole, rows[r].index);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only the rate column of the live table can be edited, and never the row with index
            // 0; asgKursyCellValidate rejects index 0 as well.
            if (c == rcRate && day == 0 && rows[r].index != 0)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c == rcSymbol || c == rcRate) {
                QFont f = asgKursy->font();
                f.setBold(true);
                item->setFont(f);
            }
            if (c != rcName)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Grid rows counted with the header: the odd ones take the panel's colour.
            if (r % 2 == 0)
                item->setBackground(kBandColour);
            asgKursy->setItem(r, c, item);
        }
    }
    asgKursy->resizeColumnsToContents();

    // The currency lists come from the table on screen, and each item's data is the choice's
    // index.
    choices_ = CurrencyChoices(shown);
    for (QComboBox* combo : {cbWalutaZ, cbWalutaNa}) {
        combo->clear();
        for (const CurrencyChoice& c : choices_)
            combo->addItem(c.text, c.index);
        combo->setCurrentIndex(0);
    }
    filling_ = false;
    // A single recalculation, because every signal fired during the refill was ignored.
    ceInChange();
}

void TeWaluty::ceInChange()
{
    // With no choices there is nothing to convert between.
    if (filling_ || choices_.isEmpty())
        return;
    CalculatorInput in;
    in.amount = Money::FromReal(ceIn->value());
    in.amountText = ceIn->visibleText();
    // currentIndex is -1 on an empty combo, and qMax turns that into 0; QList::value returns a
    // default choice for any index out of range.
    in.source = choices_.value(qMax(0, cbWalutaZ->currentIndex()));
    in.target = choices_.value(qMax(0, cbWalutaNa->currentIndex()));
    in.latest = LatestTableDate();
    // The previous date is passed only when it falls on a different day than the latest.
    if (WholeDay(PreviousTableDate()) != WholeDay(LatestTableDate()))
        in.previous = PreviousTableDate();
    const CalculatorResult r = Calculate(in, LiveCurrencies());
    ceOut->setValue(static_cast<double>(r.result.toReal()));
    lbInfo->setText(r.info);
}

// On an edit to a rate in the live table, parses the text. If it parses, the rate is stored in the
// live entry and the inverse column is updated. The cell is then always rewritten with the entry's
// formatted rate. filling_ stops these setText calls from calling this slot again, and the
// calculator is then recalculated.
void TeWaluty::asgKursyCellValidate(QTableWidgetItem* item)
{
    if (filling_ || item->column() != rcRate || !liveSelected())
        return;
    const int index = item->data(Qt::UserRole).toInt();
    // Valid currency indexes run from 1 to kCurrencyCount - 1.
    if (index <= 0 || index >= kCurrencyCount)
        return;
    TStaraWaluta& entry = LiveCurrencies()[index];
    filling_ = true;
    if (const std::optional<Money> rate = ParseRateText(item->text())) {
        entry.rate = *rate;
        asgKursy->item(item->row(), rcInverse)->setText(InverseRateText(entry.rate));
    }
    item->setText(RateText(entry.rate));  // text that is no number leaves the old rate
    filling_ = false;
    ceInChange();
}

void TeWaluty::bSaveClick()
{
    SaveRateStore();
    // Closes the dialog; the destructor then saves a second time.
    accept();
}

// Downloads the table for the document's date. A table the store kept is selected by its day; one
// it did not keep is held in dayTable_ and selected through kDayOfMemory.
void TeWaluty::bPobierzZDniaClick()
{
    const QDate date = deDzien->qdate();
    if (!date.isValid()) {
        ShowMessage(QStringLiteral("!Wpisz datę dokumentu."),
                    QStringLiteral("Pobiorę tabelę kursów z ostatniego dnia roboczego przed tą datą."));
        return;
    }
    try {
        const std::optional<DayTable> d = DownloadDayTable(date);
        // No table means nothing changes.
        if (!d)
            return;
        // Only one unsaved day table is held; any earlier one is dropped.
        dayTable_.reset();
        if (!d->stored)
            dayTable_ = d;
        fillTableList();
        const int item = cbTabele->findData(d->stored ? d->day : kDayOfMemory);
        // If no item is found, the first item is selected.
        cbTabele->setCurrentIndex(item < 0 ? 0 : item);
        // Called directly because setCurrentIndex only signals when the index actually changes.
        display();
    } catch (const std::exception& error) {
        // A download that throws is reported in a message and leaves the window as it was.
        ShowMessage(ErrorMessageOf(error));
    }
}
