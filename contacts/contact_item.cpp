/*
 * Stores contact records in one packed block, reads and writes them in the stream layout the data
 * files use, and builds the texts shown to the user. TDane::Load reads 18 strings, splits the
 * joined ones into 25 fields, fills gaps by fixed rules and calls Build. Build packs a table of
 * offsets, the raw stream bytes (the stored form) and any bytes made in the process into one
 * QByteArray. Store writes the stored form back unchanged, unless a setter rebuilt the block
 * without it. tQelItem adds a generic part, fixed numbers, a reserved block and an optional fiscal
 * block (TSkarboweDane) in a fixed stream order.
 */
#include "contacts/contact_item.h"

#include "platform/cp1250.h"
#include "text/identifiers.h"
#include "text/strings.h"

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using F = TDane::Field;

const QString kNumberSeparator = QStringLiteral("  –  ");

QString Decoded(QByteArrayView bytes)
{
    // Empty bytes give an empty QString without calling the decoder.
    return bytes.isEmpty() ? QString() : qel::DecodeCp1250(bytes.data(), bytes.size());
}

QString Part(const QStringList& parts, int k)
{
    return k < parts.size() ? parts[k] : QString();
}

// "a|b|c" by position into the fields given; missing parts are empty.
void SplitByPosition(QByteArrayView stored, std::initializer_list<QByteArrayView*> fields)
{
    // Each field takes the bytes up to the next bar. Once the text runs out, start passes its size
    // and the remaining fields are set empty. For example, "a|" into three fields gives "a", ""
    // and "". Parts beyond the last field are dropped: "a|b|c" into two fields gives "a" and "b".
    qsizetype start = 0;
    for (QByteArrayView* field : fields) {
        if (start > stored.size()) {
            *field = {};
            continue;
        }
        qsizetype bar = stored.indexOf('|', start);
        if (bar < 0)
            bar = stored.size();
        *field = stored.sliced(start, bar - start);
        start = bar + 1;
    }
}

// "a|b": a and b; "a": a in both; an empty half takes the other's value when filling.
void SplitPair(QByteArrayView stored, QByteArrayView& first, QByteArrayView& second, bool fillEmpty)
{
    // Without a bar both halves get the whole text, even without filling, so "X" read as a
    // passport/vehicle pair sets both. With filling, "X|" gives X twice, while "|Y" sets only the
    // first half to Y and the second stays Y.
    const qsizetype bar = stored.indexOf('|');
    if (bar < 0) {
        first = second = stored;
        return;
    }
    first = stored.first(bar);
    second = stored.sliced(bar + 1);
    if (fillEmpty) {
        if (first.isEmpty())
            first = second;
        else if (second.isEmpty())
            second = first;
    }
}

// A "|" typed into a joined field would move the following values into the
// wrong fields when read back, so it is written as "/".
char Unbarred(char c)
{
    return c == '|' ? '/' : c;
}

bool SameUnbarred(QByteArrayView a, QByteArrayView b)
{
    // Compares the bytes as they will be written, so halves that differ only by '|' against '/'
    // count as the same and are stored once.
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (Unbarred(a[k]) != Unbarred(b[k]))
            return false;
    return true;
}

void WritePlain(tQelStream& stream, QByteArrayView text)
{
    // The bytes go into the room the stream gives for a string of that length. memcpy is skipped
    // for an empty view, whose data pointer may be null.
    char* out = stream.WriteStringRoom(text.size());
    if (!text.isEmpty())
        std::memcpy(out, text.data(), static_cast<size_t>(text.size()));
}

// The parts joined by "|", each unbarred, straight into the stream.
void WriteJoined(tQelStream& stream, std::initializer_list<QByteArrayView> parts)
{
    // One bar between each pair of parts, plus the parts' bytes. {"a", "bc", ""} needs 2 + 3 = 5
    // bytes and writes "a|bc|".
    qint64 length = static_cast<qint64>(parts.size()) - 1;
    for (const QByteArrayView part : parts)
        length += part.size();
    char* out = stream.WriteStringRoom(length);
    bool first = true;
    for (const QByteArrayView part : parts) {
        if (!first)
            *out++ = '|';
        first = false;
        for (const char c : part)
            *out++ = Unbarred(c);
    }
}

// A pair whose halves are the same is stored once.
void WritePair(tQelStream& stream, QByteArrayView first, QByteArrayView second)
{
    if (SameUnbarred(first, second))
        WriteJoined(stream, {first});
    else
        WriteJoined(stream, {first, second});
}

