/*
 * Writes a file under a unique temporary name in its folder and renames it to its final name in
 * commit. Until then, discard (also run by the destructor) closes and removes the temporary file.
 * A process-wide injected errno lets tests make every write fail.
 */
#include "OutputFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> g_injectedWriteError{0};

std::string temporaryName()
{
    // Each thread has its own generator, so no lock is needed.
    static thread_local std::mt19937 random{std::random_device{}()};
    return ".nx7-" + std::to_string(random() % 1000000000u) + ".part";
}

mode_t processUmask()
{
    // umask can only be read by setting it, so it is set to 0 and restored once, and the value is
    // cached.
    static const mode_t value = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
    }();
    return value;
}

} // namespace

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::failWritesWith(int err)
{
    g_injectedWriteError = err;
}

bool OutputFile::create(int folderFd, const std::string &name)
{
    discard();
    m_folder = folderFd;
    m_name = name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = temporaryName();
        // O_EXCL together with O_NOFOLLOW never reuses an existing name, not even a link. Only a
        // name clash leads to another try, up to 100 tries.
        m_fd = openat(folderFd, m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    return m_fd >= 0;
}

bool OutputFile::write(const uint8_t *data, size_t size)
{
    if (const int err = g_injectedWriteError.load()) {
        errno = err;
        return false;
    }
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool OutputFile::commit(std::optional<int64_t> modified, std::optional<mode_t> mode)
{
    // Keeps the permission bits only, minus the umask: with umask 022, mode 0100755 gives 0755,
    // and no mode gives 0644.
    if (fchmod(m_fd, mode.value_or(0666) & 0777 & ~processUmask()) != 0)
        return false;
    if (modified) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(*modified), 0}};
        futimens(m_fd, times);
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        return false;
    }
    m_fd = -1;
    // If the rename fails, m_temporary stays set, so discard removes the temporary file.
    if (renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0)
        return false;
    m_temporary.clear();
    return true;
}

void OutputFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        unlinkat(m_folder, m_temporary.c_str(), 0);
    m_temporary.clear();
}
