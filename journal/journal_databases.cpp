/*
 * Keeps the session's journal, plan and cash-report lists, starts reading them in the background,
 * and turns documents into journal entries. OpenJournalDatabases must run first, because the list
 * accessors wait on the reads it starts. AddJournalEntry builds an entry from a document, gives
 * cash documents a copy in the cash report, puts the entry at the front of the plan or the
 * journal, saves the lists it changed, and records the run as changed. The last entry added is
 * remembered, and LastJournalEntry returns it only while the journal or the plan still holds it.
 */
#include "journal/journal_databases.h"

#include "core/background_reads.h"
#include "core/database.h"
#include "core/progress_note.h"
#include "core/session.h"

#include <cstring>

namespace {

struct JournalDatabase {
    tQelList list;
    QString path;
};

// The session's part: the three lists live as long as the session does.
struct JournalDatabases {
    JournalDatabase journal;
    JournalDatabase plan;
    JournalDatabase cashReport;
    // Set by AddJournalEntry and never cleared here, so it reports whether any entry was added
    // during the session.
    bool changed = false;
    // Not owned: the journal or plan list owns the entry. It is only compared by LastJournalEntry,
    // never followed, until a list is found to hold it.
    TDziennikItem* last = nullptr;
};

JournalDatabases& Journals()
{
    // Each session has its own instance, so switching sessions switches all three lists together.
    return qel::CurrentSession().part<JournalDatabases>();
}

// The three lists with their files read.
JournalDatabases& ReadJournals()
{
    JournalDatabases& j = Journals();
    // Each list's background read must have finished before an entry is added or saved.
    for (tQelList* list : {&j.journal.list, &j.plan.list, &j.cashReport.list})
        qel::Awaited(*list);
    return j;
}

// A block shorter than N bytes leaves the array as it was. A longer one gives only its first N
// bytes.
template <std::size_t N>
void CopyBlock(std::array<char, N>& into, const QByteArray& block)
{
    if (block.size() >= static_cast<qsizetype>(N))
        std::memcpy(into.data(), block.constData(), N);
}

}  // namespace

tQelList& Dziennik()
{
    return qel::Awaited(Journals().journal.list);
}

tQelList& PlanDziennika()
{
    return qel::Awaited(Journals().plan.list);
}

tQelList& RaportKasowy()
{
    return qel::Awaited(Journals().cashReport.list);
}

// The journal classes are registered before the reads start. The three reads then run in the
// background, and Awaited blocks until each one finishes.
void OpenJournalDatabases()
{
    RegisterJournalClasses();
    qel::ShowProgressNote(QStringLiteral("Odczytuję dzienniki i raporty..."));
    JournalDatabases& j = Journals();
    qel::ConstructDatabaseInBackground(j.journal.list, qel::dbJournal, j.journal.path);
    qel::ConstructDatabaseInBackground(j.plan.list, qel::dbPlan, j.plan.path);
    qel::ConstructDatabaseInBackground(j.cashReport.list, qel::dbCashReport, j.cashReport.path);
}

bool JournalChangedThisRun()
{
    return Journals().changed;
}

TDziennikItem* LastJournalEntry()
{
    // The entry may have been deleted since.
    JournalDatabases& j = Journals();
    // Only the journal and the plan are searched, because the remembered entry is inserted only
    // there. The cash report holds a separate copy.
    const bool held = j.last && (j.journal.list.IndexOf(j.last) >= 0 || j.plan.list.IndexOf(j.last) >= 0);
    return held ? j.last : nullptr;
}

TDziennikItem* AddJournalEntry(const NewJournalEntry& document, PrintOutcome outcome)
{
    // A preview adds nothing and saves nothing.
    if (outcome == PrintOutcome::PreviewOnly)
        return nullptr;
    JournalDatabases& j = ReadJournals();
    auto entry = std::make_unique<TDziennikItem>();
    // Only the low byte of the kind is kept, so 0x107 is stored as 7.
    entry->g.i[TDziennikItem::iRodzaj] = document.kind & 0xFF;
    if (document.issuer)
        entry->wystawca = *document.issuer;
    if (document.recipient)
        entry->odbiorca = *document.recipient;
    else if (document.formBlock.size() >= TDziennikItem::kFormBlockSize)
        entry->odbiorca.Set(TDane::Id, QStringLiteral("ZUS"));
    CopyBlock(entry->formBlock, document.formBlock);
    CopyBlock(entry->extraBlock, document.extraBlock);
    entry->g.s[TDziennikItem::sTresc] = document.title;
    entry->g.s[TDziennikItem::sNumer] = document.number;
    entry->g.c[TDziennikItem::cKwota] = document.amount;
    entry->g.d[TDziennikItem::dData] = document.date;
    entry->SetFlag(TDziennikItem::bEliksir, document.eliksir);
    entry->SetFlag(TDziennikItem::bGotowkowy, document.cash);
    entry->SetFlag(TDziennikItem::bDrukujKwote, document.amountPrinted);
    entry->SetFlag(TDziennikItem::bDrukujDate, document.datePrinted);

    const int kind = entry->Kind();
    // Kinds 7 and 8 count as cash documents. The copy made through Assign is a separate item, so
    // each list owns its own entry.
    const bool cashDocument = kind == 7 || kind == 8;
    if (cashDocument) {
        auto copy = std::make_unique<TDziennikItem>();
        copy->Assign(entry.get());
        j.cashReport.list.Add(copy.release());
    }
    tQelList& into = document.planned ? j.plan.list : j.journal.list;
    TDziennikItem* added = entry.get();
    // Newest entries go first, at index 0.
    into.Insert(0, entry.release());

    // The cash report is written only when it took the entry, so that a
    // journal entry never makes its file appear unasked.
    if (cashDocument)
        j.cashReport.list.Save();
    into.Save();
    j.changed = true;
    j.last = added;
    return added;
}

TDziennikItem* AddJournalEntryForContacts(NewJournalEntry document, const tQelItem* issuer,
                                          const tQelItem* recipient, PrintOutcome outcome)
{
    // Only each contact's dane is taken. The entry always goes to the journal, never to the plan.
    document.issuer = issuer ? &issuer->dane : nullptr;
    document.recipient = recipient ? &recipient->dane : nullptr;
    document.planned = false;
    return AddJournalEntry(document, outcome);
}
