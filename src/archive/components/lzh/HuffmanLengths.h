#pragma once
// Code lengths of a Huffman code limited to a maximum length, and the canonical
// codes of a list of lengths (the form every LZH table uses).
#include <cstdint>

namespace Lzh {

// Lengths for the symbols with a non-zero frequency; unused symbols get 0. With
// fewer than two used symbols every length is 0 (the caller sends a single symbol).
void makeLengths(const uint32_t *frequencies, int count, int maxLength, uint8_t *lengths);

// Canonical codes: by increasing length, then by symbol.
void makeCodes(const uint8_t *lengths, int count, uint16_t *codes);

} // namespace Lzh
