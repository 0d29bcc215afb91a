/*
 * Builds the settlement panel's grid of editable inputs, switches and read-only results, and keeps
 * the results in step with the inputs. Every input edit, every switch and the payer combo are
 * connected to recompute. recompute enables or disables the switches for the current parameter
 * set, reads the widgets into a SettlementInput and, only when SettlementInputError returns
 * nothing, calls Settle and writes each result back. setInput writes all fields behind the
 * updating_ flag and then recomputes once. The parameter set is looked up from date_ on each call
 * to set(), so setDate changes which rates apply.
 */
#include "contracts/windows/settlement_panel.h"

#include "widgets/calc_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// Converts Money to the double that CalcEdit shows; used both for percentages and for amounts.
double Value(Money m)
{
    return m.toDouble();
}

// Reads an edit's double back as Money rounded to the grosz. Percent edits also pass through here,
// so SettlementInput holds percentages in Money fields.
Money ToMoney(const qel::CalcEdit* edit)
{
    return RoundToGrosz(Money::FromReal(edit->value()));
}

}  // namespace

ContractSettlementPanel::ContractSettlementPanel(QWidget* parent) : QWidget(parent)
{
    // The gross fee is the one editable amount; it is capped at kMaxBrutto.
    ceBrutto = amount("ceBrutto", false);
    ceBrutto->setMaxValue(Value(kMaxBrutto));
    // Each percent edit accepts 0 to 100 and shows a percent format, as set up in percent().
    ceKosztyProc = percent("ceKosztyProc");
    ceZaliczkaProc = percent("ceZaliczkaProc");
    ceEmerytalneProc = percent("ceEmerytalneProc");
    ceRentoweProc = percent("ceRentoweProc");
    ceRentoweProcZ = percent("ceRentoweProcZ");
    ceChoroboweProc = percent("ceChoroboweProc");
    ceWypadkoweProc = percent("ceWypadkoweProc");
    ceZdrowotneProc = percent("ceZdrowotneProc");
    ceZdrowotneOdliczProc = percent("ceZdrowotneOdliczProc");
    // Makes a checkbox that carries an object name; the text is UTF-8 because the labels contain
    // Polish letters.
    const auto box = [this](const char* name, const char* text) {
        return Named(name, new QCheckBox(QString::fromUtf8(text), this));
    };
    cbEmerytalneRentowe = box("cbEmerytalneRentowe", "emerytalne i rentowe");
    cbChorobowe = box("cbChorobowe", "chorobowe");
    cbWypadkowe = box("cbWypadkowe", "wypadkowe");
    cbZdrowotne = box("cbZdrowotne", "zdrowotne");
    cbStudent = box("cbStudent", "uczeń lub student do 26 lat");
    cbUlgaDlaMlodych = box("cbUlgaDlaMlodych", "ulga dla młodych (do 26 lat)");
    cbPIT2 = box("cbPIT2", "zleceniobiorca złożył PIT-2");
    // The combo index is the payer count minus one: index 0 is one payer and index 2 is three.
    // input() adds one, and setInput clamps to 1..3 before subtracting.
    cbLiczbaPlatnikow = Named("cbLiczbaPlatnikow", new QComboBox(this));
    cbLiczbaPlatnikow->addItems({QStringLiteral("1 płatnik"), QStringLiteral("2 płatników"),
                                 QStringLiteral("3 płatników")});
    cbRyczalt = box("cbRyczalt", "ryczałt (umowa do 200 zł)");
    // Result edits are read-only and never take focus, so Tab moves only through the inputs.
    ceEmerytalneW = amount("ceEmerytalneW", true);
    ceEmerytalneZ = amount("ceEmerytalneZ", true);
    ceRentoweW = amount("ceRentoweW", true);
    ceRentoweZ = amount("ceRentoweZ", true);
    ceChorobowe = amount("ceChorobowe", true);
    ceWypadkowe = amount("ceWypadkowe", true);
    ceZUSW = amount("ceZUSW", true);
    ceZUSZ = amount("ceZUSZ", true);
    ceKoszty = amount("ceKoszty", true);
    ceDochod = amount("ceDochod", true);
    cePodatek = amount("cePodatek", true);
    ceZdrowotne = amount("ceZdrowotne", true);
    ceZdrowotneOdlicz = amount("ceZdrowotneOdlicz", true);
    cePIT2 = amount("cePIT2", true);
    ceZaliczka = amount("ceZaliczka", true);
    ceRyczalt = amount("ceRyczalt", true);
    ceNetto = amount("ceNetto", true);
    ceUS = amount("ceUS", true);
    ceZUS = amount("ceZUS", true);

    // Columns: what, the contractor's percentage and amount, the client's percentage and amount.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each line's last addWidget uses row++, which moves the next widgets down one row. For
    // example, the headers take row 0 and the gross fee takes row 1.
    int row = 0;
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("wykonawca"), row, 2);
    grid->addWidget(label("zleceniodawca"), row++, 4);
    grid->addWidget(label("Wynagrodzenie brutto:"), row, 0);
    // The gross fee spans columns 1 and 2, under the contractor's percentage and amount.
    grid->addWidget(ceBrutto, row++, 1, 1, 2);
    grid->addWidget(cbStudent, row, 0, 1, 2);
    grid->addWidget(cbUlgaDlaMlodych, row++, 2, 1, 3);
    grid->addWidget(cbEmerytalneRentowe, row++, 0, 1, 5);
    grid->addWidget(label("emerytalne %:"), row, 0);
    grid->addWidget(ceEmerytalneProc, row, 1);
    grid->addWidget(ceEmerytalneW, row, 2);
    grid->addWidget(ceEmerytalneZ, row++, 4);
    grid->addWidget(label("rentowe %:"), row, 0);
    grid->addWidget(ceRentoweProc, row, 1);
    grid->addWidget(ceRentoweW, row, 2);
    grid->addWidget(ceRentoweProcZ, row, 3);
    grid->addWidget(ceRentoweZ, row++, 4);
    grid->addWidget(cbChorobowe, row, 0);
    grid->addWidget(ceChoroboweProc, row, 1);
    grid->addWidget(ceChorobowe, row++, 2);
    grid->addWidget(cbWypadkowe, row, 0);
    // The accident percentage and amount go in columns 3 and 4, the client's columns. The sickness
    // percentage and amount sit in the contractor's columns 1 and 2.
    grid->addWidget(ceWypadkoweProc, row, 3);
    grid->addWidget(ceWypadkowe, row++, 4);
    grid->addWidget(label("składki ZUS razem:"), row, 0);
    grid->addWidget(ceZUSW, row, 2);
    grid->addWidget(ceZUSZ, row++, 4);
    grid->addWidget(label("koszty uzyskania %:"), row, 0);
    grid->addWidget(ceKosztyProc, row, 1);
    grid->addWidget(ceKoszty, row++, 2);
    grid->addWidget(label("dochód:"), row, 0);
    grid->addWidget(ceDochod, row++, 2);
    grid->addWidget(label("zaliczka na podatek %:"), row, 0);
    grid->addWidget(ceZaliczkaProc, row, 1);
    grid->addWidget(cePodatek, row++, 2);
    grid->addWidget(cbZdrowotne, row, 0);
    grid->addWidget(ceZdrowotneProc, row, 1);
    grid->addWidget(ceZdrowotne, row++, 2);
    grid->addWidget(label("odliczane od zaliczki %:"), row, 0);
    grid->addWidget(ceZdrowotneOdliczProc, row, 1);
    grid->addWidget(ceZdrowotneOdlicz, row++, 2);
    grid->addWidget(cbPIT2, row, 0);
    grid->addWidget(cbLiczbaPlatnikow, row, 1);
    grid->addWidget(cePIT2, row++, 2);
    grid->addWidget(label("zaliczka na podatek:"), row, 0);
    grid->addWidget(ceZaliczka, row++, 2);
    grid->addWidget(cbRyczalt, row, 0, 1, 2);
    grid->addWidget(ceRyczalt, row++, 2);
    grid->addWidget(label("do wypłaty netto:"), row, 0);
    grid->addWidget(ceNetto, row++, 2);
    grid->addWidget(label("dla urzędu skarbowego:"), row, 0);
    grid->addWidget(ceUS, row++, 2);
    grid->addWidget(label("składki razem (ZUS):"), row, 0);
    grid->addWidget(ceZUS, row++, 2);

    // All ten inputs recompute on change; results are not connected, since only recompute writes
    // them.
    for (qel::CalcEdit* edit : {ceBrutto, ceKosztyProc, ceZaliczkaProc, ceEmerytalneProc, ceRentoweProc,
                                ceRentoweProcZ, ceChoroboweProc, ceWypadkoweProc, ceZdrowotneProc,
                                ceZdrowotneOdliczProc})
        connect(edit, &qel::CalcEdit::changed, this, &ContractSettlementPanel::recompute);
    // The eight switches recompute when toggled, including toggles fired by setInput, which
    // updating_ suppresses.
    for (QCheckBox* box : {cbEmerytalneRentowe, cbChorobowe, cbWypadkowe, cbZdrowotne, cbRyczalt, cbPIT2,
                           cbUlgaDlaMlodych, cbStudent})
        connect(box, &QCheckBox::toggled, this, &ContractSettlementPanel::recompute);
    connect(cbLiczbaPlatnikow, &QComboBox::currentIndexChanged, this, &ContractSettlementPanel::recompute);
    // Starts from the default input for the set at date_ 0; setInput then recomputes, so the
    // results are filled from the start.
    setInput(DefaultSettlementInput(set()));
}

