#include "contracts/contract_settlement.h"

#include <array>

namespace {

constexpr Money Percent(std::int64_t hundredths)
{
    return Money::FromGrosze(hundredths);
}

// The sets, oldest first.
const std::array<SettlementParameters, 1>& Sets()
{
    static const std::array<SettlementParameters, 1> sets = [] {
        SettlementParameters y2002;
        y2002.validFrom = 37257;  // 1 January 2002
        y2002.kosztyProc = Percent(2000);
        y2002.zaliczkaProc = Percent(2000);
        y2002.emerytalneProc = Percent(1952);
        y2002.rentoweProc = Percent(1300);
        y2002.choroboweProc = Percent(245);
        y2002.wypadkoweProc = Percent(203);
        y2002.zdrowotneProc = Percent(775);
        y2002.emerytalneUdzialW = Percent(5000);
        y2002.rentoweUdzialW = Percent(5000);
        y2002.amountStep = Money::FromGrosze(1);
        y2002.dochodStep = Money::FromZloty(1);
        y2002.zaliczkaStep = Money::FromGrosze(10);
        return std::array<SettlementParameters, 1>{y2002};
    }();
    return sets;
}

// n / d units rounded to a whole number of steps; exact, so no real ever
// decides a grosz.
Money RoundRatio(__int128 n, __int128 d, Money step, Rounding rounding)
{
    const __int128 den = d * step.units();
    __int128 q = n / den;
    __int128 rest = n % den;
    if (rest < 0) {
        --q;
        rest += den;
    }
    const __int128 twice = rest * 2;
    if (twice > den || (twice == den && (rounding == Rounding::HalfUp || q % 2 != 0)))
        ++q;
    return Money::FromUnits(static_cast<std::int64_t>(q * step.units()));
}

constexpr __int128 kPercentDen = 100 * Money::kUnitsPerZloty;  // a percentage held as money

// base × percent %, in amount steps.
Money PercentOf(Money base, Money percent, const SettlementParameters& set)
{
    return RoundRatio(static_cast<__int128>(base.units()) * percent.units(), kPercentDen, set.amountStep,
                      set.amountRounding);
}

// base × percent % × share %, in amount steps.
Money ShareOf(Money base, Money percent, Money share, const SettlementParameters& set)
{
    return RoundRatio(static_cast<__int128>(base.units()) * percent.units() * share.units(), kPercentDen * kPercentDen,
                      set.amountStep, set.amountRounding);
}

Money RoundTo(Money amount, Money step, Rounding rounding)
{
    return RoundRatio(amount.units(), 1, step, rounding);
}

}  // namespace

const SettlementParameters& SettlementParametersFor(TDateTime date)
{
    const auto& sets = Sets();
    const SettlementParameters* found = &sets.front();
    for (const SettlementParameters& set : sets)
        if (set.validFrom <= date)
            found = &set;
    return *found;
}

SettlementInput DefaultSettlementInput(const SettlementParameters& set, Money brutto)
{
    SettlementInput input;
    input.brutto = brutto;
    input.zaliczkaProc = set.zaliczkaProc;
    ResetStandardPercentages(input, set);
    return input;
}

void ResetStandardPercentages(SettlementInput& input, const SettlementParameters& set)
{
    input.kosztyProc = set.kosztyProc;
    input.emerytalneProc = set.emerytalneProc;
    input.rentoweProc = set.rentoweProc;
    input.choroboweProc = set.choroboweProc;
    input.wypadkoweProc = set.wypadkoweProc;
    input.zdrowotneProc = set.zdrowotneProc;
}

