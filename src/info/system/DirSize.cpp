#include "DirSize.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace InfoSystem {

DirSize KelGetDirSize(const std::string &folder, const WalkOptions &options)
{
    DirSize size;
    std::set<std::pair<dev_t, ino_t>> linkedSeen;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0)
        size.allocatedBytes += uint64_t(st.st_blocks) * 512;
    size.walk = WalkTree(folder, options, [&](const WalkItem &item) {
        struct stat st {};
        if (::fstatat(item.folderFd, item.name.data(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            ++size.folders;
            size.allocatedBytes += uint64_t(st.st_blocks) * 512;
            return;
        }
        if (st.st_nlink > 1 && !linkedSeen.insert({st.st_dev, st.st_ino}).second)
            return; // another name of a file already counted
        ++size.files;
        size.fileBytes += uint64_t(st.st_size);
        size.allocatedBytes += uint64_t(st.st_blocks) * 512;
    });
    return size;
}

} // namespace InfoSystem
