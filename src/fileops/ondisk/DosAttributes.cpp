/*
 * Reads and writes the DOS attribute bits of a path. ReadDosAttributes takes directory and
 * read-only from the lstat mode, then takes hidden, system and archive from the first source that
 * answers: the FAT driver's byte, then the "user.DOSATTRIB" record, then the list's rules.
 * WriteDosAttributes sets the whole byte through the driver on FAT. Elsewhere it writes a new
 * record only when hidden, system or archive change, then brings read-only in line with chmod.
 */
#include "DosAttributes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace OnDisk {
namespace {

const char kXattrName[] = "user.DOSATTRIB";
// kWritable is 1|2|4|32 = 0x27, so a write never touches ATTR_DIR or any other bit.
constexpr uint32_t kKept = ATTR_HIDDEN | ATTR_SYS | ATTR_ARCH;
constexpr uint32_t kWritable = ATTR_RO | kKept;
// Samba's version 3 record: valid_flags says only the attribute is meaningful.
constexpr uint16_t kVersion = 3;
constexpr uint32_t kValidAttrib = 1;

bool isDotName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // Looks only at the last path component; a path without a slash is checked from its start.
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0;
}

void putLe(std::string &out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The FAT attribute byte through the FAT driver; absent where the file system has
// none. Only files and folders are opened: opening a device may act on it.
class FatAttributes
{
public:
    FatAttributes(const std::string &path, const struct stat &st)
        : m_fd(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)
                   ? ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                   : -1)
    {
        // The byte is absent when nothing was opened (not a file or folder) or when the driver's
        // ioctl fails, as it does off FAT, so the caller falls through to the next source.
        m_present = m_fd >= 0 && ::ioctl(m_fd, FAT_IOCTL_GET_ATTRIBUTES, &m_bits) == 0;
    }
    ~FatAttributes()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool present() const { return m_present; }
    uint32_t bits() const { return m_bits; }
    int set(uint32_t bits) { return ::ioctl(m_fd, FAT_IOCTL_SET_ATTRIBUTES, &bits) == 0 ? 0 : errno; }

private:
    int m_fd;
    uint32_t m_bits = 0;
    bool m_present = false;
};

uint32_t listRules(const std::string &path, const struct stat &st)
{
    uint32_t bits = isDotName(path) ? ATTR_HIDDEN : 0;
    if (S_ISREG(st.st_mode))
        bits |= ATTR_ARCH;
    else if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode))
        bits |= ATTR_SYS;
    return bits;
}

bool storedAttrib(const std::string &path, uint32_t &bits)
{
    char buffer[256];
    // A missing record, or one longer than the 256-byte buffer, makes lgetxattr fail, and the
    // list's rules apply.
    const ssize_t n = ::lgetxattr(path.c_str(), kXattrName, buffer, sizeof buffer);
    return n > 0 && DecodeDosAttrib(std::string(buffer, size_t(n)), bits);
}

} // namespace

std::string EncodeDosAttrib(uint32_t attributes)
{
    // Two hex digits keep the text with its NUL at 5 bytes, so every later field
    // falls on the offsets NDR's alignment gives (version at 6, the record at 12).
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02x", unsigned(attributes & 0xFF));
    // "0x22" and its NUL. The whole record ends up 56 bytes: the attribute at 16, ea_size at 20,
    // then four 8-byte fields from 24 to 55.
    std::string blob(hex, 5);
    blob += '\0';                   // alignment of the uint16 version
    putLe(blob, kVersion, 2);
    putLe(blob, kVersion, 2);       // the union's level
    putLe(blob, 0, 2);              // alignment of the record
    putLe(blob, kValidAttrib, 4);
    putLe(blob, attributes, 4);
    putLe(blob, 0, 4);              // ea_size
    putLe(blob, 0, 8);              // size
    putLe(blob, 0, 8);              // alloc_size
    putLe(blob, 0, 8);              // create_time
    putLe(blob, 0, 8);              // change_time
    return blob;
}

bool DecodeDosAttrib(const std::string &blob, uint32_t &attributes)
{
    // Only the text before the first NUL is read, so the binary fields of any version are ignored.
    // "0x22" gives 0x22, while "0x", "0x2g" or text without the prefix are refused.
    const std::string text = blob.substr(0, blob.find('\0'));
    if (text.size() < 3 || text.compare(0, 2, "0x") != 0)
        return false;
    char *end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 2, &end, 16);
    if (*end != '\0')
        return false;
    attributes = uint32_t(value);
    return true;
}

uint32_t ReadDosAttributes(const std::string &path, const struct stat &st)
{
    uint32_t bits = S_ISDIR(st.st_mode) ? ATTR_DIR : 0;
    if (!(st.st_mode & S_IWUSR) && !S_ISLNK(st.st_mode))
        bits |= ATTR_RO;
    if (S_ISLNK(st.st_mode))
        return bits | listRules(path, st);
    if (const FatAttributes fat(path, st); fat.present())
        return bits | (fat.bits() & kKept);
    uint32_t stored = 0;
    if (storedAttrib(path, stored))
        return bits | (stored & kKept) | (isDotName(path) ? ATTR_HIDDEN : 0);
    return bits | listRules(path, st);
}

int WriteDosAttributes(const std::string &path, const struct stat &st, uint32_t bits)
{
    if (S_ISLNK(st.st_mode))
        return EPERM;
    bits &= kWritable;
    if (FatAttributes fat(path, st); fat.present())
        return fat.bits() == ((fat.bits() & ~kWritable) | bits) ? 0 : fat.set((fat.bits() & ~kWritable) | bits);

    const uint32_t current = ReadDosAttributes(path, st);
    // The record is written only when a kept bit changes; a change of read-only alone goes
    // straight to chmod.
    if ((current & kKept) != (bits & kKept)) {
        if (isDotName(path) && !(bits & ATTR_HIDDEN))
            return EPERM;
        const std::string blob = EncodeDosAttrib((bits & kWritable) | (current & ATTR_DIR));
        if (::lsetxattr(path.c_str(), kXattrName, blob.data(), blob.size(), 0) != 0)
            return errno == ENOTSUP ? EOPNOTSUPP : errno;
    }
    const mode_t mode = st.st_mode & 07777;
    // Read-only clears every write bit, so 0664 becomes 0444. Clearing it adds only the owner's,
    // so 0444 becomes 0644, and a mode the owner can already write stays as it is.
    const mode_t wanted = (bits & ATTR_RO) ? mode & ~mode_t(0222) : (mode & S_IWUSR ? mode : mode | S_IWUSR);
    if (wanted != mode && ::chmod(path.c_str(), wanted) != 0)
        return errno;
    return 0;
}

} // namespace OnDisk