// The result flag turns an amount edit into a display field: read-only and without focus.
qel::CalcEdit* ContractSettlementPanel::amount(const char* name, bool result)
{
    qel::CalcEdit* edit = qel::AmountEdit(name, this);
    if (result) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    return edit;
}

qel::CalcEdit* ContractSettlementPanel::percent(const char* name)
{
    qel::CalcEdit* edit = qel::AmountEdit(name, this);
    edit->setDisplayFormat(QStringLiteral("0.00%"));
    edit->setMinValue(0);
    edit->setMaxValue(100);
    return edit;
}

// Collects the current state of every widget. The kind comes from oDzielo_, because no widget on
// this panel holds it. A disabled switch still counts here with its checked state.
SettlementInput ContractSettlementPanel::input() const
{
    SettlementInput in;
    in.brutto = ToMoney(ceBrutto);
    in.kosztyProc = ToMoney(ceKosztyProc);
    in.zaliczkaProc = ToMoney(ceZaliczkaProc);
    in.emerytalneProc = ToMoney(ceEmerytalneProc);
    in.rentoweProc = ToMoney(ceRentoweProc);
    in.rentoweProcZ = ToMoney(ceRentoweProcZ);
    in.choroboweProc = ToMoney(ceChoroboweProc);
    in.wypadkoweProc = ToMoney(ceWypadkoweProc);
    in.zdrowotneProc = ToMoney(ceZdrowotneProc);
    in.zdrowotneOdliczProc = ToMoney(ceZdrowotneOdliczProc);
    in.emerytalneRentowe = cbEmerytalneRentowe->isChecked();
    in.chorobowe = cbChorobowe->isChecked();
    in.wypadkowe = cbWypadkowe->isChecked();
    in.zdrowotne = cbZdrowotne->isChecked();
    in.oDzielo = oDzielo_;
    in.ryczalt = cbRyczalt->isChecked();
    in.pit2 = cbPIT2->isChecked();
    in.platnicy = cbLiczbaPlatnikow->currentIndex() + 1;
    in.ulgaDlaMlodych = cbUlgaDlaMlodych->isChecked();
    in.student = cbStudent->isChecked();
    return in;
}

