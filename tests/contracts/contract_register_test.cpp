/*
 * Checks the contract register: which contracts the filter shows and in what order, the row cells
 * and the summary, storing a new contract with its journal entry, cloning, and the short pick-list
 * entry. FillRegister builds three contracts from the sample that differ in contractor, subject,
 * number, kind, state, payment form, date and amount, so every filter and sort key separates them.
 * The storage test works on real database files in the program folder and puts the last contract
 * number back when it is done.
 */
#include "contracts_fixture.h"

#include "contracts/contract_database.h"
#include "contracts/contract_register.h"
#include "core/interaction.h"
#include "journal/journal_databases.h"
#include "platform/paths.h"
#include "text/dates.h"

#include <functional>

namespace {

using C = TUmowa;

constexpr TDateTime kToday = 37320;  // 5 March 2002

// Three contracts that differ in every filtered and sorted value.
void FillRegister(tQelList& list)
{
    struct Row {
        const char* contractor;
        const char* subject;
        int number;
        bool dzielo, done, paid, transfer;
        TDateTime date;
        std::int64_t gross;
    } rows[] = {
        {"Jan Kowalski", "Malowanie", 1, false, true, true, true, 37300, 100000},
        {"anna Nowak", "Projekt strony", 2, true, true, false, false, 37310, 300000},
        {"Zenon Adamski", "Audyt", 3, false, false, false, true, 37320, 200000},
    };
    for (const Row& r : rows) {
        // Every row starts from the sample, so the client, the payment dates and the settlement
        // figures other than gross and net are the same for all three.
        auto* c = new C(SampleContract());
        c->wykonawca.Set(TDane::ImieNazwisko, U(r.contractor));
        c->extra.s[C::sPrzedmiot] = U(r.subject);
        c->extra.s[C::sNumer] = U("UM/%1/2002").arg(r.number);
        c->extra.i[C::iNumer] = r.number;
        c->SetB(C::bODzielo, r.dzielo);
        c->SetB(C::bWykonana, r.done);
        c->SetB(C::bZaplacona, r.paid);
        c->SetB(C::bPrzelewem, r.transfer);
        c->extra.d[C::dZawarcia] = r.date;
        c->extra.c[C::cBrutto] = Money::FromGrosze(r.gross);
        // Net is half the gross. This gives the summary its 1 500,00 zł for contracts 1 and 3.
        c->extra.c[C::cNetto] = Money::FromGrosze(r.gross / 2);
        list.Add(c);
    }
}

QStringList Numbers(const QList<TUmowa*>& shown)
{
    QStringList numbers;
    for (const TUmowa* c : shown)
        numbers << QString::number(c->I(C::iNumer));
    return numbers;
}

TEST_F(ContractsTest, EachFilterPanelTakesPartOnlyWhileExpanded)
{
    tQelList list;
    FillRegister(list);
    ContractFilter f;
    // In date order, oldest first gives 1, 2, 3 and newestFirst reverses it.
    f.newestFirst = false;
    EXPECT_EQ(Numbers(ShownContracts(list, f)), (QStringList{U("1"), U("2"), U("3")}));
    f.newestFirst = true;
    EXPECT_EQ(Numbers(ShownContracts(list, f)), (QStringList{U("3"), U("2"), U("1")}));
    f.newestFirst = false;

    struct Case {
        const char* name;
        std::function<void(ContractFilter&)> set;
        QStringList expected;
    } cases[] = {
        {"kind panel collapsed", [](ContractFilter& k) { k.oDzielo = true; }, {U("1"), U("2"), U("3")}},
        {"o dzieło", [](ContractFilter& k) { k.useKind = k.oDzielo = true; }, {U("2")}},
        {"both kinds", [](ContractFilter& k) { k.useKind = k.oDzielo = k.zlecenia = true; }, {U("1"), U("2"), U("3")}},
        {"done, not paid", [](ContractFilter& k) { k.useKind = k.wykonane = k.niezaplacone = true; }, {U("2")}},
        {"cash", [](ContractFilter& k) { k.useKind = k.gotowka = true; }, {U("2")}},
        {"contractor text", [](ContractFilter& k) { k.useContent = true; k.contractor = U("NOWAK"); }, {U("2")}},
        {"subject and number", [](ContractFilter& k) { k.useContent = true; k.subject = U("a"); k.number = U("/3/"); },
         {U("3")}},
        {"client text", [](ContractFilter& k) { k.useContent = true; k.client = U("łąkowa"); }, {U("1"), U("2"), U("3")}},
        {"dates", [](ContractFilter& k) {
             // The bounds 37305 and 37320.7 include the contracts of 37310 and 37320 but not the
             // one of 37300.
             k.useDates = true; k.dateKind = ContractDateKind::Zawarcia; k.from = 37305; k.to = 37320.7; },
         {U("2"), U("3")}},
        {"dates reversed are no filter", [](ContractFilter& k) {
             // A start after the end is ignored and all three contracts stay.
             k.useDates = true; k.dateKind = ContractDateKind::Zawarcia; k.from = 37320; k.to = 37305; },
         {U("1"), U("2"), U("3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a copy of the base filter, so settings do not carry over between
        // cases. A kind setting without useKind changes nothing. Every row keeps the sample's
        // client data, so the client text matches all three.
        ContractFilter k = f;
        c.set(k);
        EXPECT_EQ(Numbers(ShownContracts(list, k)), c.expected);
    }
}

TEST_F(ContractsTest, SortKeysCompareTextsIgnoringCaseDatesAndAmounts)
{
    tQelList list;
    FillRegister(list);
    ContractFilter f;
    f.newestFirst = false;
    f.sortKey = ContractSortKey::Contractor;
    // Contractor order ignores case: anna Nowak, Jan Kowalski, Zenon Adamski.
    EXPECT_EQ(Numbers(ShownContracts(list, f)), (QStringList{U("2"), U("1"), U("3")}));
    f.sortKey = ContractSortKey::Gross;
    // Gross amounts of 1 000, 2 000 and 3 000 zł belong to contracts 1, 3 and 2.
    EXPECT_EQ(Numbers(ShownContracts(list, f)), (QStringList{U("1"), U("3"), U("2")}));
    f.sortKey = ContractSortKey::Subject;
    f.newestFirst = true;
    // Subjects sort as Audyt, Malowanie, Projekt strony, which newestFirst reverses to 2, 1, 3.
    EXPECT_EQ(Numbers(ShownContracts(list, f)), (QStringList{U("2"), U("1"), U("3")}));
    // There is one name per sort key, with Gross as the last key.
    EXPECT_EQ(ContractSortKeyNames().size(), static_cast<int>(ContractSortKey::Gross) + 1);
}

TEST_F(ContractsTest, RowsMarkOverdueDatesAndTheSummarySumsTheShown)
{
    tQelList list;
    FillRegister(list);
    // Index 2 holds contract 3, the one that is neither done nor paid.
    auto* open = dynamic_cast<C*>(list.Get(2));
    open->extra.d[C::dDo] = kToday - 1;
    open->extra.d[C::dTerminZaplaty] = kToday - 1;
    // The second argument is the row number shown in cell 0, followed by a state marker.
    QStringList cells = ContractRowCells(*open, 1, kToday);
    ASSERT_EQ(cells.size(), 9);
    EXPECT_EQ(cells[0], U("1<br>·</b>"));
    // Dates one day before today are shown in red.
    EXPECT_TRUE(cells[3].contains(U("<font color=\"clRed\">")));
    EXPECT_TRUE(cells[6].startsWith(U("<font color=\"clRed\">")));
    EXPECT_EQ(cells[5], U("<b>2 000,00 zł</b><br>1 000,00 zł</b>"));
    EXPECT_EQ(cells[8], U("Audyt"));
    open->SetB(C::bWykonana, true);
    // Marking the contract done clears the red from the end date even though that date is
    // unchanged. A deadline equal to today is not overdue.
    open->extra.d[C::dTerminZaplaty] = kToday;
    cells = ContractRowCells(*open, 1, kToday);
    EXPECT_EQ(cells[0], U("1<br>×</b>"));
    EXPECT_FALSE(cells[3].contains(U("clRed")));
    EXPECT_FALSE(cells[6].contains(U("clRed")));
    // Contract 1, which is done and paid, gets the marker z.
    EXPECT_EQ(ContractRowCells(*dynamic_cast<C*>(list.Get(0)), 3, kToday)[0], U("3<br>z</b>"));

    ContractFilter f;
    f.useKind = f.przelewem = true;
    // The transfer filter keeps contracts 1 and 3. US 134,00 and ZUS 866,00 are twice the sample's
    // 67,00 and 433,00, and the count in the database is passed in separately.
    EXPECT_EQ(ContractSummary(ShownContracts(list, f), list.Count()),
              U("wyświetlonych umów: <b>2</b> w bazie 3<br>wartość netto: 1 500,00 zł, US: 134,00 zł, ZUS: 866,00 zł, "
                "brutto: <b>3 000,00 zł</b>."));
}

TEST_F(ContractsTest, ANewContractIsStoredNumberedAndJournaled)
{
    // Writes each of the four database files as six zero bytes before they are opened.
    for (const char* name : {"Dziennik Wertala.dat", "Plan Wertala.dat", "Raport kasowy.dat", "Umowy.dat"})
        ASSERT_TRUE(WriteFileBytes(qel::WithTrailingSlash(qel::ProgramFolder()) + U(name),
                                   QByteArray::fromHex("000000000000")));
    qel::ScriptedPrompts script;
    OpenJournalDatabases();
    OpenContractDatabase();
    EXPECT_EQ(ContractNumberText(12, 37320), U("UM/12/2002"));
    const int last = LastContractNumber();

    auto contract = std::make_unique<C>(SampleContract());
    contract->extra.i[C::iNumer] = last + 5;
    // Storing a printed contract adds it to the database, raises the last number to the contract's
    // own number and writes a journal entry of kind 41.
    TUmowa* stored = StoreNewContract(std::move(contract), PrintOutcome::Printed);
    ASSERT_EQ(Umowy().Count(), 1);
    EXPECT_EQ(Umowy().Get(0), stored);
    EXPECT_EQ(LastContractNumber(), last + 5);
    TDziennikItem* entry = LastJournalEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Kind(), 41);
    // The journal takes the number text stored in the contract, not the changed iNumer.
    EXPECT_EQ(entry->g.s[TDziennikItem::sNumer], U("UM/12/2002"));
    EXPECT_EQ(entry->g.s[TDziennikItem::sTresc], U("-"));
    EXPECT_EQ(entry->g.c[TDziennikItem::cKwota], Money::FromZloty(1000));
    EXPECT_TRUE(entry->Flag(TDziennikItem::bGotowkowy));
    EXPECT_EQ(entry->wystawca[TDane::Nazwa], U("Przedsiębiorstwo Żuk"));
    EXPECT_EQ(entry->odbiorca[TDane::ImieNazwisko], U("Jan Kowalski"));
    tQelList back;
    // Reloads the file to show that the contract was written to disk.
    ASSERT_TRUE(back.LoadFromFile(Umowy().fileName, false));
    EXPECT_EQ(back.Count(), 1);

    // Not printed but kept: stored, no journal entry.
    const int entries = Dziennik().Count();
    StoreNewContract(std::make_unique<C>(SampleContract()), PrintOutcome::PreviewOnly);
    EXPECT_EQ(Umowy().Count(), 2);
    EXPECT_EQ(Dziennik().Count(), entries);

    // The clone's signing date is cut to the whole day, and the clone takes the next free number
    // along with its text.
    const auto clone = ContractClone(*stored, 37330.5);
    EXPECT_EQ(clone->D(C::dZawarcia), 37330);
    EXPECT_EQ(clone->I(C::iNumer), LastContractNumber() + 1);
    EXPECT_EQ(clone->S(C::sNumer), U("UM/%1/2002").arg(LastContractNumber() + 1));
    EXPECT_EQ(clone->wykonawca, stored->wykonawca);
    // Restores the counter for later tests.
    SetLastContractNumber(last);
}

TEST_F(ContractsTest, APickEntryNamesTheContract)
{
    // The subject is shortened with an ellipsis, and the entry ends with a rule.
    EXPECT_EQ(ContractPickEntry(SampleContract()),
              U("Umowa zlecenie nr UM/12/2002 z ") + ShortDateText(37320) +
                  U(", Przedsiębiorstwo Żuk - Jan Kowalski, Przegląd instalacji …, 1 000,00 zł<hr>"));
}

}  // namespace
