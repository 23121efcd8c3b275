/*
 * build turns the lengths into a first code per length, a symbol list sorted by length then
 * symbol, and a 10-bit lookup table; decode tries the table and falls back to decodeSlow, which
 * checks each length in turn.
 */
#include "HuffmanDecoder.h"

namespace Lzh {

bool HuffmanDecoder::build(const uint8_t *lengths, int count)
{
    m_single = -1;
    m_lengthCount.fill(0);
    for (int i = 0; i < count; ++i) {
        if (lengths[i] > 16)
            return false;
        ++m_lengthCount[lengths[i]];
    }
    m_lengthCount[0] = 0;
    uint32_t space = 0;
    for (int len = 1; len <= 16; ++len)
        space += m_lengthCount[len] << (16 - len);
    // Code space is counted in units of 2^-16. Above 65536 the lengths over-subscribe it. Below
    // that the code is incomplete, which is accepted, and decode returns -1 for the unused
    // patterns.
    if (space > (1u << 16))
        return false;

    uint32_t code = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
        m_firstCode[len] = code;
        m_firstIndex[len] = index;
        code = (code + m_lengthCount[len]) << 1;
        index += m_lengthCount[len];
    }
    m_sorted.assign(index, 0);
    std::array<uint32_t, 17> nextIndex = m_firstIndex;
    std::array<uint32_t, 17> nextCode = m_firstCode;
    m_fast.fill(kSlow);
    for (int symbol = 0; symbol < count; ++symbol) {
        const int len = lengths[symbol];
        if (len == 0)
            continue;
        m_sorted[nextIndex[len]++] = uint16_t(symbol);
        const uint32_t symbolCode = nextCode[len]++;
        if (len <= kFastBits) {
            // A short code fills every table slot it prefixes: the 3-bit code 101 fills slots 640
            // to 767.
            const uint32_t first = symbolCode << (kFastBits - len);
            const uint32_t last = (symbolCode + 1) << (kFastBits - len);
            for (uint32_t k = first; k < last; ++k)
                m_fast[k] = uint16_t((len << 10) | symbol);
        }
    }
    return true;
}

void HuffmanDecoder::setSingle(int symbol)
{
    m_single = symbol;
}

int HuffmanDecoder::decodeSlow(BitReader &bits) const
{
    const uint32_t window = bits.peek(16);
    for (int len = 1; len <= 16; ++len) {
        const uint32_t code = window >> (16 - len);
        // The subtraction is unsigned, so a code below this length's first code wraps to a huge
        // offset and fails the test.
        const uint32_t offset = code - m_firstCode[len];
        if (offset < m_lengthCount[len]) {
            bits.skip(len);
            return m_sorted[m_firstIndex[len] + offset];
        }
    }
    return -1;
}

} // namespace Lzh
