/*
 * Packs data as -lh5-. A hash-chain match finder with one-step lazy matching turns the input into
 * tokens: literal bytes, or match lengths with distances of up to 8 KiB. Every 16384 tokens,
 * BlockWriter sends them as one block of static Huffman codes. Each block opens with its token
 * count, then the character code lengths (themselves coded by a tree table), then the position
 * table, then the coded tokens. MatchFinder must be fed positions in rising order, through
 * insertAndFind or insert, so that later searches see the earlier bytes.
 */
#include "LhEncoder.h"

#include "BitWriter.h"
#include "HuffmanLengths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Lzh {
namespace {

constexpr int kWindowBits = 13;
constexpr size_t kWindow = size_t(1) << kWindowBits;
constexpr int kMinMatch = 3;
// The longest length, 256, becomes symbol 256 + 253 = 509, the last of the 510 character symbols.
constexpr int kMaxMatch = 256;
constexpr int kCharSymbols = 510;
constexpr int kTreeSymbols = 19;
// A distance of at most 8192 leaves a position of at most 8191, whose 13 bits give symbol 13, the
// last of these 14.
constexpr int kPositionSymbols = 14; // NP of -lh5-
constexpr int kPositionCountBits = 4;
constexpr int kMaxCodeLength = 16;
// Tokens per block; this must fit the 16-bit count each block opens with.
constexpr size_t kBlockTokens = 16384;

// Search effort, close to gzip -6: chains of 128, lazy below 16, short chains
// once a good match is in hand, stop at 128.
constexpr int kMaxChain = 128;
constexpr int kGoodLength = 8;
constexpr int kMaxLazy = 16;
constexpr int kNiceLength = 128;

constexpr int kHashBits = 15;

struct Token
{
    // Length 3 gives 256, the first match symbol, since the decoder takes 256 off and adds
    // kMinMatch back.
    uint16_t symbol;   // literal byte, or match length + 253
    uint16_t position; // distance - 1, for a match
};

struct Match
{
    int length = 0;
    uint32_t distance = 0;
};

class MatchFinder
{
public:
    // -1 marks an empty head or chain link. m_previous holds one link per window slot, so a
    // position's link is overwritten 8192 positions later.
    MatchFinder(const uint8_t *data, size_t size) : m_data(data), m_size(size)
    {
        m_head.fill(-1);
        m_previous.assign(kWindow, -1);
    }

    // Records position and returns the longest earlier match there.
    Match insertAndFind(size_t position, int prefer, int chain)
    {
        // With fewer than three bytes left there is nothing to hash, and the position is not
        // recorded.
        if (position + kMinMatch > m_size)
            return {};
        const uint32_t h = hash(position);
        int64_t candidate = m_head[h];
        // The new position links to the old head of its chain before becoming the head, so chains
        // run from newest to oldest.
        m_previous[position & (kWindow - 1)] = candidate;
        m_head[h] = int64_t(position);

        Match best;
        best.length = prefer;
        const int maxLength = int(std::min<size_t>(kMaxMatch, m_size - position));
        // prefer is the length a match must beat; when nothing longer fits in what is left, no
        // search is made.
        if (prefer >= maxLength)
            return {};
        const uint8_t *here = m_data + position;
        while (candidate >= 0 && chain-- > 0) {
            const size_t distance = position - size_t(candidate);
            // A distance of exactly 8192 is still taken; it gives position 8191, within the 14
            // position symbols.
            if (distance > kWindow)
                break;
            const uint8_t *there = m_data + candidate;
            // Checking the byte at the current best length first rejects most candidates that
            // cannot beat it, before any full comparison.
            if (there[best.length] == here[best.length] && there[0] == here[0] && there[1] == here[1]) {
                const int length = matchLength(there, here, maxLength);
                if (length > best.length) {
                    best.length = length;
                    best.distance = uint32_t(distance);
                    if (length >= kNiceLength || length == maxLength)
                        break;
                }
            }
            const int64_t next = m_previous[size_t(candidate) & (kWindow - 1)];
            // A link that does not point further back comes from a slot reused by a newer
            // position, so the chain is stale from here.
            if (next >= candidate)
                break;
            candidate = next;
        }
        // distance stays 0 when no candidate beat prefer, which callers read as no match.
        if (best.distance == 0 || best.length < kMinMatch)
            return {};
        return best;
    }

