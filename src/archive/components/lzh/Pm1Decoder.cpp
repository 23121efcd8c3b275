#include "PmarcDecoder.h"

#include "BitReader.h"
#include "HistoryRing.h"
#include "PmarcHistory.h"

namespace Lzh {
namespace {

// -pm1-: a fixed scheme whose copy distances grow with the output. A five-bit
// start picks one of these trees for the literal ranges: each byte is a node, each
// nibble a branch (bit 0 the high one): 1-9 a step to a later node, 10-15 a leaf.
constexpr int kPm1WindowBits = 14;
constexpr uint32_t kPm1LongestLiteralRun = 216;
// A literal stream may read a little past its end; PMarc's own decoder reads zeros there.
constexpr int64_t kPm1SlackBits = 64;
constexpr size_t kPm1TreeSize = 5;
constexpr uint8_t kPm1LiteralTrees[32][kPm1TreeSize] = {
    {0x12, 0x2d, 0xef, 0x1c, 0xab}, {0x12, 0x23, 0xde, 0xab, 0xcf}, {0x12, 0x2c, 0xd2, 0xab, 0xef},
    {0x12, 0xa2, 0xd2, 0xbc, 0xef}, {0x12, 0xa2, 0xc2, 0xbd, 0xef}, {0x12, 0xa2, 0xcd, 0xb1, 0xef},
    {0x12, 0xab, 0x12, 0xcd, 0xef}, {0x12, 0xab, 0x1d, 0xc1, 0xef}, {0x12, 0xab, 0xc1, 0xd1, 0xef},
    {0xa1, 0x12, 0x2c, 0xde, 0xbf}, {0xa1, 0x1d, 0x1c, 0xb1, 0xef}, {0xa1, 0x12, 0x2d, 0xef, 0xbc},
    {0xa1, 0x12, 0xb2, 0xde, 0xcf}, {0xa1, 0x12, 0xbc, 0xd1, 0xef}, {0xa1, 0x1c, 0xb1, 0xd1, 0xef},
    {0xa1, 0xb1, 0x12, 0xcd, 0xef}, {0xa1, 0xb1, 0xc1, 0xd1, 0xef}, {0x12, 0x1c, 0xde, 0xab},
    {0x12, 0xa2, 0xcd, 0xbe},       {0x12, 0xab, 0xc1, 0xde},       {0xa1, 0x1d, 0x1c, 0xbe},
    {0xa1, 0x12, 0xbc, 0xde},       {0xa1, 0x1c, 0xb1, 0xde},       {0xa1, 0xb1, 0xc1, 0xde},
    {0x1d, 0x1c, 0xab},             {0x1c, 0xa1, 0xbd},             {0x12, 0xab, 0xcd},
    {0xa1, 0x1c, 0xbd},             {0xa1, 0xb1, 0xcd},             {0xa1, 0xbc},
    {0xab},                         {0x00}, // no tree: always the first range
};
constexpr ValueRange kPm1LiteralRanges[] = {{0, 4}, {16, 4}, {32, 5}, {64, 6}, {128, 6}, {192, 6}};
// Copy distance ranges 0-5, then the narrower forms 3, 4 and 5 take early in the output.
constexpr ValueRange kPm1Distances[] = {{0, 6},    {64, 8},   {0, 6},    {64, 9},   {576, 11},
                                        {2624, 13}, {64, 8},   {576, 8},  {576, 9},  {576, 10},
                                        {2624, 8}, {2624, 9}, {2624, 10}, {2624, 11}, {2624, 12}};

class Pm1Decoder
{
public:
    Pm1Decoder(BitReader &bits, HistoryRing &ring) : m_bits(bits), m_ring(ring) {}

