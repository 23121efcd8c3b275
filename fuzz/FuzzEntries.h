#pragma once
// The fuzzed entry points, shared by the libFuzzer targets and by the test that
// replays the committed corpus in every normal test run.
#include <cstddef>
#include <cstdint>

namespace FuzzEntries {

// Reads an LZH archive from the bytes and decodes every member it lists.
void lzhReader(const uint8_t *data, size_t size);
// Decodes the bytes as a -lh5- stream; the first two bytes give the output size.
void lh5Decoder(const uint8_t *data, size_t size);
// Decodes every ISH stream found in the bytes as text.
void ishDecoder(const uint8_t *data, size_t size);

} // namespace FuzzEntries
