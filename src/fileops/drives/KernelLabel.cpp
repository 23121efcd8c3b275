#include "KernelLabel.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace KernelLabel {
namespace {

enum class Unit { Bytes, Utf16 };

struct Field {
    std::string_view fsType;
    size_t length;
    Unit unit;
};

// The label fields of the common file systems: bytes of the UTF-8 text, or UTF-16
// code units where the file system stores UTF-16.
constexpr Field kFields[] = {
    {"vfat", 11, Unit::Bytes},   {"msdos", 11, Unit::Bytes},  {"fat", 11, Unit::Bytes},
    {"exfat", 11, Unit::Utf16},  {"ext2", 16, Unit::Bytes},   {"ext3", 16, Unit::Bytes},
    {"ext4", 16, Unit::Bytes},   {"xfs", 12, Unit::Bytes},    {"btrfs", 255, Unit::Bytes},
    {"ntfs", 128, Unit::Utf16},  {"ntfs3", 128, Unit::Utf16}, {"f2fs", 512, Unit::Utf16},
};

} // namespace

bool fits(const std::string &fsType, const std::string &label)
{
    // The kernel's interface takes at most FSLABEL_MAX bytes with the closing NUL; a
    // NUL inside would end the label early.
    if (label.size() >= FSLABEL_MAX || label.find('\0') != std::string::npos)
        return false;
    for (const Field &field : kFields) {
        if (field.fsType != fsType)
            continue;
        if (field.unit == Unit::Bytes)
            return label.size() <= field.length;
        return size_t(QString::fromUtf8(label.data(), qsizetype(label.size())).size()) <= field.length;
    }
    return true;
}

int write(const std::string &mountPoint, const std::string &label)
{
    if (label.size() >= FSLABEL_MAX)
        return EINVAL;
    const int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    // The kernel reads a whole FSLABEL_MAX buffer whatever the label's length.
    char buffer[FSLABEL_MAX] = {};
    std::memcpy(buffer, label.data(), label.size());
    int result = ::ioctl(fd, FS_IOC_SETFSLABEL, buffer) == 0 ? 0 : errno;
    // The file system only marks its superblock dirty: a medium pulled out next would
    // lose the new label.
    if (result == 0 && ::syncfs(fd) != 0)
        result = errno;
    ::close(fd);
    return result;
}

} // namespace KernelLabel
