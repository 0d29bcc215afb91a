/*
 * Computes a contract's social and health contributions, costs, income and advance tax with exact
 * integer money arithmetic. A SettlementInput comes either from the parameter set's defaults or
 * from the fields stored in a contract, and Settle turns it into a Settlement using the parameters
 * valid on the settlement date. StoreSettlement writes inputs and results back and marks the
 * contract with the format that ContractSettlementInput reads in full; SettleContract chains
 * reading and computing.
 */
#include "contracts/contract_settlement.h"

#include <algorithm>

namespace {

// Percentages are held as money, 100% being 100.00, so Percent(10000) is the 100% bound.
constexpr Money Percent(std::int64_t hundredths)
{
    return Money::FromGrosze(hundredths);
}

constexpr Money kGrosz = Money::FromGrosze(1);
constexpr Money kZloty = Money::FromZloty(1);

// n / d units rounded half up to a whole number of steps, as the tax ordinance
// rounds; exact, so no real ever decides a grosz.
Money RoundRatio(__int128 n, __int128 d, Money step)
{
    // The divisor includes the step, so the quotient counts whole steps.
    const __int128 den = d * step.units();
    __int128 q = n / den;
    __int128 rest = n % den;
    // C++ division truncates toward zero; this turns it into floor division before rounding half
    // up. For example n = −250 over 100 first gives q = −2, rest −50, then q = −3, rest 50, and
    // rounds to −2, while +250 over 100 rounds to 3.
    if (rest < 0) {
        --q;
        rest += den;
    }
    if (rest * 2 >= den)
        ++q;
    return Money::FromUnits(static_cast<std::int64_t>(q * step.units()));
}

// Dividing by this turns a percentage such as 23.00 into the factor 0.23.
constexpr __int128 kPercentDen = 100 * Money::kUnitsPerZloty;  // a percentage held as money

// base × percent %, to the grosz.
Money PercentOf(Money base, Money percent)
{
    return RoundRatio(static_cast<__int128>(base.units()) * percent.units(), kPercentDen, kGrosz);
}

// base × percent % × part / whole, to the grosz.
Money ShareOf(Money base, Money percent, Money part, Money whole)
{
    // Multiplying everything before the single division keeps one rounding step when a shared rate
    // is split between the two sides.
    return RoundRatio(static_cast<__int128>(base.units()) * percent.units() * part.units(),
                      kPercentDen * whole.units(), kGrosz);
}

// Rounds half up to a multiple of step, e.g. 1234.50 to whole złoty gives 1235.
Money RoundTo(Money amount, Money step)
{
    return RoundRatio(amount.units(), 1, step);
}

}  // namespace

// The tax rate is set here and not in ResetStandardPercentages, so a reset keeps the chosen rate.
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
    input.emerytalneProc = set.emerytalneProc();
    input.rentoweProc = set.rentoweW;
    input.rentoweProcZ = set.rentoweZ;
    input.choroboweProc = set.choroboweProc;
    input.wypadkoweProc = set.wypadkoweProc;
    input.zdrowotneProc = set.zdrowotneProc;
    input.zdrowotneOdliczProc = set.zdrowotneOdliczProc;
}

bool TakesFlatTax(const SettlementInput& in, const SettlementParameters& set)
{
    // The gross limit is inclusive, and a zero rate turns flat tax off.
    return in.ryczalt && set.ryczaltProc > Money{} && in.brutto <= set.ryczaltLimit;
}

bool AllowsPit2(const SettlementInput& in, const SettlementParameters& set)
{
    return !in.oDzielo && set.pit2Miesiecznie > Money{};
}

bool AllowsUlgaDlaMlodych(const SettlementInput& in, const SettlementParameters& set)
{
    return !in.oDzielo && set.ulgaDlaMlodych;
}

