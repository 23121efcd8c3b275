/*
 * Decodes -lh1-. Each step takes one symbol from an adaptive Huffman tree and updates the tree
 * with it. A symbol below 256 is a literal byte; any other is a match length of 3 to 60, followed
 * by a 12-bit distance whose upper six bits use a fixed prefix code and whose lower six bits are
 * raw. Bytes go through a HistoryRing with a 12-bit window to the sink until originalSize bytes
 * are out. Decoding ends with SinkFailed when the sink refuses, and with Damaged when the reader
 * runs past the packed data.
 */
#include "Lh1Decoder.h"

#include "BitReader.h"
#include "HistoryRing.h"

#include <algorithm>
#include <array>

namespace Lzh {
namespace {

constexpr int kWindowBits = 12;
constexpr int kMinMatch = 3;
constexpr int kLongestMatch = 60;
// 256 + 60 - 3 + 1 = 314 symbols.
constexpr int kSymbols = 256 + kLongestMatch - kMinMatch + 1; // literals, then lengths 3..60
// A full binary tree over 314 leaves has 627 nodes, and the root is the last, 626.
constexpr int kNodes = 2 * kSymbols - 1;
constexpr int kRoot = kNodes - 1;
// The root holds the total count, so reaching 0x8000 halves the counts before any 16-bit frequency
// can overflow.
constexpr uint16_t kRebuildFrequency = 0x8000;

// The adaptive Huffman tree: nodes kept in order of frequency (a sibling
// property tree). A child index >= kNodes is a leaf for symbol child - kNodes;
// node n's children are child[n] (bit 0) and child[n] + 1 (bit 1).
class AdaptiveTree
{
public:
    AdaptiveTree()
    {
        // Leaves fill slots 0..313, each with count 1 and a child entry of kNodes + symbol marking
        // the leaf.
        for (int i = 0; i < kSymbols; ++i) {
            m_frequency[i] = 1;
            m_child[i] = uint16_t(i + kNodes);
            m_parent[i + kNodes] = uint16_t(i);
        }
        // Each internal node j joins the pair i, i + 1, so node 314 joins slots 0 and 1 with count
        // 2 and the counts stay in ascending order.
        for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
            m_frequency[j] = uint16_t(m_frequency[i] + m_frequency[i + 1]);
            m_child[j] = uint16_t(i);
            m_parent[i] = m_parent[i + 1] = uint16_t(j);
        }
        // The scan in update stops at this entry at the latest, because no real count gets past
        // 0x8000.
        m_frequency[kNodes] = 0xFFFF; // a sentinel above every frequency
        // Parent 0 on the root is what ends the climb in update.
        m_parent[kRoot] = 0;
    }

    int decode(BitReader &bits)
    {
        int node = m_child[kRoot];
        // One bit picks child n or n + 1 at each level until an index of kNodes or more marks a
        // leaf.
        while (node < kNodes)
            node = m_child[node + int(bits.read(1))];
        const int symbol = node - kNodes;
        update(symbol);
        return symbol;
    }

private:
    void update(int symbol)
    {
        if (m_frequency[kRoot] == kRebuildFrequency)
            rebuild();
        int node = m_parent[symbol + kNodes];
        do {
            const uint16_t frequency = ++m_frequency[node];
            // Keep the order: swap with the last node of a lower frequency.
            int last = node + 1;
            if (frequency > m_frequency[last]) {
                // The scan stops at the first count not below the new one, and the step back
                // leaves last on the final lower one; for example, counts 4 (raised from 3), 3, 3,
                // 5 end with last on the second 3.
                while (frequency > m_frequency[++last]) {
                }
                --last;
                m_frequency[node] = m_frequency[last];
                m_frequency[last] = frequency;
                const int moved = m_child[node];
                // Node and last swap their subtrees, and setParent points each subtree back at its
                // new slot.
                setParent(moved, last);
                const int other = m_child[last];
                m_child[last] = uint16_t(moved);
                setParent(other, node);
                m_child[node] = uint16_t(other);
                node = last;
            }
            // The climb continues from the slot the raised count now sits in.
            node = m_parent[node];
        } while (node != 0);
    }

    void setParent(int child, int parent)
    {
        m_parent[child] = uint16_t(parent);
        // An internal child names a pair, so both halves of the pair get the parent; a leaf entry
        // has only itself.
        if (child < kNodes)
            m_parent[child + 1] = uint16_t(parent);
    }

