/*
 * Turns the attribute window's paths and scope flags into visit calls. Each named path is resolved
 * and either visited itself or, as a folder, walked with lstat. Every unreachable item and failed
 * visit goes to fail, and the walk goes on.
 */
#include "ScopeWalk.h"

#include "FileIo.h"
#include "Path.h"

#include <cerrno>

namespace OnDisk {
namespace {

bool leftOut(const std::string &name, const struct stat &st, unsigned flags)
{
    if (flags & ScopeEveryItem)
        return false;
    const bool system = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
    // A hidden folder is skipped before it is walked, so nothing below it is reached.
    return name.starts_with(".") || system;
}

void walk(FileIo &io, const std::string &folder, unsigned flags, const ScopeVisit &visit, const ScopeFailure &fail)
{
    std::vector<std::string> names;
    if (io.listDirectory(folder, names) != 0) {
        fail(folder, errno);
        return;
    }
    for (const std::string &name : names) {
        const std::string path = MainB::AddPathSeparator(folder) + name;
        struct stat st;
        if (io.lstat(path, st) != 0) {
            fail(path, errno);
            continue;
        }
        if (leftOut(name, st, flags))
            continue;
        // Folders met in a walk are never visited, only entered, and with ScopeFilesInside not
        // even that.
        if (!S_ISDIR(st.st_mode)) {
            if (const int err = visit(path, st, false))
                fail(path, err);
        } else if (!(flags & ScopeFilesInside)) {
            walk(io, path, flags, visit, fail);
        }
    }
}

} // namespace

void ForEachScopeItem(const std::vector<std::string> &paths, unsigned flags, const ScopeVisit &visit,
                      const ScopeFailure &fail)
{
    FileIo &io = systemFileIo();
    for (const std::string &path : paths) {
        // A named path is what the list showed: a link stands for its target.
        std::string real;
        struct stat st;
        // The target's status is taken and visited under its real path, while a failure reports
        // the path as given.
        if (io.realPath(path, real) != 0 || io.lstat(real, st) != 0) {
            fail(path, errno);
        } else if (S_ISDIR(st.st_mode) && !(flags & (ScopeItself | ScopeMarked))) {
            walk(io, real, flags, visit, fail);
        } else if (const int err = visit(real, st, true)) {
            fail(path, err);
        }
    }
}

} // namespace OnDisk