Settlement Settle(const SettlementInput& in, const SettlementParameters& set)
{
    const Money g = in.brutto;
    // Only a student on a contract that is not o dzieło is uninsured; then every contribution
    // stays zero.
    const bool insured = !(in.student && !in.oDzielo);
    Settlement s;
    if (insured && in.emerytalneRentowe) {
        // The pension percentage is both sides'; the set says how they share it.
        s.emerytalneW = ShareOf(g, in.emerytalneProc, set.emerytalneW, set.emerytalneProc());
        s.emerytalneZ = ShareOf(g, in.emerytalneProc, set.emerytalneZ, set.emerytalneProc());
        s.rentoweW = PercentOf(g, in.rentoweProc);
        s.rentoweZ = PercentOf(g, in.rentoweProcZ);
    }
    if (insured && in.chorobowe)
        s.chorobowe = PercentOf(g, in.choroboweProc);
    if (insured && in.wypadkowe)
        s.wypadkowe = PercentOf(g, in.wypadkoweProc);
    s.zusW = s.emerytalneW + s.rentoweW + s.chorobowe;
    s.zusZ = s.emerytalneZ + s.rentoweZ + s.wypadkowe;
    // The health contribution, costs and health deduction all use gross minus the worker's social
    // share, e.g. 1000.00 − 137.10 = 862.90.
    const Money healthBase = g - s.zusW;
    const bool health = insured && in.zdrowotne;
    if (health)
        s.zdrowotne = PercentOf(healthBase, in.zdrowotneProc);
    // Relief for the young skips both flat and scale tax, but costs and income are still worked
    // out.
    const bool exempt = in.ulgaDlaMlodych && AllowsUlgaDlaMlodych(in, set);
    s.ulgaDlaMlodych = exempt;
    if (!exempt && TakesFlatTax(in, set)) {
        // On the gross, no costs, nothing deducted.
        s.ryczaltem = true;
        s.ryczalt = RoundTo(PercentOf(g, set.ryczaltProc), kZloty);
    } else {
        s.koszty = PercentOf(healthBase, in.kosztyProc);
        // Income is rounded to whole złoty before the tax rate is applied.
        s.dochod = RoundTo(g - s.koszty - s.zusW, kZloty);
        if (!exempt) {
            s.podatek = PercentOf(s.dochod, in.zaliczkaProc);
            if (health)
                s.zdrowotneOdlicz = PercentOf(healthBase, in.zdrowotneOdliczProc);
            if (in.pit2 && AllowsPit2(in, set))
                s.pit2 = RoundTo(Money::FromUnits(set.pit2Miesiecznie.units() / std::clamp(in.platnicy, 1, 3)),
                                 kGrosz);
            // Deductions can exceed the tax; the advance never goes below zero.
            s.zaliczka =
                std::max(Money{}, RoundTo(s.podatek - s.zdrowotneOdlicz - s.pit2, set.zaliczkaStep));
        }
    }
    // At most one of advance and flat tax is non-zero.
    s.us = s.zaliczka + s.ryczalt;
    s.netto = g - s.zusW - s.zdrowotne - s.us;
    // The ZUS total also counts the payer's share, which the netto figure never deducts.
    s.zus = s.zusW + s.zusZ + s.zdrowotne;
    return s;
}

QString SettlementInputError(const SettlementInput& in)
{
    if (in.brutto < Money{})
        return QStringLiteral("Kwota brutto nie może być ujemna!");
    if (in.brutto > kMaxBrutto)
        return QStringLiteral("Kwota brutto jest zbyt duża (najwyżej %1)!").arg(FormatMoney(kMaxBrutto));
    // Bounds are inclusive; the first failing check's message is returned.
    for (const Money p : {in.kosztyProc, in.zaliczkaProc, in.emerytalneProc, in.rentoweProc, in.rentoweProcZ,
                          in.choroboweProc, in.wypadkoweProc, in.zdrowotneProc, in.zdrowotneOdliczProc})
        if (p < Money{} || p > Percent(10000))
            return QStringLiteral("Procent musi się mieścić w granicach od 0 do 100!");
    return {};
}

TDateTime SettlementDate(TDateTime deadline, TDateTime contractDate)
{
    // A zero deadline means none, so the contract date chooses the parameter set.
    return deadline != 0 ? deadline : contractDate;
}

TDateTime ContractSettlementDate(const TUmowa& c)
{
    return SettlementDate(c.D(TUmowa::dTerminZaplaty), c.D(TUmowa::dZawarcia));
}

