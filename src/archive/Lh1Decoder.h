#pragma once
// Decoder of -lh1-, the method of the first LHarc versions: LZ77 over a 4 KiB
// window with an adaptive Huffman code for literals and lengths.
#include "DecodeTypes.h"

namespace Lzh {

DecodeStatus decodeLh1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
