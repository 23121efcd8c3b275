/*
 * Converts between the caller's NUL-separated source list and a vector of paths, and expands a
 * source whose last component holds a wildcard into the matching entries of its folder.
 */
#include "SourceList.h"

#include "FileIo.h"
#include "NameCodec.h"
#include "Path.h"
#include "Wildcard.h"
#include "helperlib/HelperLib.h"

namespace FileOps {

std::vector<std::string> SplitSourceList(std::string_view list)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        // A list without its closing NUL still yields its last path, because a missing NUL counts
        // as the end of the list.
        size_t end = list.find('\0', start);
        if (end == std::string_view::npos)
            end = list.size();
        // Consecutive NULs, including the closing pair, produce empty spans that are skipped, so
        // "a\0\0b\0\0" gives "a" and "b".
        if (end > start)
            paths.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::string JoinSourceList(const std::vector<std::string> &paths)
{
    std::string list;
    for (const std::string &p : paths) {
        list += p;
        list += '\0';
    }
    // Every path keeps its own NUL and one more ends the list. An empty vector gives a single NUL,
    // which SplitSourceList reads back as no paths.
    list += '\0';
    return list;
}

int ExpandSource(FileIo &io, const std::string &source, std::vector<std::string> &items)
{
    const std::string path = MainB::WithoutTrailingSlash(source);
    const std::string last = HelperLib::TavExtractFile(path);
    // Only a '*' or '?' in the last component counts as a wildcard; a wildcard in a folder
    // component is taken literally.
    if (last.find_first_of("*?") == std::string::npos) {
        items.push_back(path);
        return 0;
    }
    const std::string parent = HelperLib::TavExtractDir(path);
    // A bare pattern such as "*.txt" is matched in the current folder, and its items are built on
    // ".".
    const std::string folder = parent.empty() ? "." : parent;
    std::vector<std::string> names;
    // On a listing failure items is left as it was and errno comes from listDirectory; a pattern
    // that matches nothing still returns 0.
    if (io.listDirectory(folder, names) != 0)
        return -1;
    const Wildcard pattern(NameCodec::display(last));
    for (const std::string &name : names) {
        if (pattern.matches(std::string_view(name)))
            items.push_back(MainB::AddPathSeparator(folder) + name);
    }
    return 0;
}

} // namespace FileOps
