#pragma once

// What every record target checks: a record read from any bytes either ends in
// EqelException or, once stored, reads back to a record that stores to the
// same bytes (the reading rules applied once change nothing more).

#include "core/qel_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <typename Record>
int RecordRoundTrip(const std::uint8_t* data, std::size_t size)
{
    tQelStream in(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Record first;
    try {
        first.Load(in);
    } catch (const EqelException&) {
        return 0;
    }
    tQelStream stored;
    first.Store(stored);
    tQelStream again(stored.Data());
    Record second;
    second.Load(again);  // an exception here is a finding: our own bytes must read
    tQelStream restored;
    second.Store(restored);
    if (restored.Data() != stored.Data() || again.Remaining() != 0)
        std::abort();
    return 0;
}
