#pragma once
// Opening a file the viewers show: only a regular file, opened without blocking, so
// a FIFO, a device or a vanished name under the cursor gives a message, never a hang.
#include <cstdint>
#include <string>

class QFile;

namespace Viewers {

// An open regular file; closes its descriptor when it goes.
class RegularFile
{
public:
    // Throws RunError: 53 for a missing file, 70 without permission, 75 for anything
    // that is not a regular file (folder, FIFO, device, socket).
    explicit RegularFile(const std::string &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }
    // Hands the descriptor over to device, which closes it (QFile on a descriptor:
    // a name that is not UTF-8 never passes through QString).
    void handTo(QFile &device);

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// The first bytes of a file and its whole length.
struct FileHead {
    std::string bytes;
    uint64_t fileSize = 0;
    bool truncated() const { return fileSize > bytes.size(); }
};

// Reads at most maxBytes from the start of the regular file at path (RunError as above,
// or the number of a read failure). Memory stays bounded by maxBytes whatever the file.
FileHead ReadFileHead(const std::string &path, uint64_t maxBytes);

} // namespace Viewers
