#pragma once
// The names a folder holds, as packing walks them.
#include <string>
#include <vector>

// The names in folder ("" = the current folder) in byte order, "." and ".." left
// out; none when the folder cannot be read.
std::vector<std::string> sortedFolderEntries(const std::string &folder);
