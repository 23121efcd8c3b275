#include "StaleTemporaries.h"

#include "FileCopier.h"
#include "FileIo.h"
#include "Path.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <vector>

namespace FileOps {
namespace {

// True when no process with this id runs (one that runs under another user still counts).
bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

pid_t OwnerOfTemporary(const std::string &name)
{
    if (!FileCopier::isTemporaryName(name))
        return 0;
    // ".nx7-" <pid> "-" <n> ".part"
    const char *first = name.data() + 5;
    const char *last = name.data() + name.size() - 5;
    pid_t pid = 0;
    const auto [afterPid, pidError] = std::from_chars(first, last, pid);
    if (pidError != std::errc() || afterPid == first || afterPid == last || *afterPid != '-' || pid <= 0)
        return 0;
    unsigned counter = 0;
    const auto [afterCounter, counterError] = std::from_chars(afterPid + 1, last, counter);
    return counterError == std::errc() && afterCounter == last ? pid : 0;
}

void RemoveStaleTemporaries(FileIo &io, const std::string &folder)
{
    std::vector<std::string> names;
    if (io.listDirectory(folder, names) != 0)
        return;
    for (const std::string &name : names) {
        const pid_t owner = OwnerOfTemporary(name);
        if (owner > 0 && processGone(owner))
            io.unlink(MainB::AddPathSeparator(folder) + name); // one that will not go stays
    }
}

} // namespace FileOps