// The order of export columns and tab lines. It differs from the stream order: the shipping
// address, www and the fields split off from joined values come after the first 18.
constexpr F kExportOrder[] = {
    F::Id, F::Nazwa, F::ImieNazwisko, F::Firma, F::Adres, F::Kod, F::Miasto, F::Bank, F::Konto, F::NIP, F::Regon,
    F::PEsel, F::Paszport, F::Dowod, F::email, F::telefon, F::faks, F::komorka, F::AdresWysylki, F::KodWysylki,
    F::MiastoWysylki, F::www, F::samochod, F::dowodWystawca, F::dowodDataW,
};

// Indexed by field value, so it follows the field enumeration, not kExportOrder. Entry 0 has no
// field.
const char16_t* const kColumnNames[TDane::kFieldCount] = {
    u"", u"id", u"Nazwa", u"ImieNazwisko", u"Firma", u"Adres", u"Kod", u"Miasto", u"AdresWysylki", u"KodWysylki",
    u"MiastoWysylki", u"Bank", u"Konto", u"NIP", u"Regon", u"PEsel", u"Paszport", u"samochod", u"Dowod",
    u"dowodWystawca", u"dowodDataW", u"email", u"www", u"telefon", u"faks", u"komorka",
};

constexpr int kTabFieldCount = 22;  // the export order up to www

// CompareContacts takes a position in this list, 0 to 17, as its key.
constexpr F kSortKeys[] = {
    F::Id, F::Nazwa, F::ImieNazwisko, F::Firma, F::Adres, F::Kod, F::Miasto, F::Bank, F::Konto, F::NIP, F::Regon,
    F::PEsel, F::Paszport, F::Dowod, F::email, F::telefon, F::faks, F::komorka,
};

QString TabJoin(const QStringList& values)
{
    return values.join(u'\t');
}

// The block of a record's text: a head (the size of the stored form, and
// whether the table is of 32-bit values), the table of where each of fields
// 1-25 starts in the bytes and how long it is, then the bytes: the stored form
// as read, then what no part of it holds (the fields of a changed record, or
// what the reading rules made).
constexpr qsizetype kHeadSize = sizeof(quint32);
// A start and a length for each field from Id on.
constexpr int kTableValues = 2 * (TDane::kFieldCount - 1);

template <typename T>
T ValueAt(const char* at)
{
    // memcpy reads the value even where the block's bytes are not aligned for T.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

qsizetype TableWidth(quint32 head)
{
    // The low bit of the head selects 4-byte table entries; otherwise they take 2 bytes. That
    // makes the byte area start at 104 in the narrow form or 204 in the wide form.
    return head & 1 ? sizeof(quint32) : sizeof(quint16);
}

qsizetype BytesStart(quint32 head)
{
    return kHeadSize + kTableValues * TableWidth(head);
}

quint32 TableValue(const char* block, quint32 head, int k)
{
    const char* at = block + kHeadSize + k * TableWidth(head);
    // Even k gives a field's start within the byte area, odd k its length.
    return head & 1 ? ValueAt<quint32>(at) : ValueAt<quint16>(at);
}

bool Inside(QByteArrayView part, QByteArrayView whole)
{
    // Tells whether a view points into the stored form by address range, so Build can refer to
    // those bytes where they are instead of copying them.
    const auto begin = reinterpret_cast<quintptr>(whole.data());
    const auto at = reinterpret_cast<quintptr>(part.data());
    return at >= begin && at + static_cast<quintptr>(part.size()) <= begin + static_cast<quintptr>(whole.size());
}

}  // namespace

// --- TDane ------------------------------------------------------------------

QByteArrayView TDane::Bytes(int field) const
{
    // An empty block stands for a record with every field empty.
    if (block_.isEmpty() || field < Id || field >= kFieldCount)
        return {};
    const char* block = block_.constData();
    const auto head = ValueAt<quint32>(block);
    const int k = 2 * (field - Id);
    return {block + BytesStart(head) + TableValue(block, head, k),
            static_cast<qsizetype>(TableValue(block, head, k + 1))};
}

QByteArrayView TDane::StoredForm() const
{
    if (block_.isEmpty())
        return {};
    const auto head = ValueAt<quint32>(block_.constData());
    // The head holds the stored form's length above its flag bit. Blocks built by Set or
    // ParseTabLine have a length of 0.
    return {block_.constData() + BytesStart(head), static_cast<qsizetype>(head >> 1)};
}

TDane::Parts TDane::AllBytes() const
{
    // The views point into block_. They stay valid only until block_ is replaced, and Build copies
    // from them before it replaces it.
    Parts parts{};
    for (int k = Id; k < kFieldCount; ++k)
        parts[k] = Bytes(k);
    return parts;
}

