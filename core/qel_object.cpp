/*
 * Keeps a process-wide registry mapping stored type numbers to class names and factories, gives
 * tQelObject empty defaults, and implements tQelList, an owning, file-backed list of Persistent
 * pointers. A list marked notLoaded reads its file on the first Count, Get, Put or Sort through
 * EnsureLoaded; Invalidate frees the items and marks the list again. SaveChange marks an item and
 * saves the whole file. The stream methods write a 16- or 32-bit count header before the objects,
 * and tQelSortedList adds one flag byte after them.
 */
#include "core/qel_object.h"

#include "core/database.h"
#include "core/generic_items.h"
#include "core/progress_note.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace qel {
namespace {

struct RegistryEntry {
    int typeNumber;
    QString className;
    PersistentFactory factory;
};

// Filled at start-up before any file is read, then only looked up, so that
// files may be decoded on any thread.
QList<RegistryEntry>& Registry()
{
    static QList<RegistryEntry> registry;
    return registry;
}

}  // namespace

void RegisterQelClass(const QString& className, PersistentFactory factory, int typeNumber)
{
    // Only type numbers must be unique; a repeated class name is accepted, and FindQelTypeNumber
    // then returns the first one registered.
    if (FindQelClass(typeNumber))
        throw EqelException(QStringLiteral("201: Identyfikator \"%1\" jest już w użyciu.").arg(className));
    Registry().append({typeNumber, className, std::move(factory)});
}

const PersistentFactory* FindQelClass(int typeNumber)
{
    // The pointer refers to the registry's own entry, so it should not be kept across a later
    // registration that may grow the list.
    for (const auto& entry : std::as_const(Registry()))
        if (entry.typeNumber == typeNumber)
            return &entry.factory;
    return nullptr;
}

int FindQelTypeNumber(const QString& className)
{
    for (const auto& entry : std::as_const(Registry()))
        if (entry.className == className)
            return entry.typeNumber;
    return 0;
}

QString QelClassNameOf(int typeNumber)
{
    for (const auto& entry : std::as_const(Registry()))
        if (entry.typeNumber == typeNumber)
            return entry.className;
    return {};
}

}  // namespace qel

// --- tQelObject -----------------------------------------------------------

void tQelObject::Load(tQelStream&) {}
// The base stores and exports nothing; a record type with data overrides these.
void tQelObject::Store(tQelStream&) const {}
QString tQelObject::ExportString(QChar) const { return {}; }
QString tQelObject::ExportTitleString(QChar) const { return {}; }
void tQelObject::NormalizeExportString(QString&, QChar) const {}

// --- tQelList -------------------------------------------------------------

tQelList::~tQelList()
{
    // The list owns its items and deletes them, after first handing itself to qel::ForgetDatabase.
    qel::ForgetDatabase(this);
    qDeleteAll(items_);
}

void tQelList::Grow(int wanted)
{
    // The growth steps of the family's pointer list, so that the capacity a wide
    // header records matches theirs.
    while (capacity_ < wanted)
        capacity_ += capacity_ > 64 ? capacity_ / 4 : (capacity_ > 8 ? 16 : 4);
}

void tQelList::CheckIndex(int index) const
{
    if (index < 0 || index >= items_.size())
        throw EqelException(QStringLiteral("Indeks listy poza zakresem (%1, lista ma %2 pozycji).")
                                .arg(index).arg(items_.size()));
}

int tQelList::Count()
{
    EnsureLoaded();
    return LoadedCount();
}

qel::Persistent* tQelList::Get(int index)
{
    EnsureLoaded();
    CheckIndex(index);
    return items_[index];
}

void tQelList::Put(int index, qel::Persistent* item)
{
    EnsureLoaded();
    CheckIndex(index);
    // Putting the same pointer back does nothing; otherwise the old item is deleted and dropped
    // from the unsaved set, and the list owns the new one.
    if (items_[index] != item) {
        unsavedItems_.remove(items_[index]);
        delete items_[index];
        items_[index] = item;
    }
}

