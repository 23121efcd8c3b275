/*
 * Carries out each FileIo call with the matching Linux system call, and fails like that call: -1
 * (or the call's own failure value) with errno set. The exception is the move to the Trash, which
 * goes through GIO, with its GError turned into an errno and a message. Several wrappers add
 * O_NOFOLLOW or AT_SYMLINK_NOFOLLOW so that a symbolic link at the last component is acted on
 * itself or refused, never followed.
 */
#include "FileIo.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace {

// Errors outside the G_IO_ERROR domain, and codes with no close errno, all become EIO.
int errnoOfGioError(const GError *error)
{
    if (error->domain != G_IO_ERROR)
        return EIO;
    switch (error->code) {
    case G_IO_ERROR_NOT_FOUND: return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED: return EACCES;
    case G_IO_ERROR_READ_ONLY: return EROFS;
    case G_IO_ERROR_NO_SPACE: return ENOSPC;
    case G_IO_ERROR_FILENAME_TOO_LONG: return ENAMETOOLONG;
    case G_IO_ERROR_NOT_SUPPORTED: return ENOTSUP;
    case G_IO_ERROR_CANCELLED: return ECANCELED;
    default: return EIO;
    }
}

} // namespace

int SystemFileIo::lstat(const std::string &path, struct stat &st) { return ::lstat(path.c_str(), &st); }
int SystemFileIo::stat(const std::string &path, struct stat &st) { return ::stat(path.c_str(), &st); }
int SystemFileIo::fstat(int fd, struct stat &st) { return ::fstat(fd, &st); }

int SystemFileIo::openRead(const std::string &path)
{
    // O_NOFOLLOW makes a symbolic link fail with ELOOP instead of being read through.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); // a larger read-ahead, as cp asks for
    return fd;
}

int SystemFileIo::createExclusive(const std::string &path, mode_t mode)
{
    // O_EXCL fails with EEXIST when the name already exists, so an existing file is never opened
    // for writing here.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int SystemFileIo::createUnnamed(const std::string &folder, mode_t mode)
{
    // O_TMPFILE makes a file with no name in folder. It fails on file systems that do not support
    // it, and linkUnnamed later gives the file its name.
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int SystemFileIo::linkUnnamed(int fd, const std::string &path)
{
    // AT_EMPTY_PATH needs a privilege; the /proc link works for everyone.
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    // Without the privilege, linkat reports ENOENT. Any other error, such as EEXIST for a taken
    // name, is returned at once.
    if (errno != ENOENT && errno != EPERM)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

ssize_t SystemFileIo::read(int fd, void *buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t SystemFileIo::write(int fd, const void *buffer, size_t size) { return ::write(fd, buffer, size); }

ssize_t SystemFileIo::copyFileRange(int in, int out, size_t size)
{
    // Null offsets make the kernel use and advance both descriptors' file offsets, as with read
    // and write.
    return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}

ssize_t SystemFileIo::sendFile(int out, int in, size_t size) { return ::sendfile(out, in, nullptr, size); }
int SystemFileIo::cloneFile(int out, int in) { return ::ioctl(out, FICLONE, in); }
off_t SystemFileIo::seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int SystemFileIo::truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int SystemFileIo::syncFileSystem(const std::string &path)
{
    // syncfs needs a descriptor on the file system, so the path is opened only to obtain one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int rc = ::syncfs(fd);
    // errno is saved across close so that the caller sees the syncfs error.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc;
}

int SystemFileIo::close(int fd) { return ::close(fd); }
int SystemFileIo::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int SystemFileIo::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int SystemFileIo::futimens(int fd, const struct timespec times[2]) { return ::futimens(fd, times); }
int SystemFileIo::chmod(const std::string &path, mode_t mode) { return ::chmod(path.c_str(), mode); }

int SystemFileIo::setTimes(const std::string &path, const struct timespec times[2])
{
    // AT_SYMLINK_NOFOLLOW sets the times of a symbolic link itself, not of its target.
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int SystemFileIo::mkdir(const std::string &path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

int SystemFileIo::symlink(const std::string &target, const std::string &path)
{
    return ::symlink(target.c_str(), path.c_str());
}

int SystemFileIo::readlink(const std::string &path, std::string &target)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0)
        return -1;
    // readlink adds no terminating NUL, so the buffer is cut to the returned length.
    buffer.resize(size_t(n));
    target = std::move(buffer);
    return 0;
}

int SystemFileIo::link(const std::string &existing, const std::string &path)
{
    return ::link(existing.c_str(), path.c_str());
}

int SystemFileIo::rename(const std::string &from, const std::string &to, bool replace)
{
    if (replace)
        return ::rename(from.c_str(), to.c_str());
    // RENAME_NOREPLACE fails with EEXIST when the target exists, so the check and the rename
    // happen as one step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means that the file system or kernel lacks the flag. Other errors, EEXIST
    // among them, go back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without RENAME_NOREPLACE: check, then rename (a small race window).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

int SystemFileIo::unlink(const std::string &path) { return ::unlink(path.c_str()); }
int SystemFileIo::rmdir(const std::string &path) { return ::rmdir(path.c_str()); }

int SystemFileIo::listDirectory(const std::string &path, std::vector<std::string> &names)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // After fdopendir succeeds, the DIR owns fd and closedir closes it; only on failure must fd be
    // closed here.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    // names is cleared only once the folder is open, so a failed open leaves it untouched.
    names.clear();
    // readdir returns null both at the end and on error; resetting errno before each call tells
    // them apart, since errno stays 0 only at the end.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    const int saved = errno;
    ::closedir(dir);
    errno = saved;
    return saved ? -1 : 0;
}

int SystemFileIo::realPath(const std::string &path, std::string &resolved)
{
    // With a null buffer realpath allocates the result, which must be released with free.
    char *p = ::realpath(path.c_str(), nullptr);
    if (!p)
        return -1;
    resolved = p;
    std::free(p);
    return 0;
}

int SystemFileIo::trash(const std::string &path, std::string &message)
{
    GFile *file = g_file_new_for_path(path.c_str());
    GError *error = nullptr;
    const bool ok = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (ok)
        return 0;
    message = error->message;
    // For example, G_IO_ERROR_NOT_SUPPORTED becomes ENOTSUP, and the GError's message is handed
    // back for the user.
    errno = errnoOfGioError(error);
    g_error_free(error);
    return -1;
}

FileIo &systemFileIo()
{
    // The function-local static is created once, on first use, and is shared by every caller.
    static SystemFileIo io;
    return io;
}
