/*
 * Builds the consumer-loan real-rate dialog. input() reads the number edits, the date and the
 * radio buttons into a LoanInput. ComputeLoan turns it into a LoanResult, which compute() keeps in
 * result_, and refreshResults shows it in the labels, the schedule table and the two-series bar
 * chart. Computation runs only from the two buttons, and both are wrapped in Guarded, so a thrown
 * error becomes a message. Copying, saving, mailing and printing build their text from
 * loanInfoText, which reads the fields and result labels as shown, and from scheduleText, which
 * reads the table cells. Five inputs are restored from FormStorage on construction.
 */
#include "calc/windows/loan_window.h"

#include "care/mail.h"
#include "controls/chart_control.h"
#include "controls/clickable_label.h"
#include "controls/color_button.h"
#include "controls/markup_radio.h"
#include "core/desktop_address.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "dialogs/window_placement.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "print/windows/markup_printing.h"
#include "print/windows/table_printing.h"
#include "widgets/calc_edit.h"
#include "widgets/clipboard.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Joins the information and the schedule when copying or saving, and splits the schedule into rows
// for printing.
const QString kLineEnd = QStringLiteral("\r\n");

// The update, the print options and the about window are not wired here yet; until then the menu says
// when they come, as the launcher does for its missing functions.
constexpr int kPlannedYear = 2027;
constexpr int kPlannedMonth = 6;
constexpr int kPlannedDay = 30;

// The address mailed to last, kept for the run of the program.
struct LoanMailPart {
    // Lives in the session part, so sendMail can pre-fill the last address and overwrite it after
    // each prompt.
    QString lastAddress;
};

// Aggregate initialised in order as picture, decimals, low, high; for example {"0", 0, 0,
// kMaxLoanInstalments} means no decimals and a range from 0 to the instalment maximum.
struct NumberFormat {
    const char* picture;
    int decimals = 2;
    double low = 0;   // no range while low equals high
    double high = 0;
};

// Applies the picture, decimals and range first and sets the value last, so the starting value is
// taken under that format and range.
qel::CalcEdit* NumberEdit(const char* name, const NumberFormat& format, double value, QWidget* parent)
{
    auto* edit = new qel::CalcEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QString::fromUtf8(format.picture));
    edit->setDecimalPlaces(format.decimals);
    edit->setMinValue(format.low);
    edit->setMaxValue(format.high);
    edit->setValue(value);
    return edit;
}

// Link-style action for the result panel: dot on the left, underline on hover.
TqelClickableLabel* ResultAction(const char* name, const char* caption, QWidget* parent)
{
    auto* label = new TqelClickableLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setDotLeft(true);
    label->setHover(true);
    label->setHoverUnderline(true);
    return label;
}

// The object name lets the action be found by name, in the same way as the form's widgets.
QAction* MenuItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// A handler's user-level error is shown and the window stays as it is.
template <typename Handler>
void Guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        // ErrorMessageOf turns the caught exception into text for ShowMessage. The RaiseIf calls
        // in compute, miZachowajClick and sendMail end up here.
        ShowMessage(ErrorMessageOf(error));
    }
}

}  // namespace

