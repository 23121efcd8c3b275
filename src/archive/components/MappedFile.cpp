/*
 * Opens a regular file through RegularFile and records its size and time, then maps it privately
 * and read-only. The descriptor is closed once the mapping exists, because the mapping stays valid
 * without it.
 */
#include "MappedFile.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstring>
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
    struct stat st;
    const int fd = RegularFile::open(path, st, m_error);
    if (fd < 0)
        return false;
    m_size = size_t(st.st_size);
    m_modified = int64_t(st.st_mtim.tv_sec);
    // An empty file is not mapped: data() stays null, size() stays 0, and open still succeeds.
    if (m_size > 0) {
        void *mapping = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping == MAP_FAILED) {
            m_error = std::strerror(errno);
            ::close(fd);
            m_size = 0;
            return false;
        }
        m_mapping = mapping;
        m_data = static_cast<const uint8_t *>(mapping);
    }
    ::close(fd);
    return true;
}
