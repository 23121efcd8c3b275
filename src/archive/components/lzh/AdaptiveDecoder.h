#pragma once
// Decoders of the adaptive Huffman methods: -lh1-, the method of the first LHarc
// versions (4 KiB window, lengths 3 to 60), and -lh2-, an experimental method of
// LHarc 2 that LHA kept readable (8 KiB window, lengths 3 to 256).
#include "DecodeTypes.h"

namespace Lzh {

DecodeStatus decodeLh1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);
DecodeStatus decodeLh2(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
