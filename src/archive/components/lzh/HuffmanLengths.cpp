/*
 * makeLengths builds a true Huffman tree over the used symbols, clamps its depths to maxLength,
 * repairs the Kraft sum, and gives the shortest lengths to the most frequent symbols; makeCodes
 * assigns codes by the same rule that HuffmanDecoder::build uses.
 */
#include "HuffmanLengths.h"

#include <algorithm>
#include <array>
#include <queue>
#include <vector>

namespace Lzh {

void makeLengths(const uint32_t *frequencies, int count, int maxLength, uint8_t *lengths)
{
    std::fill(lengths, lengths + count, 0);
    std::vector<int> used;
    for (int s = 0; s < count; ++s)
        if (frequencies[s] > 0)
            used.push_back(s);
    const int leaves = int(used.size());
    if (leaves < 2)
        return;

    // Huffman tree: nodes 0..leaves-1 are the leaves, parents get higher numbers.
    std::vector<uint64_t> weight(2 * leaves - 1);
    std::vector<int> parent(2 * leaves - 1, -1);
    using Entry = std::pair<uint64_t, int>;
    // This is a min-heap on (weight, node), so equal weights pop lower node first and the lengths
    // are the same on every run.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int i = 0; i < leaves; ++i) {
        weight[i] = frequencies[used[i]];
        queue.push({weight[i], i});
    }
    for (int next = leaves; next < 2 * leaves - 1; ++next) {
        const Entry a = queue.top(); queue.pop();
        const Entry b = queue.top(); queue.pop();
        weight[next] = a.first + b.first;
        parent[a.second] = parent[b.second] = next;
        queue.push({weight[next], next});
    }
    std::vector<int> depth(2 * leaves - 1, 0);
    // Every parent is numbered above its children, and the root, 2 * leaves - 2, has depth 0, so
    // walking downward always finds a parent's depth first.
    for (int node = 2 * leaves - 3; node >= 0; --node)
        depth[node] = depth[parent[node]] + 1;

    // Count leaves per length, clamping at maxLength, then repair the Kraft sum by
    // moving leaves down from the deepest non-full level.
    std::array<int, 33> perLength{};
    for (int i = 0; i < leaves; ++i)
        ++perLength[std::min(depth[i], maxLength)];
    uint64_t total = 0;
    for (int len = 1; len <= maxLength; ++len)
        total += uint64_t(perLength[len]) << (maxLength - len);
    // Each pass moves one leaf from level len to len + 1 and lifts one from maxLength beside it.
    // The leaf count holds and total drops by one. For example, with maxLength 2 and depths 1, 2,
    // 3, 3, the counts 1 and 3 give a total of 5 > 4; one pass leaves four leaves of length 2.
    while (total > (uint64_t(1) << maxLength)) {
        int len = maxLength - 1;
        while (perLength[len] == 0)
            --len;
        --perLength[len];
        perLength[len + 1] += 2;
        --perLength[maxLength];
        --total;
    }

    // Shortest lengths to the most frequent symbols.
    std::vector<int> byFrequency = used;
    // The sort is stable, so symbols of equal frequency keep their symbol order.
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
                     [&](int a, int b) { return frequencies[a] > frequencies[b]; });
    size_t next = 0;
    for (int len = 1; len <= maxLength; ++len)
        for (int k = 0; k < perLength[len]; ++k)
            lengths[byFrequency[next++]] = uint8_t(len);
}

void makeCodes(const uint8_t *lengths, int count, uint16_t *codes)
{
    std::array<uint32_t, 18> perLength{};
    for (int s = 0; s < count; ++s)
        ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<uint32_t, 18> nextCode{};
    uint32_t code = 0;
    for (int len = 1; len <= 16; ++len) {
        nextCode[len] = code;
        code = (code + perLength[len]) << 1;
    }
    for (int s = 0; s < count; ++s)
        codes[s] = lengths[s] ? uint16_t(nextCode[lengths[s]]++) : 0;
}

} // namespace Lzh
