/*
 * Merges the records of another database file, or of that file taken out of a backup archive, into
 * the open database of a tab. MergeTargetOf maps a tab to a fixed description of the expected file
 * name, record class and messages. MergeIntoDatabase asks for a file and passes it to
 * MergeFromFile, which refuses the database's own file, extracts from backups, loads the file and
 * checks the class of the first record. After the user agrees, it moves the records across,
 * skipping duplicates, and saves all databases. Duplicates are found through a multi-hash keyed by
 * DuplicateKey and confirmed with IsEqual.
 */
#include "care/database_merge.h"

#include "care/backups.h"
#include "care/databases_tool.h"
#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "core/table_files.h"
#include "journal/journal_item.h"
#include "platform/paths.h"
#include "platform/shortcuts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

const MergeTarget kUsers{"użytkownicy.dat", "tQelItem", "Ten plik nie zawiera użytkowników!", "użytkowników",
                         "Lista użytkowników", "Baza użytkowników"};
const MergeTarget kContractors{"kontrahenci.dat", "tQelItem", "Ten plik nie zawiera kontrahentów!", "kontrahentów",
                               "Lista kontrahentów", "Baza kontrahentów"};
// The records of the family's modules are not known here: such files are refused.
const MergeTarget kInvoices{"faktury.dat", "", "Ten plik nie zawiera faktur!", "faktur", "Lista faktur",
                            "Baza faktur"};
const MergeTarget kGoods{"towary.dat", "", "Ten plik nie zawiera towar!", "towarów", "Lista towarów", "Baza towarów"};
const MergeTarget kJournal{"dziennik wertala.dat", "TDziennikItem", "Ten plik nie zawiera wpisów Dziennika!",
                           "Dziennika", "Lista Dziennika", "Baza Dziennika"};

// The targets' strings are UTF-8 literals with Polish letters, so they are decoded as UTF-8. Class
// names are compared through fromLatin1 instead.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

bool SameFile(const QString& a, const QString& b)
{
    // Canonical paths, which resolve links and relative parts, are compared only when both files
    // exist; otherwise the absolute paths are compared as text.
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

void RefuseOwnFile(const tQelList& database, const MergeTarget& target, const QString& path)
{
    // A database without a file name never matches, so any chosen file is allowed for it.
    if (!database.fileName.isEmpty() && SameFile(path, database.fileName))
        RaiseError(QStringLiteral("Nie możesz zassać już wczytanej bazy ") + Text(target.genitive) + u'!');
}

// What equal records certainly share, so that each record is compared only
// with the few of the database that could equal it.
QString DuplicateKey(const qel::Persistent* item)
{
    // Contacts are keyed by their data, tab-separated and case-folded, so records that differ only
    // in letter case share a bucket; IsEqual makes the final call.
    if (const auto* contact = dynamic_cast<const tQelItem*>(item))
        return u'c' + contact->dane.ExportString(u'\t').toCaseFolded();
    if (const auto* entry = dynamic_cast<const TDziennikItem*>(item))
        return u'j' + entry->wystawca.ExportString(u'\t') + entry->odbiorca.ExportString(u'\t');
    // Other records share a single bucket per class name, so each is compared with every held
    // record of its class; null gives the empty key.
    return item ? item->ClassName() : QString();
}

bool HeldAlready(const QMultiHash<QString, const TqelGenericItem*>& held, const QString& key,
                 const qel::Persistent* item)
{
    // A record that is not a TqelGenericItem never counts as held, so it is always added.
    const auto* generic = dynamic_cast<const TqelGenericItem*>(item);
    if (!generic)
        return false;
    // Equal keys are adjacent when iterating a QMultiHash, so the loop stops at the first
    // different key.
    for (auto it = held.constFind(key); it != held.constEnd() && it.key() == key; ++it)
        if (it.value()->IsEqual(generic))
            return true;
    return false;
}

// The name of the database's file inside a backup copy: its own file's name.
QString NameInBackup(const tQelList& database, const MergeTarget& target)
{
    // Example: a database at "D:/dane/kontrahenci.dat" gives "kontrahenci.dat"; without a file
    // name the target's default name is used.
    const QString own = QFileInfo(database.fileName).fileName();
    return own.isEmpty() ? Text(target.fileName) : own;
}

}  // namespace

const MergeTarget* MergeTargetOf(int tab)
{
    switch (tab) {
    case ttUzytkownicy:
        return &kUsers;
    case ttKontrahenci:
        return &kContractors;
    case ttFaktury:
        return &kInvoices;
    case ttTowary:
        return &kGoods;
    case ttDziennik:
        return &kJournal;
    default:
        // Any other tab has no target, and both merge functions then return false.
        return nullptr;
    }
}

