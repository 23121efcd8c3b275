#pragma once
// The text of a hexadecimal dump, sixteen bytes a line:
// "00000010  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP".
// Bytes outside printable ASCII show as "." in the text column.
#include <QString>
#include <cstdint>
#include <string_view>

namespace Viewers {

QString HexDump(std::string_view bytes, uint64_t firstOffset = 0);

} // namespace Viewers