// Each setValue or setChecked below can emit a signal wired to recompute. updating_ makes those
// calls return early, so no settlement is run on half-written input. Exactly one recompute follows
// the last write.
void ContractSettlementPanel::setInput(const SettlementInput& in)
{
    updating_ = true;
    ceBrutto->setValue(Value(in.brutto));
    ceKosztyProc->setValue(Value(in.kosztyProc));
    ceZaliczkaProc->setValue(Value(in.zaliczkaProc));
    ceEmerytalneProc->setValue(Value(in.emerytalneProc));
    ceRentoweProc->setValue(Value(in.rentoweProc));
    ceRentoweProcZ->setValue(Value(in.rentoweProcZ));
    ceChoroboweProc->setValue(Value(in.choroboweProc));
    ceWypadkoweProc->setValue(Value(in.wypadkoweProc));
    ceZdrowotneProc->setValue(Value(in.zdrowotneProc));
    ceZdrowotneOdliczProc->setValue(Value(in.zdrowotneOdliczProc));
    cbEmerytalneRentowe->setChecked(in.emerytalneRentowe);
    cbChorobowe->setChecked(in.chorobowe);
    cbWypadkowe->setChecked(in.wypadkowe);
    cbZdrowotne->setChecked(in.zdrowotne);
    cbRyczalt->setChecked(in.ryczalt);
    cbPIT2->setChecked(in.pit2);
    // Out-of-range counts land on the nearest end. For example, 0 becomes index 0 and 5 becomes
    // index 2.
    cbLiczbaPlatnikow->setCurrentIndex(std::clamp(in.platnicy, 1, 3) - 1);
    cbUlgaDlaMlodych->setChecked(in.ulgaDlaMlodych);
    cbStudent->setChecked(in.student);
    updating_ = false;
    recompute();
}

