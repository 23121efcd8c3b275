#pragma once
// One walk over a folder tree, shared by the folder size and the file search. Names
// stay bytes; no symbolic link is followed, so a link loop cannot make the walk
// endless; the walk stays on the starting file system unless asked (so a search of
// "/" keeps out of /proc, /sys and network mounts); it can be cancelled from another
// thread, and folders it cannot read are counted, never silently taken as empty.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InfoSystem {

// The threads that read folders side by side.
constexpr int kWalkers = 2;

struct WalkOptions {
    bool subfolders = true;
    bool otherFileSystems = false;
    // The mount points the walk does not enter (unless otherFileSystems); none given
    // reads the system's mount table. A mount point is never even opened: a dead
    // network mount would block the walk, and a bind mount of a folder above would
    // lead it round in a circle on the same device.
    std::optional<std::vector<std::string>> mountPoints;
    // Set from another thread to stop the walk at the next entry.
    const std::atomic<bool> *cancel = nullptr;
    // Called with each folder path before it is read (on the walking thread).
    std::function<void(const std::string &folder)> onFolder;
};

// One entry of a folder as the walk meets it. folderFd is the open folder, for a
// fstatat of name (its data() is NUL-terminated); folder has no trailing "/" except
// the root.
struct WalkItem {
    int walker;       // which walking thread calls (0 .. kWalkers - 1): state kept per walker needs no lock
    int folderFd;
    const std::string &folder;
    std::string_view name;
    bool isFolder;
};

struct WalkReport {
    std::vector<std::string> unreadable; // every folder that could not be read, sorted
    int firstErrno = 0;                  // why the first of them (in the walk's time) failed
    bool cancelled = false;
};

// Walks the tree below root (a folder), calling visit for every entry of every folder
// read, folders included; a folder on another file system (or a mount point) is
// visited but not entered unless options.otherFileSystems. A root that cannot be opened counts as unreadable.
// kWalkers threads read folders side by side: visit and onFolder may run on several at
// once, and the folders come in no fixed order.
WalkReport WalkTree(const std::string &root, const WalkOptions &options,
                    const std::function<void(const WalkItem &)> &visit);

} // namespace InfoSystem
