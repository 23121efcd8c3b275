// libFuzzer target: FuzzEntries::lzhReader.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Any readable archive is listed, and each member of 1 MiB or less is decoded to nowhere.
    FuzzEntries::lzhReader(data, size);
    return 0;
}
