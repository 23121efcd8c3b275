#pragma once
// Decoders of PMarc's methods -pm1- and -pm2- (CP/M and MSX-DOS archivers): LZ77
// whose literals are coded as places in a most-recently-used list of byte values.
#include "DecodeTypes.h"

namespace Lzh {

DecodeStatus decodePm1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);
DecodeStatus decodePm2(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
