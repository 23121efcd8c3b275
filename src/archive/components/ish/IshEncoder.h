#pragma once
// Encodes a file as ISH text: title line, the header line three times, then per
// block the data lines and the two parity lines, with separator lines.
#include "IshLineCodec.h"

#include <cstdint>
#include <string>

namespace Ish {

struct IshSource
{
    std::string name;       // the file's name (long); the header holds its 8.3 form
    int64_t modified = 0;   // Unix time
};

std::string encodeIsh(const uint8_t *data, size_t size, const IshSource &source, Variant variant);

// The MS-DOS 8.3 form of a name as the header stores it: base (at most 8 bytes,
// before the first dot) and extension (at most 3 bytes, after the last dot),
// each padded with blanks, 11 bytes, without cutting a Shift-JIS character.
std::string shortNameField(const std::string &nameBytes);

} // namespace Ish