void TDane::Build(const Parts& parts, QByteArrayView stored)
{
    // A field read from the file is where it stands in the stored form.
    std::array<qint64, kFieldCount> start{};
    // Example: with a 40-byte stored form, a name found at offset 5 keeps start 5, and a 6-byte
    // generated id goes after the stored form at start 40, bringing the total to 46.
    qint64 total = stored.size();
    for (int k = Id; k < kFieldCount; ++k) {
        if (parts[k].isEmpty())
            continue;
        if (Inside(parts[k], stored)) {
            start[k] = parts[k].data() - stored.data();
        } else {
            start[k] = total;
            total += parts[k].size();
        }
    }
    // When there is no stored form and no field, the block is dropped, so every field reads as
    // empty.
    if (total == 0) {
        block_.clear();
        return;
    }
    // The head shifts the stored size left by one bit, so sizes have to fit in 31 bits.
    if (total > std::numeric_limits<qint32>::max())
        throw EqelException(QStringLiteral("Plik danych jest uszkodzony lub niekompletny: "
                                           "dane kontaktowe jednego rekordu mają %1 B.").arg(total));
    // A total of 70000 bytes passes 65535, so the offsets need 4-byte entries.
    const bool wide = total > std::numeric_limits<quint16>::max();
    // A 40-byte stored form in the narrow form gives a head of 80.
    const quint32 head = static_cast<quint32>(stored.size()) << 1 | (wide ? 1 : 0);
    QByteArray block(BytesStart(head) + total, Qt::Uninitialized);
    char* data = block.data();
    std::memcpy(data, &head, sizeof head);
    char* bytes = data + BytesStart(head);
    if (!stored.isEmpty())
        std::memcpy(bytes, stored.data(), static_cast<size_t>(stored.size()));
    for (int k = Id; k < kFieldCount; ++k) {
        const auto length = static_cast<quint32>(parts[k].size());
        // Parts inside the stored form were copied with it; only the others are copied, at the
        // offsets reserved for them.
        if (length != 0 && start[k] >= stored.size())
            std::memcpy(bytes + start[k], parts[k].data(), length);
        const quint32 values[2] = {static_cast<quint32>(start[k]), length};
        for (int v = 0; v < 2; ++v) {
            char* at = data + kHeadSize + (2 * (k - Id) + v) * TableWidth(head);
            if (wide) {
                std::memcpy(at, &values[v], sizeof(quint32));
            } else {
                // In the narrow form every start and length is at most 65535, so the cast keeps
                // the value.
                const auto narrow = static_cast<quint16>(values[v]);
                std::memcpy(at, &narrow, sizeof narrow);
            }
        }
    }
    // The old block lives until this point, which keeps the views from AllBytes valid while Build
    // copies them.
    block_ = std::move(block);
}

const QString TDane::operator[](Field field) const
{
    // Each read decodes the field again; nothing is cached.
    return Decoded(Bytes(field));
}

void TDane::Set(Field field, const QString& value)
{
    // Fields outside Id..kFieldCount-1 are ignored.
    if (field < Id || field >= kFieldCount)
        return;
    const QByteArray bytes = qel::EncodeCp1250(value);
    // The block is rebuilt without a stored form, so the next Store writes every field again
    // instead of the bytes as read.
    Parts parts = AllBytes();
    parts[field] = bytes;
    Build(parts, {});
}

void TDane::Load(tQelStream& stream)
{
    // The parts stay where they are in the stream until the block is built,
    // which keeps the stored form whole and points into it.
    const qint64 start = stream.Position();
    Parts d{};
    d[Id] = stream.ReadStringBytes();
    d[Nazwa] = stream.ReadStringBytes();
    d[ImieNazwisko] = stream.ReadStringBytes();
    d[Firma] = stream.ReadStringBytes();
    SplitPair(stream.ReadStringBytes(), d[Adres], d[AdresWysylki], true);
    SplitPair(stream.ReadStringBytes(), d[Kod], d[KodWysylki], true);
    SplitPair(stream.ReadStringBytes(), d[Miasto], d[MiastoWysylki], true);
    d[Bank] = stream.ReadStringBytes();
    d[Konto] = stream.ReadStringBytes();
    d[NIP] = stream.ReadStringBytes();
    d[Regon] = stream.ReadStringBytes();
    d[PEsel] = stream.ReadStringBytes();
    SplitPair(stream.ReadStringBytes(), d[Paszport], d[samochod], false);
    SplitByPosition(stream.ReadStringBytes(), {&d[Dowod], &d[dowodWystawca], &d[dowodDataW]});
    SplitByPosition(stream.ReadStringBytes(), {&d[email], &d[www]});
    d[telefon] = stream.ReadStringBytes();
    d[faks] = stream.ReadStringBytes();
    d[komorka] = stream.ReadStringBytes();

    // An empty Nazwa takes the company and, failing that, the person's name.
    if (d[Nazwa].isEmpty())
        d[Nazwa] = d[Firma];
    if (d[Nazwa].isEmpty())
        d[Nazwa] = d[ImieNazwisko];
    // The generated id is held here because d[Id] only views it, and Build has to copy it before
    // it goes out of scope.
    QByteArray id;
    if (d[Id].isEmpty()) {
        id = qel::EncodeCp1250(DefaultContactId(Decoded(d[Nazwa])));
        d[Id] = id;
    }
    // When both the person and the company are missing, a Nazwa with exactly one space counts as a
    // person's name ("Ab Cd"). With any other number of spaces ("Ab Cd Ef") it counts as a
    // company.
    if (d[ImieNazwisko].isEmpty() && d[Firma].isEmpty() && !d[Nazwa].isEmpty())
        (d[Nazwa].count(' ') == 1 ? d[ImieNazwisko] : d[Firma]) = d[Nazwa];
    // The derived values lie outside the stream bytes, so Build appends them after the stored
    // form, which itself stays whole.
    Build(d, stream.BytesSince(start));
}

