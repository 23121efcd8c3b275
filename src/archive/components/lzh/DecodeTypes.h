#pragma once
// What the member decoders hand their output to, and how they end.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Lzh {

// Receives decoded bytes in order; returns false to stop decoding (a write failed).
using ByteSink = std::function<bool(const uint8_t *data, size_t size)>;

enum class DecodeStatus {
    Ok,
    Damaged,     // the packed data is not a valid stream of its method
    Unsupported, // a method this reader does not decode
    SinkFailed,  // the sink refused the output
    CrcMismatch, // the bytes decoded do not have the member's CRC
};

} // namespace Lzh
