/*
 * Checks contract settlement against the 2002 parameters: every computed amount in several cases,
 * the rounding of income and advance, the reset of standard percentages, the input limits and the
 * round trip through a contract. Percentages are held as Money in hundredths of a percent, so
 * Zl(2000) means 20 % and Zl(775) means 7,75 %.
 */
#include "contracts_fixture.h"

#include "contracts/contract_settlement.h"

namespace {

// Builds an amount from grosze, so Zl(100000) is 1 000 zł.
constexpr Money Zl(std::int64_t grosze)
{
    return Money::FromGrosze(grosze);
}

const SettlementParameters& Set2002()
{
    return SettlementParametersFor(37320);  // 5 March 2002
}

struct SettlementCase {
    const char* name;
    SettlementInput input;
    Settlement expected;
};

SettlementInput Defaults(std::int64_t grosze)
{
    return DefaultSettlementInput(Set2002(), Zl(grosze));
}

SettlementInput HealthOnly(std::int64_t grosze)
{
    SettlementInput in = Defaults(grosze);
    // Turns off every social contribution, leaving only health.
    in.emerytalneRentowe = in.chorobowe = in.wypadkowe = false;
    return in;
}

SettlementInput NoHealthBelowTheTax()
{
    // 100 zł without social contributions at a 5 % advance: the tax 4,00 is
    // below the health contribution 7,75, so the advance is 0.
    SettlementInput in = HealthOnly(10000);
    in.zaliczkaProc = Zl(500);
    return in;
}

// In the defaults case, 1 000 zł less the worker's contributions of 187,10 gives 812,90. Costs are
// 20 % of that, 162,58, so income is 650,32 and rounds to 650,00. Tax of 130,00 less health of
// 63,00 leaves the 67,00 advance, and net is 1 000 less 187,10, 63,00 and 67,00, which is 682,90.
// A zero gross leaves every amount at zero.
const SettlementCase kCases[] = {
    {"health only", HealthOnly(100000),
     {.koszty = Zl(20000), .dochod = Zl(80000), .podatek = Zl(16000), .zdrowotne = Zl(7750),
      .zaliczka = Zl(8250), .netto = Zl(84000), .us = Zl(8250), .zus = Zl(7750)}},
    {"defaults", Defaults(100000),
     {.emerytalneW = Zl(9760), .emerytalneZ = Zl(9760), .rentoweW = Zl(6500), .rentoweZ = Zl(6500),
      .chorobowe = Zl(2450), .wypadkowe = Zl(2030), .zusW = Zl(18710), .zusZ = Zl(18290), .koszty = Zl(16258),
      .dochod = Zl(65000), .podatek = Zl(13000), .zdrowotne = Zl(6300), .zaliczka = Zl(6700), .netto = Zl(68290),
      .us = Zl(6700), .zus = Zl(43300)}},
    {"tax below health", NoHealthBelowTheTax(),
     {.koszty = Zl(2000), .dochod = Zl(8000), .podatek = Zl(400), .zdrowotne = Zl(775), .zaliczka = Zl(0),
      .netto = Zl(9225), .us = Zl(0), .zus = Zl(775)}},
    {"nothing", Defaults(0), {}},
};

TEST_F(ContractsTest, SettlementFollowsEveryStep)
{
    // Each field is compared on its own so that a failure names the amount.
    for (const SettlementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Settlement s = Settle(c.input, Set2002());
        EXPECT_EQ(s.emerytalneW, c.expected.emerytalneW);
        EXPECT_EQ(s.emerytalneZ, c.expected.emerytalneZ);
        EXPECT_EQ(s.rentoweW, c.expected.rentoweW);
        EXPECT_EQ(s.rentoweZ, c.expected.rentoweZ);
        EXPECT_EQ(s.chorobowe, c.expected.chorobowe);
        EXPECT_EQ(s.wypadkowe, c.expected.wypadkowe);
        EXPECT_EQ(s.zusW, c.expected.zusW);
        EXPECT_EQ(s.zusZ, c.expected.zusZ);
        EXPECT_EQ(s.koszty, c.expected.koszty);
        EXPECT_EQ(s.dochod, c.expected.dochod);
        EXPECT_EQ(s.podatek, c.expected.podatek);
        EXPECT_EQ(s.zdrowotne, c.expected.zdrowotne);
        EXPECT_EQ(s.zaliczka, c.expected.zaliczka);
        EXPECT_EQ(s.netto, c.expected.netto);
        EXPECT_EQ(s.us, c.expected.us);
        EXPECT_EQ(s.zus, c.expected.zus);
    }
}

TEST_F(ContractsTest, TheIncomeRoundsHalfUpAndTheAdvanceToTenGrosze)
{
    // Without contributions and costs the income is the gross and the advance 20 % of it.
    struct Row {
        std::int64_t brutto, dochod, zaliczka;
    } rows[] = {
        {65050, 65100, 13020},  // 650,50 -> 651: fifty grosze go up
        {65150, 65200, 13040},
        {65049, 65000, 13000},
        {1225, 1200, 240},
    };
    // Income rounds to whole złoty with fifty grosze going up, and the advance rounds to ten
    // grosze. For example, 12,25 zł gives an income of 12,00 and an advance of 2,40.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.brutto);
        SettlementInput in = Defaults(r.brutto);
        // Only the 20 % advance rate applies here.
        in.emerytalneRentowe = in.chorobowe = in.wypadkowe = in.zdrowotne = false;
        in.kosztyProc = Zl(0);
        const Settlement s = Settle(in, Set2002());
        EXPECT_EQ(s.dochod, Zl(r.dochod));
        EXPECT_EQ(s.zaliczka, Zl(r.zaliczka));
    }
    // 20 % of 1 zł less health 7,75 % of it: 0,1225 rounds to 0,10; 0,15 (tax 0,20 less 0,05) to 0,20.
    SettlementInput in = HealthOnly(100);
    in.kosztyProc = Zl(0);
    EXPECT_EQ(Settle(in, Set2002()).zaliczka, Zl(10));
    in.zdrowotneProc = in.zdrowotneOdliczProc = Zl(500);
    EXPECT_EQ(Settle(in, Set2002()).zaliczka, Zl(20));
    // 0,25 (tax 0,40 less 0,15) goes up to 0,30.
    in.brutto = Zl(200);
    in.zdrowotneProc = in.zdrowotneOdliczProc = Zl(750);
    EXPECT_EQ(Settle(in, Set2002()).zaliczka, Zl(30));
}

