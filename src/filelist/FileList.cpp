/*
 * Keeps the shown folder's rows and their mark totals. Folders are read directly or taken from a
 * read that Prefetch started on another thread. readFolder replaces the rows and resets the marks.
 * Refresh builds on it to place the cursor, fall back to the nearest existing folder and record
 * the history. The MainB functions wrap the shared instance and the process's current folder:
 * ChangeFolder sets currentFolder, which Refresh then reads. While a prefetch runs, each read
 * first waits for it, then uses its result or discards it.
 */
#include "FileList.h"

#include "Drives.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "SettingsStore.h"
#include "helperlib/HelperLib.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Growth step for m_capacity, which only ever rises.
constexpr int kCapacityStep = 100;

} // namespace

FileList::FileList()
{
    m_entries.reserve(size_t(m_capacity) + 1);
}

void FileList::setMark(int index, bool marked)
{
    FileEntry &e = m_entries[size_t(index)];
    // An unchanged mark returns early, so the counters never count an entry twice.
    if (e.marked() == marked)
        return;
    e.mark = marked ? -1 : 0;
    // Adding e.size on mark and subtracting it on unmark keeps m_markedSize equal to the sum over
    // the marked rows.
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
    readFolder(folder, pump, {});
}

void FileList::readFolder(const std::string &folder, const EventPump &pump, const FirstRows &firstRows)
{
    FolderContents read = readOrTakePrefetched(folder, pump, firstRows);
    m_entries = std::move(read.entries);
    m_folderCount = read.folderCount;
    m_totalSize = read.totalSize;
    m_folderMissing = read.missing;
    m_readStopped = read.stopped;
    m_markCount = 0;
    m_markedSize = 0;
    // Capacity rises in steps of 100 until it covers the count: with 1000 and 1250 rows it goes
    // 1100, 1200, then stops at 1300.
    while (count() > m_capacity)
        m_capacity += kCapacityStep;
}

void FileList::Prefetch(const std::string &folder)
{
    m_prefetchedFolder = folder;
    m_prefetchedFilter = displayFilter;
    m_prefetchedFirstRows.reset();
    m_stop = false;
    ReadFolderHooks hooks;
    hooks.stop = &m_stop;
    hooks.beforeStatChunk = m_readStepHook;
    hooks.firstRows = [this](std::vector<FileEntry> rows) {
        const std::lock_guard lock(m_prefetchedFirstRowsLock);
        m_prefetchedFirstRows = std::move(rows);
    };
    m_prefetched = std::async(std::launch::async, [folder, filter = displayFilter, hooks = std::move(hooks)] {
        return ReadFolderContents(folder, filter, hooks);
    });
}

FolderContents FileList::readOrTakePrefetched(const std::string &folder, const EventPump &pump,
                                              const FirstRows &firstRows)
{
    if (m_prefetched.valid()) {
        // Only the same folder read with the same filter may reuse the prefetched rows; a filter
        // changed since Prefetch would make the result wrong.
        const bool wanted = folder == m_prefetchedFolder && displayFilter == m_prefetchedFilter;
        if (!wanted)
            m_stop = true; // nobody takes what it would read
        auto lastPump = std::chrono::steady_clock::now();
        // Waits even for an unwanted result: m_stop is reset below for the new read, so the
        // prefetch thread has to finish while the stop is still set.
        while (m_prefetched.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            std::optional<std::vector<FileEntry>> rows;
            if (wanted && firstRows) {
                const std::lock_guard lock(m_prefetchedFirstRowsLock);
                // Swapping under the lock hands each batch of rows over once; later slices find it
                // empty.
                rows.swap(m_prefetchedFirstRows);
            }
            if (rows)
                firstRows(std::move(*rows));
            if (pump && std::chrono::steady_clock::now() - lastPump >= std::chrono::milliseconds(50)) {
                pump();
                lastPump = std::chrono::steady_clock::now();
            }
        }
        // get leaves the future invalid, so later reads skip this branch until another Prefetch.
        FolderContents read = m_prefetched.get();
        // Drops rows the thread handed over after the last check, so no stale rows remain for a
        // later read.
        m_prefetchedFirstRows.reset();
        if (wanted)
            return read;
    }
    // A fresh read starts unstopped, so a stop aimed at a discarded prefetch does not carry over.
    m_stop = false;
    ReadFolderHooks hooks;
    hooks.pump = pump;
    hooks.stop = &m_stop;
    hooks.firstRows = firstRows;
    hooks.beforeStatChunk = m_readStepHook;
    return ReadFolderContents(folder, displayFilter, hooks);
}