Settlement Settle(const SettlementInput& in, const SettlementParameters& set)
{
    const Money g = in.brutto;
    const Money hundred = Percent(10000);
    Settlement s;
    if (in.emerytalneRentowe) {
        s.emerytalneW = ShareOf(g, in.emerytalneProc, set.emerytalneUdzialW, set);
        s.emerytalneZ = ShareOf(g, in.emerytalneProc, hundred - set.emerytalneUdzialW, set);
        s.rentoweW = ShareOf(g, in.rentoweProc, set.rentoweUdzialW, set);
        s.rentoweZ = ShareOf(g, in.rentoweProc, hundred - set.rentoweUdzialW, set);
    }
    if (in.chorobowe)
        s.chorobowe = PercentOf(g, in.choroboweProc, set);
    if (in.wypadkowe)
        s.wypadkowe = PercentOf(g, in.wypadkoweProc, set);
    s.zusW = s.emerytalneW + s.rentoweW + s.chorobowe;
    s.zusZ = s.emerytalneZ + s.rentoweZ + s.wypadkowe;
    s.koszty = PercentOf(g - s.zusW, in.kosztyProc, set);
    s.dochod = RoundTo(g - s.koszty - s.zusW, set.dochodStep, set.dochodRounding);
    s.podatek = PercentOf(s.dochod, in.zaliczkaProc, set);
    if (in.zdrowotne)
        s.zdrowotne = PercentOf(g - s.zusW, in.zdrowotneProc, set);
    s.zaliczka = std::max(Money{}, RoundTo(s.podatek - s.zdrowotne, set.zaliczkaStep, set.zaliczkaRounding));
    s.us = s.zaliczka;
    s.netto = g - s.zusW - s.zdrowotne - s.zaliczka;
    s.zus = s.zusW + s.zusZ + s.zdrowotne;
    return s;
}

QString SettlementInputError(const SettlementInput& in)
{
    if (in.brutto < Money{})
        return QStringLiteral("Kwota brutto nie może być ujemna!");
    if (in.brutto > kMaxBrutto)
        return QStringLiteral("Kwota brutto jest zbyt duża (najwyżej %1)!").arg(FormatMoney(kMaxBrutto));
    for (const Money p : {in.kosztyProc, in.zaliczkaProc, in.emerytalneProc, in.rentoweProc, in.choroboweProc,
                          in.wypadkoweProc, in.zdrowotneProc})
        if (p < Money{} || p > Percent(10000))
            return QStringLiteral("Procent musi się mieścić w granicach od 0 do 100!");
    return {};
}

SettlementInput ContractSettlementInput(const TUmowa& c)
{
    using C = TUmowa;
    SettlementInput in;
    in.brutto = c.C(C::cBrutto);
    in.kosztyProc = c.C(C::cKosztyProc);
    in.zaliczkaProc = c.C(C::cZaliczkaProc);
    in.emerytalneProc = c.C(C::cEmerytalneProc);
    in.rentoweProc = c.C(C::cRentoweProc);
    in.choroboweProc = c.C(C::cChoroboweProc);
    in.wypadkoweProc = c.C(C::cWypadkoweProc);
    in.zdrowotneProc = c.C(C::cZdrowotneProc);
    in.emerytalneRentowe = c.B(C::bEmerytalneRentowe);
    in.chorobowe = c.B(C::bChorobowe);
    in.wypadkowe = c.B(C::bWypadkowe);
    in.zdrowotne = c.B(C::bZdrowotne);
    return in;
}

void StoreSettlement(TUmowa& c, const SettlementInput& in, const Settlement& s)
{
    using C = TUmowa;
    auto& m = c.extra.c;
    m[C::cBrutto] = in.brutto;
    m[C::cKosztyProc] = in.kosztyProc;
    m[C::cZaliczkaProc] = in.zaliczkaProc;
    m[C::cEmerytalneProc] = in.emerytalneProc;
    m[C::cRentoweProc] = in.rentoweProc;
    m[C::cChoroboweProc] = in.choroboweProc;
    m[C::cWypadkoweProc] = in.wypadkoweProc;
    m[C::cZdrowotneProc] = in.zdrowotneProc;
    c.SetB(C::bEmerytalneRentowe, in.emerytalneRentowe);
    c.SetB(C::bChorobowe, in.chorobowe);
    c.SetB(C::bWypadkowe, in.wypadkowe);
    c.SetB(C::bZdrowotne, in.zdrowotne);
    m[C::cEmerytalneW] = s.emerytalneW;
    m[C::cEmerytalneZ] = s.emerytalneZ;
    m[C::cRentoweW] = s.rentoweW;
    m[C::cRentoweZ] = s.rentoweZ;
    m[C::cChorobowe] = s.chorobowe;
    m[C::cWypadkowe] = s.wypadkowe;
    m[C::cZUSW] = s.zusW;
    m[C::cZUSZ] = s.zusZ;
    m[C::cKoszty] = s.koszty;
    m[C::cDochod] = s.dochod;
    m[C::cPodatek] = s.podatek;
    m[C::cZdrowotne] = s.zdrowotne;
    m[C::cZaliczka] = s.zaliczka;
    m[C::cNetto] = s.netto;
    m[C::cUS] = s.us;
    m[C::cZUS] = s.zus;
}
