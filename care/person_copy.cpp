/*
 * Collects the persons stored in another database and copies the ones the user picks into a
 * contact database. CopyPersons maps the source to a database index, finds that open database, and
 * asks PersonChoices for one line per distinct person. PersonOf decides, from the record's runtime
 * type, which person a record offers and how that person is written. The picked lines lead back to
 * TDane data held by the source's items; each is copied into a new tQelItem added to the target,
 * with a question for duplicates and a save of all databases at the end.
 */
#include "care/person_copy.h"

#include "contacts/contact_item.h"
#include "contracts/contract.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "journal/journal_item.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <memory>

namespace {

using F = TDane::Field;

// A value outside the enum falls through to qel::dbNone.
int SourceIndex(PersonSource source)
{
    switch (source) {
    case PersonSource::Journal:
        return qel::dbJournal;
    case PersonSource::Users:
        return qel::dbUsers;
    case PersonSource::Contractors:
        return qel::dbContractors;
    case PersonSource::Invoices:
        return 5;
    case PersonSource::Contracts:
        return qel::dbContracts;
    }
    return qel::dbNone;
}

// Gives the marked-up one-line form: bold id, name, address, postal code, the city in bold, and
// tax number. The same text is also the key PersonChoices uses to drop repeats.
QString PersonLine(const TDane& d)
{
    return QStringLiteral("<b>") + d[F::Id] + QStringLiteral("</b>: ") + d[F::Nazwa] + QStringLiteral(" • ") +
           d[F::Adres] + QStringLiteral(", ") + d[F::Kod] + QStringLiteral(" <b>") + d[F::Miasto] +
           QStringLiteral("</b> • ") + d[F::NIP];
}

// The person a record offers, and its line; none for a record of another kind.
const TDane* PersonOf(const qel::Persistent* item, bool toUsers, QString& line)
{
    // A contact item offers its own data, so the direction matters only for journal entries and
    // contracts.
    if (const auto* contact = dynamic_cast<const tQelItem*>(item)) {
        line = PersonLine(contact->dane);
        return &contact->dane;
    }
    if (const auto* entry = dynamic_cast<const TDziennikItem*>(item)) {
        const TDane& d = toUsers ? entry->wystawca : entry->odbiorca;
        line = PersonLine(d);
        return &d;
    }
    if (const auto* contract = dynamic_cast<const TUmowa*>(item)) {
        const TDane& d = toUsers ? contract->zleceniodawca : contract->wykonawca;
        // Contract parties are written with OneLineSummary, so their lines follow that form rather
        // than PersonLine's.
        line = OneLineSummary(d);
        return &d;
    }
    return nullptr;
}

}  // namespace

// The returned pointers point into the source's items, so they hold only while those items stay in
// the source.
QList<PersonChoice> PersonChoices(tQelList& source, bool toUsers)
{
    QList<PersonChoice> choices;
    QHash<QString, int> seen;
    // Walking from the last record backwards means a repeated line keeps the person from the
    // latest record in the list.
    for (int k = source.Count() - 1; k >= 0; --k) {
        QString line;
        const TDane* person = PersonOf(source.ItemAt(k), toUsers, line);
        // Records of other types, empty persons and lines already seen are skipped; for example,
        // three entries with the same issuer give one choice.
        if (!person || person->IsEmpty() || seen.contains(line))
            continue;
        seen.insert(line, 0);
        choices.append({line, person});
    }
    // Sorted by Polish collation so that letters such as Ł fall in alphabetic order; stable_sort
    // keeps the walk's order for lines that compare equal.
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    std::stable_sort(choices.begin(), choices.end(),
                     [&](const PersonChoice& a, const PersonChoice& b) { return polish.compare(a.line, b.line) < 0; });
    return choices;
}

// Returns -1 when the source is not open, 0 when the pick is cancelled, and otherwise the number
// of records added.
int CopyPersons(PersonSource source, tQelList& target, bool toUsers)
{
    tQelList* list = qel::FindOpenDatabase(SourceIndex(source));
    if (!list)
        return -1;
    const QList<PersonChoice> choices = PersonChoices(*list, toUsers);
    qel::Prompt pick;
    pick.kind = qel::Prompt::Kind::Pick;
    pick.multiSelect = true;
    pick.title = toUsers ? QStringLiteral("Import użytkowników")
                         : source == PersonSource::Users ? QStringLiteral("Import kobtrahentów")
                                                         : QStringLiteral("Import kontrahentów");
    pick.text = toUsers ? QStringLiteral("Wybierz jednego lub kilku użytkowników")
                        : QStringLiteral("Wybierz jednego lub kilku kontrahentów");
    // An empty source stops here through RaiseError, with the dialog title appended to the
    // message.
    if (choices.isEmpty())
        RaiseError(QStringLiteral("Niestety, nie ma z czego wybierać. Lista jest pusta!\r\n") + pick.title);
    for (const PersonChoice& choice : choices)
        pick.items.append(choice.line);
    const qel::Reply reply = qel::Ask(pick);
    if (!reply.accepted())
        return 0;
    int added = 0;
    // Indexes outside the choice list are ignored.
    for (int index : reply.indexes) {
        if (index < 0 || index >= choices.size())
            continue;
        try {
            auto item = std::make_unique<tQelItem>();
            item->dane = *choices[index].person;
            // ShowMessage with a leading "?" asks a question; a yes skips the duplicate, a no adds
            // it anyway.
            if (target.HasDuplicate(item.get()) &&
                ShowMessage(QStringLiteral("?Zignorować duplikat?\r\n") + OneLineSummary(item->dane)))
                continue;
            // The unique_ptr owns the item until Add takes it, so an exception before then frees
            // it.
            target.Add(item.release());
            ++added;
        } catch (const std::exception&) {
            // A record that cannot be copied is left out; the others go on.
        }
    }
    // Saves even when nothing was added.
    qel::SaveAllUserDatabases();
    return added;
}
