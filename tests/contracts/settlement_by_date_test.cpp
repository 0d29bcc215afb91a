/*
 * Checks the contract settlement against fixed worked examples and against the dated parameter
 * sets. Each example's date picks a set through SettlementParametersFor. InputOf turns the
 * example's variant bits into a SettlementInput built from that set's defaults. Settle then
 * computes both sides' contributions, the costs, the income, the tax and the net pay. Further
 * tests pin where each set begins, the special cases (relief for the young, students, PIT-2 and
 * the flat tax), the round trip of the new slots through a stored contract, and the recomputing of
 * contracts stored in the layout used before the disability split.
 */
#include "contracts_fixture.h"

#include "contracts/contract_settlement.h"
#include "core/qel_object.h"
#include "core/qel_stream.h"
#include "platform/datetime.h"
#include "scratch_home.h"

namespace {

// All amounts in the examples are in grosze. Percentages use the same type in hundredths of a
// percent, so Zl(5000) means 50 %.
constexpr Money Zl(std::int64_t grosze)
{
    return Money::FromGrosze(grosze);
}

// Turns an integer such as 20020305 into the program's date value by way of its year, month and
// day.
TDateTime Day(int yyyymmdd)
{
    return qel::ToDateTime(qel::DateFromYmd(yyyymmdd));
}

// How an example departs from the set's defaults (every contribution on).
enum Variant : unsigned { kAllOn = 0, kNoSickness = 1, kDzielo = 2, kCosts50 = 4 };

struct Example {
    const char* name;
    int date;
    std::int64_t brutto;
    // A bitwise OR of Variant flags. kAllOn is zero, so on its own it changes nothing.
    unsigned variant;
    int pit2Payers;  // 0: no PIT-2
    // The contractor's side, in grosze; tax is the advance or the flat tax.
    std::int64_t emerytalne, rentowe, chorobowe, zdrowotne, odlicz, koszty, dochod, tax, netto;
    // True when the tax column holds the flat tax rather than the advance. In those examples the
    // cost and income columns are zero.
    bool flat;
};

SettlementInput InputOf(const Example& e)
{
    // The defaults come from the same dated set that Settle will use, so an example departs from
    // that set only where its variant bits say so.
    SettlementInput in = DefaultSettlementInput(SettlementParametersFor(Day(e.date)), Zl(e.brutto));
    in.chorobowe = !(e.variant & kNoSickness);
    if (e.variant & kDzielo) {
        in.oDzielo = true;
        // A contract for a specific work drops every contribution, leaving only the costs and the
        // tax.
        in.emerytalneRentowe = in.chorobowe = in.wypadkowe = in.zdrowotne = false;
    }
    if (e.variant & kCosts50)
        in.kosztyProc = Zl(5000);
    in.pit2 = e.pit2Payers > 0;
    // platnicy never goes below 1. Zero payers leave pit2 off and platnicy at 1.
    in.platnicy = std::max(1, e.pit2Payers);
    return in;
}

// The worked examples of the rules by date.
const Example kExamples[] = {
    {"2002 design example", 20020305, 100000, kAllOn, 0, 9760, 6500, 2450, 6300, 6300, 16258, 65000, 6700, 68290, false},
    {"2004 no sickness", 20040615, 200000, kNoSickness, 0, 19520, 13000, 0, 13817, 12980, 33496, 134000, 12480, 141183,
     false},
    {"2005 dzielo", 20050615, 123400, kDzielo, 0, 0, 0, 0, 0, 0, 24680, 98700, 18750, 104650, false},
    {"2006 dzielo", 20060615, 123400, kDzielo, 0, 0, 0, 0, 0, 0, 24680, 98700, 18800, 104600, false},
    {"Aug 2007", 20070815, 150000, kAllOn, 0, 14640, 5250, 3675, 11379, 9799, 25287, 101100, 9400, 105656, false},
    {"2011 no sickness", 20110615, 120000, kNoSickness, 0, 11712, 1800, 0, 9584, 8253, 21298, 85200, 7100, 89804, false},
    {"2009 small", 20090615, 20000, kAllOn, 0, 1952, 300, 490, 1553, 0, 0, 0, 3600, 12105, true},
    {"2015", 20150615, 200000, kAllOn, 0, 19520, 3000, 4900, 15532, 13375, 34516, 138100, 11500, 145548, false},
    {"Nov 2019", 20191115, 100000, kAllOn, 0, 9760, 1500, 2450, 7766, 6687, 17258, 69000, 5000, 73524, false},
    {"Mar 2022", 20220315, 100000, kAllOn, 0, 9760, 1500, 2450, 7766, 0, 17258, 69000, 11700, 66824, false},
    {"Aug 2022", 20220815, 100000, kAllOn, 0, 9760, 1500, 2450, 7766, 0, 17258, 69000, 8300, 70224, false},
    {"2025 PIT-2", 20250615, 2867495, kNoSickness, 1, 279868, 43012, 0, 229015, 0, 508923, 2035700, 214300, 2101300,
     false},
    {"2025", 20250615, 500000, kAllOn, 0, 48800, 7500, 12250, 38831, 0, 86290, 345200, 41400, 351219, false},
    {"2025 with PIT-2", 20250615, 500000, kAllOn, 1, 48800, 7500, 12250, 38831, 0, 86290, 345200, 11400, 381219, false},
    {"2026 PIT-2 two payers", 20260615, 300000, kNoSickness, 2, 29280, 4500, 0, 23960, 0, 53244, 213000, 10600, 231660,
     false},
    {"2026 small", 20260615, 20000, kAllOn, 0, 1952, 300, 490, 1553, 0, 0, 0, 2400, 13305, true},
    {"2026 dzielo 50", 20260615, 1000000, kDzielo | kCosts50, 0, 0, 0, 0, 0, 0, 500000, 500000, 60000, 940000, false},
};

class SettlementExampleTest : public ContractsTest, public ::testing::WithParamInterface<Example> {};

TEST_P(SettlementExampleTest, ComesOutAsPublished)
{
    // Tracing the 2002 example: contributions of 97,60 + 65,00 + 24,50 make 187,10 zł. Costs are
    // 20 % of 812,90, which is 162,58. Income of 650,32 rounds to 650, and 20 % of that is 130.
    // Less the deductible health of 63,00, the advance is 67,00. Net pay is 1000 - 187,10 - 63,00
    // - 67,00 = 682,90.
    const Example& e = GetParam();
    const Settlement s = Settle(InputOf(e), SettlementParametersFor(Day(e.date)));
    EXPECT_EQ(s.emerytalneW, Zl(e.emerytalne));
    EXPECT_EQ(s.rentoweW, Zl(e.rentowe));
    EXPECT_EQ(s.chorobowe, Zl(e.chorobowe));
    EXPECT_EQ(s.zdrowotne, Zl(e.zdrowotne));
    EXPECT_EQ(s.zdrowotneOdlicz, Zl(e.odlicz));
    EXPECT_EQ(s.koszty, Zl(e.koszty));
    EXPECT_EQ(s.dochod, Zl(e.dochod));
    EXPECT_EQ(s.us, Zl(e.tax));
    // us holds the tax in whichever form applies, so it must equal the flat tax or the advance,
    // according to ryczaltem.
    EXPECT_EQ(s.ryczaltem ? s.ryczalt : s.zaliczka, Zl(e.tax));
    EXPECT_EQ(s.ryczaltem, e.flat);
    EXPECT_EQ(s.netto, Zl(e.netto));
}

INSTANTIATE_TEST_SUITE_P(RulesByDate, SettlementExampleTest, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             // Test names may hold only letters and digits plus underscores, so
                             // every other character becomes '_'; for example, '2025 PIT-2'
                             // becomes '2025_PIT_2'.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(ContractsTest, TheClientPaysItsOwnShareOf2025)
{
    const SettlementParameters& set = SettlementParametersFor(Day(20250615));
    const Settlement s = Settle(DefaultSettlementInput(set, Zl(500000)), set);
    // On 5000 zł the client pays 488 zł pension, 325 zł disability and 83,50 zł accident
    // insurance. zusZ is their sum, 896,50 zł.
    EXPECT_EQ(s.emerytalneZ, Zl(48800));
    EXPECT_EQ(s.rentoweZ, Zl(32500));
    EXPECT_EQ(s.wypadkowe, Zl(8350));
    EXPECT_EQ(s.zusZ, Zl(48800 + 32500 + 8350));
}

TEST_F(ContractsTest, EachSetStartsOnItsDay)
{
    // Each row gives a boundary date and the values the set in force that day must hold, in the
    // same units as Zl.
    struct Row {
        int date;
        std::int64_t zaliczka, rentoweW, rentoweZ, odlicz, step, ryczalt, pit2;
        bool ulga;
    } rows[] = {
        {20011231, 2000, 650, 650, 775, 10, 0, 0, false},  // before the first set: the first
        {20051231, 1900, 650, 650, 775, 10, 0, 0, false},
        {20060101, 1900, 650, 650, 775, 100, 0, 0, false},
        {20070630, 1900, 650, 650, 775, 100, 0, 0, false},
        {20070701, 1900, 350, 650, 775, 100, 0, 0, false},
        {20080101, 1900, 150, 450, 775, 100, 0, 0, false},
        {20090101, 1800, 150, 450, 775, 100, 1800, 0, false},
        {20120201, 1800, 150, 650, 775, 100, 1800, 0, false},
        {20190731, 1800, 150, 650, 775, 100, 1800, 0, false},
        {20190801, 1800, 150, 650, 775, 100, 1800, 0, true},
        {20191001, 1700, 150, 650, 775, 100, 1700, 0, true},
        {20220101, 1700, 150, 650, 0, 100, 1700, 0, true},
        {20220701, 1200, 150, 650, 0, 100, 1200, 0, true},
        {20221231, 1200, 150, 650, 0, 100, 1200, 0, true},
        {20230101, 1200, 150, 650, 0, 100, 1200, 30000, true},
        {20261231, 1200, 150, 650, 0, 100, 1200, 30000, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.date);
        // Pairs of rows such as 20070630 and 20070701 pin a boundary from both sides: the only
        // difference between those two is rentoweW.
        const SettlementParameters& set = SettlementParametersFor(Day(r.date));
        EXPECT_EQ(set.zaliczkaProc, Zl(r.zaliczka));
        // The pension rate is 19,52 % in every set.
        EXPECT_EQ(set.emerytalneProc(), Zl(1952));
        EXPECT_EQ(set.rentoweW, Zl(r.rentoweW));
        EXPECT_EQ(set.rentoweZ, Zl(r.rentoweZ));
        EXPECT_EQ(set.zdrowotneOdliczProc, Zl(r.odlicz));
        // zaliczkaStep is the rounding unit of the advance in grosze: 10 before 2006 and 100, a
        // whole złoty, from then on.
        EXPECT_EQ(set.zaliczkaStep, Zl(r.step));
        EXPECT_EQ(set.ryczaltProc, Zl(r.ryczalt));
        // The PIT-2 amount is 300 zł from 2023 and zero before.
        EXPECT_EQ(set.pit2Miesiecznie, Zl(r.pit2));
        EXPECT_EQ(set.ulgaDlaMlodych, r.ulga);
    }
}

TEST_F(ContractsTest, TheCasesApplyWhereTheirDateAndKindAllow)
{
    const SettlementParameters& y2026 = SettlementParametersFor(Day(20260615));
    const SettlementParameters& y2008 = SettlementParametersFor(Day(20080615));
    // The unmodified settlement that each case below is compared with.
    const Settlement plain = Settle(DefaultSettlementInput(y2026, Zl(500000)), y2026);

    // Relief for the young: no advance, contributions unchanged.
    SettlementInput in = DefaultSettlementInput(y2026, Zl(500000));
    in.ulgaDlaMlodych = true;
    Settlement s = Settle(in, y2026);
    EXPECT_EQ(s.zaliczka, Zl(0));
    EXPECT_EQ(s.zus, plain.zus);
    // With no advance, the net rises by exactly the plain case's advance.
    EXPECT_EQ(s.netto, plain.netto + plain.zaliczka);
    in.oDzielo = true;  // not for a contract for a specific work
    EXPECT_EQ(Settle(in, y2026).zaliczka, plain.zaliczka);
    in.oDzielo = false;
    // Before the relief's first set the flag is ignored and an advance is charged.
    EXPECT_EQ(Settle(in, SettlementParametersFor(Day(20190731))).zaliczka > Zl(0), true);

    // A pupil or student: no contributions of either side, the tax on the whole fee.
    in = DefaultSettlementInput(y2026, Zl(100000));
    in.student = true;
    s = Settle(in, y2026);
    EXPECT_EQ(s.zus, Zl(0));
    EXPECT_EQ(s.koszty, Zl(20000));
    EXPECT_EQ(s.zaliczka, Zl(9600));  // 12 % of 800
    EXPECT_EQ(s.netto, Zl(90400));

    // PIT-2: three payers take 100 zł off; none before 2023 and none for a specific work.
    in = DefaultSettlementInput(y2026, Zl(500000));
    in.pit2 = true;
    in.platnicy = 3;
    // 300 zł shared by three payers is 100 zł each. The two payers in a later test get 150 zł.
    EXPECT_EQ(Settle(in, y2026).pit2, Zl(10000));
    EXPECT_EQ(Settle(in, y2026).zaliczka, plain.zaliczka - Zl(10000));
    // The last day of 2022 still has no PIT-2 amount in its set.
    EXPECT_EQ(Settle(in, SettlementParametersFor(Day(20221231))).pit2, Zl(0));
    in.oDzielo = true;
    EXPECT_EQ(Settle(in, y2026).pit2, Zl(0));
    // A reduction above the tax leaves no advance, not a negative one.
    in = DefaultSettlementInput(y2026, Zl(50000));
    in.pit2 = true;
    // On 500 zł the advance is smaller than the 300 zł reduction, so it stops at zero.
    EXPECT_EQ(Settle(in, y2026).zaliczka, Zl(0));

    // The flat tax: up to 200 zł, rounded half up to the złoty, only from 2009 and only when switched on.
    in = DefaultSettlementInput(y2026, Zl(10417));
    // 104,17 zł stays under the 200 zł limit. 12 % of it is 12,50, which rounds half up to 13 zł.
    s = Settle(in, y2026);
    EXPECT_TRUE(s.ryczaltem);
    EXPECT_EQ(s.ryczalt, Zl(1300));  // 12,50
    EXPECT_EQ(s.us, Zl(1300));
    // One grosz above 200 zł takes the fee out of the flat tax.
    in.brutto = Zl(20001);
    EXPECT_FALSE(Settle(in, y2026).ryczaltem);
    in.brutto = Zl(15000);
    // The 2008 set predates the flat tax.
    EXPECT_FALSE(Settle(in, y2008).ryczaltem);
    // With the switch off, the same fee is taxed by advance, so income is computed.
    in.ryczalt = false;
    s = Settle(in, y2026);
    EXPECT_FALSE(s.ryczaltem);
    EXPECT_EQ(s.ryczalt, Zl(0));
    EXPECT_GT(s.dochod, Zl(0));
}

TEST_F(ContractsTest, TheNewSlotsGoIntoTheContractAndBack)
{
    const SettlementParameters& set = SettlementParametersFor(Day(20260615));
    SettlementInput in = DefaultSettlementInput(set, Zl(300000));
    in.pit2 = true;
    in.platnicy = 2;
    in.chorobowe = false;
    in.ryczalt = false;
    // These are the 2026 rules with PIT-2 over two payers, no sickness contribution and no flat
    // tax.
    const Settlement s = Settle(in, set);
    TUmowa c;
    StoreSettlement(c, in, s);
    // Disability is split: 1,5 % for the contractor and 6,5 % for the client, each in a slot of
    // its own.
    EXPECT_EQ(c.C(TUmowa::cRentoweProc), Zl(150));
    EXPECT_EQ(c.C(TUmowa::cRentoweProcZ), Zl(650));
    // PIT-2 of 300 zł over two payers gives 150 zł.
    EXPECT_EQ(c.C(TUmowa::cPIT2), Zl(15000));
    EXPECT_EQ(c.I(TUmowa::iPlatnicy), 2);
    tQelStream out;
    c.Store(out);
    tQelStream in2(out.Data());
    TUmowa back;
    back.Load(in2);
    // The input read back from the reloaded contract must settle to exactly the figures of the
    // original.
    const SettlementInput read = ContractSettlementInput(back);
    EXPECT_EQ(read.rentoweProcZ, Zl(650));
    EXPECT_EQ(read.zdrowotneOdliczProc, Zl(0));
    EXPECT_TRUE(read.pit2);
    EXPECT_EQ(read.platnicy, 2);
    EXPECT_FALSE(read.ryczalt);
    EXPECT_EQ(Settle(read, set), s);
}

// Contracts stored by the build before the disability split: the sample
// contract and one of 2 345,67 zł with sickness off, disability 10 %, health 8 %
// and costs 50 %.
TEST_F(ContractsTest, AContractStoredBeforeReadsBackAndRecomputesToItsFigures)
{
    tQelList list;
    // This file is read from the source tree, not from the scratch home.
    ASSERT_TRUE(list.LoadFromFile(SourceFile(U("tests/contracts/data/Umowy_2002.dat")), false));
    ASSERT_EQ(list.Count(), 2);
    const std::int64_t rentoweHalf[] = {650, 500};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto* stored = dynamic_cast<const TUmowa*>(list.Get(k));
        ASSERT_NE(stored, nullptr);
        // iRozliczenie 0 marks the old layout. Its single disability rate is read as half for each
        // side: the stored 10 % becomes 5 % each, as rentoweHalf expects.
        EXPECT_EQ(stored->I(TUmowa::iRozliczenie), 0);
        const SettlementInput in = ContractSettlementInput(*stored);
        EXPECT_EQ(in.rentoweProc, Zl(rentoweHalf[k]));
        EXPECT_EQ(in.rentoweProcZ, Zl(rentoweHalf[k]));
        // In the old layout the deductible health rate equals the full health rate.
        EXPECT_EQ(in.zdrowotneOdliczProc, in.zdrowotneProc);
        TUmowa again(*stored);
        // The stored contract's own settlement date picks the rules, so recomputing must reproduce
        // the stored figures.
        StoreSettlement(again, in, Settle(in, SettlementParametersFor(ContractSettlementDate(*stored))));
        // Every money slot from cEmerytalneW to cZUS must match except cRentoweProc, whose meaning
        // has changed.
        for (int slot = TUmowa::cEmerytalneW; slot <= TUmowa::cZUS; ++slot) {
            if (slot != TUmowa::cRentoweProc) {  // now the contractor's own
                EXPECT_EQ(again.C(slot), stored->C(slot)) << "Mc" << slot;
            }
        }
        // The expected nets are 682,90 zł for the sample and 1 799,49 zł for the second contract.
        EXPECT_EQ(again.C(TUmowa::cNetto), Zl(k == 0 ? 68290 : 179949));
    }
}

}  // namespace