SettlementInput ContractSettlementInput(const TUmowa& c)
{
    using C = TUmowa;
    SettlementInput in;
    in.brutto = c.C(C::cBrutto);
    in.kosztyProc = c.C(C::cKosztyProc);
    in.zaliczkaProc = c.C(C::cZaliczkaProc);
    in.emerytalneProc = c.C(C::cEmerytalneProc);
    in.choroboweProc = c.C(C::cChoroboweProc);
    in.wypadkoweProc = c.C(C::cWypadkoweProc);
    in.zdrowotneProc = c.C(C::cZdrowotneProc);
    in.emerytalneRentowe = c.B(C::bEmerytalneRentowe);
    in.chorobowe = c.B(C::bChorobowe);
    in.wypadkowe = c.B(C::bWypadkowe);
    in.zdrowotne = c.B(C::bZdrowotne);
    in.oDzielo = c.B(C::bODzielo);
    // Kind 0 stores one disability rate for both sides: the worker takes half the units rounded
    // down and the payer takes the rest, e.g. 8.00 gives 4.00 and 4.00. The health deduction rate
    // equals the health rate, and flat tax is off.
    if (c.I(C::iRozliczenie) == 0) {
        const Money both = c.C(C::cRentoweProc);
        in.rentoweProc = Money::FromUnits(both.units() / 2);
        in.rentoweProcZ = both - in.rentoweProc;
        in.zdrowotneOdliczProc = in.zdrowotneProc;
        in.ryczalt = false;
        return in;
    }
    in.rentoweProc = c.C(C::cRentoweProc);
    in.rentoweProcZ = c.C(C::cRentoweProcZ);
    in.zdrowotneOdliczProc = c.C(C::cZdrowotneOdliczProc);
    in.ryczalt = c.B(C::bRyczalt);
    in.pit2 = c.B(C::bPIT2);
    in.platnicy = std::clamp(c.I(C::iPlatnicy), 1, 3);
    in.ulgaDlaMlodych = c.B(C::bUlgaDlaMlodych);
    in.student = c.B(C::bStudent);
    return in;
}

void StoreSettlement(TUmowa& c, const SettlementInput& in, const Settlement& s)
{
    using C = TUmowa;
    auto& m = c.extra.c;
    // Marks the stored format, so a later read takes the separate per-side fields.
    c.extra.i[C::iRozliczenie] = C::kRozliczenieZUdzialami;
    m[C::cBrutto] = in.brutto;
    m[C::cKosztyProc] = in.kosztyProc;
    m[C::cZaliczkaProc] = in.zaliczkaProc;
    m[C::cEmerytalneProc] = in.emerytalneProc;
    m[C::cRentoweProc] = in.rentoweProc;
    m[C::cRentoweProcZ] = in.rentoweProcZ;
    m[C::cChoroboweProc] = in.choroboweProc;
    m[C::cWypadkoweProc] = in.wypadkoweProc;
    m[C::cZdrowotneProc] = in.zdrowotneProc;
    m[C::cZdrowotneOdliczProc] = in.zdrowotneOdliczProc;
    c.SetB(C::bEmerytalneRentowe, in.emerytalneRentowe);
    c.SetB(C::bChorobowe, in.chorobowe);
    c.SetB(C::bWypadkowe, in.wypadkowe);
    c.SetB(C::bZdrowotne, in.zdrowotne);
    c.SetB(C::bRyczalt, in.ryczalt);
    c.SetB(C::bPIT2, in.pit2);
    c.extra.i[C::iPlatnicy] = in.platnicy;
    c.SetB(C::bUlgaDlaMlodych, in.ulgaDlaMlodych);
    c.SetB(C::bStudent, in.student);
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
    m[C::cZdrowotneOdlicz] = s.zdrowotneOdlicz;
    m[C::cZaliczka] = s.zaliczka;
    m[C::cPIT2] = s.pit2;
    m[C::cRyczalt] = s.ryczalt;
    m[C::cNetto] = s.netto;
    m[C::cUS] = s.us;
    m[C::cZUS] = s.zus;
}

Settlement SettleContract(const TUmowa& c)
{
    // Recomputes from the stored inputs rather than reading the stored results.
    return Settle(ContractSettlementInput(c), SettlementParametersFor(ContractSettlementDate(c)));
}