bool MergeIntoDatabase(tQelList& database, int tab)
{
    const MergeTarget* target = MergeTargetOf(tab);
    if (!target)
        return false;
    const QString name = Text(target->fileName);
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::OpenFile;
    p.title = QStringLiteral("Import z pliku");
    // Proposes the target's usual file in the program folder.
    p.value = QDir(qel::ProgramFolder()).filePath(name);
    p.items = qel::FileDialogFilters(QStringLiteral("Pliki ") + name + u'|' + name +
                                     QStringLiteral("*|Kopie zapasowe *.cab|qelkopia*.cab|"
                                                    "Kopie zapasowe *.qel|qelkopia*.qel"));
    const qel::Reply reply = qel::Ask(p);
    if (!reply.accepted() || reply.text.isEmpty())
        return false;
    return MergeFromFile(database, tab, reply.text);
}

bool MergeFromFile(tQelList& database, int tab, const QString& chosen, MergeOutcome* outcome)
{
    const MergeTarget* target = MergeTargetOf(tab);
    if (!target)
        return false;
    RefuseOwnFile(database, *target, chosen);
    QString path = chosen;
    const QString chosenName = QFileInfo(chosen).fileName();
    // The check looks for ".cab" or ".qel" anywhere in the name, not only at its end.
    if (chosenName.contains(QStringLiteral(".cab"), Qt::CaseInsensitive) ||
        chosenName.contains(QStringLiteral(".qel"), Qt::CaseInsensitive)) {
        const QString name = NameInBackup(database, *target);
        path = qel::AskSaveFile(QStringLiteral("Gdzie wypakować ten plik?"), name,
                                QStringLiteral("Pliki ") + name + u'|' + name + u'*', qel::DesktopFolder());
        if (path.isEmpty())
            return false;
        // Taken out over the database's own file, the copy would replace the
        // records it is meant to add to.
        RefuseOwnFile(database, *target, path);
        // If the extraction fails, nothing is merged.
        if (!ExtractFromBackup(chosen, name, path))
            return false;
    }
    if (!QFileInfo(path).isFile())
        RaiseError(QStringLiteral("Plik nie istnieje!\r\n") + path);

    tQelList file;
    // Only the first record's class is checked; later records of other classes go on to the merge
    // loop.
    if (!file.LoadFromFile(path, false))
        return false;
    if (file.LoadedCount() == 0) {
        ShowMessage(QStringLiteral("Plik jest pusty!\r\n") + path);
        return false;
    }
    const qel::Persistent* first = file.ItemAt(0);
    if (!first || first->ClassName() != QString::fromLatin1(target->className)) {
        ShowMessage(Text(target->wrongKind));
        return false;
    }

    MergeOutcome result;
    result.before = database.Count();
    if (!ShowMessage(QStringLiteral("?</b>") + Text(target->listName) +
                     QStringLiteral(" zawiera aktualnie <b>%1</b> pozycji.\r\nCzy dodać do nich <b>%2</b> z pliku %3?")
                         .arg(result.before)
                         .arg(file.LoadedCount())
                         .arg(path)))
        return false;

    QMultiHash<QString, const TqelGenericItem*> held;
    // Built from the database's current records; records that are not TqelGenericItem are left out
    // of the index.
    held.reserve(result.before);
    for (int k = 0; k < result.before; ++k)
        if (const auto* item = dynamic_cast<const TqelGenericItem*>(database.ItemAt(k)))
            held.insert(DuplicateKey(item), item);
    // Taken from the end, where it costs nothing, and added in the file's order.
    std::vector<qel::Persistent*> incoming;
    incoming.reserve(file.LoadedCount());
    // Example: file records 0, 1, 2 are extracted as [2, 1, 0], and the reverse loop then adds
    // them as 0, 1, 2.
    for (int k = file.LoadedCount() - 1; k >= 0; --k)
        incoming.push_back(file.Extract(k));
    for (auto it = incoming.rbegin(); it != incoming.rend(); ++it) {
        qel::Persistent* item = *it;
        if (!item)
            continue;
        const QString key = DuplicateKey(item);
        if (HeldAlready(held, key, item)) {
            // Extract moved ownership out of the file's list, so a skipped record is deleted here;
            // an added one belongs to the database.
            delete item;
            ++result.skipped;
            continue;
        }
        database.Add(item);
        if (const auto* generic = dynamic_cast<const TqelGenericItem*>(item))
            held.insert(key, generic);
    }
    result.after = database.Count();
    // The save's result is not checked; the merge reports true regardless.
    qel::SaveAllUserDatabases();
    ShowMessage(Text(target->baseName) + QStringLiteral(" zawierała %1 pozycji, teraz zawiera ich %2. "
                                                        "Pominiętych duplikatów: %3.")
                                             .arg(result.before)
                                             .arg(result.after)
                                             .arg(result.skipped));
    if (outcome)
        *outcome = result;
    return true;
}
