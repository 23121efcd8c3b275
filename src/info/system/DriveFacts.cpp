#include "DriveFacts.h"

#include <algorithm>
#include <array>
#include <atomic>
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

std::atomic<StatVfsCall> &statVfsCall()
{
    static std::atomic<StatVfsCall> call{nullptr};
    return call;
}

struct MountAnswer {
    std::optional<DiskFacts> disk;
    std::optional<VolumeFacts> volume;
};

MountAnswer askMount(const Drive &drive)
{
    MountAnswer answer;
    struct statvfs st {};
    const StatVfsCall call = statVfsCall().load();
    if ((call ? call : &::statvfs)(drive.mountPoint.c_str(), &st) != 0)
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

void SetStatVfsCall(StatVfsCall call)
{
    statVfsCall().store(call);
}

std::vector<DriveFacts> FactsOf(const std::vector<Drive> &drives, int timeoutMs)
{
    // A probe's thread may outlive this call when its mount hangs: it owns what it
    // touches, and the shared state only counts the answers.
    struct Answers {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::optional<MountAnswer>> answers;
        size_t pending = 0;
    };
    auto shared = std::make_shared<Answers>();
    shared->answers.resize(drives.size());
    shared->pending = drives.size();
    for (size_t i = 0; i < drives.size(); ++i) {
        std::thread([shared, i, drive = drives[i]] {
            MountAnswer answer = askMount(drive);
            std::lock_guard lock(shared->mutex);
            shared->answers[i] = std::move(answer);
            --shared->pending;
            shared->done.notify_all();
        }).detach();
    }
    std::vector<DriveFacts> facts(drives.size());
    for (size_t i = 0; i < drives.size(); ++i)
        facts[i].type = KelGetDrvType(drives[i]);
    std::unique_lock lock(shared->mutex);
    shared->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return shared->pending == 0; });
    for (size_t i = 0; i < drives.size(); ++i) {
        if (!shared->answers[i])
            continue; // the mount did not answer: its sizes stay unknown, its kind stands
        facts[i].disk = shared->answers[i]->disk;
        facts[i].volume = shared->answers[i]->volume;
        if (!facts[i].disk && facts[i].type != DriveRemote)
            facts[i].type = DriveNoRoot; // the mount point cannot be asked: no root there
    }
    return facts;
}

DriveFacts FactsOf(const Drive &drive, int timeoutMs)
{
    return FactsOf(std::vector<Drive>{drive}, timeoutMs).front();
}

} // namespace InfoSystem
