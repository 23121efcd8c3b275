#pragma once
// KelFindFile: the files of a folder, and of its subfolders unless flags hold
// kFindNoSubfolders, whose names match a pattern. The hits are records, so a name
// with a comma or any other byte stays whole, and there is no limit that drops hits.
#include "TreeWalker.h"

#include <cstdint>
#include <string>
#include <vector>

class Wildcard;

namespace InfoSystem {

constexpr unsigned kFindNoSubfolders = 128;

struct FoundFile {
    std::string folder;        // bytes, no trailing "/" except the root
    std::string name;          // bytes
    uint64_t size = 0;
    int64_t lastWriteSeconds = 0; // POSIX time of the last write
};

struct FindResult {
    std::vector<FoundFile> hits; // by folder, then name (bytes)
    WalkReport walk;
};

// Every entry that is not a folder counts as a file (links and devices included, as
// find ! -type d lists them).
FindResult KelFindFile(const std::string &place, const Wildcard &pattern, unsigned flags,
                       WalkOptions options = {});

} // namespace InfoSystem
