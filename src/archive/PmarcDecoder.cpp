#include "PmarcDecoder.h"

#include "BitReader.h"
#include "HistoryRing.h"
#include "HuffmanDecoder.h"
#include "PmarcHistory.h"

#include <algorithm>

namespace Lzh {
namespace {

// -pm2-: a code tree of up to 31 symbols: 0-7 pick a range of places in the
// recent-bytes list, 8 and up are copies. The trees are read again on a fixed
// schedule of output sizes.
constexpr int kPm2WindowBits = 13;
constexpr ValueRange kPm2Places[] = {{0, 3}, {8, 3}, {16, 4}, {32, 5}, {64, 5}, {96, 5}, {128, 6}, {192, 6}};
constexpr ValueRange kPm2LongCopies[] = {{17, 3}, {25, 3}, {33, 5}, {65, 6}, {129, 7}, {256, 0}};

class Pm2Trees
{
public:
    // The code tree: a count, a shortest length, and lengths relative to it.
    bool readCodes(BitReader &bits)
    {
        const int count = int(bits.read(5));
        const int shortest = int(bits.read(3));
        m_hasPositions = count >= 10 && !(count == 29 && shortest == 0);
        if (shortest == 0) {
            if (count == 0)
                return false;
            m_codes.setSingle(count - 1);
            return true;
        }
        const int lengthBits = int(bits.read(3));
        uint8_t lengths[31] = {};
        for (int i = 0; i < count; ++i) {
            const int value = int(bits.read(lengthBits));
            lengths[i] = uint8_t(value == 0 ? 0 : shortest + value - 1);
        }
        return m_codes.build(lengths, count);
    }

    // The position tree (only when the code tree uses it): 3-bit lengths.
    bool readPositions(BitReader &bits, int count)
    {
        if (!m_hasPositions)
            return true;
        uint8_t lengths[8] = {};
        int used = 0, last = 0;
        for (int i = 0; i < count; ++i) {
            lengths[i] = uint8_t(bits.read(3));
            if (lengths[i] != 0) {
                ++used;
                last = i;
            }
        }
        if (used == 1) {
            m_positions.setSingle(last);
            return true;
        }
        return m_positions.build(lengths, count);
    }

    int code(BitReader &bits) const { return m_codes.decode(bits); }
    int position(BitReader &bits) const { return m_positions.decode(bits); }

private:
    HuffmanDecoder m_codes;
    HuffmanDecoder m_positions = singlePosition();
    bool m_hasPositions = false;

    // Until a position tree is read, positions take the six-bit form.
    static HuffmanDecoder singlePosition()
    {
        HuffmanDecoder decoder;
        decoder.setSingle(0);
        return decoder;
    }
};

// The trees are read at the start and after 1, 2, 4 and then every further 4 KiB
// of output; from the 4 KiB point on a flag bit says whether they change.
bool rebuildPm2(BitReader &bits, int stage, Pm2Trees &trees)
{
    switch (stage) {
    case 0: return trees.readCodes(bits) && trees.readPositions(bits, 5);
    case 1: return trees.readPositions(bits, 6);
    case 2: return trees.readPositions(bits, 7);
    case 3: return (bits.read(1) == 0 || trees.readCodes(bits)) && trees.readPositions(bits, 8);
    default: return bits.read(1) == 0 || (trees.readCodes(bits) && trees.readPositions(bits, 8));
    }
}

uint32_t pm2BytesUntilRebuild(int stage)
{
    return stage <= 1 ? 1024 : stage == 2 ? 2048 : 4096;
}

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
    bool sinkFailed() const { return m_sinkFailed; }

private:
    bool put(uint8_t byte)
    {
        m_recent.use(byte);
        if (m_ring.put(byte))
            return true;
        m_sinkFailed = true;
        return false;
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
    bool m_sinkFailed = false;
};

} // namespace

DecodeStatus decodePm2(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(kPm2WindowBits, originalSize, sink);
    RecentBytes recent;
    Pm2Trees trees;
    // A rebuild falls due at a byte count, which may be inside a copy; its bits come
    // before the next code.
    int nextStage = 0;
    int dueStage = -1;
    uint32_t untilRebuild = 0;
    const auto schedule = [&] {
        dueStage = nextStage;
        untilRebuild = pm2BytesUntilRebuild(nextStage);
        nextStage = std::min(nextStage + 1, 4);
    };
    schedule();
    bits.read(1); // the stream starts with a bit no decoder uses

    const auto put = [&](uint8_t byte) {
        recent.use(byte);
        if (--untilRebuild == 0)
            schedule();
        return ring.put(byte);
    };
    while (!ring.full()) {
        if (dueStage >= 0) {
            if (!rebuildPm2(bits, dueStage, trees))
                return DecodeStatus::Damaged;
            dueStage = -1;
        }
        const int code = trees.code(bits);
        if (code < 0)
            return DecodeStatus::Damaged;
        bool written = true;
        if (code < 8) {
            written = put(recent.at(uint8_t(kPm2Places[code].read(bits))));
        } else {
            const int copyCode = code - 8;
            uint32_t length;
            if (copyCode < 15)
                length = uint32_t(copyCode + 2);
            else if (copyCode - 15 < int(std::size(kPm2LongCopies)))
                length = kPm2LongCopies[copyCode - 15].read(bits);
            else
                return DecodeStatus::Damaged;
            uint32_t distance = 0; // the longest copies repeat the last byte
            if (copyCode < 20) {
                const int range = copyCode == 0 ? 0 : trees.position(bits);
                if (range < 0)
                    return DecodeStatus::Damaged;
                distance = range == 0 ? bits.read(6) : (1u << (range + 5)) + bits.read(range + 5);
            }
            for (uint32_t i = 0; i < length && written && !ring.full(); ++i)
                written = put(ring.at(distance + 1));
        }
        if (!written)
            return DecodeStatus::SinkFailed;
        if (bits.overrun())
            return DecodeStatus::Damaged;
    }
    return ring.finish() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

DecodeStatus decodePm1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    BitReader bits(packed, packedSize);
    HistoryRing ring(kPm1WindowBits, originalSize, sink);
    Pm1Decoder decoder(bits, ring);
    while (!ring.full()) {
        if (!decoder.step())
            return decoder.sinkFailed() ? DecodeStatus::SinkFailed : DecodeStatus::Damaged;
        if (bits.bitsPastEnd() > kPm1SlackBits)
            return DecodeStatus::Damaged;
    }
    return ring.finish() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

} // namespace Lzh
