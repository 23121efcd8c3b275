/*
 * Removes a path and, for a folder, everything below it, depth first, and offers a wrapper that
 * asks nothing and records the first error. RemoveTree checks the step hook before touching each
 * entry and reads the entry with lstat. It unlinks anything that is not a folder, and removes a
 * folder with rmdir only after every child was removed. The failure hook's answer makes each error
 * either a failure the walk goes on past or a stop that unwinds at once.
 */
#include "TreeRemover.h"

#include "FileIo.h"
#include "Path.h"
#include "helperlib/HelperLib.h"

#include <cerrno>
#include <vector>

namespace FileOps {

RemoveOutcome RemoveTree(FileIo &io, const std::string &path, const RemoveFailureHook &onFailure,
                         const RemoveStepHook &onStep)
{
    const auto failed = [&](int error) {
        return onFailure(path, error) ? RemoveOutcome::Failed : RemoveOutcome::Stopped;
    };
    if (onStep && !onStep(path))
        return RemoveOutcome::Stopped;
    struct stat st;
    if (io.lstat(path, st) != 0)
        return failed(errno);
    if (!S_ISDIR(st.st_mode))
        return io.unlink(path) == 0 ? RemoveOutcome::Removed : failed(errno);
    // listDirectory does not follow a link: a folder swapped for a link meanwhile fails here.
    std::vector<std::string> names;
    if (io.listDirectory(path, names) != 0)
        return failed(errno);
    const std::string base = MainB::AddPathSeparator(path);
    bool allRemoved = true;
    for (const std::string &name : names) {
        const RemoveOutcome child = RemoveTree(io, base + name, onFailure, onStep);
        if (child == RemoveOutcome::Stopped)
            return child;
        allRemoved = allRemoved && child == RemoveOutcome::Removed;
    }
    if (!allRemoved)
        return RemoveOutcome::Failed;
    return io.rmdir(path) == 0 ? RemoveOutcome::Removed : failed(errno);
}

} // namespace FileOps

namespace HelperLib {

int TavKillDir(const std::string &path, int /*flag*/)
{
    int first = 0;
    // The hook always answers true, so every entry is still tried after an error; only the first
    // errno is kept.
    FileOps::RemoveTree(systemFileIo(), path, [&](const std::string &, int error) {
        if (first == 0)
            first = error;
        return true;
    });
    if (first != 0)
        KelSetLastErr(first);
    return first;
}

} // namespace HelperLib
