#pragma once
// Names inside archives carry no mark of their encoding; by convention they are
// Shift-JIS (code page 932). On disk names are UTF-8.
#include <string>

namespace ArchivedName {

// UTF-8 when the bytes are already UTF-8 (ASCII included), else the UTF-8 form of
// their Shift-JIS reading, else the bytes unchanged.
std::string toDisk(const std::string &bytes);

// The Shift-JIS form of a UTF-8 name when every character has one; otherwise the
// name unchanged, and utf8 (if given) says whether it is non-ASCII UTF-8 text.
std::string toArchive(const std::string &name, bool *utf8 = nullptr);

} // namespace ArchivedName