    void insert(size_t position)
    {
        if (position + kMinMatch > m_size)
            return;
        const uint32_t h = hash(position);
        m_previous[position & (kWindow - 1)] = m_head[h];
        m_head[h] = int64_t(position);
    }

private:
    uint32_t hash(size_t position) const
    {
        // The three bytes every match must share, multiplied by a 32-bit constant; the top
        // kHashBits bits pick the head.
        const uint32_t v = uint32_t(m_data[position]) | (uint32_t(m_data[position + 1]) << 8)
            | (uint32_t(m_data[position + 2]) << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    static int matchLength(const uint8_t *a, const uint8_t *b, int maxLength)
    {
        int length = 0;
        while (length + 8 <= maxLength) {
            uint64_t x, y;
            std::memcpy(&x, a + length, 8);
            std::memcpy(&y, b + length, 8);
            if (x != y)
                return length + __builtin_ctzll(x ^ y) / 8;
            length += 8;
        }
        while (length < maxLength && a[length] == b[length])
            ++length;
        return length;
    }

    const uint8_t *m_data;
    size_t m_size;
    std::array<int64_t, size_t(1) << kHashBits> m_head;
    std::vector<int64_t> m_previous;
};

int bitCount(uint32_t value)
{
    // The count of significant bits, e.g. 0 gives 0, 1 gives 1, 5 gives 3; for a position this is
    // its P symbol.
    return value == 0 ? 0 : 32 - __builtin_clz(value);
}

// Writes the lengths of a T or P table: 3 bits, or "111" and a unary tail.
void putLength(BitWriter &bits, int length)
{
    // From 7 up: three ones, then length - 7 more ones and a zero. For example, 8 is 30 = 11110 in
    // 5 bits, and the decoder counts the ones after reading 7.
    if (length <= 6)
        bits.put(uint32_t(length), 3);
    else
        bits.put((1u << (length - 3)) - 2, length - 3);
}

// Trailing zero lengths are dropped from the count sent, since the decoder leaves every length
// past its count at zero.
int usedCount(const uint8_t *lengths, int count)
{
    int n = count;
    while (n > 0 && lengths[n - 1] == 0)
        --n;
    return n;
}

// The symbol a one-symbol table stands for; 0 when no frequency is set.
int firstUsed(const uint32_t *frequencies, int count)
{
    for (int s = 0; s < count; ++s)
        if (frequencies[s])
            return s;
    return 0;
}

int symbolsUsed(const uint32_t *frequencies, int count)
{
    return int(std::count_if(frequencies, frequencies + count, [](uint32_t f) { return f != 0; }));
}

class BlockWriter
{
public:
    explicit BlockWriter(BitWriter &bits) : m_bits(bits) {}

    // tokens must not be empty, as the padding step reads tokens.front().
    void write(const std::vector<Token> &tokens)
    {
        std::array<uint32_t, kCharSymbols> charFrequency{};
        std::array<uint32_t, kPositionSymbols> positionFrequency{};
        for (const Token &t : tokens) {
            ++charFrequency[t.symbol];
            // Positions are counted under their bit count, the P symbol that stands for them.
            if (t.symbol >= 256)
                ++positionFrequency[bitCount(t.position)];
        }
        // A one-symbol character table is legal but some readers fail on it; a
        // second symbol with a code costs one bit in the table and nothing in the data.
        if (symbolsUsed(charFrequency.data(), kCharSymbols) < 2)
            ++charFrequency[tokens.front().symbol == 0 ? 1 : 0];

        // Lengths and codes are built before anything is written, because writeCharTable and the
        // token loop both read them.
        makeLengths(charFrequency.data(), kCharSymbols, kMaxCodeLength, m_charLengths.data());
        makeCodes(m_charLengths.data(), kCharSymbols, m_charCodes.data());
        makeLengths(positionFrequency.data(), kPositionSymbols, kMaxCodeLength, m_positionLengths.data());
        makeCodes(m_positionLengths.data(), kPositionSymbols, m_positionCodes.data());

        m_bits.put(uint32_t(tokens.size()), 16);
        writeCharTable();
        writePositionTable(positionFrequency.data());
        for (const Token &t : tokens) {
            m_bits.put(m_charCodes[t.symbol], m_charLengths[t.symbol]);
            if (t.symbol >= 256) {
                const int k = bitCount(t.position);
                m_bits.put(m_positionCodes[k], m_positionLengths[k]);
                // Symbols 0 and 1 are the positions themselves. From 2 up, the k - 1 bits below
                // the implied top bit follow: position 5 (101) gives symbol 3, then the bits 01.
                if (k >= 2)
                    m_bits.put(t.position, k - 1);
            }
        }
    }

private:
    // One symbol of the 19-symbol T alphabet for the character lengths, with the run it carries
    // for symbols 1 and 2.
    struct TreeItem
    {
        uint8_t symbol;
        uint16_t extra;
    };

    void writeCharTable()
    {
        const int n = usedCount(m_charLengths.data(), kCharSymbols);
        std::vector<TreeItem> items;
        for (int i = 0; i < n;) {
            if (m_charLengths[i] != 0) {
                // A length L goes out as T symbol L + 2, so lengths 1..16 become 3..18.
                items.push_back({uint8_t(m_charLengths[i] + 2), 0});
                ++i;
                continue;
            }
            int run = 0;
            while (i + run < n && m_charLengths[i + run] == 0)
                ++run;
            // Zero runs: 1 or 2 go out as that many T0s, 3..18 as T1 with run - 3 in 4 bits, 19 as
            // a T0 and then a T1 for 18, and 20 and up as T2 with run - 20 in 9 bits. For example,
            // a run of 25 is T2 with 5.
            if (run <= 2) {
                for (int k = 0; k < run; ++k)
                    items.push_back({0, 0});
            } else if (run <= 18) {
                items.push_back({1, uint16_t(run - 3)});
            } else if (run == 19) {
                items.push_back({0, 0});
                items.push_back({1, 15});
            } else {
                items.push_back({2, uint16_t(run - 20)});
            }
            i += run;
        }
        std::array<uint32_t, kTreeSymbols> treeFrequency{};
        for (const TreeItem &item : items)
            ++treeFrequency[item.symbol];
        std::array<uint8_t, kTreeSymbols> treeLengths{};
        std::array<uint16_t, kTreeSymbols> treeCodes{};
        makeLengths(treeFrequency.data(), kTreeSymbols, kMaxCodeLength, treeLengths.data());
        makeCodes(treeLengths.data(), kTreeSymbols, treeCodes.data());

        const int treeCount = usedCount(treeLengths.data(), kTreeSymbols);
        // With no T code lengths, the count 0 and the one symbol in use stand for the whole tree,
        // as readTableCount expects.
        if (treeCount == 0) {
            m_bits.put(0, 5);
            m_bits.put(uint32_t(firstUsed(treeFrequency.data(), kTreeSymbols)), 5);
        } else {
            m_bits.put(uint32_t(treeCount), 5);
            for (int i = 0; i < treeCount;) {
                putLength(m_bits, treeLengths[i++]);
                // After the third length, a 2-bit count of up to three zero lengths follows,
                // matching readLengths with skipAfter 3; the loop steps over the lengths it
                // covers.
                if (i == 3) {
                    int zeros = 0;
                    while (zeros < 3 && i + zeros < treeCount && treeLengths[i + zeros] == 0)
                        ++zeros;
                    m_bits.put(uint32_t(zeros), 2);
                    i += zeros;
                }
            }
        }
        // The character count, at most 510, fits the 9 bits the decoder reads as kCharCountBits.
        m_bits.put(uint32_t(n), 9);
        for (const TreeItem &item : items) {
            m_bits.put(treeCodes[item.symbol], treeLengths[item.symbol]);
            if (item.symbol == 1)
                m_bits.put(item.extra, 4);
            else if (item.symbol == 2)
                m_bits.put(item.extra, 9);
        }
    }

    void writePositionTable(const uint32_t *frequencies)
    {
        const int n = usedCount(m_positionLengths.data(), kPositionSymbols);
        if (n == 0) {
            m_bits.put(0, kPositionCountBits);
            m_bits.put(uint32_t(firstUsed(frequencies, kPositionSymbols)), kPositionCountBits);
            return;
        }
        // P lengths carry no skip field, unlike the T table.
        m_bits.put(uint32_t(n), kPositionCountBits);
        for (int i = 0; i < n; ++i)
            putLength(m_bits, m_positionLengths[i]);
    }

    BitWriter &m_bits;
    std::array<uint8_t, kCharSymbols> m_charLengths{};
    std::array<uint16_t, kCharSymbols> m_charCodes{};
    std::array<uint8_t, kPositionSymbols> m_positionLengths{};
    std::array<uint16_t, kPositionSymbols> m_positionCodes{};
};

} // namespace

bool encodeLh5(const uint8_t *data, size_t size, std::string &out, size_t limit)
{
    // start makes the limit checks measure only what this call appends.
    const size_t start = out.size();
    BitWriter bits(out);
    BlockWriter blocks(bits);
    MatchFinder finder(data, size);
    std::vector<Token> tokens;
    tokens.reserve(kBlockTokens);

    auto emit = [&](Token t) {
        tokens.push_back(t);
        if (tokens.size() < kBlockTokens)
            return true;
        blocks.write(tokens);
        tokens.clear();
        // The limit is checked only when a block has been written, so the output can pass it by up
        // to a block before false comes back.
        return out.size() - start <= limit;
    };
    auto emitMatch = [&](const Match &m) {
        return emit({uint16_t(m.length + 253), uint16_t(m.distance - 1)});
    };

    size_t position = 0;
    // A prefer of 2 lets any match of kMinMatch or more count.
    Match current = finder.insertAndFind(0, kMinMatch - 1, kMaxChain);
    while (position < size) {
        bool ok;
        // Lazy step: a match shorter than kMaxLazy is kept only if position + 1 does not start a
        // longer one. A match of kGoodLength or more already in hand searches a quarter of the
        // chain.
        if (current.length >= kMinMatch && current.length < kMaxLazy && position + 1 < size) {
            const int chain = current.length >= kGoodLength ? kMaxChain / 4 : kMaxChain;
            const Match next = finder.insertAndFind(position + 1, current.length, chain);
            // The byte at position goes out as a literal and the longer match becomes current.
            // position + 1 is already recorded, so the search at the loop's end is skipped.
            if (next.length > current.length) {
                ok = emit({data[position], 0});
                ++position;
                current = next;
                if (!ok)
                    return false;
                continue;
            }
            ok = emitMatch(current);
            // position and position + 1 are already in the chains; the rest of the match is
            // recorded without searching.
            for (size_t p = position + 2; p < position + size_t(current.length); ++p)
                finder.insert(p);
            position += size_t(current.length);
        } else if (current.length >= kMinMatch) {
            ok = emitMatch(current);
            for (size_t p = position + 1; p < position + size_t(current.length); ++p)
                finder.insert(p);
            position += size_t(current.length);
        } else {
            ok = emit({data[position], 0});
            ++position;
        }
        if (!ok)
            return false;
        if (position < size)
            current = finder.insertAndFind(position, kMinMatch - 1, kMaxChain);
    }
    // The last, shorter block; skipped when the input was empty or ended exactly on a block.
    if (!tokens.empty())
        blocks.write(tokens);
    bits.flush();
    return out.size() - start <= limit;
}

} // namespace Lzh