    // One command: a copy, or a run of literals (followed by a copy unless the run
    // has the longest length). False for a stream that cannot be right.
    bool step()
    {
        if (!m_tree)
            m_tree = kPm1LiteralTrees[m_bits.read(5)];
        if (m_bits.read(1) == 0)
            return copy();
        const uint32_t run = literalRunLength();
        for (uint32_t i = 0; i < run && !m_ring.full(); ++i)
            if (!put(m_recent.at(uint8_t(kPm1LiteralRanges[literalRange()].read(m_bits)))))
                return false;
        return run == kPm1LongestLiteralRun || m_ring.full() || copy();
    }

private:
    bool put(uint8_t byte)
    {
        m_recent.use(byte);
        return m_ring.put(byte);
    }

    int literalRange()
    {
        if (m_tree[0] == 0)
            return 0;
        for (size_t node = 0; node < kPm1TreeSize;) {
            const unsigned branch = m_bits.read(1) == 0 ? m_tree[node] >> 4 : m_tree[node] & 0x0F;
            if (branch >= 10)
                return int(branch - 10);
            node += branch;
        }
        return 0; // the fixed trees never step outside their row
    }

    uint32_t literalRunLength()
    {
        uint32_t x = m_bits.read(2);
        if (x < 3)
            return x + 1;
        x = m_bits.read(3);
        if (x < 7)
            return x + 4;
        x = m_bits.read(4);
        if (x < 14)
            return x + 11;
        return x == 14 ? m_bits.read(6) + 25 : m_bits.read(7) + 89;
    }

    uint32_t copyLength()
    {
        uint32_t x = m_bits.read(2);
        if (x < 3)
            return x + 3;
        x = m_bits.read(3);
        if (x < 5)
            return x + 6;
        if (x == 5)
            return m_bits.read(2) + 11;
        if (x == 6)
            return m_bits.read(3) + 15;
        x = m_bits.read(6);
        if (x < 62)
            return x + 23;
        return x == 62 ? m_bits.read(5) + 85 : m_bits.read(7) + 117;
    }

    // A bit that exists only once the output has reached threshold.
    uint32_t bitFrom(uint64_t threshold, uint32_t before)
    {
        return m_ring.position() >= threshold ? m_bits.read(1) : before;
    }

    // Which distance range a copy uses; the choice widens as the output grows.
    int distanceRange()
    {
        if (m_bits.read(1) == 0) {
            if (bitFrom(576, 0) != 0)
                return 4;
            return int(bitFrom(64, 0));
        }
        if (bitFrom(64, 1) == 0)
            return 3;
        return bitFrom(2624, 1) != 0 ? 2 : 5;
    }

    // Early on the long ranges cannot reach far, so they take fewer bits.
    int narrowed(int range) const
    {
        const uint64_t done = m_ring.position();
        if (range == 3)
            return done < 320 ? 6 : 3;
        if (range == 4)
            return done < 832 ? 7 : done < 1088 ? 8 : done < 1600 ? 9 : 4;
        if (range == 5)
            return done < 2880 ? 10 : done < 3136 ? 11 : done < 3648 ? 12 : done < 4672 ? 13 : done < 6720 ? 14 : 5;
        return range;
    }

    bool copy()
    {
        const int range = distanceRange();
        const uint32_t length = range < 2 ? 2 : copyLength();
        const uint32_t distance = kPm1Distances[narrowed(range)].read(m_bits);
        if (distance >= m_ring.position())
            return false; // before the start of the output
        for (uint32_t i = 0; i < length && !m_ring.full(); ++i)
            if (!put(m_ring.at(distance + 1)))
                return false;
        return true;
    }

    BitReader &m_bits;
    HistoryRing &m_ring;
    RecentBytes m_recent;
    const uint8_t *m_tree = nullptr;
};

} // namespace

DecodeStatus decodePm1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(kPm1WindowBits, originalSize, sink);
    Pm1Decoder decoder(bits, ring);
    return decodeTokens(bits, ring, [&] { return decoder.step(); }, kPm1SlackBits);
}

} // namespace Lzh