TeKalkulatorStopyRzeczywistej::TeKalkulatorStopyRzeczywistej(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeKalkulatorStopyRzeczywistej"));
    setWindowTitle(QStringLiteral("Kalkulator stopy rzeczywistej kredytu konsumenckiego"));

    // {",0.## zł"} leaves 2 decimals and low = high = 0, so the loan amount has no range.
    ceKredytKwota = NumberEdit("ceKredytKwota", {",0.## zł"}, 1000, this);
    // Whole instalments only, from 0 up to kMaxLoanInstalments, starting at 12.
    ceKredytIloscRat = NumberEdit("ceKredytIloscRat", {"0", 0, 0, kMaxLoanInstalments}, 12, this);
    ceKredytProcent = NumberEdit("ceKredytProcent", {"0.00 % p.a.", 2, 0, 100}, 18.5, this);
    deKredytData = new qel::DateEdit(this);
    deKredytData->setObjectName(QStringLiteral("deKredytData"));
    deKredytData->setQDate(qel::Today());
    rbRatyMalejace = new QRadioButton(this);
    rbRatyStale = new QRadioButton(this);
    rbLinia = new QRadioButton(this);
    rbRatyMalejace->setChecked(true);
    ceCoIleMcy = NumberEdit("ceCoIleMcy", {"0 m-cy", 0}, 1, this);
    // Nothing here enables this edit, so input() passes its starting value of 1 as monthsBetween.
    ceCoIleMcy->setEnabled(false);
    ceProwizja = NumberEdit("ceProwizja", {"0.# %", 1, 0, 100}, 2, this);
    ceOplata = NumberEdit("ceOplata", {"0.## zł"}, 18, this);
    ceIleLatPrzestepnych = NumberEdit("ceIleLatPrzestepnych", {"0 szt.", 0, 0, 1000}, 0, this);

    bPrzelicz = new QPushButton(QStringLiteral("Przelicz kolejne spłaty"), this);
    bPrzelicz->setObjectName(QStringLiteral("bPrzelicz"));
    bPrzelicz->setDefault(true);  // Enter in any field computes
    bPrzeliczBezHarmonogramu = new QPushButton(QStringLiteral("Przelicz bez harmonogramu"), this);
    bPrzeliczBezHarmonogramu->setObjectName(QStringLiteral("bPrzeliczBezHarmonogramu"));
    // Without auto-default, Enter keeps going to bPrzelicz even when this button has focus.
    bPrzeliczBezHarmonogramu->setAutoDefault(false);

    // Empty until compute fills them; loanInfoText later copies their texts as they stand.
    lbProwizja = qel::NamedLabel("lbProwizja", "", this);
    lbKredytProcent = qel::NamedLabel("lbKredytProcent", "", this);
    lbDoWziecia = qel::NamedLabel("lbDoWziecia", "", this);
    lbKosztCalkowity = qel::BoldLabel("lbKosztCalkowity", this);
    lbKosztCalkProc = qel::NamedLabel("lbKosztCalkProc", "", this);
    lbStopaRzeczywista = qel::BoldLabel("lbStopaRzeczywista", this);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(4);
    int row = 0;
    form->addWidget(qel::NamedLabel("lbOpisKredytKwota", "Suma kredytu:", this), row, 0);
    form->addWidget(ceKredytKwota, row++, 1);
    form->addWidget(qel::NamedLabel("lbOpisKredytIloscRat", "Ilość rat:", this), row, 0);
    form->addWidget(ceKredytIloscRat, row++, 1);
    form->addWidget(qel::NamedLabel("lbOpisKredytProcent", "Oprocentowanie stałe:", this), row, 0);
    form->addWidget(ceKredytProcent, row, 1);
    form->addWidget(lbKredytProcent, row++, 2);
    form->addWidget(qel::NamedLabel("lbOpisKredytData", "Dzień udzielenia:", this), row, 0);
    form->addWidget(deKredytData, row++, 1);
    // AlignTop keeps the caption beside the first of the three radio rows rather than centred
    // beside all of them.
    form->addWidget(qel::NamedLabel("lbOpisFormula", "Formuła spłaty:", this), row, 0, Qt::AlignTop);
    // Each radio gets a row with a markup caption spanning columns 1–2.
    form->addLayout(MarkupRadioRow(rbRatyMalejace, QStringLiteral("rbRatyMalejace"),
                                   QStringLiteral("<b>raty malejące</b>, stała spłata kapitału"), this),
                    row++, 1, 1, 2);
    form->addLayout(MarkupRadioRow(rbRatyStale, QStringLiteral("rbRatyStale"),
                                   QStringLiteral("<b>stałe raty</b>, rosnąca spłata kapitału"), this),
                    row++, 1, 1, 2);
    form->addLayout(MarkupRadioRow(rbLinia, QStringLiteral("rbLinia"),
                                   QStringLiteral("linia kredytowa, rozliczenie na koniec"), this),
                    row++, 1, 1, 2);
    form->addWidget(qel::NamedLabel("lbOpisCoIleMcy", "Raty co:", this), row, 0);
    form->addWidget(ceCoIleMcy, row++, 1);
    form->addWidget(qel::NamedLabel("lbOpisProwizja", "Prowizja:", this), row, 0);
    form->addWidget(ceProwizja, row, 1);
    form->addWidget(lbProwizja, row++, 2);
    form->addWidget(qel::NamedLabel("lbOpisOplata", "Opłata:", this), row, 0);
    form->addWidget(ceOplata, row, 1);
    form->addWidget(lbDoWziecia, row++, 2);
    form->addWidget(qel::NamedLabel("lbOpisIleLatPrzestepnych", "Lat przestępnych po drodze:", this), row, 0);
    form->addWidget(ceIleLatPrzestepnych, row++, 1);
    auto* compute = new QHBoxLayout;
    compute->addWidget(bPrzelicz);
    compute->addWidget(bPrzeliczBezHarmonogramu);
    compute->addStretch();
    // The two compute buttons share one row across all three columns, pushed left by the stretch.
    form->addLayout(compute, row++, 0, 1, 3);
    form->addWidget(qel::NamedLabel("lbOpisKosztCalkowity", "Całkowity koszt kredytu:", this), row, 0);
    form->addWidget(lbKosztCalkowity, row, 1);
    form->addWidget(lbKosztCalkProc, row++, 2);
    form->addWidget(qel::NamedLabel("lbOpisStopaRzeczywista", "Stopa rzeczywista:", this), row, 0);
    form->addWidget(lbStopaRzeczywista, row++, 1);
    form->setColumnMinimumWidth(1, 140);
    form->setColumnStretch(2, 1);

    // The options menu and the result panel.
    pmOpcje = new QMenu(this);
    pmOpcje->setObjectName(QStringLiteral("pmOpcje"));
    QAction* miDrukujInformacje = MenuItem(pmOpcje, "miDrukujInformacje", "Drukuj informację...");
    QAction* miDrukujHarmonogram = MenuItem(pmOpcje, "miDrukujHarmonogram", "Drukuj harmonogram...");
    QAction* miWyslijMailem = MenuItem(pmOpcje, "miWyslijMailem", "Wyślij mailem...");
    QAction* miKopiuj = MenuItem(pmOpcje, "miKopiuj", "Kopiuj do schowka...");
    QAction* miZachowaj = MenuItem(pmOpcje, "miZachowaj", "Zachowaj do pliku tekstowego...");
    pmOpcje->addSeparator();
    QAction* miAktualizacja = MenuItem(pmOpcje, "miAktualizacja", "Aktualizacja automatyczna...");
    QAction* miUstawieniaDruku = MenuItem(pmOpcje, "miUstawieniaDruku", "Ustawienia opcji druku...");
    QAction* miOProgramie = MenuItem(pmOpcje, "miOProgramie", "O programie...");
    // Clicking the label opens pmOpcje, which is the only way the menu is reached.
    lbOpcje = new TqelClickableLabel(QStringLiteral("Opcje"), this);
    lbOpcje->setObjectName(QStringLiteral("lbOpcje"));
    lbOpcje->setDropArrowRight(true);
    lbOpcje->setHover(true);
    lbOpcje->setDropDownMenu(pmOpcje);

    // The bank's mark; a click opens its web site.
    auto* imgLogo = new TqelClickableLabel(QStringLiteral("<b>Duduru</b> bank"), this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setHtmlAware(true);
    imgLogo->setHover(true);
    imgLogo->setCursor(Qt::PointingHandCursor);
    connect(imgLogo, &TqelClickableLabel::clicked, this,
            [] { qel::OpenAddressOrRaise(QStringLiteral("https://www.duduru.example.invalid/")); });

    // Result actions panel, hidden until the first compute shows it.
    pInfo = new QWidget(this);
    pInfo->setObjectName(QStringLiteral("pInfo"));
    auto* info = new QVBoxLayout(pInfo);
    info->setContentsMargins(8, 0, 0, 0);
    TqelClickableLabel* bWyslijMailem = ResultAction("bWyslijMailem", "Wyślij mailem...", pInfo);
    TqelClickableLabel* bMailemInformacja = ResultAction("bMailemInformacja", "Mailem tylko informacja...", pInfo);
    TqelClickableLabel* bDrukujInformacje = ResultAction("bDrukujInformacje", "Drukuj informację...", pInfo);
    TqelClickableLabel* bDrukujHarmonogram = ResultAction("bDrukujHarmonogram", "Drukuj harmonogram...", pInfo);
    TqelClickableLabel* bKopiuj = ResultAction("bKopiuj", "Kopiuj do schowka...", pInfo);
    // The casts give the initializer list a single element type, because the labels are added as
    // plain widgets.
    for (QWidget* w : {static_cast<QWidget*>(bWyslijMailem), static_cast<QWidget*>(bMailemInformacja),
                       static_cast<QWidget*>(bDrukujInformacje), static_cast<QWidget*>(bDrukujHarmonogram),
                       static_cast<QWidget*>(bKopiuj)})
        info->addWidget(w);
    info->addStretch();
    pInfo->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(lbOpcje, 0, Qt::AlignRight);
    side->addWidget(imgLogo, 0, Qt::AlignRight);
    side->addWidget(pInfo, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(side);

    lbKolejneSplaty = qel::NamedLabel("lbKolejneSplaty", "Kolejne spłaty:", this);
    // Eight columns with both headers hidden. refreshResults styles the first and last rows of
    // ScheduleRows bold itself.
    sgRaty = new QTableWidget(0, 8, this);
    sgRaty->setObjectName(QStringLiteral("sgRaty"));
    sgRaty->horizontalHeader()->hide();
    sgRaty->verticalHeader()->hide();
    sgRaty->verticalHeader()->setDefaultSectionSize(18);
    sgRaty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgRaty->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Arrows go through the rows; Tab leaves the schedule, however long it is.
    sgRaty->setTabKeyNavigation(false);
    sgRaty->setMinimumHeight(200);
    // The last column absorbs the spare width of the table.
    sgRaty->horizontalHeader()->setStretchLastSection(true);
    chRaty = new TSChart(this);
    chRaty->setObjectName(QStringLiteral("chRaty"));
    // Stacked bars with two series, capital as series 1 and interest as series 2, filled one point
    // per instalment.
    chRaty->setKind(SChart::ckSBar);
    chRaty->setNSeries(2);
    chRaty->SetSeriesName(1, QStringLiteral("kapitał"));
    chRaty->SetSeriesName(2, QStringLiteral("odsetki"));
    chRaty->setTitle(QStringLiteral("Raty"));
    chRaty->setMinimumWidth(220);
    // The schedule, its caption and the chart stay hidden until a compute with the schedule
    // succeeds.
    lbKolejneSplaty->hide();
    sgRaty->hide();
    chRaty->hide();

    bZamknij = new TqelColorButton(this);
    bZamknij->setObjectName(QStringLiteral("bZamknij"));
    bZamknij->setKind(TqelColorButton::Kind::Close);
    bZamknij->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addLayout(top);
    layout->addWidget(lbKolejneSplaty);
    auto* schedule = new QHBoxLayout;
    schedule->addWidget(sgRaty, 3);
    schedule->addWidget(chRaty, 2);
    layout->addLayout(schedule, 1);
    layout->addLayout(buttons);
    resize(640, sizeHint().height());

    connect(bPrzelicz, &QPushButton::clicked, this, &TeKalkulatorStopyRzeczywistej::bPrzeliczClick);
    connect(bPrzeliczBezHarmonogramu, &QPushButton::clicked, this,
            &TeKalkulatorStopyRzeczywistej::bPrzeliczBezHarmonogramuClick);
    connect(miDrukujInformacje, &QAction::triggered, this, &TeKalkulatorStopyRzeczywistej::miDrukujInformacjeClick);
    connect(miDrukujHarmonogram, &QAction::triggered, this,
            &TeKalkulatorStopyRzeczywistej::miDrukujHarmonogramClick);
    connect(miWyslijMailem, &QAction::triggered, this, &TeKalkulatorStopyRzeczywistej::miWyslijMailemClick);
    connect(miKopiuj, &QAction::triggered, this, &TeKalkulatorStopyRzeczywistej::miKopiujClick);
    connect(miZachowaj, &QAction::triggered, this, &TeKalkulatorStopyRzeczywistej::miZachowajClick);
    for (QAction* notYet : {miAktualizacja, miUstawieniaDruku, miOProgramie}) {
        connect(notYet, &QAction::triggered, this,
                [] { ModuleNotYetActive(false, kPlannedYear, kPlannedMonth, kPlannedDay); });
    }
    connect(bWyslijMailem, &TqelClickableLabel::clicked, this, &TeKalkulatorStopyRzeczywistej::miWyslijMailemClick);
    connect(bMailemInformacja, &TqelClickableLabel::clicked, this,
            &TeKalkulatorStopyRzeczywistej::miMailemInformacjaClick);
    connect(bDrukujInformacje, &TqelClickableLabel::clicked, this,
            &TeKalkulatorStopyRzeczywistej::miDrukujInformacjeClick);
    connect(bDrukujHarmonogram, &TqelClickableLabel::clicked, this,
            &TeKalkulatorStopyRzeczywistej::miDrukujHarmonogramClick);
    connect(bKopiuj, &TqelClickableLabel::clicked, this, &TeKalkulatorStopyRzeczywistej::miKopiujClick);
    // Close rejects the dialog instead of accepting it.
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::reject);

    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("ceKredytIloscRat.Value"), QStringLiteral("ceKredytKwota.Value"),
                    QStringLiteral("ceKredytProcent.Value"), QStringLiteral("ceOplata.Value"),
                    QStringLiteral("ceProwizja.Value")});
    // Unlike the other two calculators, no recomputation follows the restore, so the results stay
    // empty until a button is pressed.
    storage_->restore();
}

