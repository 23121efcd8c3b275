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

// Puts items[first..] in the order of a permutation of them (from sortedIndexes), in
// place: position k takes the item that stood at order[k]. Cycle by cycle, so a large
// table is not copied.
template <typename T>
void applyOrder(std::vector<T> &items, size_t first, std::vector<size_t> order)
{
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == k)
            continue;
        T held = std::move(items[first + k]);
        size_t j = k;
        while (order[j] != k) {
            items[first + j] = std::move(items[first + order[j]]);
            const size_t from = order[j];
            order[j] = j;
            j = from;
        }
        items[first + j] = std::move(held);
        order[j] = j;
    }
}

} // namespace NameOrder
