#pragma once
// The adaptive Huffman code of -lh1- and -lh2-: a tree kept in the sibling order
// (nodes by falling frequency, equal frequencies grouped in blocks) that is
// updated after every symbol, so encoder and decoder change it in step. -lh2-
// adds a second, growing tree for the upper bits of positions.
#include "BitReader.h"

#include <array>
#include <cstdint>

namespace Lzh {

class AdaptiveHuffman
{
public:
    // charSymbols: 314 for -lh1-; 286 for -lh2-, whose last symbol is followed by
    // 8 bits that extend it to the longer match lengths.
    explicit AdaptiveHuffman(int charSymbols);

    int decodeChar(BitReader &bits);
    // -lh2-: the upper six bits of a position, from a tree that gains a symbol
    // for every 64 bytes of output (done) until it spans the window.
    int decodePosition(BitReader &bits, uint64_t done);

private:
    static constexpr int kSymbolSpace = 314;               // leaf numbers: chars, then positions
    static constexpr int kCharNodes = 2 * kSymbolSpace;    // the char tree lives in [0, kCharNodes)
    static constexpr int kPositionSymbols = 128;
    static constexpr int kNodes = kCharNodes + 2 * kPositionSymbols;
    static constexpr int kCharRoot = 0;
    static constexpr int kPositionRoot = kCharNodes;

    int walk(int root, BitReader &bits) const;
    int increment(int node);
    void grow(int node, int block);
    void rebuild(int start, int end);
    void updateChar(int symbol);
    void updatePosition(int symbol);
    void addPositionSymbol(int symbol);
    void setParent(int child, int node);

    int m_charSymbols;
    int m_escape;
    // child[n] >= 0: the nodes child[n] (bit 0) and child[n] - 1 (bit 1); < 0: ~leaf.
    std::array<int, kNodes> m_child{};
    std::array<int, kNodes> m_parent{};
    std::array<int, kNodes> m_block{};
    std::array<int, kNodes> m_edge{}; // a block's first (highest) node
    std::array<int, kNodes> m_stock{}; // free block numbers from m_available on
    std::array<int, kNodes / 2> m_leafNode{};
    std::array<uint16_t, kNodes> m_frequency{};
    int m_available = 0;
    int m_lastPosition = kPositionRoot;
    uint16_t m_positionTotal = 0;
    uint64_t m_nextGrowth = 64;
};

} // namespace Lzh