void FileList::cursorToTop()
{
    // Skips "." so the cursor lands on ".." when the folder lists "." first.
    cursor = (count() > 0 && m_entries[0].name == ".") ? 1 : 0;
    previousCursor = -1;
}

bool FileList::Refresh(bool newFolder, const EventPump &pump, const FirstRowsShown &firstRowsShown)
{
    // Only a new folder shows its first rows early: a folder shown again keeps its old
    // rows, and the cursor with them, until the read ends.
    FirstRows firstRows;
    if (newFolder && firstRowsShown)
        firstRows = [this, &firstRowsShown](std::vector<FileEntry> rows) {
            m_entries = std::move(rows);
            m_markCount = 0;
            m_markedSize = 0;
            cursorToTop();
            firstRowsShown();
        };
    readFolder(currentFolder, pump, firstRows);
    const bool vanished = m_folderMissing;
    if (vanished) {
        // ChangeFolder rewrites currentFolder, so the second read lists the surviving parent, and
        // it is then treated as a new folder.
        MainB::ChangeFolder(MainB::NearestExistingFolder(currentFolder), true);
        readFolder(currentFolder, pump, firstRows);
        newFolder = true;
    }
    if (newFolder)
        cursorToTop();
    else
        cursor = MainB::MinOf(cursor, count() - 1);
    if (count() == 0)
        cursor = 0;
    previousCursor = -1;
    RegB::AddToHistory(RegB::Settings().dirHist, currentFolder);
    return vanished;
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
    // A negative start is treated as 0.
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
    // Doubles the buffer while getcwd reports ERANGE; any other failure gives the root.
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
    // Cuts the buffer at the terminator that getcwd wrote.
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
    // A network path becomes current only when chdir succeeds; otherwise currentFolder keeps its
    // old value.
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
        // Without force, currentFolder is whatever getcwd reports after the chdir.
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
    // Only attr 16 asks for a folder; any other value accepts anything that exists. stat follows
    // links.
    return attr != 16 || S_ISDIR(st.st_mode);
}

std::string NearestExistingFolder(const std::string &folder)
{
    std::string at = folder;
    while (!at.empty() && !PathExists(at, AttrFolder)) {
        std::string parent = ParentFolderOf(at);
        // Stops when the parent equals the path, so the walk always ends. "/" has an empty parent,
        // which ends the loop by the empty check.
        if (parent == at)
            break;
        at = std::move(parent);
    }
    // An empty or missing end point falls back to the root.
    return at.empty() || !PathExists(at, AttrFolder) ? std::string("/") : at;
}

std::string ParentFolderOf(const std::string &path)
{
    const int type = HelperLib::TavGetTypeOfUNC(path);
    // Relative and empty paths get no parent, and that empty result ends NearestExistingFolder's
    // walk.
    return type == 0 || type == 1 ? HelperLib::TavExtractDir(path) : std::string();
}

std::string FileNameOf(const std::string &path)
{
    return HelperLib::TavExtractFile(path);
}

QString SizeText(uint64_t bytes)
{
    // Each unit is truncated: 1536 bytes gives "1KB", and 1049600 bytes is 1025 KB, so it gives
    // "1MB".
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
    // The space part is left out when the query fails, and the label is added only when it is not
    // empty.
    if (Drives::diskSpace(drive.mountPoint, space))
        text = QStringLiteral(" Total: ") + SizeText(space.total) + QStringLiteral("  Used: ")
             + SizeText(space.total - space.free) + QStringLiteral("  Free: ") + SizeText(space.free);
    const std::string label = Drives::volumeLabel(drive);
    if (!label.empty())
        text += QStringLiteral("  <") + NameCodec::display(label) + QStringLiteral(">");
    return text;
}

} // namespace MainB
