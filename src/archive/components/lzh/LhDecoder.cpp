#include "LhDecoder.h"

#include "BitReader.h"
#include "HistoryRing.h"
#include "HuffmanDecoder.h"

#include <cstring>

namespace Lzh {
namespace {

constexpr int kMostCharSymbols = 510; // NC of every method but -lk7-
constexpr int kCharCountBits = 9;     // CBIT
constexpr int kTreeSymbols = 19;   // NT
constexpr int kTreeCountBits = 5;  // TBIT
constexpr int kMinMatch = 3;
constexpr int kMostSmallSymbols = 64; // a 6-bit count caps the P table of -lk7-

// Code lengths in the 3-bit / unary form of the T and P tables.
bool readLengths(BitReader &bits, int count, int skipAfter, uint8_t *lengths)
{
    int i = 0;
    while (i < count) {
        int length = int(bits.read(3));
        if (length == 7) {
            while (bits.read(1) == 1) {
                if (++length > 16 || bits.overrun())
                    return false;
            }
        }
        lengths[i++] = uint8_t(length);
        if (i == skipAfter) {
            for (int zeros = int(bits.read(2)); zeros > 0 && i < count; --zeros)
                lengths[i++] = 0;
        }
    }
    return true;
}

// The count of code lengths that opens every table. A count of 0 is followed by the one
// symbol the whole table stands for, which is set in code at once. False for a count
// or symbol beyond the alphabet.
bool readTableCount(BitReader &bits, int symbols, int countBits, HuffmanDecoder &code, int &count)
{
    count = int(bits.read(countBits));
    if (count > 0)
        return count <= symbols;
    const int symbol = int(bits.read(countBits));
    if (symbol >= symbols)
        return false;
    code.setSingle(symbol);
    return true;
}

// The T table (skipAfter 3) or the P table (no skip field).
bool readSmallTable(BitReader &bits, int symbols, int countBits, int skipAfter, HuffmanDecoder &code)
{
    int count = 0;
    if (!readTableCount(bits, symbols, countBits, code, count))
        return false;
    if (count == 0)
        return true;
    uint8_t lengths[kMostSmallSymbols] = {};
    return readLengths(bits, count, skipAfter, lengths) && code.build(lengths, symbols);
}

bool readCharTable(BitReader &bits, int symbols, const HuffmanDecoder &tree, HuffmanDecoder &code)
{
    int count = 0;
    if (!readTableCount(bits, symbols, kCharCountBits, code, count))
        return false;
    if (count == 0)
        return true;
    uint8_t lengths[kMostCharSymbols] = {};
    int i = 0;
    while (i < count) {
        const int t = tree.decode(bits);
        if (t < 0 || bits.overrun())
            return false;
        if (t <= 2) {
            const int zeros = t == 0 ? 1 : t == 1 ? int(bits.read(4)) + 3 : int(bits.read(kCharCountBits)) + 20;
            if (i + zeros > count)
                return false;
            i += zeros; // lengths[] is already zero
        } else {
            lengths[i++] = uint8_t(t - 2);
        }
    }
    return code.build(lengths, symbols);
}

// The match length a C symbol of 256 and above stands for. LHARK gives the symbols
// from 264 on extra bits (a float-like code) and reserves 288 for its longest match.
uint32_t matchLength(const LhParameters &parameters, int symbol, BitReader &bits)
{
    const int code = symbol - 256;
    if (!parameters.lhark || code < 8)
        return uint32_t(code + kMinMatch);
    if (code >= 32)
        return 514;
    const int extraBits = (code - 4) / 4;
    return ((4u + uint32_t(code % 4)) << extraBits) + bits.read(extraBits) + kMinMatch;
}

// The distance back minus one that a P symbol stands for: its bit count (k bits with
// the top one implied), or for LHARK a float-like code of two mantissa values.
uint64_t matchPosition(const LhParameters &parameters, int symbol, BitReader &bits)
{
    if (!parameters.lhark) {
        if (symbol <= 1)
            return uint64_t(symbol);
        return (uint64_t(1) << (symbol - 1)) | bits.read(symbol - 1);
    }
    if (symbol < 4)
        return uint64_t(symbol);
    const int extraBits = (symbol - 2) / 2;
    return (uint64_t(2 + symbol % 2) << extraBits) + bits.read(extraBits);
}

} // namespace

bool lhParametersFor(const char method[5], LhParameters &parameters)
{
    if (std::memcmp(method, "-lk7-", 5) == 0) {
        parameters = {63, 6, 16, 289, true};
        return true;
    }
    if (std::memcmp(method, "-lh", 3) != 0 || method[4] != '-')
        return false;
    switch (method[3]) {
    case '4': case '5': parameters = {14, 4, 13}; return true;
    case '6': parameters = {16, 5, 15}; return true;
    case '7': parameters = {17, 5, 16}; return true;
    case 'x': parameters = {20, 5, 19}; return true; // a 512 KiB window
    default: return false;
    }
}

DecodeStatus decodeLh(const LhParameters &parameters, const uint8_t *packed, size_t packedSize,
                      uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(parameters.windowBits, originalSize, sink);
    HuffmanDecoder treeCode, charCode, positionCode;
    uint32_t blockLeft = 0;
    return decodeTokens(bits, ring, [&] {
        if (blockLeft == 0) {
            blockLeft = bits.read(16);
            if (blockLeft == 0
                || !readSmallTable(bits, kTreeSymbols, kTreeCountBits, 3, treeCode)
                || !readCharTable(bits, parameters.charSymbols, treeCode, charCode)
                || !readSmallTable(bits, parameters.positionSymbols, parameters.positionCountBits, -1, positionCode))
                return false;
        }
        --blockLeft;
        const int symbol = charCode.decode(bits);
        if (symbol < 0)
            return false;
        if (symbol < 256)
            return ring.put(uint8_t(symbol));
        const uint32_t length = matchLength(parameters, symbol, bits);
        const int positionSymbol = positionCode.decode(bits);
        return positionSymbol >= 0 && ring.copy(matchPosition(parameters, positionSymbol, bits) + 1, length);
    });
}

} // namespace Lzh
