#include "TreeWalker.h"

#include "Path.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
        : m_options(options), m_visit(visit), m_buffer(kBufferSize)
    {
    }

    WalkReport run(const std::string &root)
    {
        m_pending.push_back(MainB::WithoutTrailingSlash(root));
        bool first = true;
        while (!m_pending.empty()) {
            if (cancelled()) {
                m_report.cancelled = true;
                break;
            }
            std::string folder = std::move(m_pending.back());
            m_pending.pop_back();
            readFolder(folder, first);
            first = false;
        }
        return m_report;
    }

private:
    bool cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }

    void unreadable(const std::string &folder, int err)
    {
        if (m_report.unreadableFolders++ == 0) {
            m_report.firstErrno = err;
            m_report.firstUnreadable = folder;
        }
    }

    // Reads one folder to its end and closes it before any subfolder is opened, so the
    // walk holds one descriptor whatever the depth.
    void readFolder(const std::string &folder, bool isRoot)
    {
        if (m_options.onFolder)
            m_options.onFolder(folder);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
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
        if (isRoot)
            m_rootDevice = st.st_dev;
        else if (!m_options.otherFileSystems && st.st_dev != m_rootDevice) {
            ::close(fd); // a mount point: another file system, visited but not entered
            return;
        }
        const size_t firstChild = m_pending.size();
        for (;;) {
            const ssize_t n = ::getdents64(fd, m_buffer.data(), m_buffer.size());
            if (n < 0) {
                unreadable(folder, errno);
                break;
            }
            if (n == 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *entry = reinterpret_cast<const LinuxDirent *>(m_buffer.data() + at);
                at += entry->d_reclen;
                if (isDotOrDotDot(entry->d_name))
                    continue;
                visitEntry(fd, folder, entry->d_name, entry->d_type);
            }
            if (cancelled())
                break;
        }
        ::close(fd);
        // The subfolders come off the stack in the order the folder listed them.
        std::reverse(m_pending.begin() + std::ptrdiff_t(firstChild), m_pending.end());
    }

    void visitEntry(int fd, const std::string &folder, const char *name, unsigned char type)
    {
        bool isFolder = type == DT_DIR;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        m_visit(WalkItem{fd, folder, name, isFolder});
        if (isFolder && m_options.subfolders)
            m_pending.push_back(MainB::AddPathSeparator(folder) + name);
    }

    const WalkOptions &m_options;
    const std::function<void(const WalkItem &)> &m_visit;
    std::vector<char> m_buffer;
    std::vector<std::string> m_pending;
    dev_t m_rootDevice = 0;
    WalkReport m_report;
};

} // namespace

WalkReport WalkTree(const std::string &root, const WalkOptions &options,
                    const std::function<void(const WalkItem &)> &visit)
{
    return Walk(options, visit).run(root);
}

} // namespace InfoSystem