    // Halves every frequency and builds the tree again from the leaves.
    void rebuild()
    {
        // Leaves are packed into the front slots with counts halved and rounded up, so 3 becomes 2
        // and 1 stays 1, never 0.
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (m_child[i] >= kNodes) {
                m_frequency[j] = uint16_t((m_frequency[i] + 1) / 2);
                m_child[j] = m_child[i];
                ++j;
            }
        }
        for (int i = 0, k = kSymbols; k < kNodes; i += 2, ++k) {
            // Consecutive pairs are joined into node k, which is inserted where its count keeps
            // the order, and larger entries shift up one slot.
            const uint16_t frequency = uint16_t(m_frequency[i] + m_frequency[i + 1]);
            int at = k;
            // Equal counts stop the scan, so a new node goes after the nodes that equal it.
            while (frequency < m_frequency[at - 1])
                --at;
            std::copy_backward(m_frequency.begin() + at, m_frequency.begin() + k, m_frequency.begin() + k + 1);
            std::copy_backward(m_child.begin() + at, m_child.begin() + k, m_child.begin() + k + 1);
            m_frequency[at] = frequency;
            m_child[at] = uint16_t(i);
        }
        // Every parent is set afresh, since the shifting moved children between slots.
        for (int i = 0; i < kNodes; ++i)
            setParent(m_child[i], i);
    }

    std::array<uint16_t, kNodes + 1> m_frequency{};
    std::array<uint16_t, kNodes> m_child{};
    // Indexed by node for internal nodes and by kNodes + symbol for leaves.
    std::array<uint16_t, kNodes + kSymbols> m_parent{};
};

// The upper six bits of a position use a fixed prefix code: 1 code of 3 bits, 3 of
// 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8 bits, in canonical order.
struct PositionCode
{
    // Both tables are indexed by the next 8 bits of input and give the upper six bits and the code
    // length.
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> length{};

    PositionCode()
    {
        // The counts cover all 256 entries (32 + 48 + 64 + 48 + 48 + 16) and 64 values (1 + 3 + 8
        // + 12 + 24 + 16), one for each possible upper six bits.
        const int counts[] = {1, 3, 8, 12, 24, 16};
        int value = 0, next = 0;
        for (int bitsUsed = 3; bitsUsed <= 8; ++bitsUsed) {
            for (int n = 0; n < counts[bitsUsed - 3]; ++n, ++value) {
                // A code of b bits fills 2^(8-b) entries, so every bit that might follow it finds
                // the same entry.
                const int span = 1 << (8 - bitsUsed);
                for (int k = 0; k < span; ++k, ++next) {
                    upper[size_t(next)] = uint8_t(value);
                    length[size_t(next)] = uint8_t(bitsUsed);
                }
            }
        }
    }

    uint32_t decode(BitReader &bits) const
    {
        const uint32_t prefix = bits.peek(8);
        // Only the code's own length is used up, and the looked-ahead bits after it stay unread.
        bits.skip(length[prefix]);
        // Upper six bits, then six raw bits, give a position of 0 to 4095.
        return (uint32_t(upper[prefix]) << 6) | bits.read(6);
    }
};

} // namespace

DecodeStatus decodeLh1(const uint8_t *packed, size_t packedSize, uint64_t originalSize, const ByteSink &sink)
{
    // The table is built on the first call and shared after that.
    static const PositionCode positions;
    BitReader bits(packed, packedSize);
    HistoryRing ring(kWindowBits, originalSize, sink);
    AdaptiveTree tree;
    while (!ring.full()) {
        const int symbol = tree.decode(bits);
        bool written;
        if (symbol < 256) {
            written = ring.put(uint8_t(symbol));
        } else {
            // The distance is the position plus one, so position 0 repeats the previous byte, and
            // symbol 256 means length 3.
            written = ring.copy(positions.decode(bits) + 1, uint32_t(symbol - 256 + kMinMatch));
        }
        if (!written)
            return DecodeStatus::SinkFailed;
        if (bits.overrun())
            return DecodeStatus::Damaged;
    }
    // The final flush of the ring still has to succeed for the result to be Ok.
    return ring.finish() ? DecodeStatus::Ok : DecodeStatus::SinkFailed;
}

} // namespace Lzh
