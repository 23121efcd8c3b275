#include "AdaptiveHuffman.h"

namespace Lzh {
namespace {

constexpr uint16_t kRebuildTotal = 0x8000;
constexpr uint16_t kPinned = 0xFFFF; // the position root's frequency once it has children
constexpr int kEscapeBits = 8;
constexpr int kBytesPerPositionSymbol = 64;
constexpr uint64_t kPositionWindow = uint64_t(1) << 13;

} // namespace

AdaptiveHuffman::AdaptiveHuffman(int charSymbols)
    : m_charSymbols(charSymbols)
    // The escape exists only where the symbols cannot name every match length.
    , m_escape(charSymbols < kSymbolSpace ? charSymbols - 1 : -1)
{
    for (int i = 0; i < kNodes; ++i)
        m_stock[size_t(i)] = i;
    // Leaves at the end, each of frequency 1, all in block 1.
    int node = 2 * charSymbols - 2;
    for (int symbol = 0; symbol < charSymbols; ++symbol, --node) {
        m_frequency[size_t(node)] = 1;
        m_child[size_t(node)] = ~symbol;
        m_leafNode[size_t(symbol)] = node;
        m_block[size_t(node)] = 1;
    }
    m_available = 2;
    m_edge[1] = charSymbols - 1;
    // Inner nodes pair the leaves from the end, each a new block unless its
    // frequency equals the next node's.
    for (int pair = 2 * charSymbols - 2; node >= 0; pair -= 2, --node) {
        const uint16_t frequency = uint16_t(m_frequency[size_t(pair)] + m_frequency[size_t(pair - 1)]);
        m_frequency[size_t(node)] = frequency;
        m_child[size_t(node)] = pair;
        m_parent[size_t(pair)] = m_parent[size_t(pair - 1)] = node;
        if (frequency == m_frequency[size_t(node + 1)])
            m_block[size_t(node)] = m_block[size_t(node + 1)];
        else
            m_block[size_t(node)] = m_stock[size_t(m_available++)];
        m_edge[size_t(m_block[size_t(node)])] = node;
    }
    // The position tree starts as one leaf, position symbol 0.
    m_frequency[kPositionRoot] = 1;
    m_child[kPositionRoot] = ~kSymbolSpace;
    m_leafNode[kSymbolSpace] = kPositionRoot;
    m_block[kPositionRoot] = m_stock[size_t(m_available++)];
    m_edge[size_t(m_block[kPositionRoot])] = kPositionRoot;
}

int AdaptiveHuffman::walk(int root, BitReader &bits) const
{
    int node = m_child[size_t(root)];
    while (node > 0)
        node = m_child[size_t(node - int(bits.read(1)))];
    return ~node;
}

int AdaptiveHuffman::decodeChar(BitReader &bits)
{
    const int symbol = walk(kCharRoot, bits);
    updateChar(symbol);
    return symbol == m_escape ? symbol + int(bits.read(kEscapeBits)) : symbol;
}

int AdaptiveHuffman::decodePosition(BitReader &bits, uint64_t done)
{
    while (done > m_nextGrowth) {
        addPositionSymbol(int(m_nextGrowth / kBytesPerPositionSymbol));
        m_nextGrowth += kBytesPerPositionSymbol;
        if (m_nextGrowth >= kPositionWindow)
            m_nextGrowth = UINT64_MAX;
    }
    const int symbol = walk(kPositionRoot, bits) - kSymbolSpace;
    updatePosition(symbol);
    return symbol;
}

void AdaptiveHuffman::setParent(int child, int node)
{
    if (child >= 0)
        m_parent[size_t(child)] = m_parent[size_t(child - 1)] = node;
    else
        m_leafNode[size_t(~child)] = node;
}

// One more occurrence below node: node first trades places with its block's
// leader (the same frequency, nearer the root), so the order holds. Returns the
// parent, the next node to count.
int AdaptiveHuffman::increment(int node)
{
    const int block = m_block[size_t(node)];
    const int leader = m_edge[size_t(block)];
    if (leader != node) {
        const int mine = m_child[size_t(node)], theirs = m_child[size_t(leader)];
        m_child[size_t(node)] = theirs;
        m_child[size_t(leader)] = mine;
        setParent(mine, leader);
        setParent(theirs, node);
        grow(leader, block);
        return m_parent[size_t(leader)];
    }
    if (block == m_block[size_t(node + 1)]) {
        grow(node, block);
    } else if (++m_frequency[size_t(node)] == m_frequency[size_t(node - 1)]) {
        m_stock[size_t(--m_available)] = block; // the block had only this node
        m_block[size_t(node)] = m_block[size_t(node - 1)];
    }
    return m_parent[size_t(node)];
}

// The leader of block leaves it (the next node leads) and joins the block before
// it, or starts one of its own.
void AdaptiveHuffman::grow(int node, int block)
{
    ++m_edge[size_t(block)];
    if (++m_frequency[size_t(node)] == m_frequency[size_t(node - 1)]) {
        m_block[size_t(node)] = m_block[size_t(node - 1)];
    } else {
        m_block[size_t(node)] = m_stock[size_t(m_available++)];
        m_edge[size_t(m_block[size_t(node)])] = node;
    }
}

// Halves the leaves' frequencies in [start, end) and builds that tree again.
void AdaptiveHuffman::rebuild(int start, int end)
{
    int j = start;
    for (int i = start; i < end; ++i) {
        if (m_child[size_t(i)] < 0) {
            m_frequency[size_t(j)] = uint16_t((m_frequency[size_t(i)] + 1) / 2);
            m_child[size_t(j)] = m_child[size_t(i)];
            ++j;
        }
        const int block = m_block[size_t(i)];
        if (m_edge[size_t(block)] == i)
            m_stock[size_t(--m_available)] = block;
    }
    // Merge from the end: the leaves (now at [start, j)) and new inner nodes, each
    // inner node placed where its frequency keeps the order.
    --j;
    int i = end - 1;
    for (int pair = end - 2; i >= start; pair -= 2) {
        while (i >= pair) {
            m_frequency[size_t(i)] = m_frequency[size_t(j)];
            m_child[size_t(i)] = m_child[size_t(j)];
            --i;
            --j;
        }
        const uint16_t frequency = uint16_t(m_frequency[size_t(pair)] + m_frequency[size_t(pair + 1)]);
        int at = start;
        while (frequency < m_frequency[size_t(at)])
            ++at;
        while (j >= at) {
            m_frequency[size_t(i)] = m_frequency[size_t(j)];
            m_child[size_t(i)] = m_child[size_t(j)];
            --i;
            --j;
        }
        m_frequency[size_t(i)] = frequency;
        m_child[size_t(i)] = pair + 1;
        --i;
    }
    uint16_t previous = 0;
    int block = 0;
    for (int node = start; node < end; ++node) {
        setParent(m_child[size_t(node)], node);
        if (m_frequency[size_t(node)] == previous) {
            m_block[size_t(node)] = block;
        } else {
            block = m_block[size_t(node)] = m_stock[size_t(m_available++)];
            m_edge[size_t(block)] = node;
            previous = m_frequency[size_t(node)];
        }
    }
}

void AdaptiveHuffman::updateChar(int symbol)
{
    if (m_frequency[kCharRoot] == kRebuildTotal)
        rebuild(kCharRoot, 2 * m_charSymbols - 1);
    ++m_frequency[kCharRoot];
    int node = m_leafNode[size_t(symbol)];
    do
        node = increment(node);
    while (node != kCharRoot);
}

void AdaptiveHuffman::updatePosition(int symbol)
{
    if (m_positionTotal == kRebuildTotal) {
        rebuild(kPositionRoot, m_lastPosition + 1);
        m_positionTotal = m_frequency[kPositionRoot];
        m_frequency[kPositionRoot] = kPinned;
    }
    for (int node = m_leafNode[size_t(symbol + kSymbolSpace)]; node != kPositionRoot;)
        node = increment(node);
    ++m_positionTotal;
}

// Splits the last leaf: it moves one node down, and the new symbol (frequency 0)
// becomes its sibling and the new last node.
void AdaptiveHuffman::addPositionSymbol(int symbol)
{
    const int last = m_lastPosition;
    const int moved = last + 1, added = last + 2;
    m_child[size_t(moved)] = m_child[size_t(last)];
    m_leafNode[size_t(~m_child[size_t(moved)])] = moved;
    m_child[size_t(added)] = ~(symbol + kSymbolSpace);
    m_child[size_t(last)] = added;
    m_frequency[size_t(moved)] = m_frequency[size_t(last)];
    m_frequency[size_t(added)] = 0;
    m_block[size_t(moved)] = m_block[size_t(last)];
    if (last == kPositionRoot) {
        m_frequency[kPositionRoot] = kPinned;
        ++m_edge[size_t(m_block[kPositionRoot])];
    }
    m_parent[size_t(moved)] = m_parent[size_t(added)] = last;
    m_block[size_t(added)] = m_stock[size_t(m_available++)];
    m_edge[size_t(m_block[size_t(added)])] = added;
    m_leafNode[size_t(symbol + kSymbolSpace)] = added;
    m_lastPosition = added;
    updatePosition(symbol);
}

} // namespace Lzh
