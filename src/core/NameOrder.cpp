#include "NameOrder.h"

#include "NameCodec.h"

#include <algorithm>
#include <cstdint>

namespace NameOrder {
namespace {

bool isAscii(const std::string &name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name as the sequence of upper-cased UTF-16 units that is compared. Plain ASCII
// names, nearly all of a large folder, are upper-cased on the fly; others carry
// the units of their displayed text, upper-cased once.
struct SortKey {
    const std::string *bytes = nullptr;
    std::u16string wide; // empty for ASCII names
    bool ascii = true;

    size_t size() const { return ascii ? bytes->size() : wide.size(); }
    char16_t unit(size_t i) const
    {
        if (!ascii)
            return wide[i];
        const char c = (*bytes)[i];
        return char16_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
};

SortKey keyOf(const std::string &name)
{
    SortKey key;
    key.bytes = &name;
    key.ascii = isAscii(name);
    if (!key.ascii)
        key.wide = NameCodec::display(name).toUpper().toStdU16String();
    return key;
}

int compare(const SortKey &a, const SortKey &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = a.unit(i), y = b.unit(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.bytes->compare(*b.bytes);
}

} // namespace

std::vector<size_t> sortedIndexes(const std::vector<const std::string *> &names)
{
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    for (const std::string *name : names)
        keys.push_back(keyOf(*name));
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(keys[a], keys[b]) < 0; });
    return order;
}

} // namespace NameOrder