void TDane::Store(tQelStream& stream) const
{
    // Fields as they were read go back as they came.
    if (const QByteArrayView stored = StoredForm(); !stored.isEmpty()) {
        stream.WriteBuffer(stored.data(), stored.size());
        return;
    }
    // The 18 strings follow Load's order, and the pairs and groups are joined again as Load splits
    // them.
    WritePlain(stream, Bytes(Id));
    WritePlain(stream, Bytes(Nazwa));
    WritePlain(stream, Bytes(ImieNazwisko));
    WritePlain(stream, Bytes(Firma));
    WritePair(stream, Bytes(Adres), Bytes(AdresWysylki));
    WritePair(stream, Bytes(Kod), Bytes(KodWysylki));
    WritePair(stream, Bytes(Miasto), Bytes(MiastoWysylki));
    WritePlain(stream, Bytes(Bank));
    WritePlain(stream, Bytes(Konto));
    WritePlain(stream, Bytes(NIP));
    WritePlain(stream, Bytes(Regon));
    WritePlain(stream, Bytes(PEsel));
    WritePair(stream, Bytes(Paszport), Bytes(samochod));
    WriteJoined(stream, {Bytes(Dowod), Bytes(dowodWystawca), Bytes(dowodDataW)});
    // Read by position, so a lone value would lose the web page whenever it
    // equals the e-mail address.
    if (Bytes(www).isEmpty())
        WriteJoined(stream, {Bytes(email)});
    else
        WriteJoined(stream, {Bytes(email), Bytes(www)});
    WritePlain(stream, Bytes(telefon));
    WritePlain(stream, Bytes(faks));
    WritePlain(stream, Bytes(komorka));
}

QString TDane::ExportString(QChar separator) const
{
    // All 25 fields, each followed by the separator, including the last.
    QString line;
    for (const F field : kExportOrder)
        line += (*this)[field] + separator;
    return line;
}

QString TDane::ExportTitleString(QChar separator)
{
    QString line;
    for (const F field : kExportOrder)
        line += QString::fromUtf16(kColumnNames[field]) + separator;
    return line;
}

QString TDane::TabLine() const
{
    // Only the first 22 fields, joined by tabs with no trailing tab.
    QStringList values;
    for (int k = 0; k < kTabFieldCount; ++k)
        values.append((*this)[kExportOrder[k]]);
    return TabJoin(values);
}

void TDane::ParseTabLine(const QString& line)
{
    // A line read from a file may still carry its CR LF, which is no part of www.
    QStringView text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // Missing columns become empty. The three fields after www keep their current values from
    // AllBytes.
    const QStringList texts = text.toString().split(u'\t');
    // Holds the encoded bytes until Build has copied the views that point to them.
    std::array<QByteArray, kTabFieldCount> encoded;
    Parts parts = AllBytes();
    for (int k = 0; k < kTabFieldCount; ++k) {
        encoded[k] = qel::EncodeCp1250(Part(texts, k));
        parts[kExportOrder[k]] = encoded[k];
    }
    Build(parts, {});
}

// Compares field by field on the raw bytes. Whether a stored form exists, or where a field sits in
// the block, does not matter.
bool TDane::operator==(const TDane& other) const
{
    for (int k = Id; k < kFieldCount; ++k)
        if (Bytes(k) != other.Bytes(k))
            return false;
    return true;
}

bool TDane::IsEmpty() const
{
    // The vehicle field alone does not make a record non-empty.
    for (int k = Id; k < kFieldCount; ++k)
        if (k != samochod && !Bytes(k).isEmpty())
            return false;
    return true;
}

QString DefaultContactId(const QString& nazwa)
{
    return Shorten(12, LettersOnly(nazwa));
}

