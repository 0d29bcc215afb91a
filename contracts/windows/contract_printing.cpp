/*
 * Sends the contract's chosen documents to the markup printer one title and text at a time, each
 * in the current print settings' text font with line spacing 2 and punch marks.
 */
#include "contracts/windows/contract_printing.h"

#include "contracts/contract_documents.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"

bool PrintContract(TUmowa& contract, bool withContract, bool bill, bool receipt)
{
    const QFont textFont = qel::ToQFont(qel::CurrentPrintSettings().textFont);
    qel::MarkupPrintOptions options;
    options.baseFont = &textFont;
    options.lineSpacing = 2;
    options.punchMarks = true;
    return PrintContractDocuments(contract, withContract, bill, receipt, [&](const QString& title, const QString& text) {
        return qel::PrintMarkup(title, text, options);
    });
}
