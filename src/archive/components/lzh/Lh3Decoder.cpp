#include "Lh3Decoder.h"

#include "BitReader.h"
#include "HistoryRing.h"
#include "HuffmanDecoder.h"


namespace Lzh {
namespace {

constexpr int kWindowBits = 13;
constexpr int kCharSymbols = 286;          // literals, lengths 3..31, and an escape
constexpr int kEscape = kCharSymbols - 1;  // followed by 8 bits for longer matches
constexpr int kEscapeBits = 8;
constexpr int kCharSingleBits = 9;
constexpr int kLengthBits = 4;             // a code length field
constexpr int kPositionSymbols = 128;      // the upper 7 bits of a 13-bit position
constexpr int kPositionSingleBits = 7;
constexpr int kPositionLowBits = 6;
constexpr int kMatchOffset = 253;          // C symbol 256 is a match of 3 bytes

// Lengths whose first three are 1 cannot form a code: that form announces a
// single symbol instead, sent in singleBits.
bool isSingleForm(const uint8_t *lengths)
{
    return lengths[0] == 1 && lengths[1] == 1 && lengths[2] == 1;
}

bool readCharCode(BitReader &bits, HuffmanDecoder &code)
{
    uint8_t lengths[kCharSymbols] = {};
    for (int i = 0; i < kCharSymbols; ++i) {
        lengths[i] = bits.read(1) ? uint8_t(bits.read(kLengthBits) + 1) : 0;
        if (i == 2 && isSingleForm(lengths)) {
            const int symbol = int(bits.read(kCharSingleBits));
            code.setSingle(symbol);
            return symbol < kCharSymbols;
        }
    }
    return code.build(lengths, kCharSymbols);
}

// The code LHA uses when a block sends no position code: lengths 2 to 9 bits.
bool buildReadyMadePositions(HuffmanDecoder &code)
{
    static const int kFirstSymbolOfLength[] = {0, 1, 1, 3, 6, 13, 31, 78, kPositionSymbols}; // lengths 2..9
    uint8_t lengths[kPositionSymbols] = {};
    for (int length = 2; length <= 9; ++length)
        for (int s = kFirstSymbolOfLength[length - 2]; s < kFirstSymbolOfLength[length - 1]; ++s)
            lengths[s] = uint8_t(length);
    return code.build(lengths, kPositionSymbols);
}

bool readPositionCode(BitReader &bits, HuffmanDecoder &code)
{
    if (bits.read(1) == 0)
        return buildReadyMadePositions(code);
    uint8_t lengths[kPositionSymbols] = {};
    for (int i = 0; i < kPositionSymbols; ++i) {
        lengths[i] = uint8_t(bits.read(kLengthBits));
        if (i == 2 && isSingleForm(lengths)) {
            code.setSingle(int(bits.read(kPositionSingleBits)));
            return true;
        }
    }
    return code.build(lengths, kPositionSymbols);
}

} // namespace

DecodeStatus decodeLh3(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(kWindowBits, originalSize, sink);
    HuffmanDecoder charCode, positionCode;
    uint32_t blockLeft = 0;
    return decodeTokens(bits, ring, [&] {
        if (blockLeft == 0) {
            blockLeft = bits.read(16);
            if (blockLeft == 0 || !readCharCode(bits, charCode) || !readPositionCode(bits, positionCode))
                return false;
        }
        --blockLeft;
        int symbol = charCode.decode(bits);
        if (symbol < 0)
            return false;
        if (symbol < 256)
            return ring.put(uint8_t(symbol));
        if (symbol == kEscape)
            symbol += int(bits.read(kEscapeBits));
        const int upper = positionCode.decode(bits);
        if (upper < 0)
            return false;
        const uint32_t position = (uint32_t(upper) << kPositionLowBits) | bits.read(kPositionLowBits);
        return ring.copy(position + 1, uint32_t(symbol - kMatchOffset));
    });
}

} // namespace Lzh