// A different set is detected by comparing the set's address before and after the date changes.
// This works only because SettlementParametersFor returns a reference to a set object that stays
// the same for dates inside that set.
void ContractSettlementPanel::setDate(TDateTime date)
{
    const SettlementParameters* before = &set();
    date_ = date;
    // Only when the panel follows the set, and the date crossed into another set, are the new
    // set's standard and advance percentages proposed. Otherwise the user's percentages stay and
    // only the results are recomputed under the new set.
    if (followsSet_ && before != &set()) {
        SettlementInput in = input();
        ResetStandardPercentages(in, set());
        // Unlike resetStandard, this step also replaces the advance percentage with the new set's
        // value.
        in.zaliczkaProc = set().zaliczkaProc;
        setInput(in);
        return;
    }
    recompute();
}

// Changes only the kind, without touching the contribution switches; kindChosen is the step that
// resets them.
void ContractSettlementPanel::setODzielo(bool oDzielo)
{
    oDzielo_ = oDzielo;
    recompute();
}

void ContractSettlementPanel::kindChosen()
{
    SettlementInput in = input();
    // A contract for a specific work turns all four contribution switches off, and a mandate turns
    // all four on. setInput then recomputes.
    in.emerytalneRentowe = in.chorobowe = in.wypadkowe = in.zdrowotne = !oDzielo_;
    setInput(in);
}

void ContractSettlementPanel::resetStandard()
{
    SettlementInput in = input();
    ResetStandardPercentages(in, set());
    setInput(in);
}

// Disabling a switch never unchecks it; input() still reads its checked state.
void ContractSettlementPanel::enableCases()
{
    const SettlementInput in = input();
    // Flat-rate tax can be chosen only when the set has a positive flat-rate percentage.
    cbRyczalt->setEnabled(set().ryczaltProc > Money{});
    cbPIT2->setEnabled(AllowsPit2(in, set()));
    // The payer count matters only while PIT-2 is both allowed and checked.
    cbLiczbaPlatnikow->setEnabled(AllowsPit2(in, set()) && in.pit2);
    cbUlgaDlaMlodych->setEnabled(AllowsUlgaDlaMlodych(in, set()));
    // The student switch applies only to a mandate.
    cbStudent->setEnabled(!in.oDzielo);
    // A student's contract has no contributions whatever the switches say.
    for (QCheckBox* box : {cbEmerytalneRentowe, cbChorobowe, cbWypadkowe, cbZdrowotne})
        box->setEnabled(!(in.student && !in.oDzielo));
}

// Returns while setInput is writing. enableCases runs first so the switches match the input even
// when the input cannot be settled.
void ContractSettlementPanel::recompute()
{
    if (updating_)
        return;
    enableCases();
    const SettlementInput in = input();
    // On input the money type cannot hold, the previous settlement_ and result fields stay, and
    // changed is not emitted.
    if (!SettlementInputError(in).isEmpty())
        return;
    settlement_ = Settle(in, set());
    const Settlement& s = settlement_;
    // Pairs each read-only edit with its field of the settlement.
    const std::pair<qel::CalcEdit*, Money> results[] = {
        {ceEmerytalneW, s.emerytalneW}, {ceEmerytalneZ, s.emerytalneZ}, {ceRentoweW, s.rentoweW},
        {ceRentoweZ, s.rentoweZ},       {ceChorobowe, s.chorobowe},     {ceWypadkowe, s.wypadkowe},
        {ceZUSW, s.zusW},               {ceZUSZ, s.zusZ},               {ceKoszty, s.koszty},
        {ceDochod, s.dochod},           {cePodatek, s.podatek},         {ceZdrowotne, s.zdrowotne},
        {ceZdrowotneOdlicz, s.zdrowotneOdlicz}, {cePIT2, s.pit2},      {ceZaliczka, s.zaliczka},
        {ceRyczalt, s.ryczalt},         {ceNetto, s.netto},             {ceUS, s.us},
        {ceZUS, s.zus}};
    for (const auto& [edit, value] : results)
        edit->setValue(Value(value));
    // Emitted only after a successful settlement, so a listener always finds settlement() current.
    emit changed();
}
