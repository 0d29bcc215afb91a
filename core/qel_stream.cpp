/*
 * Reads and writes the persistence layer's byte format: raw fixed-size blocks, length-prefixed
 * Windows-1250 strings, and objects tagged with their registered 16-bit type number. All bytes
 * pass through `data_`, which holds one of three things: a whole stream, a window over a file, or
 * a write buffer handed to a sink by Drain. On a file stream, Need throws MoreNeeded when a read
 * crosses the window's end but the file has the bytes. ReadWhole catches it, calls Refill and
 * reads again. A string's length field holds 2 bytes up to 30000, otherwise -1 followed by a
 * 32-bit length.
 */
#include "core/qel_stream.h"

#include "core/interaction.h"
#include "core/qel_object.h"
#include "platform/cp1250.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

// ReadValue and WriteValue copy values byte for byte, so the host's byte order must match the
// little-endian order of the file.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the stream's raw blocks are little-endian memory images");

// `utf8_` is initialised from `message_` after the move; this relies on `message_` being declared
// first. It is kept so `what()` returns a pointer that lives as long as the exception.
EqelException::EqelException(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

namespace {

// The longest length written in the 2-byte field; 30001 takes the 6-byte form.
constexpr int kShortStringMax = 30000;

QString Damaged(const QString& what)
{
    return QStringLiteral("Plik danych jest uszkodzony lub niekompletny: %1").arg(what);
}

}  // namespace

void tQelStream::SetPosition(qint64 position)
{
    // Out-of-range positions are clamped: -5 becomes 0, and anything past the end becomes the
    // size.
    pos_ = qBound<qint64>(0, position, data_.size());
}

void tQelStream::Truncated(qint64 wanted) const
{
    throw EqelException(Damaged(QStringLiteral("brakuje danych (potrzeba %1 B od pozycji %2, zostało %3 B).")
                                    .arg(wanted).arg(Position()).arg(Remaining())));
}

void tQelStream::Need(qint64 count)
{
    // For a stream held wholly in memory, Remaining equals the bytes left in the window, so only a
    // file stream can reach MoreNeeded.
    if (count <= data_.size() - pos_)
        return;
    if (count <= Remaining())
        throw MoreNeeded{};
    Truncated(count);
}

// Bytes before `keepFrom` are dropped, but the partial item being read is kept. The window is at
// least kWindow or twice what is kept: 300 KiB kept gives a 600 KiB window. It is always capped at
// what is left of the file.
void tQelStream::Refill(qint64 keepFrom)
{
    // One record longer than the window doubles it.
    data_.remove(0, keepFrom);
    base_ += keepFrom;
    pos_ = 0;
    const qint64 window = std::max<qint64>(kWindow, 2 * data_.size());
    qint64 wanted = std::min(window, total_ - base_) - data_.size();
    qsizetype filled = data_.size();
    data_.resize(filled + wanted);
    while (wanted > 0) {
        const ssize_t n = ::read(source_, data_.data() + filled, static_cast<size_t>(wanted));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The file ended early (cut short meanwhile, or unreadable): what
            // came is all there is.
            total_ = base_ + filled;
            break;
        }
        filled += n;
        wanted -= n;
    }
    data_.truncate(filled);
}

void tQelStream::ReadBuffer(void* buffer, qint64 count)
{
    if (count <= 0)
        return;
    Need(count);
    std::memcpy(buffer, data_.constData() + pos_, static_cast<size_t>(count));
    pos_ += count;
}

void tQelStream::WriteBuffer(const void* buffer, qint64 count)
{
    if (count <= 0)
        return;
    // Appending at the end is the common case when saving. Writing inside the data overwrites it,
    // growing the buffer only by the part that runs past the end.
    if (pos_ == data_.size()) {
        data_.append(static_cast<const char*>(buffer), count);
    } else {
        if (pos_ + count > data_.size())
            data_.resize(pos_ + count);
        std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
    }
    pos_ += count;
}

