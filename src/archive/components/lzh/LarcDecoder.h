#pragma once
// Decoders of the LArc methods -lzs- and -lz5- (LZSS with a pre-filled ring).
#include "DecodeTypes.h"

namespace Lzh {

DecodeStatus decodeLzs(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);
DecodeStatus decodeLz5(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
