/*
 * Builds a dialog whose year, method and flat-rate-kind combos and amount and percentage edits are
 * gathered by readForm into an IncomeTaxForm. ApplyTaxYear, ApplyTaxMethod and RecomputeIncomeTax
 * fill in the derived amounts, which writeDerived and the result labels then show. Each edit's
 * changed signal runs deChange. A year change refills the method names and default percentages
 * through fillForYear. A method change runs cbFormulaChange, which greys the fields that method
 * fixes. While the dialog writes its own inputs, updating_ is set, so the change handlers return
 * at once instead of re-entering. Saved inputs are restored from FormStorage during construction.
 */
#include "calc/windows/income_tax_window.h"

#include "controls/color_button.h"
#include "platform/clock.h"
#include "widgets/calc_edit.h"
#include "widgets/form_builders.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Display picture shared by the four contribution-percentage edits that addPercent creates.
const QString kPercentFormat = QStringLiteral("0.00%");
// Upper bound given to every edit made by addAmount, the percentage edits included, converted once
// to the double that setMaxValue takes.
constexpr double kInputMaximum = static_cast<double>(kTaxInputMaximum);

// Right-aligned bold label for a computed figure; its text stays empty until deChange fills it.
QLabel* Result(const char* name, QWidget* parent)
{
    QLabel* label = qel::BoldLabel(name, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Every amount in readForm passes through here, turning the edit's double into Money.
Money ToMoney(const qel::CalcEdit* edit)
{
    return Money::FromReal(edit->value());
}

}  // namespace

TeKalkulatorPodatkowy::TeKalkulatorPodatkowy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeKalkulatorPodatkowy"));
    setWindowTitle(QStringLiteral("Kalkulator podatkowy - wersja testowa"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Puts a caption in column 0 and then either one widget spanning columns 1–2 or two widgets
    // side by side, then advances row. For example, each ZUS row pairs a percentage edit with its
    // amount, while the other rows give one widget the whole width.
    const auto addRow = [&](QLabel* label, QWidget* first, QWidget* second = nullptr) {
        grid->addWidget(label, row, 0);
        if (second) {
            grid->addWidget(first, row, 1);
            grid->addWidget(second, row, 2);
        } else {
            grid->addWidget(first, row, 1, 1, 2);
        }
        ++row;
    };

    cbRokPodatkowy = new QComboBox(this);
    cbRokPodatkowy->setObjectName(QStringLiteral("cbRokPodatkowy"));
    for (const int offered : TaxYearsOffered())
        cbRokPodatkowy->addItem(QString::number(offered));
    // Preselects the year that OpeningTaxYear gives for today. indexOf returns -1 when that year
    // is not offered, and max clamps it to the first entry.
    cbRokPodatkowy->setCurrentIndex(
        std::max(0, static_cast<int>(TaxYearsOffered().indexOf(OpeningTaxYear(qel::Today().year())))));
    addRow(qel::NamedLabel("lbOpisRokPodatkowy", "Rok podatkowy:", this), cbRokPodatkowy);

    cbFormula = new QComboBox(this);
    cbFormula->setObjectName(QStringLiteral("cbFormula"));
    // year() reads the year combo filled just above, so the method names match the preselected
    // year; fillForYear repeats the same step whenever the year changes.
    cbFormula->addItems(TaxMethodNames(year()));
    // Combo index and TaxMethod share one numbering, because readForm casts the index straight
    // back to TaxMethod.
    cbFormula->setCurrentIndex(static_cast<int>(TaxMethod::BusinessGeneral));
    addRow(qel::NamedLabel("lbOpisFormula", "Formuła naliczania:", this), cbFormula);

    cbRodzajRyczaltu = new QComboBox(this);
    cbRodzajRyczaltu->setObjectName(QStringLiteral("cbRodzajRyczaltu"));
    cbRodzajRyczaltu->addItems(FlatRateKindNames(year()));
    // Kept as a member so that cbFormulaChange can hide it together with its combo when the method
    // is not flat-rate.
    lbRodzajRyczaltu = qel::NamedLabel("lbRodzajRyczaltu", "Rodzaj ryczałtu:", this);
    addRow(lbRodzajRyczaltu, cbRodzajRyczaltu);

    eWynagrodzenie = addAmount("eWynagrodzenie");
    addRow(qel::NamedLabel("lbOpisWynagrodzenie", "Wynagrodzenie miesięczne brutto:", this), eWynagrodzenie);
    eBrutto = addAmount("eBrutto");
    addRow(qel::NamedLabel("lbOpisBrutto", "Przychód roczny brutto:", this), eBrutto);
    eKosztyUzyskania = addAmount("eKosztyUzyskania");
    addRow(qel::NamedLabel("lbOpisKosztyUzyskania", "koszty uzyskania:", this), eKosztyUzyskania);

    // A form with only the year set lets ApplyTaxYear supply that year's default percentages for
    // the edits built below.
    IncomeTaxForm defaults;
    defaults.year = year();
    ApplyTaxYear(defaults);
    eZUSemerytalnyProc = addPercent("eZUSemerytalnyProc", static_cast<double>(defaults.retirementPercent));
    eZUSemerytalny = addAmount("eZUSemerytalny");
    addRow(qel::NamedLabel("lbOpisZUSemerytalny", "ZUS emerytalny:", this), eZUSemerytalnyProc, eZUSemerytalny);
    eZUSrentowyProc = addPercent("eZUSrentowyProc", static_cast<double>(defaults.disabilityPercent));
    eZUSrentowy = addAmount("eZUSrentowy");
    addRow(qel::NamedLabel("lbOpisZUSrentowy", "ZUS rentowy:", this), eZUSrentowyProc, eZUSrentowy);
    eZUSchorobowyProc = addPercent("eZUSchorobowyProc", static_cast<double>(defaults.sicknessPercent));
    eZUSchorobowy = addAmount("eZUSchorobowy");
    addRow(qel::NamedLabel("lbOpisZUSchorobowy", "ZUS chorobowy i wypadkowy:", this), eZUSchorobowyProc, eZUSchorobowy);
    eZUSzdrowotnyProc = addPercent("eZUSzdrowotnyProc", static_cast<double>(defaults.healthPercent));
    eZUSzdrowotny = addAmount("eZUSzdrowotny");
    addRow(qel::NamedLabel("lbOpisZUSzdrowotny", "ZUS zdrowotny:", this), eZUSzdrowotnyProc, eZUSzdrowotny);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The separator spans all three columns, and row is advanced by hand because addRow always
    // expects a caption label.
    grid->addWidget(line, row++, 0, 1, 3);

    lbDochod = Result("lbDochod", this);
    addRow(qel::NamedLabel("lbOpisDochod", "Dochód do opodatkowania:", this), lbDochod);
    lbPodatek = Result("lbPodatek", this);
    addRow(qel::NamedLabel("lbOpisPodatek", "Należny podatek:", this), lbPodatek);
    lbNetto = Result("lbNetto", this);
    addRow(qel::NamedLabel("lbOpisNetto", "Dochód netto:", this), lbNetto);
    lbZdrowotna = Result("lbZdrowotna", this);
    addRow(qel::NamedLabel("lbOpisZdrowotna", "Składka zdrowotna:", this), lbZdrowotna);
    lbZUS = Result("lbZUS", this);
    addRow(qel::NamedLabel("lbOpisZUS", "Suma wpłat do ZUS:", this), lbZUS);
    // Equal stretch for columns 1 and 2 lets each percentage edit and its amount share the width
    // evenly.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    bZamknij = new TqelColorButton(this);
    bZamknij->setObjectName(QStringLiteral("bZamknij"));
    bZamknij->setKind(TqelColorButton::Kind::Close);
    bZamknij->setAutoDefault(false);  // Enter in an amount must not close the window
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Width is fixed at 480, while the height follows the layout's hint.
    resize(480, sizeHint().height());

    // Runs only after every edit exists. Each CalcEdit child passes itself to deChange, so
    // RecomputeIncomeTax can tell which input moved.
    for (qel::CalcEdit* edit : findChildren<qel::CalcEdit*>())
        connect(edit, &qel::CalcEdit::changed, this, [this, edit] { deChange(edit); });
    connect(cbRokPodatkowy, &QComboBox::currentIndexChanged, this, &TeKalkulatorPodatkowy::cbRokPodatkowyChange);
    connect(cbFormula, &QComboBox::currentIndexChanged, this, &TeKalkulatorPodatkowy::cbFormulaChange);
    // The flat-rate combo matches none of the named edits, so its change reaches
    // RecomputeIncomeTax as TaxInputChange::Other.
    connect(cbRodzajRyczaltu, &QComboBox::currentIndexChanged, this, [this] { deChange(cbRodzajRyczaltu); });

    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("eBrutto.Text"), QStringLiteral("eBrutto.Value"),
                    QStringLiteral("eZUSemerytalny.Text"), QStringLiteral("eZUSemerytalny.Value"),
                    QStringLiteral("eKosztyUzyskania.Text"), QStringLiteral("eKosztyUzyskania.Value"),
                    QStringLiteral("eZUSemerytalnyProc.Text"), QStringLiteral("eZUSemerytalnyProc.Value"),
                    QStringLiteral("eZUSzdrowotny.Text"), QStringLiteral("eZUSzdrowotny.Value"),
                    QStringLiteral("eZUSzdrowotnyProc.Text"), QStringLiteral("eZUSzdrowotnyProc.Value"),
                    QStringLiteral("cbRodzajRyczaltu.ItemIndex")});
    // Restores the listed fields before any computation. The order matters: the year check,
    // fillForYear and cbFormulaChange below all work from the restored values.
    storage_->restoreQuietly(updating_);
    // The percentages kept are 2002's; a later year takes its own.
    if (year() != kTaxYear2002)
        fillForYear();
    // Sets the flat-rate visibility, the greying and the results once from the final inputs;
    // showEvent repeats this on every show.
    cbFormulaChange();
    qel::FocusFirstInput(this);
}

