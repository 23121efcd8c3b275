#pragma once
// A canonical Huffman code read from a list of code lengths (0 = unused, at most
// 16), decoded with a lookup table for short codes and a canonical walk for long ones.
#include "BitReader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lzh {

class HuffmanDecoder
{
public:
    // False when the lengths over-subscribe the code space or are out of range.
    bool build(const uint8_t *lengths, int count);
    // A code whose only symbol takes no bits.
    void setSingle(int symbol);
    // The next symbol, or -1 for a bit pattern that is no code.
    int decode(BitReader &bits) const
    {
        if (m_single >= 0)
            return m_single;
        const uint16_t entry = m_fast[bits.peek(kFastBits)];
        if (entry != kSlow) {
            bits.skip(entry >> 10);
            return entry & 0x3FF;
        }
        return decodeSlow(bits);
    }

private:
    static constexpr int kFastBits = 10;
    static constexpr uint16_t kSlow = 0xFFFF;

    int decodeSlow(BitReader &bits) const;

    int m_single = -1;
    std::array<uint16_t, 1 << kFastBits> m_fast{};
    std::array<uint32_t, 17> m_firstCode{};
    std::array<uint32_t, 17> m_lengthCount{};
    std::array<uint32_t, 17> m_firstIndex{};
    std::vector<uint16_t> m_sorted; // symbols by (length, symbol)
};

} // namespace Lzh