TeKalkulatorStopyRzeczywistej::~TeKalkulatorStopyRzeczywistej() = default;

QString TeKalkulatorStopyRzeczywistej::storageKey()
{
    return QStringLiteral("Software\\QEL\\Kalkulator");
}

QString TeKalkulatorStopyRzeczywistej::storageSection()
{
    return QStringLiteral("KalkulatorStopyRzeczywistej");
}

LoanInput TeKalkulatorStopyRzeczywistej::input() const
{
    LoanInput in;
    in.amount = ceKredytKwota->value();
    in.instalments = ceKredytIloscRat->value();
    in.annualRate = ceKredytProcent->value();
    in.date = deKredytData->date();
    // Decreasing is checked first, then the credit line; if neither is checked the formula is
    // Equal.
    in.formula = rbRatyMalejace->isChecked() ? LoanFormula::Decreasing
                 : rbLinia->isChecked()       ? LoanFormula::CreditLine
                                              : LoanFormula::Equal;
    // The months between instalments are truncated to an int; the other values stay doubles.
    in.monthsBetween = static_cast<int>(ceCoIleMcy->value());
    in.commissionPercent = ceProwizja->value();
    in.fee = ceOplata->value();
    in.leapYears = ceIleLatPrzestepnych->value();
    return in;
}