TeKalkulatorPodatkowy::~TeKalkulatorPodatkowy() = default;

QString TeKalkulatorPodatkowy::storageKey()
{
    return QStringLiteral("Software\\QEL\\Kalkulator");
}

QString TeKalkulatorPodatkowy::storageSection()
{
    return QStringLiteral("Kalkulator Podatkowy");
}

qel::CalcEdit* TeKalkulatorPodatkowy::addAmount(const char* name)
{
    qel::CalcEdit* edit = qel::AmountEdit(name, this);
    edit->setMaxValue(kInputMaximum);
    return edit;
}

qel::CalcEdit* TeKalkulatorPodatkowy::addPercent(const char* name, double value)
{
    // Built on addAmount, so percentages share the same maximum; the format and default value are
    // applied afterwards.
    qel::CalcEdit* edit = addAmount(name);
    edit->setDisplayFormat(kPercentFormat);
    edit->setValue(value);
    return edit;
}

void TeKalkulatorPodatkowy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recomputes on every show, so the labels match the inputs as they stand at that moment.
    cbFormulaChange();
}

int TeKalkulatorPodatkowy::year() const
{
    // Maps the combo index back to a year. value() returns kTaxYear2002 when the index is -1 or
    // past the list, for example while the combo is empty.
    return TaxYearsOffered().value(cbRokPodatkowy->currentIndex(), kTaxYear2002);
}

