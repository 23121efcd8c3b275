#pragma once
// Decoder of -lh3-, an experimental method of LHarc 2 that LHA kept readable:
// LZ77 over an 8 KiB window with static Huffman codes sent per block.
#include "DecodeTypes.h"

namespace Lzh {

DecodeStatus decodeLh3(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
