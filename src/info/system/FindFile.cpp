#include "FindFile.h"

#include "Wildcard.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace InfoSystem {

FindResult KelFindFile(const std::string &place, const Wildcard &pattern, unsigned flags, WalkOptions options)
{
    FindResult result;
    options.subfolders = !(flags & kFindNoSubfolders);
    result.walk = WalkTree(place, options, [&](const WalkItem &item) {
        if (item.isFolder || !pattern.matches(item.name))
            return;
        FoundFile hit{item.folder, std::string(item.name), 0, 0};
        // Only hits are asked for their size and time.
        struct stat st {};
        if (::fstatat(item.folderFd, hit.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            hit.size = uint64_t(st.st_size);
            hit.lastWriteSeconds = st.st_mtim.tv_sec;
        }
        result.hits.push_back(std::move(hit));
    });
    return result;
}

} // namespace InfoSystem
