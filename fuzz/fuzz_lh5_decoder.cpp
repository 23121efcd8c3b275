// libFuzzer target: FuzzEntries::lh5Decoder.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first two input bytes give the output size, 0 to 65535, and the rest is the packed
    // stream.
    FuzzEntries::lh5Decoder(data, size);
    return 0;
}
