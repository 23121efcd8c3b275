#pragma once
// Reading one folder from disk: the names in one pass over the directory stream,
// then their attributes from several threads at once, so that the kernel's inode
// reads overlap instead of queueing one behind the other.
#include "FileEntry.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

struct FolderContents {
    // "." and ".." first (none at the root), then the entries in the order shown: the
    // stored order on the FAT family, name order elsewhere (NameOrder).
    std::vector<FileEntry> entries;
    int folderCount = 0;
    uint64_t totalSize = 0;
    // The folder is not there (or is no folder); a folder that cannot be read for
    // another reason is merely empty.
    bool missing = false;
};

// The entries of folder that the display filter lets through. pump, when given, is
// called on the calling thread at most every 50 ms while the read goes on.
FolderContents ReadFolderContents(const std::string &folder, const QString &filter,
                                  const std::function<void()> &pump = {});

// The names of the folders in folder (symbolic links to folders included; "." and ".."
// left out), in the order the list shows them. Empty when it cannot be read.
std::vector<std::string> ReadSubfolderNames(const std::string &folder);
