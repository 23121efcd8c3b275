#pragma once
// The information window's modes for the cursor entry: the size of a folder
// (VB4DirSize, mode 1) and the properties of a file (VB4Property, mode 8).
#include "InfoTable.h"

#include "DirSize.h"
#include "FileEntry.h"

#include <optional>
#include <string>

namespace Info {

// AttrText: "R", "H", "S", "A" for the bits 1, 2, 4, 32, each "-" when clear.
QString AttrText(uint32_t attributes);

// Mode 1 for the folder entry of folder, from its counted size. A walk that could not
// read every subfolder shows message -999 (with the first failure as the last
// error) and still gives the partial totals.
InfoTable DirSize(const std::string &folder, const FileEntry &entry, const InfoSystem::DirSize &size);
// Mode 8 for the file entry of folder.
InfoTable Property(const std::string &folder, const FileEntry &entry);
// The P command: mode 8 for a file, mode 1 for a folder after counting it (on a
// worker, cancellable); none when the count was cancelled.
std::optional<InfoTable> Properties(const std::string &folder, const FileEntry &entry);

} // namespace Info
