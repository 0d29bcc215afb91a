#pragma once

#include "contracts/contract.h"

#include <QString>

#include <functional>

// The contract's three documents in mark-up: the contract, the contractor's
// bill and the receipt of payment, each copy printed on its own.

// The header every document starts with: title (and subtitle), place and date
// (the blank date line when undated or 0), both parties and, when asked, the
// contractor's tax office.
QString ContractHeader(const TUmowa& c, const QString& title, const QString& subtitle, bool dated, TDateTime date,
                       bool withTaxOffice);

// The documents without the copy line.
QString ContractText(const TUmowa& c);
QString BillText(const TUmowa& c);
QString ReceiptText(const TUmowa& c);
// The line that ends copy k of n.
QString CopyLine(int k, int n);

// The dates a bill and a receipt take when they have none: the bill the
// term-to date; the receipt the payment deadline or, without one, the bill
// date plus the payment term. They stay in the contract.
void FillBillDate(TUmowa& c);
void FillReceiptDate(TUmowa& c);

// Prints one copy (title, mark-up); true when it went to paper.
using PrintCopy = std::function<bool(const QString& title, const QString& text)>;

// The requested documents in the order contract, bill, receipt, copy by copy,
// stopping at the first copy that did not go to paper; sets the printed flags
// of the bill and the receipt and fills their default dates. True when every
// requested document went to paper; a bill of zero copies is reported, left
// out and counts as not printed.
bool PrintContractDocuments(TUmowa& c, bool contract, bool bill, bool receipt, const PrintCopy& printCopy);
