/*
 * Decodes LZH -lh1- and -lh2- data through one shared LZ77 loop. An adaptive Huffman code gives
 * bytes and match lengths, a HistoryRing holds the window and passes bytes on to the sink, and
 * decodeTokens repeats the step. The two methods differ in symbol count, window bits and how the
 * upper six bits of a match position are coded.
 */
#include "AdaptiveDecoder.h"

#include "AdaptiveHuffman.h"
#include "BitReader.h"
#include "HistoryRing.h"

#include <array>

namespace Lzh {
namespace {

constexpr int kMatchOffset = 253; // C symbol 256 is a match of 3 bytes
constexpr int kPositionLowBits = 6;

// -lh1- codes the upper six bits of a position with a fixed prefix code: 1 code of
// 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8 bits, in canonical order.
struct FixedPositionCode
{
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> length{};

    // Each code of b bits fills 2 to the power (8 - b) table slots, so the counts cover all 256
    // eight-bit prefixes and upper values 0 to 63: prefixes 0 to 31 give 0 with 3 bits, and
    // prefixes 32 to 47 give 1 with 4 bits.
    FixedPositionCode()
    {
        const int counts[] = {1, 3, 8, 12, 24, 16};
        int value = 0, next = 0;
        for (int bitsUsed = 3; bitsUsed <= 8; ++bitsUsed) {
            for (int n = 0; n < counts[bitsUsed - 3]; ++n, ++value) {
                for (int k = 0; k < 1 << (8 - bitsUsed); ++k, ++next) {
                    upper[size_t(next)] = uint8_t(value);
                    length[size_t(next)] = uint8_t(bitsUsed);
                }
            }
        }
    }

    int decode(BitReader &bits) const
    {
        // Looks at eight bits but consumes only the code's own length.
        const uint32_t prefix = bits.peek(8);
        bits.skip(length[prefix]);
        return upper[prefix];
    }
};

// The LZ77 loop both methods share; upperPosition decodes a position's upper bits.
template<typename UpperPosition>
DecodeStatus decodeAdaptive(int charSymbols, int windowBits, const uint8_t *packed, size_t packedSize,
                            uint64_t originalSize, const ByteSink &sink, const UpperPosition &upperPosition)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(windowBits, originalSize, sink);
    AdaptiveHuffman code(charSymbols);
    return decodeTokens(bits, ring, [&] {
        const int symbol = code.decodeChar(bits);
        if (symbol < 256)
            return ring.put(uint8_t(symbol));
        const int upper = upperPosition(code, bits, ring.position());
        // Upper bits 2 with low bits 5 give position 133, so ring.copy receives 134.
        const uint32_t position = (uint32_t(upper) << kPositionLowBits) | bits.read(kPositionLowBits);
        // The length is the symbol minus 253: symbol 256 copies 3 bytes and symbol 260 copies 7.
        return ring.copy(position + 1, uint32_t(symbol - kMatchOffset));
    });
}

} // namespace

DecodeStatus decodeLh1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    // Built once, on first use.
    static const FixedPositionCode positions;
    return decodeAdaptive(314, 12, packed, packedSize, originalSize, sink,
                          [](AdaptiveHuffman &, BitReader &bits, uint64_t) { return positions.decode(bits); });
}

DecodeStatus decodeLh2(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    return decodeAdaptive(286, 13, packed, packedSize, originalSize, sink,
                          [](AdaptiveHuffman &code, BitReader &bits, uint64_t done) {
                              // -lh2- decodes the upper bits from the adaptive code itself, which
                              // also receives ring.position() as done.
                              return code.decodePosition(bits, done);
                          });
}

} // namespace Lzh
