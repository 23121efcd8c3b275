/*
 * Opens a path for reading without blocking, checks that it is a regular file, then makes the
 * descriptor blocking again.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RegularFile {

int open(const std::string &path, struct stat &info, std::string &reason, int *error)
{
    int failure = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &info) != 0)
        failure = errno;
    // Set before the type check, so a folder or FIFO reports 0 here.
    if (error)
        *error = failure;
    if (failure != 0) {
        reason = std::strerror(failure);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file (a FIFO, device or socket)";
        ::close(fd);
        return -1;
    }
    // After this, reads wait for data as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace RegularFile
