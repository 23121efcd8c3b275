#pragma once
// Reading one folder from disk: the names in one pass over the directory stream, and
// their attributes from several threads at once while the stream is still being read,
// so that the kernel's inode reads overlap instead of queueing one behind the other.
#include "FileEntry.h"

#include <QString>
#include <atomic>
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
    // The read was stopped before its end; entries is then empty.
    bool stopped = false;
};

// How whoever waits for a read follows it and ends it early.
struct ReadFolderHooks {
    // Called on the reading thread at most every 50 ms while the read goes on.
    std::function<void()> pump;
    // Set from any thread to stop the read: every thread it started stops within one
    // chunk of entries and has ended when the read returns.
    const std::atomic<bool> *stop = nullptr;
    bool stopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
    // The first rows of a large folder (kFirstRows), in their final order and with their
    // attributes, handed over on the reading thread once the names are in order and
    // while the rest are still being asked for.
    std::function<void(std::vector<FileEntry> rows)> firstRows;
    // For tests: called on a reading thread before each chunk of entries it asks the
    // file system about, so a read can be slowed down into steps.
    std::function<void()> beforeStatChunk;
};

// How many rows the first rows of a large folder are: more than any screen shows.
constexpr size_t kFirstRows = 256;
// Entries one thread asks the file system about per turn (beforeStatChunk); few, so a
// slow disk never holds a stop request back for long.
constexpr size_t kStatChunk = 16;

// The entries of folder that the display filter lets through.
FolderContents ReadFolderContents(const std::string &folder, const QString &filter,
                                  const ReadFolderHooks &hooks = {});

// The names of the folders in folder (symbolic links to folders included; "." and ".."
// left out), in the order the list shows them. Empty when it cannot be read.
std::vector<std::string> ReadSubfolderNames(const std::string &folder);
