#pragma once
// Byte-exact path helpers shared by every subsystem. Paths are the bytes the
// file system gives; nothing here decodes them.
#include <string>
#include <string_view>

namespace MainB {

// Appends "/" unless the path is empty or already ends in "/".
std::string AddPathSeparator(std::string_view path);

// The path without trailing "/" ("/a/b//" -> "/a/b"); the root "/" stays.
std::string WithoutTrailingSlash(std::string path);

// path made absolute against the absolute folder base, with "." and ".." segments
// and doubled "/" resolved by the text (as a shell's cd does); an absolute path is
// only tidied, and empty stays empty.
std::string AbsolutePath(std::string_view path, std::string_view base);

// The file: URI of an absolute path: its bytes percent-encoded except letters, digits,
// "-._~" and "/", so a name that is not UTF-8 travels unchanged.
std::string FileUriOf(std::string_view path);

// True for a bare drive ("D:") or a drive root ("D:/" or "D:\"): the letters that
// stand for mounted file systems in the drive chooser.
bool IsDriveOnly(std::string_view path);

// The smaller of two values, the first when they are equal.
template <typename T>
constexpr T MinOf(T a, T b) { return b < a ? b : a; }

} // namespace MainB
