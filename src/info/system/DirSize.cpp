#include "DirSize.h"

#include <array>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace InfoSystem {

DirSize KelGetDirSize(const std::string &folder, const WalkOptions &options)
{
    // Each walker sums on its own; the names of hard-linked files are rare enough to
    // share one set under a lock.
    std::array<DirSize, kWalkers> perWalker{};
    std::mutex linkedMutex;
    std::set<std::pair<dev_t, ino_t>> linkedSeen;
    const WalkReport walk = WalkTree(folder, options, [&](const WalkItem &item) {
        struct stat st {};
        if (::fstatat(item.folderFd, item.name.data(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone meanwhile
        DirSize &sum = perWalker[size_t(item.walker)];
        if (S_ISDIR(st.st_mode)) {
            ++sum.folders;
            sum.allocatedBytes += uint64_t(st.st_blocks) * 512;
            return;
        }
        if (st.st_nlink > 1) {
            std::lock_guard lock(linkedMutex);
            if (!linkedSeen.insert({st.st_dev, st.st_ino}).second)
                return; // another name of a file already counted
        }
        ++sum.files;
        sum.fileBytes += uint64_t(st.st_size);
        sum.allocatedBytes += uint64_t(st.st_blocks) * 512;
    });

    DirSize size;
    size.walk = walk;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0)
        size.allocatedBytes = uint64_t(st.st_blocks) * 512; // the folder itself, as du counts it
    for (const DirSize &sum : perWalker) {
        size.fileBytes += sum.fileBytes;
        size.allocatedBytes += sum.allocatedBytes;
        size.folders += sum.folders;
        size.files += sum.files;
    }
    return size;
}

} // namespace InfoSystem