bool TDane::HasCorrespondenceAddress() const
{
    // True only when the shipping address differs from the main one in at least one part and all
    // three shipping parts are set. A stored single address yields equal halves after Load, so it
    // gives false.
    return (Bytes(AdresWysylki) != Bytes(Adres) || Bytes(KodWysylki) != Bytes(Kod) ||
            Bytes(MiastoWysylki) != Bytes(Miasto)) &&
           !Bytes(AdresWysylki).isEmpty() && !Bytes(KodWysylki).isEmpty() && !Bytes(MiastoWysylki).isEmpty();
}

// --- TSkarboweDane ------------------------------------------------------------

void TSkarboweDane::Clear()
{
    // Cleared fiscal data counts as not held, so Store leaves the block out.
    dataUrodzenia = 0;
    texts_.clear();
    trailer_.clear();
}

QString TSkarboweDane::Text(int k) const
{
    // With no texts stored, the country reads as "Polska" and every other text reads as empty.
    if (texts_.isEmpty())
        return k == Kraj ? QStringLiteral("Polska") : QString();
    return texts_.value(k);
}

void TSkarboweDane::SetText(int k, const QString& text)
{
    // Unchanged values are ignored, so setting the default country does not allocate. The first
    // real change fills every text with its default before setting this one.
    if (k < 0 || k >= kTextCount || text == Text(k))
        return;
    if (texts_.isEmpty()) {
        texts_.resize(kTextCount);
        texts_[Kraj] = QStringLiteral("Polska");
    }
    texts_[k] = text;
}

bool TSkarboweDane::OsobaFizyczna() const
{
    // The flag is the first trailer byte; an absent trailer means false.
    return !trailer_.isEmpty() && trailer_[0] != 0;
}

void TSkarboweDane::SetOsobaFizyczna(bool on)
{
    if (on == OsobaFizyczna())
        return;
    // The trailer is only allocated, as kTrailerSize zero bytes, on the first real change.
    if (trailer_.isEmpty())
        trailer_ = QByteArray(kTrailerSize, '\0');
    trailer_[0] = on ? 1 : 0;
}

bool TSkarboweDane::IsHeld() const
{
    return !texts_.isEmpty() || !trailer_.isEmpty() || dataUrodzenia != 0;
}

void TSkarboweDane::LoadLegacy(tQelStream& stream)
{
    // kTextCount strings, a double date and kTrailerSize raw bytes, read in the order StoreLegacy
    // writes them.
    texts_.resize(kTextCount);
    for (QString& text : texts_)
        text = stream.ReadString();
    dataUrodzenia = stream.ReadValue<double>();
    trailer_ = QByteArray(kTrailerSize, '\0');
    stream.ReadBuffer(trailer_.data(), kTrailerSize);
}

void TSkarboweDane::StoreLegacy(tQelStream& stream) const
{
    for (int k = 0; k < kTextCount; ++k)
        stream.WriteString(Text(k));
    stream.WriteValue<double>(dataUrodzenia);
    // An absent trailer is written as zeros, so the block always has the same length.
    const QByteArray trailer = trailer_.isEmpty() ? QByteArray(kTrailerSize, '\0') : trailer_;
    stream.WriteBuffer(trailer.constData(), kTrailerSize);
}

QString TSkarboweDane::TabLine() const
{
    QStringList values;
    for (int k = 0; k < kTextCount; ++k)
        values.append(Text(k));
    // 17 significant digits let the double be read back exactly.
    values.append(QString::number(dataUrodzenia, 'g', 17));
    values.append(OsobaFizyczna() ? QStringLiteral("1") : QStringLiteral("0"));
    return TabJoin(values);
}

// --- TReservedBlock ----------------------------------------------------------------

TReservedBlock::TReservedBlock(const TReservedBlock& other)
    : bytes_(other.bytes_ ? std::make_unique<std::array<char, kSize>>(*other.bytes_) : nullptr)
{
}

TReservedBlock& TReservedBlock::operator=(const TReservedBlock& other)
{
    // Copies are deep. An all-zero block is held as a null pointer and copies as one.
    if (this != &other)
        bytes_ = other.bytes_ ? std::make_unique<std::array<char, kSize>>(*other.bytes_) : nullptr;
    return *this;
}

const char* TReservedBlock::data() const
{
    // Reading an absent block returns a shared block of zeros, so reading never allocates.
    static const std::array<char, kSize> zeros{};
    return bytes_ ? bytes_->data() : zeros.data();
}

char* TReservedBlock::data()
{
    // Write access allocates a zeroed block on first use.
    if (!bytes_)
        bytes_ = std::make_unique<std::array<char, kSize>>();
    return bytes_->data();
}

void TReservedBlock::fill(char c)
{
    // Goes through the writing data(), so even filling with zeros allocates.
    std::memset(data(), c, kSize);
}

