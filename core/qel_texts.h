#pragma once

#include "core/qel_stream.h"
#include "platform/cp1250.h"

#include <QString>

#include <array>
#include <memory>

// The N strings of a record. Read from a file they stay as the file has them,
// one run of Windows-1250 bytes after their lengths, until a text is asked for;
// then all N are decoded at once. While no text was reached for writing, the
// run is written back byte for byte, so a record nobody changed is copied.
// A database holds tens of thousands of records whose texts are mostly never
// shown, so most records never decode theirs.
//
// A read through a const record keeps the bytes; a read through a non-const
// one may be a write, so the texts are from then on stored anew.
template <int N>
class QelTexts {
public:
    using Array = std::array<QString, N>;

    QelTexts() = default;
    QelTexts(const QelTexts& other) : stored_(other.stored_), decoded_(Copy(other.decoded_)) {}
    QelTexts& operator=(const QelTexts& other)
    {
        if (this != &other) {
            stored_ = other.stored_;
            decoded_ = Copy(other.decoded_);
        }
        return *this;
    }
    QelTexts(QelTexts&&) noexcept = default;
    QelTexts& operator=(QelTexts&&) noexcept = default;
    ~QelTexts() = default;

    const QString& operator[](qsizetype k) const { return Texts()[k]; }
    QString& operator[](qsizetype k) { return Changing()[k]; }
    auto begin() const { return Texts().cbegin(); }
    auto end() const { return Texts().cend(); }
    auto begin() { return Changing().begin(); }
    auto end() { return Changing().end(); }
    static constexpr qsizetype size() { return N; }

    // Text k, decoded without keeping it: for a look at every record.
    QString Value(qsizetype k) const
    {
        if (decoded_)
            return (*decoded_)[k];
        if (stored_.isEmpty())
            return {};
        const QByteArrayView bytes = tQelStream::StringInRun(stored_, static_cast<int>(k));
        return bytes.isEmpty() ? QString() : qel::DecodeCp1250(bytes.data(), bytes.size());
    }
    bool EqualsIgnoringCase(const QelTexts& other) const
    {
        if (!stored_.isEmpty() && stored_ == other.stored_)
            return true;
        for (qsizetype k = 0; k < N; ++k)
            if (Value(k).compare(other.Value(k), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    }
    // The texts are still the bytes they were read as.
    bool IsAsRead() const { return !stored_.isEmpty(); }

    void Read(tQelStream& stream)
    {
        stored_ = stream.ReadStringRun(N).toByteArray();
        decoded_.reset();
    }
    void Write(tQelStream& stream) const
    {
        if (!stored_.isEmpty()) {
            stream.WriteBuffer(stored_.constData(), stored_.size());
        } else if (!decoded_) {
            static const std::array<char, 2 * N> empty{};
            stream.WriteBuffer(empty.data(), empty.size());
        } else {
            for (const QString& text : *decoded_)
                stream.WriteString(text);
        }
    }

private:
    static std::unique_ptr<Array> Copy(const std::unique_ptr<Array>& texts)
    {
        return texts ? std::make_unique<Array>(*texts) : nullptr;
    }
    // Not safe to call from two threads at once on one record; a database is
    // only read by one thread at a time.
    const Array& Texts() const
    {
        if (decoded_)
            return *decoded_;
        static const Array none{};
        if (stored_.isEmpty())
            return none;
        decoded_ = std::make_unique<Array>();
        QByteArrayView rest(stored_);
        for (QString& text : *decoded_) {
            const QByteArrayView bytes = tQelStream::StringInRun(rest, 0);
            if (!bytes.isEmpty())
                text = qel::DecodeCp1250(bytes.data(), bytes.size());
            rest = rest.sliced(bytes.data() + bytes.size() - rest.data());
        }
        return *decoded_;
    }
    Array& Changing()
    {
        Texts();
        if (!decoded_)
            decoded_ = std::make_unique<Array>();
        stored_.clear();
        return *decoded_;
    }

    QByteArray stored_;  // the run as read; empty once a text may have changed
    mutable std::unique_ptr<Array> decoded_;
};
