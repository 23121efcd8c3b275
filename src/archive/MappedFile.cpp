/*
 * Maps a regular file read-only into memory and records its size and its modification time in
 * whole seconds. The mapping lasts until the destructor unmaps it.
 */
#include "MappedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::~MappedFile()
{
    if (m_mapping)
        munmap(m_mapping, m_size);
}

bool MappedFile::open(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        // errno is saved across close so the caller still sees why fstat failed.
        errno = err;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    m_size = size_t(st.st_size);
    m_modified = int64_t(st.st_mtim.tv_sec);
    // An empty file gets no mapping, because mmap rejects a zero length, yet open still succeeds.
    if (m_size > 0) {
        void *mapping = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping == MAP_FAILED) {
            const int err = errno;
            ::close(fd);
            errno = err;
            m_size = 0;
            return false;
        }
        m_mapping = mapping;
        m_data = static_cast<const uint8_t *>(mapping);
    }
    ::close(fd);
    return true;
}
