#pragma once

#include "journal/journal_item.h"
#include "text/money.h"

#include <QByteArray>

// The journal of printed documents (database 1), the plan of documents
// (database 14) and the cash report (database 4), kept for the whole run;
// while a file is still being read, these wait for it.
tQelList& Dziennik();
tQelList& PlanDziennika();
tQelList& RaportKasowy();

// Start-up, after the contact databases: constructs the three databases,
// announced in the progress window; their files are read on the reader thread.
void OpenJournalDatabases();

// Set once an entry was added in this run; the entry added last (none once
// it was deleted).
bool JournalChangedThisRun();
TDziennikItem* LastJournalEntry();

// A document for the journal. The blocks are taken when they hold the block's
// full size; shorter ones are ignored.
struct NewJournalEntry {
    int kind = 0;
    const TDane* issuer = nullptr;
    const TDane* recipient = nullptr;
    QByteArray formBlock;
    QByteArray extraBlock;
    QString title;   // s2
    QString number;  // s5
    Money amount;    // c0
    TDateTime date = 0;
    bool eliksir = false;
    bool cash = false;
    bool planned = false;
    bool amountPrinted = false;
    bool datePrinted = false;
};

// How the document's print job ended, as the print job tells it: a job that
// ended in the preview without printing leaves no entry.
enum class PrintOutcome { Printed, PreviewOnly };

// Records the document: at the front of the plan (planned) or of the journal,
// cash documents (kinds 7 and 8) also at the end of the cash report; the
// lists that took it are saved with their backup copies. Returns the entry,
// or none after a preview that was not printed.
TDziennikItem* AddJournalEntry(const NewJournalEntry& document, PrintOutcome outcome);
// The same with the contact data of the two contact records (none: empty) and
// not planned.
TDziennikItem* AddJournalEntryForContacts(NewJournalEntry document, const tQelItem* issuer,
                                          const tQelItem* recipient, PrintOutcome outcome);