void TeKalkulatorPodatkowy::fillForYear()
{
    // Blocks the handlers while the combos are cleared and refilled and the percentages
    // overwritten. Otherwise each of these steps would recompute from a half-filled form. The
    // caller recomputes afterwards.
    updating_ = true;
    const int method = cbFormula->currentIndex();
    cbFormula->clear();
    cbFormula->addItems(TaxMethodNames(year()));
    // Keeps the chosen method if the new year lists enough names, and otherwise falls back to
    // BusinessGeneral. For example, index 4 with only 3 names gives BusinessGeneral. The index is
    // saved before clear(), because clearing resets it to -1.
    cbFormula->setCurrentIndex(method >= 0 && method < cbFormula->count() ? method
                                                                           : static_cast<int>(TaxMethod::BusinessGeneral));
    const int kind = cbRodzajRyczaltu->currentIndex();
    cbRodzajRyczaltu->clear();
    cbRodzajRyczaltu->addItems(FlatRateKindNames(year()));
    // Same rule for the flat-rate kind, falling back to the first entry.
    cbRodzajRyczaltu->setCurrentIndex(kind >= 0 && kind < cbRodzajRyczaltu->count() ? kind : 0);
    IncomeTaxForm f;
    f.year = year();
    ApplyTaxYear(f);
    // Any percentages the user typed are replaced by the new year's defaults.
    eZUSemerytalnyProc->setValue(static_cast<double>(f.retirementPercent));
    eZUSrentowyProc->setValue(static_cast<double>(f.disabilityPercent));
    eZUSchorobowyProc->setValue(static_cast<double>(f.sicknessPercent));
    eZUSzdrowotnyProc->setValue(static_cast<double>(f.healthPercent));
    updating_ = false;
}

void TeKalkulatorPodatkowy::cbRokPodatkowyChange()
{
    if (updating_)
        return;
    // fillForYear suppresses recomputation while it works, so the results are refreshed here
    // afterwards.
    fillForYear();
    cbFormulaChange();
}

