#pragma once
// The system calls the file-operation engine makes, behind one small interface so
// that tests can put faults (disk full, I/O errors, refused access, vanishing files)
// at any point of a copy, move or delete. Every call follows the system-call
// convention: -1 (or a negative count) with errno set on failure.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class FileIo
{
public:
    virtual ~FileIo() = default;

    virtual int lstat(const std::string &path, struct stat &st) = 0;
    // Follows symbolic links: used for the destination folder only.
    virtual int stat(const std::string &path, struct stat &st) = 0;
    virtual int fstat(int fd, struct stat &st) = 0;
    // Opens a file for reading without following a final symbolic link.
    virtual int openRead(const std::string &path) = 0;
    // Creates a new file for writing; fails with EEXIST when the name is taken.
    virtual int createExclusive(const std::string &path, mode_t mode) = 0;
    // Creates a file without a name in folder (O_TMPFILE); it vanishes when closed unless
    // linkUnnamed gives it one. EOPNOTSUPP (or EISDIR, EINVAL) where the file system cannot.
    virtual int createUnnamed(const std::string &folder, mode_t mode) = 0;
    // Gives the unnamed file of fd the name path; EEXIST when the name is taken.
    virtual int linkUnnamed(int fd, const std::string &path) = 0;
    virtual ssize_t read(int fd, void *buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void *buffer, size_t size) = 0;
    // The kernel's fast paths: in-kernel copy, sendfile and a reflink clone.
    virtual ssize_t copyFileRange(int in, int out, size_t size) = 0;
    virtual ssize_t sendFile(int out, int in, size_t size) = 0;
    virtual int cloneFile(int out, int in) = 0;
    // lseek, with SEEK_DATA and SEEK_HOLE to find the holes of a sparse file.
    virtual off_t seek(int fd, off_t offset, int whence) = 0;
    virtual int truncate(int fd, off_t size) = 0;
    // Flushes everything written to the file system that holds path, data and names
    // (syncfs): one call makes a whole batch of copies durable.
    virtual int syncFileSystem(const std::string &path) = 0;
    virtual int close(int fd) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
    virtual int futimens(int fd, const struct timespec times[2]) = 0;
    // Permission and times of a path itself (a folder, or a link's own times).
    virtual int chmod(const std::string &path, mode_t mode) = 0;
    virtual int setTimes(const std::string &path, const struct timespec times[2]) = 0;
    virtual int mkdir(const std::string &path, mode_t mode) = 0;
    virtual int symlink(const std::string &target, const std::string &path) = 0;
    virtual int readlink(const std::string &path, std::string &target) = 0;
    // A further name for an existing file (a hard link).
    virtual int link(const std::string &existing, const std::string &path) = 0;
    // Renames; with replace false an existing target is never overwritten (EEXIST).
    virtual int rename(const std::string &from, const std::string &to, bool replace) = 0;
    virtual int unlink(const std::string &path) = 0;
    virtual int rmdir(const std::string &path) = 0;
    // The names in a folder (without "." and ".."); a symbolic link is not followed.
    virtual int listDirectory(const std::string &path, std::vector<std::string> &names) = 0;
    // The canonical absolute path (symbolic links resolved).
    virtual int realPath(const std::string &path, std::string &resolved) = 0;
    // Moves the item into the freedesktop Trash; message receives the reason of a failure.
    virtual int trash(const std::string &path, std::string &message) = 0;
};

// The real calls.
class SystemFileIo : public FileIo
{
public:
    int lstat(const std::string &path, struct stat &st) override;
    int stat(const std::string &path, struct stat &st) override;
    int fstat(int fd, struct stat &st) override;
    int openRead(const std::string &path) override;
    int createExclusive(const std::string &path, mode_t mode) override;
    int createUnnamed(const std::string &folder, mode_t mode) override;
    int linkUnnamed(int fd, const std::string &path) override;
    ssize_t read(int fd, void *buffer, size_t size) override;
    ssize_t write(int fd, const void *buffer, size_t size) override;
    ssize_t copyFileRange(int in, int out, size_t size) override;
    ssize_t sendFile(int out, int in, size_t size) override;
    int cloneFile(int out, int in) override;
    off_t seek(int fd, off_t offset, int whence) override;
    int truncate(int fd, off_t size) override;
    int syncFileSystem(const std::string &path) override;
    int close(int fd) override;
    int fchmod(int fd, mode_t mode) override;
    int fchown(int fd, uid_t owner, gid_t group) override;
    int futimens(int fd, const struct timespec times[2]) override;
    int chmod(const std::string &path, mode_t mode) override;
    int setTimes(const std::string &path, const struct timespec times[2]) override;
    int mkdir(const std::string &path, mode_t mode) override;
    int symlink(const std::string &target, const std::string &path) override;
    int readlink(const std::string &path, std::string &target) override;
    int link(const std::string &existing, const std::string &path) override;
    int rename(const std::string &from, const std::string &to, bool replace) override;
    int unlink(const std::string &path) override;
    int rmdir(const std::string &path) override;
    int listDirectory(const std::string &path, std::vector<std::string> &names) override;
    int realPath(const std::string &path, std::string &resolved) override;
    int trash(const std::string &path, std::string &message) override;
};

// The shared instance of the real calls.
FileIo &systemFileIo();
