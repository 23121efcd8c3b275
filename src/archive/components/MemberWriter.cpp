/*
 * Writes members below one destination folder, which open() opens and keeps. Every later call
 * starts from a dup of that root descriptor and walks the member's folders with openat and
 * O_NOFOLLOW, creating them as needed, so a link already on disk cannot redirect a write. Files go
 * through OutputFile and are renamed into place only when complete. Links are made only after
 * MemberPath confirms their target stays inside.
 */
#include "MemberWriter.h"

#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Formats errno right away, so it must be called before anything else can change errno.
std::string systemReason(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Opens (creating if needed) the folder name inside folderFd, never through a link.
int openFolderIn(int folderFd, const std::string &name, std::string &reason)
{
    int fd = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // EEXIST is accepted, so a folder that appears between the two calls is still opened.
        if (mkdirat(folderFd, name.c_str(), 0777) != 0 && errno != EEXIST) {
            reason = systemReason("cannot create the folder");
            return -1;
        }
        fd = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    // ELOOP (the name is a link) and ENOTDIR (it is a file) both mean something other than a
    // folder already holds the name.
    if (fd < 0)
        reason = errno == ELOOP || errno == ENOTDIR
            ? "refused: a symbolic link or a file is in the way of the path"
            : systemReason("cannot open the folder");
    return fd;
}

} // namespace

MemberWriter::~MemberWriter()
{
    if (m_root >= 0)
        close(m_root);
}

bool MemberWriter::open(const std::string &destination, std::string &reason)
{
    std::string path = destination.empty() ? "." : destination;
    // Create missing parents one by one (the user's own path may hold links).
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            reason = systemReason("cannot create the destination folder");
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // Unlike everything below it, the root itself is opened following links.
    m_root = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_root < 0) {
        reason = systemReason("cannot open the destination folder");
        return false;
    }
    return true;
}

// The caller must close the returned descriptor; each step closes the folder it leaves.
int MemberWriter::openParent(const std::vector<std::string> &components, std::string &reason)
{
    int fd = dup(m_root);
    for (size_t i = 0; fd >= 0 && i + 1 < components.size(); ++i) {
        const int next = openFolderIn(fd, components[i], reason);
        close(fd);
        fd = next;
    }
    return fd;
}

bool MemberWriter::existing(const std::vector<std::string> &components, struct stat &st) const
{
    int fd = dup(m_root);
    // Only existing folders are opened here, so a missing one ends the walk with false instead of
    // creating it.
    for (size_t i = 0; fd >= 0 && i + 1 < components.size(); ++i) {
        const int next = openat(fd, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const bool found = fstatat(fd, components.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    close(fd);
    return found;
}

bool MemberWriter::makeFolder(const std::vector<std::string> &components, std::string &reason)
{
    const int parent = openParent(components, reason);
    if (parent < 0)
        return false;
    const int fd = openFolderIn(parent, components.back(), reason);
    close(parent);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool MemberWriter::writeFile(const std::vector<std::string> &components, const Producer &produce,
                             std::optional<int64_t> modified, std::optional<mode_t> mode, std::string &reason)
{
    const int parent = openParent(components, reason);
    if (parent < 0)
        return false;
    OutputFile file;
    bool ok = file.create(parent, components.back());
    if (!ok) {
        reason = systemReason("cannot create the file");
    } else {
        int writeError = 0;
        // A write error is kept apart from the producer's text, so the errno of the failed write
        // is the one that gets reported.
        reason = produce([&](const uint8_t *data, size_t size) {
            if (file.write(data, size))
                return true;
            writeError = errno;
            return false;
        });
        if (writeError != 0) {
            errno = writeError;
            reason = systemReason("cannot write the file");
        }
        ok = reason.empty();
        // commit runs only when the producer reported no problem; otherwise the temporary file is
        // discarded below.
        if (ok && !file.commit(modified, mode)) {
            reason = systemReason("cannot finish the file");
            ok = false;
        }
    }
    file.discard(); // while parent, which names its folder, is still open
    close(parent);
    return ok;
}

bool MemberWriter::makeLink(const std::vector<std::string> &components, const std::string &target, std::string &reason)
{
    // The target is checked before any folder on the way to the link is created.
    if (!MemberPath::linkTargetInside(m_root, components, target, reason))
        return false;
    const int parent = openParent(components, reason);
    if (parent < 0)
        return false;
    // Any existing entry of that name is removed first; unlinkat with flag 0 leaves a folder in
    // place, and symlinkat then fails.
    unlinkat(parent, components.back().c_str(), 0);
    const bool ok = symlinkat(target.c_str(), parent, components.back().c_str()) == 0;
    if (!ok)
        reason = systemReason("cannot create the symbolic link");
    close(parent);
    return ok;
}
