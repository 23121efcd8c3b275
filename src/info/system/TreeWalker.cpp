#include "TreeWalker.h"

#include "Drives.h"
#include "Path.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <climits>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace InfoSystem {
namespace {

// getdents64 hands out a whole buffer of entries per call: fewer system calls than
// readdir's smaller buffer, and no DIR allocation per folder.
constexpr size_t kBufferSize = 64 * 1024;

struct LinuxDirent {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

class Walk
{
public:
    Walk(const WalkOptions &options, const std::function<void(const WalkItem &)> &visit)
        : m_options(options), m_visit(visit)
    {
    }

    WalkReport run(const std::string &root)
    {
        const std::string start = MainB::WithoutTrailingSlash(root);
        if (!m_options.otherFileSystems)
            noteMountPointsBelow(start);
        std::vector<char> buffer(kBufferSize);
        std::vector<std::string> subfolders;
        readFolder(0, start, true, buffer, subfolders);
        m_pending = std::move(subfolders);
        // The walkers share the folders still to read: reading folders is system calls
        // more than computing, and a second core halves the wait on a large tree.
        std::vector<std::thread> helpers;
        for (int walker = 1; walker < kWalkers; ++walker)
            helpers.emplace_back([this, walker] { work(walker); });
        work(0);
        for (std::thread &helper : helpers)
            helper.join();
        m_report.cancelled = cancelled();
        std::sort(m_report.unreadable.begin(), m_report.unreadable.end());
        return m_report;
    }

private:
    // The mount points below root, spelled as the walk will meet them: root may reach
    // its folder through a link, the mount table names the real path.
    void noteMountPointsBelow(const std::string &root)
    {
        char real[PATH_MAX];
        if (!::realpath(root.c_str(), real))
            return; // the root is unreadable and the walk ends there
        const std::string realRoot = real;
        const std::string prefix = realRoot == "/" ? realRoot : realRoot + "/";
        const std::vector<std::string> points = m_options.mountPoints ? *m_options.mountPoints : Drives::mountPoints();
        for (const std::string &point : points)
            if (point.size() > prefix.size() && point.compare(0, prefix.size(), prefix) == 0)
                m_mountPoints.insert(MainB::AddPathSeparator(root) + point.substr(prefix.size()));
    }

    bool cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }

    void work(int walker)
    {
        std::vector<char> buffer(kBufferSize);
        std::vector<std::string> subfolders;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_pending.empty() || m_busy == 0 || cancelled(); });
            if (m_pending.empty() || cancelled()) {
                m_changed.notify_all();
                return;
            }
            const std::string folder = std::move(m_pending.back());
            m_pending.pop_back();
            ++m_busy;
            lock.unlock();
            subfolders.clear();
            readFolder(walker, folder, false, buffer, subfolders);
            lock.lock();
            // The subfolders come off the stack in the order the folder listed them.
            m_pending.insert(m_pending.end(), std::make_move_iterator(subfolders.rbegin()),
                             std::make_move_iterator(subfolders.rend()));
            --m_busy;
            m_changed.notify_all();
        }
    }

    void unreadable(const std::string &folder, int err)
    {
        std::lock_guard lock(m_reportMutex);
        if (m_report.unreadable.empty())
            m_report.firstErrno = err;
        m_report.unreadable.push_back(folder);
    }

    // Reads one folder to its end and closes it before any subfolder is opened, so a
    // walker holds one descriptor whatever the depth.
    void readFolder(int walker, const std::string &folder, bool isRoot, std::vector<char> &buffer,
                    std::vector<std::string> &subfolders)
    {
        if (m_options.onFolder)
            m_options.onFolder(folder);
        // The root is the place the user named, a link to a folder included; below it
        // no link is followed.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | (isRoot ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            unreadable(folder, errno);
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            unreadable(folder, errno);
            ::close(fd);
            return;
        }
        if (isRoot) {
            m_rootDevice = st.st_dev;
        } else if (!m_options.otherFileSystems && st.st_dev != m_rootDevice) {
            ::close(fd); // a mount point: another file system, visited but not entered
            return;
        }
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
            if (n < 0) {
                unreadable(folder, errno);
                break;
            }
            if (n == 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *entry = reinterpret_cast<const LinuxDirent *>(buffer.data() + at);
                at += entry->d_reclen;
                if (!isDotOrDotDot(entry->d_name))
                    visitEntry(WalkItem{walker, fd, folder, entry->d_name, entry->d_type == DT_DIR}, entry->d_type,
                               subfolders);
            }
            if (cancelled())
                break;
        }
        ::close(fd);
    }

    void visitEntry(WalkItem item, unsigned char type, std::vector<std::string> &subfolders)
    {
        if (type == DT_UNKNOWN) {
            struct stat st {};
            item.isFolder = ::fstatat(item.folderFd, item.name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0
                            && S_ISDIR(st.st_mode);
        }
        m_visit(item);
        if (!item.isFolder || !m_options.subfolders)
            return;
        std::string path = MainB::AddPathSeparator(item.folder) + std::string(item.name);
        if (!m_mountPoints.count(path))
            subfolders.push_back(std::move(path));
    }

    const WalkOptions &m_options;
    const std::function<void(const WalkItem &)> &m_visit;
    dev_t m_rootDevice = 0; // set before the walkers start
    std::unordered_set<std::string> m_mountPoints; // below the root, not entered

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_pending; // folders still to read
    int m_busy = 0;                      // walkers reading a folder

    std::mutex m_reportMutex;
    WalkReport m_report;
};

} // namespace

WalkReport WalkTree(const std::string &root, const WalkOptions &options,
                    const std::function<void(const WalkItem &)> &visit)
{
    return Walk(options, visit).run(root);
}

} // namespace InfoSystem
