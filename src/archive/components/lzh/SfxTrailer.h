#pragma once
// The end of a self-extracting program: the extractor, then the archive, then this
// trailer, which tells where the archive starts.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Lzh {

constexpr char kSfxMagic[8] = {'N', 'X', '7', 'S', 'F', 'X', '1', '\n'};
constexpr size_t kSfxTrailerSize = 16; // magic, then the archive offset as 64-bit little-endian

// Where the archive starts inside data: after a self-extractor when a trailer says so, else 0.
inline size_t archiveStart(const uint8_t *data, size_t size)
{
    if (size < kSfxTrailerSize || std::memcmp(data + size - kSfxTrailerSize, kSfxMagic, 8) != 0)
        return 0;
    uint64_t offset = 0;
    for (int i = 7; i >= 0; --i)
        offset = (offset << 8) | data[size - 8 + i];
    return offset < size - kSfxTrailerSize ? size_t(offset) : 0;
}

} // namespace Lzh
