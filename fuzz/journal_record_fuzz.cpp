// libFuzzer target: one journal entry (TDziennikItem: its generic part, two
// contact records and the two opaque blocks) round trip.

#include "fuzz/record_round_trip.h"
#include "journal/journal_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RecordRoundTrip<TDziennikItem>(data, size);
}
