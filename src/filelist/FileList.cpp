#include "FileList.h"

#include "Drives.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "SettingsStore.h"
#include "Wildcard.h"
#include "helperlib/HelperLib.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCapacityStep = 100;
constexpr int64_t kPumpIntervalNs = 50'000'000;

int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The entry's attributes and times; the target of a symbolic link where it exists,
// else the link itself.
bool statEntry(int dirFd, const char *name, FileEntry &e)
{
    struct statx st {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(dirFd, name, AT_STATX_SYNC_AS_STAT, mask, &st) != 0
        && statx(dirFd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &st) != 0)
        return false;
    const mode_t type = st.stx_mode & S_IFMT;
    uint32_t attr = 0;
    if (type == S_IFDIR)
        attr |= AttrFolder;
    else if (type == S_IFREG)
        attr |= AttrArchive;
    else if (type != S_IFLNK)
        attr |= AttrSystem;
    if (!(st.stx_mode & S_IWUSR))
        attr |= AttrReadOnly;
    if (name[0] == '.' && !isDotOrDotDot(name))
        attr |= AttrHidden;
    e.attributes = attr;
    e.size = type == S_IFDIR ? 0 : st.stx_size;
    e.lastWriteTime = FileTimeOf(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    e.lastAccessTime = FileTimeOf(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    e.creationTime = (st.stx_mask & STATX_BTIME) ? FileTimeOf(st.stx_btime.tv_sec, st.stx_btime.tv_nsec) : 0;
    return true;
}

} // namespace

FileList::FileList()
{
    m_entries.reserve(size_t(m_capacity) + 1);
}

void FileList::setMark(int index, bool marked)
{
    FileEntry &e = m_entries[size_t(index)];
    if (e.marked() == marked)
        return;
    e.mark = marked ? -1 : 0;
    m_markCount += marked ? 1 : -1;
    if (marked)
        m_markedSize += e.size;
    else
        m_markedSize -= e.size;
}

void FileList::clearMarks()
{
    for (FileEntry &e : m_entries)
        e.mark = 0;
    m_markCount = 0;
    m_markedSize = 0;
}

void FileList::ReadFolder(const std::string &folder, const EventPump &pump)
{
    m_entries.clear();
    m_folderCount = 0;
    m_totalSize = 0;
    m_markCount = 0;
    m_markedSize = 0;

    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    const Wildcard filter(displayFilter);
    const bool isRoot = MainB::WithoutTrailingSlash(folder) == "/";
    int64_t lastPump = monotonicNs();
    size_t dotRows = 0; // "." and ".." go first, in that order

    auto add = [&](const char *name) {
        FileEntry e;
        e.name = name;
        if (!statEntry(fd, name, e))
            return; // gone between readdir and stat
        if (e.isFolder())
            ++m_folderCount;
        m_totalSize += e.size;
        m_entries.push_back(std::move(e));
        if (count() > m_capacity)
            m_capacity += kCapacityStep;
    };

    while (dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (isDotOrDotDot(name)) {
            if (isRoot || !filter.matches(std::string_view(name)))
                continue;
            add(name);
            // Move it up among the leading dot rows, "." before "..".
            size_t at = m_entries.size() - 1;
            const size_t target = name[1] == '\0' ? 0 : dotRows;
            for (; at > target; --at)
                std::swap(m_entries[at], m_entries[at - 1]);
            ++dotRows;
        } else if (filter.matchesEverything() || filter.matches(std::string_view(name))) {
            add(name);
        }
        if (pump && (m_entries.size() & 63) == 0 && monotonicNs() - lastPump >= kPumpIntervalNs) {
            pump();
            lastPump = monotonicNs();
        }
    }
    closedir(dir);
    // The table grows geometrically while reading; give back what a large read left over.
    if (m_entries.size() > 1000 && m_entries.capacity() > m_entries.size() + m_entries.size() / 4)
        m_entries.shrink_to_fit();
}

void FileList::Refresh(bool newFolder, const EventPump &pump)
{
    ReadFolder(currentFolder, pump);
    if (newFolder)
        cursor = (count() > 0 && m_entries[0].name == ".") ? 1 : 0;
    else
        cursor = MainB::MinOf(cursor, count() - 1);
    if (count() == 0)
        cursor = 0;
    previousCursor = -1;
    RegB::AddToHistory(RegB::Settings().dirHist, currentFolder);
}

namespace MainB {

FileList &Files()
{
    static FileList list;
    return list;
}

int EntryKind(int index)
{
    const FileEntry &e = Files().entry(index);
    if (e.attributes & AttrVolume)
        return 9;
    if (e.attributes & AttrFolder) {
        if (e.name == ".")
            return 1;
        if (e.name == "..")
            return 2;
        return 3;
    }
    return 0;
}

std::string CursorPath()
{
    const FileList &files = Files();
    if (files.count() == 0)
        return AddPathSeparator(files.currentFolder);
    return AddPathSeparator(files.currentFolder) + files.entry(files.cursor).name;
}

int FindEntry(const QString &text, int start, int flags)
{
    const FileList &files = Files();
    const bool whole = flags & 1;
    const Qt::CaseSensitivity cs = (flags & 2) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = qMax(start, 0); i < files.count(); ++i) {
        const QString name = NameCodec::display(files.entry(i).name);
        if (whole ? name.compare(text, cs) == 0 : name.startsWith(text, cs))
            return i;
    }
    return -1;
}

std::string CurrentFolder()
{
    std::string buf(PATH_MAX, '\0');
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return MainB::WithoutTrailingSlash(buf);
}

void ChangeFolder(const std::string &path, bool force)
{
    FileList &files = Files();
    if (path.empty()) {
        files.currentFolder = CurrentFolder();
        return;
    }
    if (HelperLib::TavIsUNC(path)) {
        if (::chdir(path.c_str()) == 0)
            files.currentFolder = MainB::WithoutTrailingSlash(path);
        return;
    }
    if (IsDriveOnly(path)) {
        // A drive letter stands for the mount point it was given for this run.
        const std::string mountPoint = Drives::mountPointOfLetter(path[0]);
        if (mountPoint.empty() || ::chdir(mountPoint.c_str()) != 0) {
            ShowMessage(68);
            files.currentFolder = CurrentFolder();
            return;
        }
        files.currentFolder = force ? mountPoint : CurrentFolder();
        return;
    }
    // A folder that cannot be entered still becomes current and shows as an empty list.
    (void)::chdir(path.c_str());
    files.currentFolder = MainB::WithoutTrailingSlash(path);
}

bool PathExists(const std::string &path, int attr)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(MainB::WithoutTrailingSlash(path).c_str(), &st) != 0)
        return false;
    return attr != 16 || S_ISDIR(st.st_mode);
}

