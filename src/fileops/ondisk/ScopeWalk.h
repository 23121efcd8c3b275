#pragma once
// Which items a change of attributes or time stamps reaches, from the paths and the
// scope flags of the attribute window. A walk never follows a symbolic link: a link
// met in a folder is an item itself, never a way into another tree.
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace OnDisk {

enum ScopeFlag : unsigned {
    ScopeMarked = 0x01,      // the paths are marked entries: each path itself
    ScopeBase = 0x10,        // always given
    ScopeEveryItem = 0x20,   // "属性を見ない": hidden and system items too
    ScopeItself = 0x40,      // one entry, only itself
    ScopeFilesInside = 0x80, // one folder, only the files directly inside
};

// visit gets each item with its status and whether it was named (not met by a
// walk); it returns 0 or an errno value. fail gets an item that could not be reached
// (a named path that is gone, a folder that cannot be read) with its errno.
using ScopeVisit = std::function<int(const std::string &path, const struct stat &st, bool named)>;
using ScopeFailure = std::function<void(const std::string &path, int error)>;

// Named paths are always changed. A named folder without ScopeItself stands for its
// files: those directly inside with ScopeFilesInside, else every file of the tree
// below (folders themselves stay as they are). Without ScopeEveryItem a walk leaves
// out hidden items (names starting with ".", and what is below them) and system
// items (devices, FIFOs, sockets).
void ForEachScopeItem(const std::vector<std::string> &paths, unsigned flags, const ScopeVisit &visit,
                      const ScopeFailure &fail);

} // namespace OnDisk
