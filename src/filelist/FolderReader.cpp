#include "FolderReader.h"

#include "Drives.h"
#include "EntryStat.h"
#include "NameOrder.h"
#include "ParallelStat.h"
#include "Path.h"
#include "Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int64_t kPumpIntervalNs = 50'000'000;

int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Calls the pump when 50 ms have passed since the last call.
class PumpClock
{
public:
    explicit PumpClock(const std::function<void()> &pump) : m_pump(pump), m_last(monotonicNs()) {}
    void tick()
    {
        if (!m_pump || monotonicNs() - m_last < kPumpIntervalNs)
            return;
        m_pump();
        m_last = monotonicNs();
    }

private:
    const std::function<void()> &m_pump;
    int64_t m_last;
};

struct CloseDirectory {
    void operator()(DIR *dir) const { closedir(dir); }
};
using Directory = std::unique_ptr<DIR, CloseDirectory>;

// The rows the list shows first, asked for on their own while the helpers work through
// the stream's entries. Only the names are taken from those (the helpers write the
// other fields), so a row whose stat fails shows bare until the read ends.
std::vector<FileEntry> firstRowsOf(int dirFd, const std::vector<FileEntry> &dots, StreamEntries &entries,
                                   const std::vector<size_t> &order)
{
    std::vector<FileEntry> rows(std::min(dots.size() + entries.size(), kFirstRows));
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k < dots.size()) {
            rows[k] = dots[k];
            continue;
        }
        const size_t at = order.empty() ? k - dots.size() : order[k - dots.size()];
        rows[k].name = entries[at].name;
        rows[k].attributes = HiddenBit(rows[k].name);
        StatEntry(dirFd, rows[k]);
    }
    return rows;
}

// Permutation of the stream's entries into name order.
std::vector<size_t> nameOrder(StreamEntries &entries)
{
    std::vector<const std::string *> names;
    names.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        names.push_back(&entries[i].name);
    return NameOrder::sortedIndexes(names);
}

} // namespace

FolderContents ReadFolderContents(const std::string &folder, const QString &filter,
                                  const ReadFolderHooks &hooks)
{
    FolderContents out;
    const std::string path = folder.empty() ? "." : folder;
    const Directory dir(opendir(path.c_str()));
    if (!dir) {
        out.missing = errno == ENOENT || errno == ENOTDIR;
        return out;
    }
    const int fd = dirfd(dir.get());
    const Wildcard wildcard(filter);
    const bool isRoot = MainB::WithoutTrailingSlash(path) == "/";
    PumpClock clock(hooks.pump);
    const auto stopped = [] {
        FolderContents none;
        none.stopped = true;
        return none;
    };

    // "." and ".." lead in that order whatever the stream's order (none at the root, or
    // where the filter leaves them out); the rest are statted as the stream goes.
    FileEntry dotEntries[2];
    ParallelStat stat(fd, hooks);
    StreamEntries &entries = stat.entries();
    while (dirent *d = readdir(dir.get())) {
        const char *name = d->d_name;
        const bool dot = IsDotOrDotDot(name);
        if (dot ? isRoot || !wildcard.matches(std::string_view(name))
                : !wildcard.matchesEverything() && !wildcard.matches(std::string_view(name)))
            continue;
        FileEntry &e = dot ? dotEntries[name[1] == '\0' ? 0 : 1] : stat.append();
        e.name = name;
        e.attributes = AttributesOfType(d->d_type) | HiddenBit(e.name);
        if ((entries.size() & 63) == 0) {
            clock.tick();
            if (hooks.stopRequested())
                return stopped();
        }
    }
    stat.endOfStream();
    std::vector<FileEntry> dots;
    for (FileEntry &e : dotEntries)
        if (!e.name.empty()) {
            StatEntry(fd, e);
            dots.push_back(std::move(e));
        }

    // The name order needs only the names: it is worked out while the helpers stat.
    const bool sorted = !Drives::keepsStoredOrder(fd, path);
    std::vector<size_t> order = sorted ? nameOrder(entries) : std::vector<size_t>();
    if (hooks.firstRows && stat.helpersAtWork() && !hooks.stopRequested())
        hooks.firstRows(firstRowsOf(fd, dots, entries, order));
    if (!stat.finish([&clock] { clock.tick(); }))
        return stopped();

    const size_t leading = dots.size();
    out.entries = entries.takeAll(std::move(dots));
    if (sorted)
        NameOrder::applyOrder(out.entries, leading, std::move(order));
    for (const FileEntry &e : out.entries) {
        if (e.isFolder())
            ++out.folderCount;
        out.totalSize += e.size;
    }
    return out;
}

std::vector<std::string> ReadSubfolderNames(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return names;
    const int fd = dirfd(dir);
    while (dirent *d = readdir(dir)) {
        if (IsDotOrDotDot(d->d_name))
            continue;
        struct stat st {};
        const bool isFolder = d->d_type == DT_DIR
            || ((d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) && fstatat(fd, d->d_name, &st, 0) == 0
                && S_ISDIR(st.st_mode));
        if (isFolder)
            names.emplace_back(d->d_name);
    }
    const bool sorted = !Drives::keepsStoredOrder(fd, folder);
    closedir(dir);
    if (!sorted)
        return names;
    std::vector<const std::string *> pointers;
    for (const std::string &n : names)
        pointers.push_back(&n);
    NameOrder::applyOrder(names, 0, NameOrder::sortedIndexes(pointers));
    return names;
}
