#include "PmarcDecoder.h"

#include "BitReader.h"
#include "HistoryRing.h"
#include "HuffmanDecoder.h"
#include "PmarcHistory.h"

#include <algorithm>
#include <iterator>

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
    return decodeTokens(bits, ring, [&] {
        if (dueStage >= 0) {
            if (!rebuildPm2(bits, dueStage, trees))
                return false;
            dueStage = -1;
        }
        const int code = trees.code(bits);
        if (code < 0)
            return false;
        if (code < 8)
            return put(recent.at(uint8_t(kPm2Places[code].read(bits))));
        const int copyCode = code - 8;
        uint32_t length;
        if (copyCode < 15)
            length = uint32_t(copyCode + 2);
        else if (copyCode - 15 < int(std::size(kPm2LongCopies)))
            length = kPm2LongCopies[copyCode - 15].read(bits);
        else
            return false;
        uint32_t distance = 0; // the longest copies repeat the last byte
        if (copyCode < 20) {
            const int range = copyCode == 0 ? 0 : trees.position(bits);
            if (range < 0)
                return false;
            distance = range == 0 ? bits.read(6) : (1u << (range + 5)) + bits.read(range + 5);
        }
        bool written = true;
        for (uint32_t i = 0; i < length && written && !ring.full(); ++i)
            written = put(ring.at(distance + 1));
        return written;
    });
}

} // namespace Lzh
