#pragma once
// KelGetDirSize: the totals of a folder tree, as du -x counts them (hard-linked files
// once, links not followed, the folder's own file system only).
#include "TreeWalker.h"

#include <cstdint>
#include <string>

namespace InfoSystem {

struct DirSize {
    uint64_t fileBytes = 0;      // the lengths of all files ("ﾌｧｲﾙ単位")
    uint64_t allocatedBytes = 0; // the blocks the files and folders take on disk ("ｸﾗｽﾀ単位")
    uint64_t folders = 0;        // below the folder
    uint64_t files = 0;
    WalkReport walk;
};

DirSize KelGetDirSize(const std::string &folder, const WalkOptions &options = {});

} // namespace InfoSystem
