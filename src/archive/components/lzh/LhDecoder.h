#pragma once
// Decoder of the static-Huffman LZ methods: -lh4- to -lh7-, the large-window
// -lhx- and LHARK's -lk7-.
#include "DecodeTypes.h"

namespace Lzh {

struct LhParameters
{
    int positionSymbols;   // NP: 14 (-lh4-, -lh5-), 16 (-lh6-), 17 (-lh7-), 20 (-lhx-)
    int positionCountBits; // PBIT: 4, 5, or 6 (-lk7-)
    int windowBits;        // log2 of the longest distance a position can give
    int charSymbols = 510; // NC: 256 literals and the match lengths
    bool lhark = false;    // -lk7- codes long lengths and positions with extra bits
};

// The parameters of a method id ("-lh5-"); false for other methods.
bool lhParametersFor(const char method[5], LhParameters &parameters);

// Decodes packed into exactly originalSize bytes.
DecodeStatus decodeLh(const LhParameters &parameters, const uint8_t *packed, size_t packedSize,
                      uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
