/*
 * Implements the persistent generic items. QelPayload<N> holds N strings in s plus the arrays i,
 * c, b and d, and reads, writes, exports and compares them in one fixed order. TqelGenericItem
 * carries an 11-slot payload, and QelExtendedItem adds a second payload after it: 31 slots with
 * prefix B or 251 with prefix M. RegisterPersistentClasses maps class ids to these types once per
 * process.
 */
#include "core/generic_items.h"

#include "core/database.h"

#include "platform/atomic_file.h"
#include "text/dates.h"
#include "text/format.h"

#include <QFile>
#include <QFileInfo>


template <int N>
void QelPayload<N>::Load(tQelStream& stream)
{
    // The order s, i, c, b, d is the file layout, and Store writes the same order. The arrays
    // travel as raw bytes, so their element sizes belong to the format.
    s.Read(stream);
    stream.ReadBuffer(i.data(), sizeof i);
    stream.ReadBuffer(c.data(), sizeof c);
    stream.ReadBuffer(b.data(), sizeof b);
    stream.ReadBuffer(d.data(), sizeof d);
}

template <int N>
void QelPayload<N>::Store(tQelStream& stream) const
{
    s.Write(stream);
    stream.WriteBuffer(i.data(), sizeof i);
    stream.WriteBuffer(c.data(), sizeof c);
    stream.WriteBuffer(b.data(), sizeof b);
    stream.WriteBuffer(d.data(), sizeof d);
}

template <int N>
void QelPayload<N>::Export(QString& line, QChar separator) const
{
    for (int k = 0; k < N; ++k)
        line += s.Value(k) + separator;
    for (const auto value : i)
        line += (value ? QString::number(value) : QString()) + separator;
    for (const auto value : c) {
        // Money is rounded to grosz first; an amount that rounds to zero exports as an empty
        // column.
        const Money rounded = RoundToGrosz(value);
        line += (rounded.isZero() ? QString() : MoneyToShortText(rounded)) + separator;
    }
    for (const auto value : b)
        line += (value ? YesNoText(true) : QString()) + separator;
    for (const auto value : d)
        line += (value != 0 ? PolishFormatDateTime(QStringLiteral("yyyy/mm/dd"), value) : QString()) + separator;
}

template <int N>
void QelPayload<N>::ExportTitle(QString& line, QChar separator, const QString& prefix)
{
    // Names are the prefix, the kind letter and the slot index, in the same kind order Export
    // uses: with N 31 and prefix "B" that gives Bs0 to Bs30, then Bi0 to Bi30, and so on.
    for (const char16_t kind : {u's', u'i', u'c', u'b', u'd'})
        for (int k = 0; k < N; ++k)
            line += prefix + QChar(kind) + QString::number(k) + separator;
}

template <int N>
bool QelPayload<N>::Equals(const QelPayload& other) const
{
    // Strings compare without regard to case; the other arrays must match exactly.
    return i == other.i && c == other.c && b == other.b && d == other.d && s.EqualsIgnoringCase(other.s);
}

// --- TqelGenericItem ----------------------------------------------------------

void TqelGenericItem::Load(tQelStream& stream)
{
    tQelObject::Load(stream);
    g.Load(stream);
}

void TqelGenericItem::Store(tQelStream& stream) const
{
    if (!skip)
        g.Store(stream);
}

QString TqelGenericItem::ExportString(QChar separator) const
{
    QString line;
    g.Export(line, separator);
    return line;
}

QString TqelGenericItem::ExportTitleString(QChar separator) const
{
    QString line;
    QelPayload<11>::ExportTitle(line, separator, QString());
    return line;
}

void TqelGenericItem::NormalizeExportString(QString& text, QChar separator) const
{
    // Line breaks inside values become "|" for tab-separated output and a tab otherwise, which
    // keeps each item on one line.
    text.replace(QStringLiteral("\r\n"), separator == u'\t' ? QStringLiteral("|") : QStringLiteral("\t"));
}

bool TqelGenericItem::LoadFromFile(const QString& name)
{
    if (name.isEmpty())
        return false;
    QFile file(name);
    bool ok = false;
    if (file.open(QIODevice::ReadOnly)) {
        try {
            tQelStream stream(file.readAll());
            Load(stream);
            ok = true;
        } catch (const EqelException&) {
        }
    }
    // Only a missing file is created from the current contents; a file that exists but cannot be
    // read or decoded is left alone, and false is returned.
    if (!ok && !QFileInfo::exists(name))
        SaveToFile(name);
    return ok;
}

bool TqelGenericItem::SaveToFile(const QString& name)
{
    tQelStream stream;
    Store(stream);
    // RepairFileAttributes may ask the user to make a read-only file writable; the file is written
    // only when it reports that the file can be written.
    return qel::RepairFileAttributes(name) && qel::WriteFileAtomically(name, stream.Data());
}

void TqelGenericItem::Assign(const TqelGenericItem* other)
{
    g = other ? other->g : QelPayload<11>{};
}

bool TqelGenericItem::IsEqual(const TqelGenericItem* other) const
{
    return other && g.Equals(other->g);
}

// --- tQelBigItem / tQelMegaItem ---------------------------------------------------

template <int N, char16_t Prefix>
void QelExtendedItem<N, Prefix>::Load(tQelStream& stream)
{
    TqelGenericItem::Load(stream);
    extra.Load(stream);
}

template <int N, char16_t Prefix>
void QelExtendedItem<N, Prefix>::Store(tQelStream& stream) const
{
    if (skip)
        return;
    TqelGenericItem::Store(stream);
    extra.Store(stream);
}

template <int N, char16_t Prefix>
QString QelExtendedItem<N, Prefix>::ExportString(QChar separator) const
{
    QString line = TqelGenericItem::ExportString(separator);
    extra.Export(line, separator);
    return line;
}

template <int N, char16_t Prefix>
QString QelExtendedItem<N, Prefix>::ExportTitleString(QChar separator) const
{
    QString line = TqelGenericItem::ExportTitleString(separator);
    QelPayload<N>::ExportTitle(line, separator, QString(QChar(Prefix)));
    return line;
}

template <int N, char16_t Prefix>
void QelExtendedItem<N, Prefix>::Assign(const TqelGenericItem* other)
{
    TqelGenericItem::Assign(other);
    // Assigning from a plain item or from the other extension copies its base payload and resets
    // the extra slots to their defaults.
    const auto* same = dynamic_cast<const QelExtendedItem*>(other);
    extra = same ? same->extra : QelPayload<N>{};
}

template <int N, char16_t Prefix>
bool QelExtendedItem<N, Prefix>::IsEqual(const TqelGenericItem* other) const
{
    const auto* same = dynamic_cast<const QelExtendedItem*>(other);
    return same && TqelGenericItem::IsEqual(other) && extra.Equals(same->extra);
}

template class QelExtendedItem<31, u'B'>;
template class QelExtendedItem<251, u'M'>;

// --- registration -----------------------------------------------------------------

void qel::RegisterPersistentClasses()
{
    // The static flag makes repeated calls harmless. tQelList is entered under two ids, 50 and
    // 100.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterQelClass<TqelGenericItem>(711);
    RegisterQelClass<tQelGenericLIst>(712);
    RegisterQelClass<tQelMegaItem>(713);
    RegisterQelClass<tQelBigItem>(714);
    RegisterQelClass<tQelList>(50);
    RegisterQelClass<tQelList>(100);
    RegisterQelClass<tQelSortedList>(700);
    RegisterQelClass<tQelObject>(101);
}
