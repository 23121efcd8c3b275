#pragma once
// The order NTFS keeps names in: compared as upper-cased UTF-16 text, files and
// folders together. Linux file systems without a stored order are shown this way.
#include <string>
#include <vector>

namespace NameOrder {

// Permutation of names[0..n) into that order: result[k] is the index of the k-th
// name. Names that differ only in case keep their byte order, so the result is
// the same on every read.
std::vector<size_t> sortedIndexes(const std::vector<const std::string *> &names);

// Puts items[first..] in the order of a permutation of them (from sortedIndexes).
template <typename T>
void applyOrder(std::vector<T> &items, size_t first, const std::vector<size_t> &order)
{
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i = 0; i < first; ++i)
        sorted.push_back(std::move(items[i]));
    for (size_t i : order)
        sorted.push_back(std::move(items[first + i]));
    items = std::move(sorted);
}

} // namespace NameOrder