IncomeTaxForm TeKalkulatorPodatkowy::readForm() const
{
    IncomeTaxForm f;
    f.year = year();
    // An empty combo's index of -1 is clamped to 0, the first TaxMethod.
    f.method = static_cast<TaxMethod>(std::max(0, cbFormula->currentIndex()));
    f.flatRateKind = cbRodzajRyczaltu->currentIndex();
    f.monthlySalary = ToMoney(eWynagrodzenie);
    f.annualGross = ToMoney(eBrutto);
    f.costs = ToMoney(eKosztyUzyskania);
    f.retirementPercent = eZUSemerytalnyProc->value();
    f.disabilityPercent = eZUSrentowyProc->value();
    f.sicknessPercent = eZUSchorobowyProc->value();
    f.healthPercent = eZUSzdrowotnyProc->value();
    f.retirement = ToMoney(eZUSemerytalny);
    f.disability = ToMoney(eZUSrentowy);
    f.sickness = ToMoney(eZUSchorobowy);
    f.health = ToMoney(eZUSzdrowotny);
    return f;
}

void TeKalkulatorPodatkowy::writeDerived(const IncomeTaxForm& f)
{
    // Writes back only the amounts the computation may derive, leaving salary, percentages and
    // combos alone. The flag stops these setValue calls from re-entering deChange.
    updating_ = true;
    eBrutto->setValue(f.annualGross.toDouble());
    eKosztyUzyskania->setValue(f.costs.toDouble());
    eZUSemerytalny->setValue(f.retirement.toDouble());
    eZUSrentowy->setValue(f.disability.toDouble());
    eZUSchorobowy->setValue(f.sickness.toDouble());
    eZUSzdrowotny->setValue(f.health.toDouble());
    updating_ = false;
}

void TeKalkulatorPodatkowy::setGreyed(qel::CalcEdit* edit, bool greyed)
{
    QPalette p = edit->palette();
    // Only the base colour changes, to the window colour or white; the edit's enabled state is
    // untouched.
    p.setColor(QPalette::Base, greyed ? palette().color(QPalette::Window) : QColor(Qt::white));
    edit->setPalette(p);
}

void TeKalkulatorPodatkowy::cbFormulaChange()
{
    if (updating_)
        return;
    IncomeTaxForm f = readForm();
    const bool flatRate = f.method == TaxMethod::BusinessFlatRate;
    cbRodzajRyczaltu->setVisible(flatRate);
    lbRodzajRyczaltu->setVisible(flatRate);
    // ApplyTaxMethod may alter the form's amounts, and writeDerived shows those changes before the
    // full recompute below.
    ApplyTaxMethod(f);
    writeDerived(f);
    setGreyed(eKosztyUzyskania, MethodFixesCosts(f.method));
    const bool fixed = MethodFixesContributions(f.method);
    // Salary and all ZUS fields grey together, depending on whether the method fixes
    // contributions.
    for (qel::CalcEdit* e : {eZUSemerytalnyProc, eZUSemerytalny, eZUSrentowyProc, eZUSrentowy, eZUSchorobowyProc,
                             eZUSchorobowy, eZUSzdrowotnyProc, eZUSzdrowotny, eWynagrodzenie})
        setGreyed(e, fixed);
    // A null sender maps to TaxInputChange::None, meaning a full recompute with no particular
    // input changed.
    deChange(nullptr);
}

void TeKalkulatorPodatkowy::deChange(QObject* changed)
{
    if (updating_)
        return;
    // Only three edits are named. Any other non-null sender, the flat-rate combo included, counts
    // as Other.
    TaxInputChange change = TaxInputChange::Other;
    if (!changed)
        change = TaxInputChange::None;
    else if (changed == eWynagrodzenie)
        change = TaxInputChange::MonthlySalary;
    else if (changed == eZUSemerytalny)
        change = TaxInputChange::Retirement;
    else if (changed == eZUSzdrowotny)
        change = TaxInputChange::Health;
    IncomeTaxForm f = readForm();
    // Whether the salary edit has focus is passed on, so the computation knows if the salary is
    // being typed right now.
    const IncomeTaxResult r = RecomputeIncomeTax(f, change, eWynagrodzenie->hasFocus());
    // Derived amounts go back into the edits before the result labels are set from r.
    writeDerived(f);
    lbDochod->setText(FormatMoney(r.taxable));
    lbPodatek->setText(FormatMoney(r.tax));
    lbNetto->setText(FormatMoney(r.net));
    lbZUS->setText(FormatMoney(r.zusTotal));
    lbZdrowotna->setText(FormatMoney(r.health));
}