std::string ParentFolderOf(const std::string &path)
{
    const int type = HelperLib::TavGetTypeOfUNC(path);
    return type == 0 || type == 1 ? HelperLib::TavExtractDir(path) : std::string();
}

std::string FileNameOf(const std::string &path)
{
    return HelperLib::TavExtractFile(path);
}

QString SizeText(uint64_t bytes)
{
    if (bytes <= 1024)
        return QString::number(bytes) + QStringLiteral("B");
    const uint64_t kb = bytes / 1024;
    if (kb <= 1024)
        return QString::number(kb) + QStringLiteral("KB");
    return QString::number(kb / 1024) + QStringLiteral("MB");
}

QString DriveInfoText(const std::string &path)
{
    const Drive drive = Drives::mountOf(path);
    QString text;
    DiskSpace space;
    if (Drives::diskSpace(drive.mountPoint, space))
        text = QStringLiteral(" Total: ") + SizeText(space.total) + QStringLiteral("  Used: ")
             + SizeText(space.total - space.free) + QStringLiteral("  Free: ") + SizeText(space.free);
    const std::string label = Drives::volumeLabel(drive);
    if (!label.empty())
        text += QStringLiteral("  <") + NameCodec::display(label) + QStringLiteral(">");
    return text;
}

} // namespace MainB
