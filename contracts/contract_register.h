#pragma once

#include "contracts/contract.h"
#include "journal/journal_databases.h"
#include "print/document_numbering.h"

#include <QList>
#include <QStringList>

#include <memory>

// What the register window shows and does, without the window: the filter, the
// sort order, the grid's rows, the summary and storing new contracts.

// The dates the "Zakres dat" panel can filter on, in its order.
enum class ContractDateKind : int { Any, Zawarcia, Od, Do, Wykonania, TerminZaplaty, Zaplaty };
QStringList ContractDateKindNames();

// The sort keys of "Sortuj wg", in its order.
enum class ContractSortKey : int {
    None, Client, Contractor, Subject, Date, TermFrom, TermTo, Number, Deadline, Completion, Payment, Net, Tax,
    Contributions, Gross,
};
QStringList ContractSortKeyNames();

// The filter panels; a panel takes part only while it is expanded (use…).
struct ContractFilter {
    bool useKind = false;
    bool zlecenia = false, oDzielo = false, wykonane = false, niewykonane = false, zaplacone = false,
         niezaplacone = false, przelewem = false, gotowka = false;
    bool useContent = false;
    QString client, contractor, subject, number;
    bool useDates = false;
    ContractDateKind dateKind = ContractDateKind::Any;
    TDateTime from = 0, to = 0;
    ContractSortKey sortKey = ContractSortKey::None;
    bool newestFirst = true;  // "wstecz od najnowszej"
};

bool PassesFilter(const TUmowa& contract, const ContractFilter& filter);
// The contracts of the register that pass, in register order or sorted
// (stable, ascending), reversed when newest first.
QList<TUmowa*> ShownContracts(tQelList& contracts, const ContractFilter& filter);

// The nine cells of the register's row for a contract (row number from 1).
QStringList ContractRowCells(const TUmowa& contract, int rowNumber, TDateTime today);
QStringList ContractColumnTitles();
// "wyświetlonych umów: …" with the counts and sums of the shown contracts.
QString ContractSummary(const QList<TUmowa*>& shown, int total);

// "Umowa zlecenie nr … z …" as the pick dialog of "skopiuj z..." lists a contract.
QString ContractPickEntry(const TUmowa& contract);

// The numbering of contracts in the print settings ("Umowa"), read once a run;
// the last number used and the number text of number n on the date.
qel::DocumentNumbering& ContractNumbering();
int LastContractNumber();
void SetLastContractNumber(int number);
QString ContractNumberText(int number, TDateTime date);

// Appends a new contract to the register, saves the user databases and makes
// its number the last one used; the journal gets an entry of kind 41 (after a
// print that reached paper; none after a preview). Returns the stored contract.
TUmowa* StoreNewContract(std::unique_ptr<TUmowa> contract, PrintOutcome outcome);

// A copy of the contract (both parties) dated today, numbered last + 1.
std::unique_ptr<TUmowa> ContractClone(const TUmowa& contract, TDateTime today);
