/*
 * Decodes -lh4- to -lh7-. The stream is a sequence of blocks, and each starts with a 16-bit symbol
 * count and three Huffman tables. The T table codes the lengths of the char table, the char table
 * codes literals and match lengths, and the P table codes the bit count of a match position. Bytes
 * go into a local 128 KiB ring that is flushed to the sink in 64 KiB halves, and output stops at
 * exactly originalSize, with the last match clipped to fit. Damaged covers bad tables, bad codes
 * and reads past the packed data, and SinkFailed covers a refusal by the sink.
 */
#include "LhDecoder.h"

#include "BitReader.h"
#include "HuffmanDecoder.h"

#include <cstring>
#include <vector>

namespace Lzh {
namespace {

constexpr int kCharSymbols = 510;  // NC: 256 literals + 254 match lengths
constexpr int kCharCountBits = 9;  // CBIT
constexpr int kTreeSymbols = 19;   // NT
constexpr int kTreeCountBits = 5;  // TBIT
constexpr int kMinMatch = 3;

// History and output in one ring: bytes are handed to the sink in halves, so the
// other half always holds the 64 KiB of history the largest window needs.
class HistoryRing
{
public:
    // The ring starts full of spaces, so a match that reaches back before the first byte copies
    // spaces.
    explicit HistoryRing(const ByteSink &sink) : m_ring(kSize, 0x20), m_sink(sink) {}

    bool put(uint8_t byte)
    {
        m_ring[m_position & kMask] = byte;
        ++m_position;
        // A flush happens only when position lands on a 64 KiB boundary: at 65536 it sends bytes
        // 0..65535, and at 131072 it sends the upper half. A flush therefore never wraps past the
        // ring end.
        return (m_position & (kHalf - 1)) != 0 || finish();
    }
    bool copy(uint32_t distance, uint32_t length)
    {
        for (uint32_t i = 0; i < length; ++i)
            if (!put(m_ring[(m_position - distance) & kMask]))
                return false;
        return true;
    }
    bool finish()
    {
        const size_t pending = size_t(m_position - m_flushed);
        const size_t start = size_t(m_flushed & kMask);
        m_flushed = m_position;
        // With nothing pending the sink is not called.
        return pending == 0 || m_sink(m_ring.data() + start, pending);
    }
    uint64_t position() const { return m_position; }

private:
    static constexpr size_t kSize = size_t(1) << 17;
    static constexpr size_t kMask = kSize - 1;
    static constexpr size_t kHalf = kSize / 2;

