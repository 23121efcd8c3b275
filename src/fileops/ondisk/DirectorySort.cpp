/*
 * Sorts a folder's entries on disk by rewriting the order in which they are stored, on FAT-family
 * mounts. sortFolder checks the mount and first puts back any sort left half-done by a process
 * that has ended. It reads each entry's size and write time and orders the names with SortedNames.
 * RewriteEntryOrder then moves the entries into a hidden folder and renames them back one by one
 * in that order. Errors come back as errno values; KelFileSort turns them into the last error and
 * 1.
 */
#include "DirectorySort.h"

#include "Drives.h"
#include "FileIo.h"
#include "NameCodec.h"
#include "Path.h"
#include "SafeRename.h"
#include "helperlib/HelperLib.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace OnDisk {
namespace {

int compareNames(const SortEntry &a, const SortEntry &b)
{
    const int shown = QString::compare(NameCodec::display(a.name), NameCodec::display(b.name), Qt::CaseInsensitive);
    // Ties of the shown, case-insensitive name fall back to the raw bytes, so two different names
    // never compare equal and the order is fixed.
    return shown != 0 ? shown : a.name.compare(b.name);
}

std::string extensionOf(const std::string &name)
{
    std::string base, ext;
    HelperLib::TavSplitFileExt(name, base, ext);
    return ext;
}

// The first sector of a FUSE block device names its file system.
bool deviceHoldsFat(const std::string &device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char sector[512] = {};
    // Reads 512 bytes at offset 0; a short read counts as no FAT. The marks checked are the exFAT
    // label at offset 3 and the FAT12/16 and FAT32 type fields.
    const bool read = ::pread(fd, sector, sizeof sector, 0) == ssize_t(sizeof sector);
    ::close(fd);
    return read
        && (std::memcmp(sector + 3, "EXFAT   ", 8) == 0 || std::memcmp(sector + 0x36, "FAT", 3) == 0
            || std::memcmp(sector + 0x52, "FAT32", 5) == 0);
}

constexpr char kSortStem[] = ".nx7-sort";

// The process that made a hidden sort folder ".nx7-sort-<pid>-<n>" is gone.
bool leftByDeadSort(const std::string &name)
{
    const std::string prefix = std::string(kSortStem) + "-";
    if (!name.starts_with(prefix))
        return false;
    // atol stops at the "-" after the pid: ".nx7-sort-4321-2" gives 4321. Only ESRCH counts as
    // gone, so a live process of another user (EPERM) is left alone.
    const pid_t pid = pid_t(std::atol(name.c_str() + prefix.size()));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

int RecoverInterruptedSorts(FileIo &io, const std::string &folder)
{
    std::vector<std::string> names;
    if (io.listDirectory(folder, names) != 0)
        return errno;
    const std::string base = MainB::AddPathSeparator(folder);
    for (const std::string &name : names) {
        if (!leftByDeadSort(name))
            continue;
        const std::string hidden = MainB::AddPathSeparator(base + name);
        std::vector<std::string> inside;
        if (io.listDirectory(base + name, inside) != 0)
            return errno;
        for (const std::string &entry : inside) {
            // Each entry left inside is moved back into folder; the hidden folder is removed only
            // after all of them, and the first error ends the recovery.
            if (io.rename(hidden + entry, base + entry, false) != 0)
                return errno;
        }
        if (io.rmdir(base + name) != 0)
            return errno;
    }
    return 0;
}

std::vector<std::string> SortedNames(std::vector<SortEntry> entries, int key, bool descending)
{
    const auto less = [key](const SortEntry &a, const SortEntry &b) {
        int order = 0;
        switch (key) {
        case SortByExtension:
            order = QString::compare(NameCodec::display(extensionOf(a.name)), NameCodec::display(extensionOf(b.name)),
                                     Qt::CaseInsensitive);
            break;
        // The expression gives -1, 0 or 1, as false and true convert to 0 and 1.
        case SortBySize: order = a.size < b.size ? -1 : a.size > b.size; break;
        case SortByTime: order = a.writeTime < b.writeTime ? -1 : a.writeTime > b.writeTime; break;
        default: break;
        }
        // Equal keys fall back to the name order; sorting by name (any other key) uses it alone.
        return (order != 0 ? order : compareNames(a, b)) < 0;
    };
    std::sort(entries.begin(), entries.end(), less);
    if (descending)
        std::reverse(entries.begin(), entries.end());
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (SortEntry &entry : entries)
        names.push_back(std::move(entry.name));
    return names;
}

bool KeepsStoredOrder(const Drive &mount)
{
    static const std::set<std::string> kFatFamily{"vfat", "msdos", "exfat", "fuse.fusefat", "fuse.exfat",
                                                  "fuse.exfat-fuse"};
    if (kFatFamily.count(mount.fsType))
        return true;
    // fuseblk does not say which file system is mounted, so the device's first sector decides.
    return mount.fsType == "fuseblk" && deviceHoldsFat(mount.source);
}

bool MovesFolders(const Drive &mount)
{
    // sortFolder leaves folders out of the sort on any FUSE mount, so they stay where they are
    // stored.
    return !mount.fsType.starts_with("fuse");
}

int RewriteEntryOrder(FileIo &io, const std::string &folder, const std::vector<std::string> &order,
                      std::string &stranded)
{
    stranded.clear();
    std::vector<std::string> listed;
    if (io.listDirectory(folder, listed) != 0)
        return errno;
    const std::set<std::string> named(order.begin(), order.end());
    std::vector<std::string> stored; // the entries to move, in the order they are stored
    for (const std::string &name : listed) {
        if (named.count(name))
            stored.push_back(name);
    }
    // Every name in order must still be listed, or the counts differ; duplicates in order would
    // differ too, as the set keeps one of each.
    if (stored.size() != order.size())
        return EINVAL; // the folder changed since its entries were read
    const std::string base = MainB::AddPathSeparator(folder);
    std::string hidden;
    // The lambda creates the candidate folder with mode 0700 and reports errno; hidden receives
    // the name that was made.
    if (const int err = MakeUnderFreeName(kSortStem, [&](const std::string &name) {
            return io.mkdir(base + name, 0700) == 0 ? 0 : errno;
        }, hidden))
        return err;
    const std::string inside = MainB::AddPathSeparator(base + hidden);

    std::set<std::string> away; // the entries in the hidden folder now
    int failure = 0;
    // Phase one moves the entries out in stored order and stops at the first failure; away tracks
    // which are inside.
    for (const std::string &name : stored) {
        if (io.rename(base + name, inside + name, false) != 0) {
            failure = errno;
            break;
        }
        away.insert(name);
    }
    // Phase two brings them back in the sorted order, so the folder receives them one after
    // another in that order.
    for (size_t i = 0; failure == 0 && i < order.size(); ++i) {
        if (io.rename(inside + order[i], base + order[i], false) != 0)
            failure = errno;
        else
            away.erase(order[i]);
    }
    // After a failure everything goes back, in the order it was stored.
    for (const std::string &name : stored) {
        // Entries still away after a failure in either phase are moved back in stored order.
        if (away.count(name) && io.rename(inside + name, base + name, false) == 0)
            away.erase(name);
    }
    // Some entries could not be brought back: stranded names the hidden folder that still holds
    // them, and that folder is kept.
    if (!away.empty()) {
        stranded = base + hidden;
        return failure;
    }
    // A failed rmdir is reported only when the moves succeeded; an earlier error takes precedence.
    if (io.rmdir(base + hidden) != 0 && failure == 0)
        failure = errno;
    return failure;
}

} // namespace OnDisk

namespace HelperLib {

namespace {

// The sort itself: 0 or an errno value.
int sortFolder(const std::string &folder, unsigned flags, int key, std::string &stranded)
{
    // Mounts outside the FAT family give EOPNOTSUPP before anything is touched.
    const Drive mount = Drives::mountOf(folder);
    if (!OnDisk::KeepsStoredOrder(mount))
        return EOPNOTSUPP;
    FileIo &io = systemFileIo();
    // Recovery runs first, so entries stranded by an ended sort are back in folder before it is
    // listed.
    if (const int err = OnDisk::RecoverInterruptedSorts(io, folder))
        return err;
    std::vector<std::string> names;
    if (io.listDirectory(folder, names) != 0)
        return errno;
    std::vector<OnDisk::SortEntry> entries;
    for (std::string &name : names) {
        struct stat st {};
        // lstat sorts a symbolic link as itself, by its own size and time.
        if (io.lstat(MainB::AddPathSeparator(folder) + name, st) != 0)
            return errno;
        if (S_ISDIR(st.st_mode) && !OnDisk::MovesFolders(mount))
            continue;
        // The write time in nanoseconds: seconds times 10^9 plus the nanosecond part.
        entries.push_back({std::move(name), uint64_t(st.st_size),
                           int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    return OnDisk::RewriteEntryOrder(io, folder, OnDisk::SortedNames(std::move(entries), key, flags & SortDescending),
                                     stranded);
}

} // namespace

int KelFileSort(const std::string &folder, unsigned flags, int key, std::string &stranded)
{
    // stranded stays empty unless RewriteEntryOrder leaves entries in a hidden folder.
    stranded.clear();
    const int err = sortFolder(folder, flags, key, stranded);
    if (err == 0)
        return 0;
    KelSetLastErr(err);
    return 1;
}

} // namespace HelperLib
