#include "RegularFile.h"

#include "RunError.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Viewers {

RegularFile::RegularFile(const std::string &path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0)
        RunError::throwErrno(errno, path);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        RunError::throwErrno(err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        throw RunError(75, path);
    }
    // Reads of a regular file never block; plain blocking mode keeps readers simple.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_size = uint64_t(st.st_size);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RegularFile::handTo(QFile &device)
{
    if (!device.open(m_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw RunError(75);
    m_fd = -1;
}

FileHead ReadFileHead(const std::string &path, uint64_t maxBytes)
{
    RegularFile file(path);
    FileHead head;
    head.fileSize = file.size();
    head.bytes.resize(size_t(std::min(maxBytes, file.size())));
    size_t done = 0;
    while (done < head.bytes.size()) {
        const ssize_t n = ::read(file.fd(), head.bytes.data() + done, head.bytes.size() - done);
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
    head.bytes.resize(done);
    return head;
}

} // namespace Viewers
