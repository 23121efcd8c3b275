/*
 * Opens a path only if it is a regular file and keeps the descriptor and size, closing the
 * descriptor unless it was handed to a QFile. ReadFileHead uses it to read at most a given number
 * of bytes from the start. Failures become RunError: the errno code when one is set, else 75.
 */
#include "RegularFile.h"

#include "RunError.h"
#include "core/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Viewers {

RegularFile::RegularFile(const std::string &path)
{
    struct stat st {};
    std::string reason;
    int error = 0;
    m_fd = ::RegularFile::open(path, st, reason, &error);
    if (m_fd < 0) {
        if (error != 0)
            RunError::throwErrno(error, path);
        throw RunError(75, path); // there, but a folder, FIFO, device or socket
    }
    // The size is the one seen at open; ReadFileHead corrects it if the file turns out shorter.
    m_size = uint64_t(st.st_size);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RegularFile::handTo(QFile &device)
{
    // With AutoCloseHandle the QFile closes the descriptor, so m_fd becomes -1 and the destructor
    // does not close it again. If open fails, this object still owns the descriptor.
    if (!device.open(m_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw RunError(75);
    m_fd = -1;
}

FileHead ReadFileHead(const std::string &path, uint64_t maxBytes)
{
    RegularFile file(path);
    FileHead head;
    head.fileSize = file.size();
    // The buffer is the smaller of maxBytes and the file size, so a file of 10 bytes with a limit
    // of 20000 reads 10.
    head.bytes.resize(size_t(std::min(maxBytes, file.size())));
    size_t done = 0;
    while (done < head.bytes.size()) {
        const ssize_t n = ::read(file.fd(), head.bytes.data() + done, head.bytes.size() - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RunError::throwErrno(errno, path);
        if (n == 0) {
            head.fileSize = done; // the file shrank meanwhile: show what is there
            break;
        }
        done += size_t(n);
    }
    // The buffer is cut to the bytes actually read, in case the file shrank.
    head.bytes.resize(done);
    return head;
}

} // namespace Viewers