bool TReservedBlock::operator==(const TReservedBlock& other) const
{
    // Compares contents, so an absent block equals an allocated block of zeros.
    return std::memcmp(data(), other.data(), kSize) == 0;
}

void TReservedBlock::Read(tQelStream& stream)
{
    std::array<char, kSize> bytes;
    stream.ReadBuffer(bytes.data(), kSize);
    // An all-zero block read from a file is kept as a null pointer, so most items hold no copy.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; }))
        bytes_.reset();
    else
        bytes_ = std::make_unique<std::array<char, kSize>>(bytes);
}

// --- tQelItem -------------------------------------------------------------------

void tQelItem::Load(tQelStream& stream)
{
    // Store writes these in the same order: default flag, contact data, generic part, discount,
    // margin, fiscal flag, payment term, reserved block and, only when the flag is set, the fiscal
    // block.
    domyslny = stream.ReadValue<quint8>() != 0;
    dane.Load(stream);
    TqelGenericItem::Load(stream);
    stalyRabat = stream.ReadValue<qint32>();
    stalaMarza = stream.ReadValue<qint32>();
    const bool hasFiscalData = stream.ReadValue<quint8>() != 0;
    stalyTerminPlatnosci = stream.ReadValue<qint32>();
    reserved.Read(stream);
    if (hasFiscalData)
        skarbowe.LoadLegacy(stream);
    else
        skarbowe.Clear();
}

void tQelItem::Store(tQelStream& stream) const
{
    // Items marked skip write nothing at all.
    if (skip)
        return;
    stream.WriteValue<quint8>(domyslny ? 1 : 0);
    dane.Store(stream);
    TqelGenericItem::Store(stream);
    stream.WriteValue<qint32>(stalyRabat);
    stream.WriteValue<qint32>(stalaMarza);
    // The fiscal block follows only when the item holds one, as old files have
    // it; dropping it would lose what the user once entered.
    const bool hasFiscalData = skarbowe.IsHeld();
    stream.WriteValue<quint8>(hasFiscalData ? 1 : 0);
    stream.WriteValue<qint32>(stalyTerminPlatnosci);
    // When no reserved block is held, zeros are written.
    stream.WriteBuffer(reserved.data(), kReservedSize);
    if (hasFiscalData)
        skarbowe.StoreLegacy(stream);
}

QString tQelItem::ExportString(QChar separator) const
{
    // An extra separator follows the contact fields, in step with ExportTitleString.
    return TqelGenericItem::ExportString(separator) + dane.ExportString(separator) + separator;
}

QString tQelItem::ExportTitleString(QChar separator) const
{
    return TqelGenericItem::ExportTitleString(separator) + TDane::ExportTitleString(separator) + separator;
}

void tQelItem::Assign(const TqelGenericItem* other)
{
    // The base part is always copied. A source that is not a tQelItem leaves the contact parts
    // unchanged.
    TqelGenericItem::Assign(other);
    const auto* item = dynamic_cast<const tQelItem*>(other);
    if (!item)
        return;
    dane = item->dane;
    skarbowe = item->skarbowe;
    stalyRabat = item->stalyRabat;
    stalaMarza = item->stalaMarza;
    stalyTerminPlatnosci = item->stalyTerminPlatnosci;
    reserved = item->reserved;
    domyslny = item->domyslny;
}

bool tQelItem::IsEqual(const TqelGenericItem* other) const
{
    const auto* item = dynamic_cast<const tQelItem*>(other);
    // Contact and fiscal data are compared through their text forms without regard to case, so
    // records that differ only in letter case count as equal. The default flag and the reserved
    // block are not compared.
    return item && TqelGenericItem::IsEqual(other) &&
           dane.ExportString(u'\t').compare(item->dane.ExportString(u'\t'), Qt::CaseInsensitive) == 0 &&
           skarbowe.TabLine().compare(item->skarbowe.TabLine(), Qt::CaseInsensitive) == 0 &&
           stalyRabat == item->stalyRabat && stalaMarza == item->stalaMarza &&
           stalyTerminPlatnosci == item->stalyTerminPlatnosci;
}

void RegisterContactClasses()
{
    // The static flag makes repeated calls register the class only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    qel::RegisterQelClass<tQelItem>(4021);
}

// --- presentation texts -------------------------------------------------------------

namespace {

// The items that are set, joined.
QString JoinSet(const QStringList& items, const QString& separator = kNumberSeparator)
{
    // Empty items are skipped, so no separators pile up. {"A", "", "B"} gives "A  –  B".
    QStringList set;
    for (const QString& item : items)
        if (!item.isEmpty())
            set.append(item);
    return set.join(separator);
}

QString Labelled(const QString& label, const QString& value, const QString& after = QString())
{
    // An empty value gives an empty text, label included, which JoinSet then drops.
    return value.isEmpty() ? QString() : label + value + after;
}

QString AddressLine(const TDane& d, F adres, F kod, F miasto)
{
    return AddressText(d[adres], d[kod], d[miasto]);
}

}  // namespace

