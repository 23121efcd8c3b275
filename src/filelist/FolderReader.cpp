#include "FolderReader.h"

#include "Drives.h"
#include "NameOrder.h"
#include "Path.h"
#include "Wildcard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int64_t kPumpIntervalNs = 50'000'000;
// Entries one thread stats per turn, and the threads that stat a large folder. With
// caches dropped a stat waits for the disk, so more threads than cores pay off.
constexpr size_t kChunk = 16;
constexpr unsigned kStatThreads = 8;
// Below this many entries the threads cost more than they save.
constexpr size_t kParallelFrom = 512;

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

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

uint32_t hiddenBit(const std::string &name)
{
    return name[0] == '.' && !isDotOrDotDot(name.c_str()) ? uint32_t(AttrHidden) : 0u;
}

// What the directory stream tells of an entry before any stat; what is kept when the
// stat fails (the entry went away or cannot be asked).
uint32_t attributesOfType(unsigned char type)
{
    switch (type) {
    case DT_DIR: return AttrFolder;
    case DT_REG: return AttrArchive;
    case DT_LNK: case DT_UNKNOWN: return 0;
    default: return AttrSystem;
    }
}

// The entry's attributes, size and times: of the target of a symbolic link where it
// exists, else of the link itself. On failure the entry keeps what it had.
void statEntry(int dirFd, FileEntry &e)
{
    struct statx st {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    const char *name = e.name.c_str();
    if (statx(dirFd, name, AT_STATX_SYNC_AS_STAT, mask, &st) != 0
        && statx(dirFd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &st) != 0)
        return;
    const mode_t type = st.stx_mode & S_IFMT;
    uint32_t attr = hiddenBit(e.name);
    if (type == S_IFDIR)
        attr |= AttrFolder;
    else if (type == S_IFREG)
        attr |= AttrArchive;
    else if (type != S_IFLNK)
        attr |= AttrSystem;
    if (!(st.stx_mode & S_IWUSR))
        attr |= AttrReadOnly;
    e.attributes = attr;
    e.size = type == S_IFDIR ? 0 : st.stx_size;
    e.lastWriteTime = FileTimeOf(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    e.lastAccessTime = FileTimeOf(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    e.creationTime = (st.stx_mask & STATX_BTIME) ? FileTimeOf(st.stx_btime.tv_sec, st.stx_btime.tv_nsec) : 0;
}

bool stopRequested(const ReadFolderHooks &hooks)
{
    return hooks.stop && hooks.stop->load(std::memory_order_relaxed);
}

// Stats every entry. Helper threads start on construction and take chunks of entries;
// finish() has the calling thread take chunks too, pumping between them, and waits
// for the helpers. Each entry is written by one thread only. A stop request ends every
// thread at its next chunk.
class ParallelStat
{
public:
    ParallelStat(int dirFd, std::vector<FileEntry> &entries, const ReadFolderHooks &hooks)
        : m_dirFd(dirFd), m_entries(entries), m_hooks(hooks)
    {
        if (entries.size() >= kParallelFrom)
            for (unsigned t = 1; t < kStatThreads; ++t)
                m_helpers.emplace_back([this] { statChunks(nullptr); });
    }
    // False when the read was stopped.
    bool finish(PumpClock &clock)
    {
        statChunks(&clock);
        m_helpers.clear(); // joins
        return !stopRequested(m_hooks);
    }

private:
    void statChunks(PumpClock *clock)
    {
        const size_t n = m_entries.size();
        for (size_t from; !stopRequested(m_hooks) && (from = m_next.fetch_add(kChunk)) < n;) {
            if (m_hooks.beforeStatChunk)
                m_hooks.beforeStatChunk();
            for (size_t i = from; i < std::min(n, from + kChunk); ++i)
                statEntry(m_dirFd, m_entries[i]);
            if (clock)
                clock->tick();
        }
    }

    const int m_dirFd;
    std::vector<FileEntry> &m_entries;
    const ReadFolderHooks &m_hooks;
    std::atomic<size_t> m_next{0};
    std::vector<std::jthread> m_helpers;
};

// The rows the list shows first, asked for on their own while the helpers work through
// the table. Only the names are taken from the table (the helpers write the other
// fields), so a row whose stat fails shows bare until the read ends.
std::vector<FileEntry> firstRowsOf(int dirFd, const std::vector<FileEntry> &entries, size_t dots,
                                   const std::vector<size_t> &order)
{
    std::vector<FileEntry> rows(std::min(entries.size(), kFirstRows));
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t at = k < dots || order.empty() ? k : dots + order[k - dots];
        rows[k].name = entries[at].name;
        rows[k].attributes = hiddenBit(rows[k].name);
        statEntry(dirFd, rows[k]);
    }
    return rows;
}

// Permutation of entries[first..] into name order.
std::vector<size_t> nameOrder(const std::vector<FileEntry> &entries, size_t first)
{
    std::vector<const std::string *> names;
    names.reserve(entries.size() - first);
    for (size_t i = first; i < entries.size(); ++i)
        names.push_back(&entries[i].name);
    return NameOrder::sortedIndexes(names);
}

} // namespace

FolderContents ReadFolderContents(const std::string &folder, const QString &filter,
                                  const ReadFolderHooks &hooks)
{
    FolderContents out;
    const std::string path = folder.empty() ? "." : folder;
    DIR *dir = opendir(path.c_str());
    if (!dir) {
        out.missing = errno == ENOENT || errno == ENOTDIR;
        return out;
    }
    const int fd = dirfd(dir);
    const Wildcard wildcard(filter);
    const bool isRoot = MainB::WithoutTrailingSlash(path) == "/";
    PumpClock clock(hooks.pump);
    const auto stopped = [&] {
        closedir(dir);
        out = FolderContents();
        out.stopped = true;
        return out;
    };

    // Rows 0 and 1 wait for "." and "..", which lead in that order whatever the
    // stream's order; a slot left empty (the root, a filter) is dropped.
    std::vector<FileEntry> &entries = out.entries;
    entries.resize(2);
    while (dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        const bool dot = isDotOrDotDot(name);
        if (dot ? isRoot || !wildcard.matches(std::string_view(name))
                : !wildcard.matchesEverything() && !wildcard.matches(std::string_view(name)))
            continue;
        FileEntry &e = dot ? entries[name[1] == '\0' ? 0 : 1] : entries.emplace_back();
        e.name = name;
        e.attributes = attributesOfType(d->d_type) | hiddenBit(e.name);
        if ((entries.size() & 63) == 0) {
            clock.tick();
            if (stopRequested(hooks))
                return stopped();
        }
    }
    const size_t dots = size_t(!entries[0].name.empty()) + size_t(!entries[1].name.empty());
    std::erase_if(entries, [](const FileEntry &e) { return e.name.empty(); });
    // What the geometric growth left over goes before the sort's keys are made, so the
    // two never take room at once.
    if (entries.size() > 1000 && entries.capacity() > entries.size() + entries.size() / 4)
        entries.shrink_to_fit();

    ParallelStat stat(fd, entries, hooks);
    // The name order needs only the names: it is worked out while the helpers stat.
    const bool sorted = !Drives::keepsStoredOrder(fd, path);
    std::vector<size_t> order = sorted ? nameOrder(entries, dots) : std::vector<size_t>();
    if (hooks.firstRows && entries.size() >= kParallelFrom && !stopRequested(hooks))
        hooks.firstRows(firstRowsOf(fd, entries, dots, order));
    if (!stat.finish(clock))
        return stopped();
    closedir(dir);

    if (sorted)
        NameOrder::applyOrder(entries, dots, std::move(order));
    for (const FileEntry &e : entries) {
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
        if (isDotOrDotDot(d->d_name))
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
