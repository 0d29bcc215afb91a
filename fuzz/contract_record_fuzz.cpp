// libFuzzer target: one work contract (TUmowa: its mega item and the client's
// and contractor's contact records) round trip.

#include "contracts/contract.h"
#include "fuzz/record_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RecordRoundTrip<TUmowa>(data, size);
}
