#pragma once
// The type of a file as the desktop knows it (shared-mime-info), from byte paths.
#include <QMimeType>
#include <string>
#include <string_view>

namespace MainB {

// By name and the first 512 bytes.
QMimeType FileTypeOf(const std::string &path);
// By name only: no file is read (the long result lists of the file search).
QMimeType FileTypeOfName(std::string_view name);

} // namespace MainB
