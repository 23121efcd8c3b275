#pragma once
// The -lh5- packer: LZ77 over an 8 KiB window with hash chains and one-step lazy
// matching, then blocks of static Huffman codes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Lzh {

// Appends the packed form of data to out. Returns false as soon as the packed
// form grows beyond limit bytes (the caller then stores the data unpacked).
bool encodeLh5(const uint8_t *data, size_t size, std::string &out, size_t limit);

} // namespace Lzh
