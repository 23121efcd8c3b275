/*
 * Lists a folder's entry names with readdir, leaving out "." and "..", then sorts them bytewise so
 * packing always walks a folder in the same order.
 */
#include "FolderEntries.h"

#include <algorithm>
#include <dirent.h>

std::vector<std::string> sortedFolderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