void TeKalkulatorStopyRzeczywistej::bPrzeliczClick()
{
    Guarded([this] { compute(true); });
}

void TeKalkulatorStopyRzeczywistej::bPrzeliczBezHarmonogramuClick()
{
    Guarded([this] { compute(false); });
}

void TeKalkulatorStopyRzeczywistej::compute(bool withSchedule)
{
    // The results and the schedule appear about the window's centre.
    const qel::KeepCentre keep(*this);
    // result_ stops counting as computed at the start of each run. If the run fails or returns
    // uncomputed, refreshResults is not called and result_ keeps that mark.
    result_.computed = false;
    scheduleWanted_ = withSchedule;
    // The result panel appears on the first attempt, even if that attempt then fails.
    pInfo->show();
    lbKolejneSplaty->setVisible(withSchedule);
    sgRaty->setVisible(withSchedule);
    chRaty->setVisible(withSchedule);
    const LoanResult r = ComputeLoan(input());
    lbProwizja->setText(FormatMoney(r.commission));
    // The nominal-rates label is replaced only by non-empty text, so an empty result keeps the
    // previous text.
    if (!r.nominalRates.isEmpty())
        lbKredytProcent->setText(r.nominalRates);
    // Throws out to Guarded after the commission and rate labels have already been updated.
    RaiseIf(!r.error.isEmpty(), r.error);
    if (!r.computed)
        return;
    // result_ is only overwritten by a successful result, and scheduleText, printing and mail then
    // follow it.
    result_ = r;
    lbDoWziecia->setText(QStringLiteral("suma do wypłaty: ") + FormatMoney(r.paidOut));
    lbStopaRzeczywista->setText(PercentText(r.realRate));
    refreshResults();
}

