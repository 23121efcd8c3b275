#include "DriveFacts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <thread>

namespace InfoSystem {
namespace {

bool isOneOf(const std::string &value, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool startsWith(const std::string &s, std::string_view prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The sysfs folder of the block device behind source, and of the whole disk it is a
// part of ("sda1" -> ".../sda"); empty when source is no block device.
struct BlockDevice {
    std::string device; // /sys/.../sda1
    std::string disk;   // /sys/.../sda
};

BlockDevice blockDeviceOf(const std::string &source)
{
    char resolved[PATH_MAX];
    if (!startsWith(source, "/dev/") || !realpath(source.c_str(), resolved))
        return {};
    const std::string name = std::string(resolved).substr(std::string(resolved).rfind('/') + 1);
    char sysPath[PATH_MAX];
    if (!realpath(("/sys/class/block/" + name).c_str(), sysPath))
        return {};
    BlockDevice block{sysPath, sysPath};
    // A partition has no queue of its own; its disk is the folder above.
    std::ifstream partition(block.device + "/partition");
    if (partition)
        block.disk = block.device.substr(0, block.device.rfind('/'));
    return block;
}

uint64_t readNumber(const std::string &path)
{
    std::ifstream in(path);
    uint64_t value = 0;
    in >> value;
    return in ? value : 0;
}

// File systems that keep names as Unicode and compare them ignoring case.
bool isWindowsFamily(const std::string &fs)
{
    return isOneOf(fs, {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "hfsplus", "cifs", "smb3", "smbfs"});
}

struct MountAnswer {
    std::optional<DiskFacts> disk;
    std::optional<VolumeFacts> volume;
};

MountAnswer askMount(const Drive &drive)
{
    MountAnswer answer;
    struct statvfs st {};
    if (statvfs(drive.mountPoint.c_str(), &st) != 0)
        return answer;
    // Used and free as df shows them: a file system keeps blocks back for root, so
    // used + free can fall short of the total.
    answer.disk = DiskFacts{uint64_t(st.f_blocks) * st.f_frsize, uint64_t(st.f_blocks - st.f_bfree) * st.f_frsize,
                            uint64_t(st.f_bavail) * st.f_frsize, SectorSizeOf(drive.source), uint64_t(st.f_frsize)};
    VolumeFacts volume;
    volume.label = Drives::volumeLabel(drive);
    volume.fsName = drive.fsType;
    volume.serial = st.f_fsid;
    volume.maxLength = st.f_namemax;
    volume.sensitive = !isWindowsFamily(drive.fsType);
    volume.unicode = isWindowsFamily(drive.fsType) || isOneOf(drive.fsType, {"udf", "iso9660"});
    // ENODATA means ACLs are supported but this folder has none; only a refusal of the
    // attribute itself means no ACLs.
    errno = 0;
    const bool refused = getxattr(drive.mountPoint.c_str(), "system.posix_acl_access", nullptr, 0) < 0
                         && (errno == ENOTSUP || errno == EOPNOTSUPP);
    volume.acls = !refused;
    answer.volume = volume;
    return answer;
}

} // namespace

uint64_t SectorSizeOf(const std::string &source)
{
    const BlockDevice block = blockDeviceOf(source);
    return block.disk.empty() ? 0 : readNumber(block.disk + "/queue/logical_block_size");
}

int KelGetDrvType(const Drive &drive)
{
    const std::string &fs = drive.fsType;
    const std::string &source = drive.source;
    if (drive.mountPoint.empty())
        return DriveNoRoot;
    if (Drives::isNetworkFsType(fs))
        return DriveRemote;
    if (isOneOf(fs, {"iso9660", "udf"}) || startsWith(source, "/dev/sr"))
        return DriveCdRom;
    if (isOneOf(fs, {"tmpfs", "ramfs"}) || startsWith(source, "/dev/zram") || startsWith(source, "/dev/ram"))
        return DriveRamDisk;
    if (startsWith(source, "/dev/fd"))
        return DriveFloppy35;
    const BlockDevice block = blockDeviceOf(source);
    if (!block.disk.empty()
        && (readNumber(block.disk + "/removable") == 1 || block.disk.find("/usb") != std::string::npos))
        return DriveRemovable;
    return DriveFixed;
}

DriveFacts FactsOf(const Drive &drive, int timeoutMs)
{
    DriveFacts facts;
    facts.type = KelGetDrvType(drive);

    // The thread may outlive this call when the mount hangs: it owns what it touches.
    struct Probe {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        MountAnswer answer;
    };
    auto probe = std::make_shared<Probe>();
    std::thread([probe, drive] {
        MountAnswer answer = askMount(drive);
        std::lock_guard lock(probe->mutex);
        probe->answer = std::move(answer);
        probe->finished = true;
        probe->done.notify_all();
    }).detach();
    std::unique_lock lock(probe->mutex);
    if (!probe->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return probe->finished; }))
        return facts; // the mount did not answer
    facts.disk = probe->answer.disk;
    facts.volume = probe->answer.volume;
    if (!facts.disk && facts.type != DriveRemote)
        facts.type = DriveNoRoot; // the mount point cannot be asked: no root there
    return facts;
}

} // namespace InfoSystem
