// libFuzzer target: FuzzEntries::ishDecoder.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every input is passed on whole; a crash or sanitizer report inside the decoder is the
    // finding.
    FuzzEntries::ishDecoder(data, size);
    return 0;
}
