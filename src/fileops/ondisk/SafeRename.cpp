/*
 * Renames without replacing. A case-only rename that the file system reports as taken lists the
 * folder; if no entry is spelt exactly so, the entry moves through a free temporary name from
 * MakeUnderFreeName.
 */
#include "SafeRename.h"

#include "FileIo.h"
#include "Path.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace OnDisk {

bool EqualIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    // Only A–Z are folded; every other byte, UTF-8 included, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

int MakeUnderFreeName(const std::string &stem, const std::function<int(const std::string &)> &make,
                      std::string &name)
{
    // The process id keeps names from two running programs apart; the number climbs from 0 past
    // each taken name.
    const std::string prefix = stem + "-" + std::to_string(::getpid()) + "-";
    for (int n = 0;; ++n) {
        name = prefix + std::to_string(n);
        const int err = make(name);
        if (err != EEXIST)
            return err;
    }
}

int RenameNoReplace(FileIo &io, const std::string &folder, const std::string &from, const std::string &to)
{
    if (from == to)
        return 0;
    const std::string base = MainB::AddPathSeparator(folder);
    if (io.rename(base + from, base + to, false) == 0)
        return 0;
    const int err = errno;
    // Any other error, a target in another folder, or a change beyond ASCII case is returned as it
    // came.
    if (err != EEXIST || to.find('/') != std::string::npos || !EqualIgnoringAsciiCase(from, to))
        return err;
    // The name is "taken" by the entry itself when the folder holds no entry spelt
    // exactly so: the file system ignores case. Two steps then, through a free name.
    std::vector<std::string> names;
    if (io.listDirectory(folder, names) != 0)
        return errno;
    if (std::find(names.begin(), names.end(), to) != names.end())
        return EEXIST;
    std::string temp;
    const int moved = MakeUnderFreeName(".nx7-case", [&](const std::string &candidate) {
        return io.rename(base + from, base + candidate, false) == 0 ? 0 : errno;
    }, temp);
    if (moved != 0)
        return moved;
    if (io.rename(base + temp, base + to, false) == 0)
        return 0;
    const int second = errno;
    // The undo is best effort: its result is ignored and the second step's error returned.
    io.rename(base + temp, base + from, false);
    return second;
}

} // namespace OnDisk