void TeKalkulatorStopyRzeczywistej::refreshResults()
{
    // "Bez harmonogramu" leaves the schedule out of sight; the texts still carry it.
    lbKolejneSplaty->setVisible(result_.computed && scheduleWanted_);
    sgRaty->setVisible(result_.computed && scheduleWanted_);
    chRaty->setVisible(result_.computed && scheduleWanted_);
    lbProwizja->setText(FormatMoney(result_.commission));
    const QList<QStringList> rows = ScheduleRows(result_);
    // Old cells are cleared and the row count reset to the new ScheduleRows length before filling.
    sgRaty->clearContents();
    sgRaty->setRowCount(static_cast<int>(rows.size()));
    QFont bold = sgRaty->font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* cell = new QTableWidgetItem(rows[r][c]);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The first and last rows are set bold on the button colour, marking them apart from
            // the instalment rows.
            if (r == 0 || r == rows.size() - 1) {
                cell->setFont(bold);
                cell->setBackground(palette().button());
            }
            sgRaty->setItem(r, c, cell);
        }
    }
    sgRaty->resizeColumnsToContents();
    // Every column whole on screen: the schedule is as wide as its columns.
    int columns = 2 * sgRaty->frameWidth() + sgRaty->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < sgRaty->columnCount(); ++c)
        columns += sgRaty->columnWidth(c);
    sgRaty->setMinimumWidth(columns);
    const auto& entries = result_.schedule;
    // With an empty schedule the chart is left as it was and keeps any earlier points.
    if (!entries.empty()) {
        chRaty->setNPoint(static_cast<int>(entries.size()));
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            // The chart counts from 1: entry i becomes point i+1, with capital in series 1 and
            // interest in series 2, each rounded to the grosz.
            chRaty->SetPointName(i + 1, QString::number(i + 1));
            chRaty->SetValue(1, i + 1, RoundToGrosz(entries[i].capital).toDouble());
            chRaty->SetValue(2, i + 1, RoundToGrosz(entries[i].interest).toDouble());
        }
    }
    lbKosztCalkowity->setText(FormatMoney(result_.totalCost));
    lbKosztCalkProc->setText(PercentText(result_.costPercent));
}