qint64 tQelStream::ReadLength()
{
    // A short string wholly in the window, nearly every one, at once; the
    // rest (long strings, damage, the window's end) the careful way.
    if (pos_ + 2 <= data_.size()) {
        qint16 length;
        std::memcpy(&length, data_.constData() + pos_, sizeof length);
        if (length >= 0 && pos_ + 2 + length <= data_.size()) {
            pos_ += 2;
            return length > 0 ? length : -1;
        }
    }
    const auto n = ReadValue<qint16>();
    if (n >= 1) {
        // A string that crosses the window's end raises MoreNeeded here, so ReadWhole moves the
        // window and reads again.
        Need(n);
        return n;
    }
    if (n != -1)
        return -1;
    const qint64 length = ReadValue<qint32>();
    // A length field is believed only as far as the data goes.
    if (length < 0 || length > Remaining())
        throw EqelException(Damaged(QStringLiteral("tekst o długości %1 B, a w pliku zostało %2 B (pozycja %3).")
                                        .arg(length).arg(Remaining()).arg(Position())));
    Need(length);
    return length;
}

std::optional<QByteArray> tQelStream::ReadPChar()
{
    const qint64 length = ReadLength();
    if (length < 0)
        return std::nullopt;
    // ReadPChar copies the bytes. ReadStringBytes returns a view into `data_` that dies at the
    // next Refill or write.
    QByteArray bytes(data_.constData() + pos_, length);
    pos_ += length;
    return bytes;
}

QByteArrayView tQelStream::ReadStringBytes()
{
    const qint64 length = ReadLength();
    if (length <= 0)
        return {};
    const QByteArrayView bytes(data_.constData() + pos_, length);
    pos_ += length;
    return bytes;
}

QByteArrayView tQelStream::ReadStringRun(int count)
{
    const qint64 start = pos_;
    for (int k = 0; k < count; ++k)
        pos_ += std::max<qint64>(ReadLength(), 0);
    return {data_.constData() + start, pos_ - start};
}

QByteArrayView tQelStream::StringInRun(QByteArrayView run, int k)
{
    // The same rules as ReadLength, on bytes it has already passed.
    const char* p = run.data();
    qint64 length = 0;
    // This walks k+1 fields, skipping the previous string each time: for k=1 it reads field 0,
    // jumps L0 bytes, then reads field 1. There are no bounds checks, so the run must come from
    // ReadStringRun.
    for (int n = 0; n <= k; ++n) {
        p += length;
        qint16 shortLength;
        std::memcpy(&shortLength, p, sizeof shortLength);
        p += sizeof shortLength;
        if (shortLength == -1) {
            qint32 longLength;
            std::memcpy(&longLength, p, sizeof longLength);
            p += sizeof longLength;
            length = longLength;
        } else {
            length = std::max<qint64>(shortLength, 0);
        }
    }
    return {p, length};
}

QString tQelStream::ReadString()
{
    const QByteArrayView bytes = ReadStringBytes();
    return bytes.isEmpty() ? QString() : qel::DecodeCp1250(bytes.data(), bytes.size());
}

void tQelStream::WriteLength(qint64 length)
{
    if (length <= kShortStringMax) {
        WriteValue<qint16>(static_cast<qint16>(length));
    } else {
        WriteValue<qint16>(-1);
        WriteValue<qint32>(static_cast<qint32>(length));
    }
}

void tQelStream::WriteBytes(const QByteArray& bytes)
{
    WriteLength(bytes.size());
    WriteBuffer(bytes.constData(), bytes.size());
}

void tQelStream::WritePChar(const char* buffer)
{
    // A null pointer writes length 0, which ReadPChar reads back as "none".
    if (!buffer) {
        WriteValue<qint16>(0);
        return;
    }
    const auto n = static_cast<qint64>(std::strlen(buffer));
    WriteLength(n);
    WriteBuffer(buffer, n);
}

