#pragma once
// Decoder of the static-Huffman LZ methods -lh4- to -lh7-.
#include "DecodeTypes.h"

namespace Lzh {

struct LhParameters
{
    int positionSymbols;   // NP: 14 (-lh4-, -lh5-), 16 (-lh6-), 17 (-lh7-)
    int positionCountBits; // PBIT: 4 or 5
};

// The parameters of a method id ("-lh5-"); false for other methods.
bool lhParametersFor(const char method[5], LhParameters &parameters);

// Decodes packed into exactly originalSize bytes.
DecodeStatus decodeLh(const LhParameters &parameters, const uint8_t *packed, size_t packedSize,
                      uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
