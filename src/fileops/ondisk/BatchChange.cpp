/*
 * Applies one change to every item a scope walk reaches. run hands OnDisk::ForEachScopeItem the
 * split path list and the per-item visit, and counts each failure. It saves the count and the last
 * failed path in the shared state that KelGetErrCount and LastFailedItem report.
 */
#include "BatchChange.h"

#include "DosAttributes.h"
#include "FileStamps.h"
#include "ScopeWalk.h"
#include "SourceList.h"
#include "helperlib/HelperLib.h"

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

namespace HelperLib {
namespace {

std::atomic<int32_t> g_errorCount{0};
std::mutex g_failedMutex;
std::string g_lastFailed;

int run(const std::string &paths, unsigned flags, const OnDisk::ScopeVisit &visit)
{
    int32_t failures = 0;
    std::string lastFailed;
    // Each failure also sets the last error, so after the walk it holds the cause of the last
    // failed item.
    OnDisk::ForEachScopeItem(FileOps::SplitSourceList(paths), flags, visit, [&](const std::string &path, int error) {
        ++failures;
        lastFailed = path;
        KelSetLastErr(error);
    });
    // The count and path are replaced on every run, so they describe only the latest operation.
    g_errorCount = failures;
    const std::lock_guard lock(g_failedMutex);
    g_lastFailed = lastFailed;
    return failures == 0 ? 0 : 1;
}

struct timespec timespecOf(int64_t stamp)
{
    // Shifts the stamp from 1601 to 1970 and splits it into whole seconds and a remainder.
    // Division truncates toward zero, so a negative remainder is borrowed from the seconds: one
    // tick before 1970 gives -1 second plus kTicksPerSecond-1 ticks.
    const int64_t ticks = stamp - kEpochSeconds1601To1970 * kTicksPerSecond;
    int64_t seconds = ticks / kTicksPerSecond;
    int64_t rest = ticks % kTicksPerSecond;
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    // tv_nsec is nanoseconds, so the remainder is multiplied by 100, a tick being 100 ns.
    return {time_t(seconds), long(rest * 100)};
}

} // namespace

int KelSetFileAttr(const std::string &paths, unsigned flags, uint32_t bits)
{
    return run(paths, flags, [bits](const std::string &path, const struct stat &st, bool) {
        return S_ISLNK(st.st_mode) ? 0 : OnDisk::WriteDosAttributes(path, st, bits);
    });
}

int KelSetFileTime(const std::string &paths, unsigned flags, int64_t, int64_t access, int64_t write)
{
    const struct timespec times[2] = {timespecOf(access), timespecOf(write)};
    return run(paths, flags, [&times](const std::string &path, const struct stat &, bool) {
        // AT_SYMLINK_NOFOLLOW sets a link's own times, not those of its target.
        return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    });
}

int32_t KelGetErrCount()
{
    return g_errorCount;
}

std::string LastFailedItem()
{
    const std::lock_guard lock(g_failedMutex);
    return g_lastFailed;
}

} // namespace HelperLib