QString AddressBlock(const TDane& d, AddressBlockFlags flags)
{
    // A record with nothing but a vehicle number, or nothing at all, shows as "-".
    if (d.IsEmpty())
        return QStringLiteral("-");
    // The invoice flag selects the invoice variants of the font tags.
    const QString textFont = flags.invoiceFonts ? QStringLiteral("<fakturatextfont>") : QStringLiteral("<textfont>");
    const QString descFont = flags.invoiceFonts ? QStringLiteral("<fakturaopisfont>") : QStringLiteral("<opisfont>");
    QString text = textFont + QStringLiteral("</i><b>") + d[F::Nazwa] + QStringLiteral("</b><br>");
    if (const QString address = ShortAddress(d); !address.isEmpty())
        text += address + QStringLiteral("<br>");
    if (d.HasCorrespondenceAddress()) {
        const QString shipping = AddressLine(d, F::AdresWysylki, F::KodWysylki, F::MiastoWysylki);
        if (flags.correspondence)
            text += QStringLiteral("adres do korespondencji: ") + shipping + QStringLiteral("<br>");
        if (flags.delivery)
            text += QStringLiteral("<b>adres dostawy: ") + shipping + QStringLiteral("</b><br>");
    }
    QString numbers = JoinSet({Labelled(QStringLiteral("NIP: "), d[F::NIP]), Labelled(QStringLiteral("REGON: "), d[F::Regon]),
                               d[F::Firma].isEmpty() ? Labelled(QStringLiteral("PESEL: "), d[F::PEsel]) : QString()});
    if (!numbers.isEmpty())
        numbers += QStringLiteral("<br>");
    QString contact;
    // The invoices' own setting for showing contact data belongs to their module.
    if (!flags.invoiceFonts) {
        contact = JoinSet({Labelled(QStringLiteral("telefon: "), d[F::telefon]), Labelled(QStringLiteral("faks: "), d[F::faks]),
                           Labelled(QStringLiteral("e-mail: "), d[F::email])});
        if (!contact.isEmpty())
            contact = descFont + contact + QStringLiteral("<br>");
    }
    // The text font tag comes back after the smaller contact line, so the bank line uses it.
    text += numbers + contact + textFont;
    if (!d[F::Bank].isEmpty() || !d[F::Konto].isEmpty())
        text += QStringLiteral("konto: ") + d[F::Konto] + Labelled(QStringLiteral(" ("), d[F::Bank], QStringLiteral(")"));
    if (flags.invoiceFonts && !d[F::samochod].isEmpty())
        text += QStringLiteral("<fakturaopisfont>numer rejestracyjny pojazdu: <fakturatextfont>") + d[F::samochod];
    return text;
}

QString ContactSummary(const TDane& d)
{
    QString text;
    const bool firma = !d[F::Firma].isEmpty();
    // When the shown name differs from the company (or from the person's name when there is no
    // company), the id, person and shortened name are all given. Otherwise the id and one name are
    // enough.
    if ((firma && d[F::Firma] != d[F::Nazwa]) || (!firma && d[F::ImieNazwisko] != d[F::Nazwa])) {
        text = QStringLiteral("<b>") + d[F::Id] + QStringLiteral("</b>: ") + d[F::ImieNazwisko] + QStringLiteral(", <b>") +
               Shorten(64, d[F::Nazwa]) + QStringLiteral("</b>");
        if (firma)
            text += u' ' + d[F::Firma];
    } else {
        text = d[F::Id] + QStringLiteral(": <b>") + (firma ? Shorten(64, d[F::Firma]) : d[F::ImieNazwisko]) +
               QStringLiteral("</b>");
    }
    // The town of the main address is set in bold.
    text += QStringLiteral("<br>") + AddressText(d[F::Adres], d[F::Kod], d[F::Miasto], true);
    if (d.HasCorrespondenceAddress())
        text += QStringLiteral("<br>adres do korespondencji: ") + AddressLine(d, F::AdresWysylki, F::KodWysylki, F::MiastoWysylki);
    if (!d[F::NIP].isEmpty())
        text += QStringLiteral("<br><b>") + d[F::NIP] + QStringLiteral("</b>");
    if (!d[F::email].isEmpty())
        text += QStringLiteral("<br>email: <a href=\"mailto:") + d[F::email] + QStringLiteral("\">") + d[F::email] +
                QStringLiteral("</a>");
    return text;
}