void tQelStream::WriteString(const QString& text)
{
    if (pos_ != data_.size()) {  // a write in the middle, never a save's
        WriteBytes(qel::EncodeCp1250(text));
        return;
    }
    // Encoded straight into the buffer, after room for the length field the
    // text's size asks for; the encoding is never longer than the text.
    const qsizetype n = text.size();
    // Room is reserved assuming the encoding needs at most one byte per UTF-16 unit. The field
    // size is chosen from that count before the real byte count is known.
    const qint64 field = n <= kShortStringMax ? 2 : 6;
    if (pos_ + field + n > data_.capacity())
        data_.reserve(std::max<qint64>(2 * data_.capacity(), pos_ + field + n));
    data_.resize(pos_ + field + n);
    const qint64 m = qel::EncodeCp1250Into(text, data_.data() + pos_ + field);
    // A long text of characters beyond the basic plane may encode short enough
    // for the short field: the bytes move up to meet it.
    if (field == 6 && m <= kShortStringMax)
        std::memmove(data_.data() + pos_ + 2, data_.data() + pos_ + 6, static_cast<size_t>(m));
    // Because the buffer was resized past `pos_`, this write takes WriteBuffer's overwrite branch
    // and fills the reserved field in place.
    WriteLength(m);
    pos_ += m;
    // This drops the reserved room the encoding did not use.
    data_.truncate(pos_);
}

char* tQelStream::WriteStringRoom(qint64 length)
{
    WriteLength(length);
    if (pos_ + length > data_.size()) {
        if (pos_ + length > data_.capacity())
            data_.reserve(std::max<qint64>(2 * data_.capacity(), pos_ + length));
        data_.resize(pos_ + length);
    }
    char* room = data_.data() + pos_;
    pos_ += length;
    return room;
}

void tQelStream::Drain(bool all)
{
    // Without `all`, the buffer is flushed only once it reaches a full window. Moving `base_` up
    // keeps Size and Position counting the bytes already drained.
    if (!sink_ || (!all && data_.size() < kWindow))
        return;
    sink_(data_);
    base_ += data_.size();
    pos_ = 0;
    data_.resize(0);  // the room stays for the next window
}

qel::Persistent* tQelStream::ReadObject()
{
    const auto type = ReadValue<quint16>();
    // Type number 0 stands for a null object.
    if (type == 0)
        return nullptr;
    const qel::PersistentFactory* factory = qel::FindQelClass(type);
    if (!factory)
        throw EqelException(QStringLiteral("202: Próba obsługi niezarejestrowanego typu numer %1.").arg(type));
    if (nesting >= kMaxNesting)
        throw EqelException(Damaged(QStringLiteral("listy zagnieżdżone głębiej niż %1 poziomów (pozycja %2).")
                                        .arg(kMaxNesting).arg(Position())));
    std::unique_ptr<qel::Persistent> object((*factory)());
    ++nesting;
    // The guard lowers `nesting` even when Load throws, including MoreNeeded, so ReadWhole's retry
    // starts again at the outermost level.
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{nesting};
    if (auto* record = dynamic_cast<tQelObject*>(object.get()))
        record->Load(*this);
    else if (auto* list = dynamic_cast<tQelList*>(object.get()))
        list->LoadFromStream(*this);
    else
        throw EqelException(QStringLiteral("203: Nie można odczytać ze strumienia typu %1.").arg(object->ClassName()));
    // The object is released to the caller only after a full load; on any exception the unique_ptr
    // frees it.
    return object.release();
}

void tQelStream::WriteObject(const qel::Persistent* object)
{
    const auto* record = dynamic_cast<const tQelObject*>(object);
    // A skipped record writes nothing at all, not even the 0 that a null pointer writes.
    if (record && record->skip)
        return;
    if (!object) {
        WriteValue<quint16>(0);
        return;
    }
    const int type = qel::FindQelTypeNumber(object->ClassName());
    if (type == 0) {
        // The writer has no number for the class, so its name goes with the message.
        const QString message =
            QStringLiteral("202: Próba obsługi niezarejestrowanego typu numer 0. (%1)").arg(object->ClassName());
        // The user is shown the message before the exception ends the save.
        qel::Prompt prompt;
        prompt.text = message;
        qel::Ask(prompt);
        throw EqelException(message);
    }
    const auto* list = dynamic_cast<const tQelList*>(object);
    if (!record && !list)
        throw EqelException(QStringLiteral("203: Nie można odczytać ze strumienia typu %1.").arg(object->ClassName()));
    WriteValue<quint16>(static_cast<quint16>(type));
    if (record)
        record->Store(*this);
    else
        list->SaveToStream(*this);
}
