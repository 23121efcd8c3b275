#pragma once
// Writing a whole file so that its name never shows a half-written file: the bytes go
// to a temporary file beside it, flushed to disk, then renamed over the name.
#include <string>
#include <string_view>

namespace MainB {

// Returns 0 on success, else the errno of the failure (nothing is left behind then).
// A new file gets the permissions 0666 less the umask; a replaced one keeps its own.
int WriteFileAtomically(const std::string &path, std::string_view bytes);

} // namespace MainB
