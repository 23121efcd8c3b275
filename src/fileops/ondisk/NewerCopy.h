#pragma once
// The folder backup's copy: a folder tree into a destination folder, newer files only.
#include <string>

namespace HelperLib {

// The option value the backup passes: copy what is missing or newer.
constexpr int kCopyNewerOnly = 0x400;
// The result of a copy the user broke off.
constexpr int kCopyCancelled = 2001;

// Copies the folder source into destination/<its name>/ through the file-operation
// engine, asking nothing: a file missing there is copied, an existing one replaced
// only when the source was written more than 2 seconds later (FAT keeps 2-second
// times), nothing at the destination is deleted. Returns 0, kCopyCancelled, or the
// run-time error number of the last failure (76 path not found, 70 write-protected
// or refused, 61 disk full, ...). options is kCopyNewerOnly.
int KelCopyDir(const std::string &source, const std::string &destination, int options);

} // namespace HelperLib
