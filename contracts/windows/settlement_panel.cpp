#include "contracts/windows/settlement_panel.h"

#include "widgets/calc_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

double Value(Money m)
{
    return m.toDouble();
}

Money ToMoney(const qel::CalcEdit* edit)
{
    return RoundToGrosz(Money::FromReal(edit->value()));
}

}  // namespace

ContractSettlementPanel::ContractSettlementPanel(QWidget* parent) : QWidget(parent)
{
    ceBrutto = amount("ceBrutto", false);
    ceBrutto->setMaxValue(Value(kMaxBrutto));
    ceKosztyProc = percent("ceKosztyProc");
    ceZaliczkaProc = percent("ceZaliczkaProc");
    ceEmerytalneProc = percent("ceEmerytalneProc");
    ceRentoweProc = percent("ceRentoweProc");
    ceChoroboweProc = percent("ceChoroboweProc");
    ceWypadkoweProc = percent("ceWypadkoweProc");
    ceZdrowotneProc = percent("ceZdrowotneProc");
    cbEmerytalneRentowe = Named("cbEmerytalneRentowe", new QCheckBox(QStringLiteral("emerytalne i rentowe"), this));
    cbChorobowe = Named("cbChorobowe", new QCheckBox(QStringLiteral("chorobowe"), this));
    cbWypadkowe = Named("cbWypadkowe", new QCheckBox(QStringLiteral("wypadkowe"), this));
    cbZdrowotne = Named("cbZdrowotne", new QCheckBox(QStringLiteral("zdrowotne"), this));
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
    ceZaliczka = amount("ceZaliczka", true);
    ceNetto = amount("ceNetto", true);
    ceUS = amount("ceUS", true);
    ceZUS = amount("ceZUS", true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("wykonawca"), row, 2);
    grid->addWidget(label("zleceniodawca"), row++, 3);
    grid->addWidget(label("Wynagrodzenie brutto:"), row, 0);
    grid->addWidget(ceBrutto, row++, 1);
    grid->addWidget(cbEmerytalneRentowe, row++, 0, 1, 4);
    grid->addWidget(label("emerytalne %:"), row, 0);
    grid->addWidget(ceEmerytalneProc, row, 1);
    grid->addWidget(ceEmerytalneW, row, 2);
    grid->addWidget(ceEmerytalneZ, row++, 3);
    grid->addWidget(label("rentowe %:"), row, 0);
    grid->addWidget(ceRentoweProc, row, 1);
    grid->addWidget(ceRentoweW, row, 2);
    grid->addWidget(ceRentoweZ, row++, 3);
    grid->addWidget(cbChorobowe, row, 0);
    grid->addWidget(ceChoroboweProc, row, 1);
    grid->addWidget(ceChorobowe, row++, 2);
    grid->addWidget(cbWypadkowe, row, 0);
    grid->addWidget(ceWypadkoweProc, row, 1);
    grid->addWidget(ceWypadkowe, row++, 3);
    grid->addWidget(label("składki ZUS razem:"), row, 0);
    grid->addWidget(ceZUSW, row, 2);
    grid->addWidget(ceZUSZ, row++, 3);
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
    grid->addWidget(label("zaliczka na podatek:"), row, 0);
    grid->addWidget(ceZaliczka, row++, 2);
    grid->addWidget(label("do wypłaty netto:"), row, 0);
    grid->addWidget(ceNetto, row++, 2);
    grid->addWidget(label("dla urzędu skarbowego:"), row, 0);
    grid->addWidget(ceUS, row++, 2);
    grid->addWidget(label("składki razem (ZUS):"), row, 0);
    grid->addWidget(ceZUS, row++, 2);

    for (qel::CalcEdit* edit : {ceBrutto, ceKosztyProc, ceZaliczkaProc, ceEmerytalneProc, ceRentoweProc,
                                ceChoroboweProc, ceWypadkoweProc, ceZdrowotneProc})
        connect(edit, &qel::CalcEdit::changed, this, &ContractSettlementPanel::recompute);
    for (QCheckBox* box : {cbEmerytalneRentowe, cbChorobowe, cbWypadkowe, cbZdrowotne})
        connect(box, &QCheckBox::toggled, this, &ContractSettlementPanel::recompute);
    setInput(DefaultSettlementInput(SettlementParametersFor(date_)));
}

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

SettlementInput ContractSettlementPanel::input() const
{
    SettlementInput in;
    in.brutto = ToMoney(ceBrutto);
    in.kosztyProc = ToMoney(ceKosztyProc);
    in.zaliczkaProc = ToMoney(ceZaliczkaProc);
    in.emerytalneProc = ToMoney(ceEmerytalneProc);
    in.rentoweProc = ToMoney(ceRentoweProc);
    in.choroboweProc = ToMoney(ceChoroboweProc);
    in.wypadkoweProc = ToMoney(ceWypadkoweProc);
    in.zdrowotneProc = ToMoney(ceZdrowotneProc);
    in.emerytalneRentowe = cbEmerytalneRentowe->isChecked();
    in.chorobowe = cbChorobowe->isChecked();
    in.wypadkowe = cbWypadkowe->isChecked();
    in.zdrowotne = cbZdrowotne->isChecked();
    return in;
}

void ContractSettlementPanel::setInput(const SettlementInput& in)
{
    updating_ = true;
    ceBrutto->setValue(Value(in.brutto));
    ceKosztyProc->setValue(Value(in.kosztyProc));
    ceZaliczkaProc->setValue(Value(in.zaliczkaProc));
    ceEmerytalneProc->setValue(Value(in.emerytalneProc));
    ceRentoweProc->setValue(Value(in.rentoweProc));
    ceChoroboweProc->setValue(Value(in.choroboweProc));
    ceWypadkoweProc->setValue(Value(in.wypadkoweProc));
    ceZdrowotneProc->setValue(Value(in.zdrowotneProc));
    cbEmerytalneRentowe->setChecked(in.emerytalneRentowe);
    cbChorobowe->setChecked(in.chorobowe);
    cbWypadkowe->setChecked(in.wypadkowe);
    cbZdrowotne->setChecked(in.zdrowotne);
    updating_ = false;
    recompute();
}

void ContractSettlementPanel::setDate(TDateTime date)
{
    date_ = date;
    recompute();
}

void ContractSettlementPanel::resetStandard()
{
    SettlementInput in = input();
    ResetStandardPercentages(in, SettlementParametersFor(date_));
    setInput(in);
}

void ContractSettlementPanel::recompute()
{
    if (updating_)
        return;
    const SettlementInput in = input();
    if (!SettlementInputError(in).isEmpty())
        return;
    settlement_ = Settle(in, SettlementParametersFor(date_));
    const Settlement& s = settlement_;
    const std::pair<qel::CalcEdit*, Money> results[] = {
        {ceEmerytalneW, s.emerytalneW}, {ceEmerytalneZ, s.emerytalneZ}, {ceRentoweW, s.rentoweW},
        {ceRentoweZ, s.rentoweZ},       {ceChorobowe, s.chorobowe},     {ceWypadkowe, s.wypadkowe},
        {ceZUSW, s.zusW},               {ceZUSZ, s.zusZ},               {ceKoszty, s.koszty},
        {ceDochod, s.dochod},           {cePodatek, s.podatek},         {ceZdrowotne, s.zdrowotne},
        {ceZaliczka, s.zaliczka},       {ceNetto, s.netto},             {ceUS, s.us},
        {ceZUS, s.zus}};
    for (const auto& [edit, value] : results)
        edit->setValue(Value(value));
    emit changed();
}
