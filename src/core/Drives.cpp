/*
 * Reads the kernel's mount table afresh on each query and answers questions about mounts from it.
 * list turns real file systems into lettered drives, mountOf finds the mount that holds a path,
 * and the label, space and order queries ask the kernel about one mount. No state is kept between
 * calls, so letters follow the mount table as it stands when list runs.
 */
#include "Drives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Drives {
namespace {

struct Mount {
    std::string mountPoint, fsType, source;
};

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
std::string unescapeOctal(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, as "\040" to a blank; any
        // other backslash is copied as it is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string oct = s.substr(i + 1, 3);
            if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::strtol(oct.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::vector<Mount> readMounts()
{
    std::vector<Mount> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devNo, root, mountPoint, options, word;
        // The first six fields are fixed; optional fields follow up to the "-" separator, after
        // which come the file system type and the mount source.
        fields >> id >> parent >> devNo >> root >> mountPoint >> options;
        while (fields >> word && word != "-") {}
        Mount m;
        fields >> m.fsType >> m.source;
        m.mountPoint = unescapeOctal(mountPoint);
        m.source = unescapeOctal(m.source);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

bool isPseudo(const std::string &fs)
{
    static const std::array<std::string_view, 24> pseudo{
        "proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "mqueue", "debugfs",
        "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "ramfs",
        "fuse.gvfsd-fuse", "fuse.portal"};
    return std::find(pseudo.begin(), pseudo.end(), fs) != pseudo.end();
}

bool under(const std::string &path, const std::string &mountPoint)
{
    // A root mount point holds every absolute path; for any other the match must end at a "/", so
    // "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab".
    if (mountPoint == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, mountPoint.size(), mountPoint) == 0
        && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

std::vector<Drive> list()
{
    std::vector<Drive> drives;
    char letter = 'C';
    for (const Mount &m : readMounts()) {
        // Letters run from C to Z, so at most 24 drives are named; once Z is given, every later
        // mount is skipped.
        if (isPseudo(m.fsType) || letter > 'Z')
            continue;
        // A path mounted over again (bind mounts, stacked mounts) keeps its first letter.
        if (std::any_of(drives.begin(), drives.end(), [&](const Drive &d) { return d.mountPoint == m.mountPoint; }))
            continue;
        drives.push_back(Drive{letter++, m.mountPoint, m.fsType, m.source});
    }
    return drives;
}

std::vector<std::string> mountPoints()
{
    std::vector<std::string> points;
    for (Mount &m : readMounts())
        points.push_back(std::move(m.mountPoint));
    return points;
}

Drive mountOf(const std::string &path)
{
    // The longest mount point that holds the path; of mounts stacked on one point the
    // last one listed is the one in sight.
    Drive best{0, "/", {}, {}};
    size_t bestLength = 0;
    for (const Mount &m : readMounts())
        if (under(path, m.mountPoint) && m.mountPoint.size() >= bestLength) {
            bestLength = m.mountPoint.size();
            best = Drive{0, m.mountPoint, m.fsType, m.source};
        }
    // With no mount matching, as for a relative path, the default "/" with an empty type and
    // source is returned.
    return best;
}

std::string mountPointOfLetter(char letter)
{
    // The letter is folded to upper case and the drive list is rebuilt for each lookup, so "d" and
    // "D" give the same mount.
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Drive &d : list())
        if (d.letter == letter)
            return d.mountPoint;
    return {};
}

bool diskSpace(const std::string &path, DiskSpace &out)
{
    struct statvfs st {};
    if (statvfs(path.c_str(), &st) != 0)
        return false;
    // f_bavail counts the blocks open to unprivileged users; both products are taken in 64 bits so
    // that large volumes do not overflow.
    out.total = uint64_t(st.f_blocks) * st.f_frsize;
    out.free = uint64_t(st.f_bavail) * st.f_frsize;
    return true;
}

std::string volumeLabel(const Drive &drive)
{
    // ext4, btrfs, xfs and f2fs tell their label themselves. A network mount is not
    // opened for it: one that does not answer would hold the caller.
    if (!isNetworkFsType(drive.fsType)) {
        // O_NONBLOCK keeps the open from waiting; a failed open or ioctl falls through to the udev
        // lookup.
        const int fd = ::open(drive.mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            char buffer[FSLABEL_MAX] = {};
            const bool told = ::ioctl(fd, FS_IOC_GETFSLABEL, buffer) == 0;
            ::close(fd);
            if (told)
                return std::string(buffer, strnlen(buffer, sizeof buffer));
        }
    }
    const std::string &source = drive.source;
    if (source.empty() || source[0] != '/')
        return {};
    char device[PATH_MAX];
    // Both the source and each by-label link are resolved, so a source given through another link
    // still matches the same device node.
    if (!realpath(source.c_str(), device))
        return {};
    const std::string byLabel = "/dev/disk/by-label";
    DIR *dir = opendir(byLabel.c_str());
    if (!dir)
        return {};
    std::string label;
    // Dot entries are skipped; the first link that resolves to the device ends the search.
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        char target[PATH_MAX];
        const std::string link = byLabel + "/" + e->d_name;
        if (realpath(link.c_str(), target) && std::string_view(target) == device) {
            // udev writes blanks and other unsafe bytes as \xHH.
            const std::string raw = e->d_name;
            for (size_t i = 0; i < raw.size(); ++i) {
                // Each \xHH escape is read as two hex digits, and its four bytes are replaced by
                // that one byte.
                if (i + 3 < raw.size() && raw.compare(i, 2, "\\x") == 0) {
                    label += static_cast<char>(std::strtol(raw.substr(i + 2, 2).c_str(), nullptr, 16));
                    i += 3;
                } else {
                    label += raw[i];
                }
            }
            break;
        }
    }
    closedir(dir);
    return label;
}

bool isNetworkFsType(const std::string &fs)
{
    static const std::array<std::string_view, 12> network{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
        "fuse.sshfs", "fuse.gvfsd-fuse", "fuse.rclone", "davfs"};
    return std::find(network.begin(), network.end(), fs) != network.end();
}

bool keepsStoredOrder(int folderFd, const std::string &path)
{
    // fstatfs on the open folder gives the file system type, which is compared with these named
    // constants; only the FUSE case needs the mount table.
    constexpr long kMsdosMagic = 0x4d44, kExfatMagic = 0x2011BAB0, kFuseMagic = 0x65735546;
    struct statfs st {};
    if (fstatfs(folderFd, &st) != 0)
        return false;
    if (st.f_type == kMsdosMagic || st.f_type == kExfatMagic)
        return true;
    if (st.f_type != kFuseMagic)
        return false;
    // FUSE names its driver only in the mount table. "fuseblk" is exfat-fuse or
    // ntfs-3g, and NTFS streams its names in their stored (name) order too.
    static const std::array<std::string_view, 4> fat{"fuseblk", "fuse.exfat", "fuse.fusefat", "fuse.vfat"};
    const std::string fs = mountOf(path).fsType;
    return std::find(fat.begin(), fat.end(), fs) != fat.end();
}

} // namespace Drives
