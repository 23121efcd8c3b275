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

// The upper-cased UTF-16 units of a name as bytes that compare in the same order:
// a unit below 0x80 is one byte, any other three (0x80 + its top two bits, then two
// groups of seven). Plain ASCII names, nearly all of a large folder, are upper-cased
// in place; others through their displayed text.
std::string keyOf(const std::string &name)
{
    std::string key;
    if (isAscii(name)) {
        key = name;
        for (char &c : key)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return key;
    }
    for (const QChar ch : NameCodec::display(name).toUpper()) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            key += char(u);
        } else {
            key += char(0x80 + (u >> 14));
            key += char((u >> 7) & 0x7F);
            key += char(u & 0x7F);
        }
    }
    return key;
}

struct SortKey {
    std::string key;
    uint32_t index;
};

} // namespace

std::vector<size_t> sortedIndexes(const std::vector<const std::string *> &names)
{
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        keys.push_back({keyOf(*names[i]), uint32_t(i)});
    std::sort(keys.begin(), keys.end(), [&](const SortKey &a, const SortKey &b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : *names[a.index] < *names[b.index];
    });
    std::vector<size_t> order;
    order.reserve(keys.size());
    for (const SortKey &k : keys)
        order.push_back(k.index);
    return order;
}

} // namespace NameOrder