QString ContactDetails(const TDane& d)
{
    QString text;
    if (!d[F::email].isEmpty())
        text += QStringLiteral("<br>email: <a href=\"mailto:") + d[F::email] + QStringLiteral("\">") + d[F::email] +
                QStringLiteral("</a>");
    if (!d[F::Konto].isEmpty() || !d[F::Bank].isEmpty())
        text += QStringLiteral("<br>konto: ") + GroupedAccountNumber(d[F::Konto]) + Labelled(QStringLiteral(" w "), d[F::Bank]);
    const QString phones = JoinSet({Labelled(QStringLiteral("telefon: "), d[F::telefon]), Labelled(QStringLiteral("faks: "), d[F::faks]),
                                    Labelled(QStringLiteral("komórka: "), d[F::komorka])},
                                   QStringLiteral(", "));
    if (!phones.isEmpty())
        text += QStringLiteral("<br>") + phones;
    return text;
}

QString OneLineSummary(const TDane& d)
{
    return u'(' + d[F::Id] + QStringLiteral(") ") + d[F::Nazwa] + QStringLiteral(" • ") +
           AddressLine(d, F::Adres, F::Kod, F::Miasto) + QStringLiteral(" • ") + d[F::NIP] + u' ' + d[F::Regon];
}

// Empty when all three address parts are empty.
QString ShortAddress(const TDane& d)
{
    if (d[F::Adres].isEmpty() && d[F::Kod].isEmpty() && d[F::Miasto].isEmpty())
        return {};
    return AddressLine(d, F::Adres, F::Kod, F::Miasto);
}

QString AddressText(const QString& street, const QString& code, const QString& town, bool boldTown)
{
    const QString shownTown = boldTown && !town.isEmpty() ? QStringLiteral("<b>") + town + QStringLiteral("</b>") : town;
    // With parts S, C and T this gives "S, C T"; without a code, "S, T"; with nothing, an empty
    // text.
    return JoinSet({street, JoinSet({code, shownTown}, QStringLiteral(" "))}, QStringLiteral(", "));
}

QString CheckDigitsQuestion(const QStringList& fields)
{
    if (fields.isEmpty())
        return {};
    // {"NIP", "REGON", "PESEL"} gives "NIP, REGON i PESEL mają …". A single field takes the
    // singular "ma", and the first letter is capitalised.
    QString named = fields.size() == 1 ? fields.first()
                                       : fields.mid(0, fields.size() - 1).join(QStringLiteral(", ")) +
                                             QStringLiteral(" i ") + fields.last();
    named[0] = named[0].toUpper();
    return named + (fields.size() == 1 ? QStringLiteral(" ma") : QStringLiteral(" mają")) +
           QStringLiteral(" błędne cyfry kontrolne. Zapisać mimo to?");
}

QString EnvelopeAddress(const TDane& d)
{
    QString text;
    // The person and company lines are added only when set. The code and town always end the text
    // in bold.
    if (!d[F::ImieNazwisko].isEmpty())
        text += d[F::ImieNazwisko] + QStringLiteral("<br>");
    if (!d[F::Firma].isEmpty())
        text += d[F::Firma] + QStringLiteral("<br>");
    return text + d[F::Adres] + QStringLiteral("<br><b>") + d[F::Kod] + u' ' + d[F::Miasto] + QStringLiteral("</b>");
}

QString TabSummary(const TDane& d)
{
    // Eleven columns, joined by tabs.
    return TabJoin({d[F::ImieNazwisko], d[F::Firma], d[F::Adres], d[F::Kod], d[F::Miasto], d[F::NIP], d[F::telefon],
                    d[F::faks], d[F::email], d[F::Bank], d[F::Konto]});
}

tQelItem* DefaultElement(tQelList& database, bool fallBackToFirst)
{
    // The first item with the default flag wins. Otherwise the first contact item is returned when
    // fallBackToFirst is set, and in every other case null. Entries that are not tQelItem are
    // skipped.
    tQelItem* first = nullptr;
    const int n = database.Count();
    for (int k = 0; k < n; ++k) {
        auto* item = dynamic_cast<tQelItem*>(database.ItemAt(k));
        if (!item)
            continue;
        if (item->domyslny)
            return item;
        if (!first)
            first = item;
    }
    return fallBackToFirst ? first : nullptr;
}

int CompareContacts(const tQelItem* a, const tQelItem* b, int key)
{
    // A null item or a key outside kSortKeys compares as equal.
    if (!a || !b || key < 0 || key >= static_cast<int>(std::size(kSortKeys)))
        return 0;
    // The collator is built once, for Polish order without regard to case, and reused on every
    // call.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Polish, QLocale::Poland)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a->dane[kSortKeys[key]], b->dane[kSortKeys[key]]);
}
