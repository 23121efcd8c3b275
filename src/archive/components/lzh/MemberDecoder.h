#pragma once
// Turns the packed data of an LZH member back into its bytes, whatever its method.
#include "DecodeTypes.h"

#include <string_view>

namespace Lzh {

// Unsupported for a method it does not know.
DecodeStatus decodeMember(std::string_view method, const uint8_t *packed, size_t packedSize,
                          uint64_t originalSize, const ByteSink &sink);

} // namespace Lzh