qel::Persistent* tQelList::ItemAt(int index) const
{
    // Unlike Get, this neither loads the file nor throws: an index out of range gives null.
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

tQelObject* tQelList::ObjectAt(int index)
{
    // Calls Count, so the file is loaded first; an item that is not a tQelObject gives null.
    return index >= 0 && index < Count() ? dynamic_cast<tQelObject*>(items_[index]) : nullptr;
}

void tQelList::Add(qel::Persistent* item)
{
    Grow(static_cast<int>(items_.size()) + 1);
    items_.append(item);
}

void tQelList::TakeItemsFrom(tQelList& other)
{
    items_.reserve(items_.size() + other.items_.size());
    // Each pointer moves to this list, which then owns it; other ends empty, and its unsaved marks
    // move along with the items.
    for (qel::Persistent* item : std::as_const(other.items_))
        Add(item);
    other.items_.clear();
    unsavedItems_.unite(other.unsavedItems_);
    other.unsavedItems_.clear();
}

void tQelList::Insert(int index, qel::Persistent* item)
{
    // An index equal to the size is allowed and appends; any other index out of range throws
    // through CheckIndex.
    if (index < 0 || index > items_.size())
        CheckIndex(index);
    Grow(static_cast<int>(items_.size()) + 1);
    items_.insert(index, item);
}

void tQelList::Delete(int index)
{
    delete Extract(index);
}

qel::Persistent* tQelList::Extract(int index)
{
    // Extract passes ownership to the caller and does not load the file first.
    CheckIndex(index);
    unsavedItems_.remove(items_[index]);
    return items_.takeAt(index);
}

int tQelList::IndexOf(const qel::Persistent* item) const
{
    return static_cast<int>(items_.indexOf(const_cast<qel::Persistent*>(item)));
}

void tQelList::Sort(const std::function<bool(const qel::Persistent*, const qel::Persistent*)>& less)
{
    EnsureLoaded();
    std::stable_sort(items_.begin(), items_.end(), less);
}

void tQelList::EnsureLoaded()
{
    if (!notLoaded)
        return;
    // Cleared first: the load itself counts and adds items.
    notLoaded = false;
    qel::ShowProgressNote(QStringLiteral("Odczytuję dane... ") + fileName);
    LoadFromFile(fileName, false);
    qel::EndProgressNote();
}

void tQelList::Invalidate()
{
    FreeAll();
    notLoaded = true;
}

qel::Persistent* tQelList::FirstThatData(int direction, DataTest test, void* data)
{
    return FirstThat([&](qel::Persistent* item) { return test(data, item); }, direction);
}

void tQelList::ForEachData(int direction, DataAction action, void* data)
{
    ForEach([&](qel::Persistent* item) { action(data, item); }, direction);
}

qel::Persistent* tQelList::FirstThat(const Test& test, int direction)
{
    const int n = Count();
    // Direction 0 searches from the front and 1 from the back; any other value finds nothing.
    if (direction == 0) {
        for (int i = 0; i < n; ++i)
            if (test(items_[i]))
                return items_[i];
    } else if (direction == 1) {
        for (int i = n - 1; i >= 0; --i)
            if (test(items_[i]))
                return items_[i];
    }
    return nullptr;
}

void tQelList::ForEach(const Action& action, int direction)
{
    const int n = Count();
    if (direction == 0) {
        // The extra size check stops the walk if the action removes items from the list.
        for (int i = 0; i < n && i < items_.size(); ++i)
            action(items_[i]);
    } else if (direction == 1) {
        for (int i = n - 1; i >= 0; --i)
            if (i < items_.size())
                action(items_[i]);
    }
}

void tQelList::LoadFromStream(tQelStream& stream)
{
    const qint64 count = stream.ReadWhole([&]() -> qint64 {
        // Three counts are read, 32-bit when either the list or the stream asks for wide counts
        // and 16-bit otherwise; only the first is used.
        if (wideCounts || stream.wideCounts) {
            const auto n = stream.ReadValue<qint32>();
            stream.ReadValue<qint32>();
            stream.ReadValue<qint32>();
            return n;
        }
        const auto n = stream.ReadValue<qint16>();
        stream.ReadValue<qint16>();
        stream.ReadValue<qint16>();
        return n;
    });
    if (count < 0)
        throw EqelException(QStringLiteral("Plik danych jest uszkodzony lub niekompletny: "
                                           "ujemna liczba pozycji listy (%1, pozycja %2).")
                                .arg(count).arg(stream.Position()));
    // Every stored object takes at least its two-byte type number, so the data
    // left bounds what is worth reserving for a count read from a file.
    items_.reserve(items_.size() + static_cast<qsizetype>(std::min(count, stream.Remaining() / 2)));
    for (qint64 i = 0; i < count; ++i)
        Add(stream.ReadWhole([&] { return stream.ReadObject(); }));
}

void tQelList::SaveToStream(tQelStream& stream) const
{
    // Skipped items are not written, so they are not counted either: the header
    // must announce exactly the objects that follow.
    qint64 count = 0;
    for (const auto* item : items_) {
        const auto* record = dynamic_cast<const tQelObject*>(item);
        if (!record || !record->skip)
            ++count;
    }
    // The wide header writes the count, then the larger of the count and the Grow capacity, then
    // zero; the short header writes the count twice and refuses more than kMaxNormalCount before
    // anything is written.
    if (wideCounts || stream.wideCounts) {
        stream.WriteValue<qint32>(static_cast<qint32>(count));
        stream.WriteValue<qint32>(static_cast<qint32>(std::max<qint64>(count, capacity_)));
        stream.WriteValue<qint32>(0);
    } else {
        if (count > kMaxNormalCount)
            throw EqelException(QStringLiteral("Lista ma %1 pozycji, a w tym formacie pliku można zapisać "
                                               "najwyżej %2. Nic nie zostało zapisane.")
                                    .arg(count).arg(kMaxNormalCount));
        stream.WriteValue<qint16>(static_cast<qint16>(count));
        stream.WriteValue<qint16>(static_cast<qint16>(count));
        stream.WriteValue<qint16>(0);
    }
    for (const auto* item : items_) {
        stream.WriteObject(item);
        stream.Drain();
    }
}

bool tQelList::Save()
{
    // A list without a file name is never saved, and this returns false.
    return !fileName.isEmpty() && SaveToFile(fileName, true);
}

bool tQelList::SaveChange(const qel::Persistent* item)
{
    // Only items held by this list are marked; the whole file is saved either way.
    if (item && IndexOf(item) >= 0)
        unsavedItems_.insert(item);
    return Save();
}

QList<const qel::Persistent*> tQelList::UnsavedItems() const
{
    QList<const qel::Persistent*> unsaved;
    for (const qel::Persistent* item : items_) {
        if (unsavedItems_.contains(item))
            unsaved.append(item);
    }
    return unsaved;
}

void tQelList::FreeAll()
{
    // The items are taken out first, so the list and its unsaved set are already empty while the
    // items are deleted.
    const auto items = std::move(items_);
    items_.clear();
    unsavedItems_.clear();
    qDeleteAll(items);
}

bool tQelList::HasDuplicate(const qel::Persistent* item)
{
    // Only generic items are compared, and anything else never has a duplicate; FirstThat loads
    // the list, and the item itself is skipped by pointer.
    const auto* generic = dynamic_cast<const TqelGenericItem*>(item);
    if (!generic)
        return false;
    return FirstThat([&](qel::Persistent* other) {
               const auto* candidate = dynamic_cast<const TqelGenericItem*>(other);
               return other != item && candidate && candidate->IsEqual(generic);
           }, 0) != nullptr;
}

// --- tQelSortedList ---------------------------------------------------------

void tQelSortedList::LoadFromStream(tQelStream& stream)
{
    tQelList::LoadFromStream(stream);
    // The sorted flag follows the whole list, so Load and Save must keep this order.
    sortedFlag = stream.ReadWhole([&] { return stream.ReadValue<quint8>(); });
}

void tQelSortedList::SaveToStream(tQelStream& stream) const
{
    tQelList::SaveToStream(stream);
    stream.WriteValue<quint8>(sortedFlag);
}
