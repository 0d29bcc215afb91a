// libFuzzer target: one contact record (tQelItem) round trip.

#include "contacts/contact_item.h"
#include "fuzz/record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RecordRoundTrip<tQelItem>(data, size);
}