TEST_F(ContractsTest, StandardPercentagesKeepTheAdvance)
{
    SettlementInput in = Defaults(100000);
    in.zaliczkaProc = Zl(1900);
    in.kosztyProc = in.emerytalneProc = in.rentoweProc = in.rentoweProcZ = in.choroboweProc = in.wypadkoweProc =
        in.zdrowotneProc = in.zdrowotneOdliczProc = Zl(100);
    // Every percentage goes back to the 2002 standard except the advance rate, which keeps its 19
    // %.
    ResetStandardPercentages(in, Set2002());
    EXPECT_EQ(in.zaliczkaProc, Zl(1900));
    EXPECT_EQ(in.kosztyProc, Zl(2000));
    EXPECT_EQ(in.emerytalneProc, Zl(1952));
    EXPECT_EQ(in.rentoweProc, Zl(650));
    EXPECT_EQ(in.rentoweProcZ, Zl(650));
    EXPECT_EQ(in.zdrowotneOdliczProc, Zl(775));
    EXPECT_EQ(in.choroboweProc, Zl(245));
    EXPECT_EQ(in.wypadkoweProc, Zl(203));
    EXPECT_EQ(in.zdrowotneProc, Zl(775));
}

TEST_F(ContractsTest, InputsBeyondTheRangeAreRefused)
{
    EXPECT_EQ(SettlementInputError(Defaults(100000)), QString());
    SettlementInput in = Defaults(0);
    in.brutto = kMaxBrutto;
    EXPECT_EQ(SettlementInputError(in), QString());
    EXPECT_EQ(Settle(in, Set2002()).netto, Zl(68283600000));
    // One grosz above the largest accepted gross is refused.
    in.brutto = kMaxBrutto + Zl(1);
    EXPECT_TRUE(SettlementInputError(in).startsWith(U("Kwota brutto jest zbyt duża")));
    in.brutto = Zl(-1);
    EXPECT_EQ(SettlementInputError(in), U("Kwota brutto nie może być ujemna!"));
    in = Defaults(100);
    // 10001 means 100,01 %, just over the allowed range.
    in.zdrowotneProc = Zl(10001);
    EXPECT_EQ(SettlementInputError(in), U("Procent musi się mieścić w granicach od 0 do 100!"));
}

TEST_F(ContractsTest, TheSettlementGoesIntoTheContractAndBack)
{
    SettlementInput in = Defaults(100000);
    in.chorobowe = false;
    const Settlement s = Settle(in, Set2002());
    TUmowa contract;
    // Copies the results and the contribution switches into the contract's fields.
    StoreSettlement(contract, in, s);
    EXPECT_EQ(contract.C(TUmowa::cNetto), s.netto);
    EXPECT_EQ(contract.C(TUmowa::cZUS), s.zus);
    EXPECT_FALSE(contract.B(TUmowa::bChorobowe));
    // Rebuilding the input from the contract must give the same settlement.
    EXPECT_EQ(Settle(ContractSettlementInput(contract), Set2002()), s);
}

}  // namespace
