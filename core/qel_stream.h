#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// The persistence layer's exception. Its message is the program's own Polish
// text (numbered 201, 202, 203, or a description of a damaged file).
class EqelException : public std::exception {
public:
    explicit EqelException(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

namespace qel {
class Persistent;
}

// The byte stream records are read from and written to: all in memory, or
// over a database file read or written a window at a time. Reading never
// trusts the data: every read that would run past the end raises
// EqelException instead.
class tQelStream {
public:
    tQelStream() = default;
    explicit tQelStream(QByteArray data) : data_(std::move(data)) {}
    // The file open as `fd`, of `size` bytes, read a piece at a time: a load
    // keeps only a window of the file in memory, one that stays in the
    // processor's cache, instead of the whole file beside its records. Reads
    // from its current position; the stream never closes it.
    tQelStream(int fd, qint64 size) : source_(fd), total_(size) {}
    virtual ~tQelStream() = default;

    bool wideCounts = false;

    const QByteArray& Data() const { return data_; }  // of a stream in memory
    QByteArray TakeData() { pos_ = 0; return std::move(data_); }
    qint64 Size() const { return base_ + data_.size(); }
    qint64 Position() const { return base_ + pos_; }
    void SetPosition(qint64 position);  // of a stream in memory
    qint64 Remaining() const { return (source_ < 0 ? data_.size() : total_ - base_) - pos_; }
    // The bytes read since that position, valid while the stream is unchanged.
    QByteArrayView BytesSince(qint64 position) const
    {
        return {data_.constData() + (position - base_), base_ + pos_ - position};
    }
    // Reads one whole thing (an object, a list header) with `read`. When it
    // runs past the window of a file read a piece at a time, the window moves
    // up to the thing's start, takes in more of the file, and the thing is
    // read again: the views a record takes of the stream stay valid while it
    // loads. Only the outermost read moves the window.
    template <typename Read>
    auto ReadWhole(Read&& read)
    {
        for (;;) {
            const qint64 start = pos_;
            try {
                return read();
            } catch (const MoreNeeded&) {
                if (nesting > 0)
                    throw;
                Refill(start);
            }
        }
    }
    // A stream written to a file as it goes: Drain hands what is written to
    // the sink (which raises EqelException when it cannot take it) once that
    // is more than a window, or all of it, and the stream goes on from an
    // empty buffer that stays in the cache. Size() counts all that was written.
    using Sink = std::function<void(QByteArrayView)>;
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void Drain(bool all = false);

    // Raw access for the fixed parts of a record.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);
    template <typename T>
    T ReadValue()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        ReadBuffer(&value, sizeof value);
        return value;
    }
    template <typename T>
    void WriteValue(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteBuffer(&value, sizeof value);
    }

    // A string as stored: none (length 0 or an unknown negative length) or bytes.
    virtual std::optional<QByteArray> ReadPChar();
    virtual QString ReadString();  // Windows-1250 bytes decoded; empty when none
    // A string's bytes where they stand in the stream, valid while the stream
    // is unchanged; empty when none.
    QByteArrayView ReadStringBytes();
    // That many strings read as one run: their bytes as stored, length fields
    // and all, where they stand in the stream.
    QByteArrayView ReadStringRun(int count);
    // String k of a run that ReadStringRun returned (so already checked).
    static QByteArrayView StringInRun(QByteArrayView run, int k);
    virtual void WritePChar(const char* buffer);  // up to its terminator; none when null
    virtual void WriteString(const QString& text);
    void WriteBytes(const QByteArray& bytes);  // a string given in its byte form
    // A string of that many bytes: its length is written, and the caller fills
    // the room returned before the next write.
    char* WriteStringRoom(qint64 length);
    virtual qel::Persistent* ReadObject();  // a new object owned by the caller, or none
    virtual void WriteObject(const qel::Persistent* object);

    // Nesting deeper than this is taken for a damaged file rather than followed
    // until the stack runs out.
    static constexpr int kMaxNesting = 64;
    int nesting = 0;

private:
    struct MoreNeeded {};  // the file goes on past the window
    // As much of a file as is read or written at a time: several records, and
    // still in the processor's cache.
    static constexpr qint64 kWindow = 256 * 1024;

    qint64 ReadLength();  // of a stored string; -1 for none
    void WriteLength(qint64 length);
    void Need(qint64 count);  // that many bytes in the window from the position
    [[noreturn]] void Truncated(qint64 wanted) const;
    void Refill(qint64 keepFrom);

    QByteArray data_;
    qint64 pos_ = 0;   // in data_
    int source_ = -1;  // the file read a piece at a time; -1 when data_ is all
    Sink sink_;        // where a stream written to a file goes
    qint64 base_ = 0;  // the file position of data_[0]
    qint64 total_ = 0;
};
