#include "FindFile.h"

#include "Wildcard.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>

namespace InfoSystem {

FindResult KelFindFile(const std::string &place, const Wildcard &pattern, unsigned flags, WalkOptions options)
{
    std::array<std::vector<FoundFile>, kWalkers> perWalker;
    options.subfolders = !(flags & kFindNoSubfolders);
    FindResult result;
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
        perWalker[size_t(item.walker)].push_back(std::move(hit));
    });
    for (std::vector<FoundFile> &hits : perWalker)
        result.hits.insert(result.hits.end(), std::make_move_iterator(hits.begin()), std::make_move_iterator(hits.end()));
    // The walkers meet the folders in no fixed order: the hits come sorted by path.
    std::sort(result.hits.begin(), result.hits.end(), [](const FoundFile &a, const FoundFile &b) {
        return std::tie(a.folder, a.name) < std::tie(b.folder, b.name);
    });
    return result;
}

} // namespace InfoSystem