    std::vector<uint8_t> m_ring;
    const ByteSink &m_sink;
    uint64_t m_position = 0;
    uint64_t m_flushed = 0;
};

// Code lengths in the 3-bit / unary form of the T and P tables.
bool readLengths(BitReader &bits, int count, int skipAfter, uint8_t *lengths)
{
    int i = 0;
    while (i < count) {
        // Three bits give lengths 0 to 6; a 7 is extended by one for each following 1 bit until a
        // 0, so 111 then 1, 1, 0 gives 9, and anything past 16 is rejected.
        int length = int(bits.read(3));
        if (length == 7) {
            while (bits.read(1) == 1) {
                if (++length > 16 || bits.overrun())
                    return false;
            }
        }
        lengths[i++] = uint8_t(length);
        // After the first skipAfter lengths (3 for the T table), two bits give 0 to 3 zero
        // lengths, clipped at count; the P table passes -1, which never matches.
        if (i == skipAfter) {
            for (int zeros = int(bits.read(2)); zeros > 0 && i < count; --zeros)
                lengths[i++] = 0;
        }
    }
    return true;
}

// The T table (skipAfter 3) or the P table (no skip field).
bool readSmallTable(BitReader &bits, int symbols, int countBits, int skipAfter, HuffmanDecoder &code)
{
    const int count = int(bits.read(countBits));
    // A count of 0 means a code of one symbol, given in the next countBits bits.
    if (count == 0) {
        const int symbol = int(bits.read(countBits));
        if (symbol >= symbols)
            return false;
        code.setSingle(symbol);
        return true;
    }
    if (count > symbols)
        return false;
    // Counts above symbols are rejected first, so at most 19 lengths are written into the 32;
    // entries up to symbols stay zero.
    uint8_t lengths[32] = {};
    return readLengths(bits, count, skipAfter, lengths) && code.build(lengths, symbols);
}

bool readCharTable(BitReader &bits, const HuffmanDecoder &tree, HuffmanDecoder &code)
{
    const int count = int(bits.read(kCharCountBits));
    if (count == 0) {
        const int symbol = int(bits.read(kCharCountBits));
        if (symbol >= kCharSymbols)
            return false;
        code.setSingle(symbol);
        return true;
    }
    if (count > kCharSymbols)
        return false;
    uint8_t lengths[kCharSymbols] = {};
    int i = 0;
    while (i < count) {
        // T symbols 0 to 2 stand for runs of zero lengths, and any other t gives length t - 2, so
        // 3 gives 1.
        const int t = tree.decode(bits);
        if (t < 0 || bits.overrun())
            return false;
        if (t <= 2) {
            // The runs are 1 zero, 4 bits + 3 (3 to 18 zeros) or 9 bits + 20 (20 to 531 zeros); a
            // run past count is Damaged.
            const int zeros = t == 0 ? 1 : t == 1 ? int(bits.read(4)) + 3 : int(bits.read(kCharCountBits)) + 20;
            if (i + zeros > count)
                return false;
            i += zeros; // lengths[] is already zero
        } else {
            lengths[i++] = uint8_t(t - 2);
        }
    }
    return code.build(lengths, kCharSymbols);
}

} // namespace

bool lhParametersFor(const char method[5], LhParameters &parameters)
{
    // Only "-lhN-" is accepted, with N from 4 to 7; -lh4- and -lh5- share {14, 4}.
    if (std::memcmp(method, "-lh", 3) != 0 || method[4] != '-')
        return false;
    switch (method[3]) {
    case '4': case '5': parameters = {14, 4}; return true;
    case '6': parameters = {16, 5}; return true;
    case '7': parameters = {17, 5}; return true;
    default: return false;
    }
}

DecodeStatus decodeLh(const LhParameters &parameters, const uint8_t *packed, size_t packedSize,
                      uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(sink);
    HuffmanDecoder treeCode, charCode, positionCode;
    // Symbols left in the current block; at 0 a new block header is read, and a stored count of 0
    // is Damaged.
    uint32_t blockLeft = 0;

    while (ring.position() < originalSize) {
        if (blockLeft == 0) {
            blockLeft = bits.read(16);
            if (blockLeft == 0
                || !readSmallTable(bits, kTreeSymbols, kTreeCountBits, 3, treeCode)
                || !readCharTable(bits, treeCode, charCode)
                || !readSmallTable(bits, parameters.positionSymbols, parameters.positionCountBits, -1, positionCode))
                return DecodeStatus::Damaged;
        }
        --blockLeft;
        const int symbol = charCode.decode(bits);
        if (symbol < 0)
            return DecodeStatus::Damaged;
        bool written;
        if (symbol < 256) {
            written = ring.put(uint8_t(symbol));
        } else {
            const int bitCount = positionCode.decode(bits);
            if (bitCount < 0)
                return DecodeStatus::Damaged;
            // Bit count 0 or 1 is the position itself; n of 2 or more gives 2^(n-1) plus n - 1 raw
            // bits, so n = 4 with raw bits 101 gives 8 | 5 = 13, a distance of 14.
            const uint32_t position = bitCount <= 1 ? uint32_t(bitCount)
                                                    : (1u << (bitCount - 1)) | bits.read(bitCount - 1);
            const uint64_t left = originalSize - ring.position();
            // The match is clipped to the bytes still owed, so output never passes originalSize
            // and the loop ends exactly there.
            const uint32_t length = uint32_t(std::min<uint64_t>(uint64_t(symbol - 256 + kMinMatch), left));
            written = ring.copy(position + 1, length);
        }
        if (!written)
            return DecodeStatus::SinkFailed;
        if (bits.overrun())
            return DecodeStatus::Damaged;
    }
    // Sends the last, partly filled half.
    return ring.finish() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

} // namespace Lzh