QString TeKalkulatorStopyRzeczywistej::loanInfoText() const
{
    // The fields as they show their values, also the one being edited.
    auto shown = [](const qel::CalcEdit* e) { return qel::FormatFloatPattern(e->displayFormat(), e->value()); };
    LoanInfoFields f;
    f.amount = shown(ceKredytKwota);
    f.rate = shown(ceKredytProcent);
    f.commission = shown(ceProwizja);
    // Result values come from the labels, so they reflect the last compute, not the fields as they
    // stand now.
    f.commissionAmount = lbProwizja->text();
    f.fee = shown(ceOplata);
    f.nominalRates = lbKredytProcent->text();
    f.instalments = shown(ceKredytIloscRat);
    f.date = deKredytData->text();
    f.decreasing = rbRatyMalejace->isChecked();
    f.realRate = lbStopaRzeczywista->text();
    f.totalCost = lbKosztCalkowity->text();
    f.costPercent = lbKosztCalkProc->text();
    return LoanInfoText(f);
}

QString TeKalkulatorStopyRzeczywistej::scheduleText() const
{
    QList<QStringList> rows;
    // Reads the table, including rows filled by a compute without the schedule while the table is
    // hidden. A missing cell becomes an empty string.
    for (int r = 0; r < sgRaty->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < sgRaty->columnCount(); ++c)
            cells << (sgRaty->item(r, c) ? sgRaty->item(r, c)->text() : QString());
        rows << cells;
    }
    return ScheduleText(rows);
}

void TeKalkulatorStopyRzeczywistej::miKopiujClick()
{
    // Copies the information and the schedule joined by a CRLF, without going through Guarded.
    CopyToClipboard(loanInfoText() + kLineEnd + scheduleText());
}

void TeKalkulatorStopyRzeczywistej::miZachowajClick()
{
    Guarded([this] {
        qel::Prompt p;
        p.kind = qel::Prompt::Kind::SaveFile;
        p.title = QStringLiteral("Gdzie zapisać informacje?");
        p.items = {QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("Wszystkie pliki (*)")};
        // Offers kredyt.txt in the program folder as the default file name.
        p.value = qel::ProgramFolder() + QStringLiteral("/kredyt.txt");
        const qel::Reply reply = qel::Ask(p);
        // Cancelling or giving an empty name returns without writing or showing any message.
        if (!reply.accepted() || reply.text.isEmpty())
            return;
        QString error;
        // The text is encoded as CP1250 and written atomically; on failure a message with the path
        // and the error text is raised.
        const QByteArray bytes = qel::EncodeCp1250(loanInfoText() + kLineEnd + scheduleText());
        RaiseIf(!qel::WriteFileAtomically(reply.text, bytes, &error),
                QStringLiteral("Nie udało się zapisać pliku!\r\n") + reply.text + kLineEnd + error);
    });
}

void TeKalkulatorStopyRzeczywistej::miWyslijMailemClick()
{
    Guarded([this] { sendMail(true); });
}

void TeKalkulatorStopyRzeczywistej::miMailemInformacjaClick()
{
    Guarded([this] { sendMail(false); });
}

void TeKalkulatorStopyRzeczywistej::sendMail(bool withSchedule)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Input;
    p.title = QStringLiteral("Komu wysłać mailem?");
    p.text = QStringLiteral("Podaj adres:");
    // A reference into the session part, so the assignment below lasts for later mails in the same
    // run.
    QString& lastAddress = qel::CurrentSession().part<LoanMailPart>().lastAddress;
    p.value = lastAddress;
    const qel::Reply reply = qel::Ask(p);
    if (!reply.accepted())
        return;
    const QString address = reply.text.trimmed();
    // The address is stored before it is validated, so a mistyped address is offered again for
    // correcting next time.
    lastAddress = address;
    RaiseIf(!IsValidEmail(address), QStringLiteral("Nie podano poprawnego adresu e-mail!\r\n") + address);
    const QString name = address.left(address.indexOf(u'@'));
    // The information always forms the body, and the schedule text is added only when withSchedule
    // is set.
    RaiseIf(!SendMailMapi(loanInfoText(), withSchedule ? scheduleText() : QString(), QStringLiteral("Kredyt"), false,
                          address, name),
            QStringLiteral("Nie udało się wysłać maila!"));
    ShowMessage(QStringLiteral("*Mail wysłano pomyślnie."));
}

void TeKalkulatorStopyRzeczywistej::miDrukujInformacjeClick()
{
    qel::MarkupPrintOptions options;
    // Prints the information text as markup with a line spacing of 4.
    options.lineSpacing = 4;
    qel::PrintMarkup(QStringLiteral("Informacje o kredycie"), loanInfoText(), options);
}

void TeKalkulatorStopyRzeczywistej::miDrukujHarmonogramClick()
{
    // Every cell is followed by a TAB, so each row ends in an empty cell: as
    // the stretch column it shares the spare width out among the others.
    QString schedule = scheduleText();
    // Each TAB becomes the "|<right>" cell separator, so every cell is set right-aligned.
    schedule.replace(u'\t', QStringLiteral("|<right>"));
    QStringList rows = schedule.split(kLineEnd);
    // The CRLF after the last row leaves an empty final element, which is dropped here.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    // The first line of the schedule text is dropped, and the information text goes in as the
    // table title instead.
    if (!rows.isEmpty())
        rows.removeFirst();
    qel::TableOptions options;
    options.headerRowSmall = true;
    options.lastRowSmall = true;
    options.tableTitle = loanInfoText();
    // Index 8 is the empty ninth cell after the eighth column's TAB, matching sgRaty's eight
    // columns.
    options.stretchColumn = 8;
    // Column 0 keeps a fixed width, while the stretch column takes the spare width.
    options.fixedColumns = {0};
    options.padX = options.padY = 2;
    qel::PrintTable(QStringLiteral("Harmonogram spłat"), rows, options);
}
