#pragma once
// The model of the shown folder: its entries, the cursor, the marks and the totals.
// One instance is shared by the whole program (MainB::Files()).
#include "FileEntry.h"
#include "FolderReader.h"

#include <QString>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FileList
{
public:
    FileList();

    // The folder shown (bytes, no trailing "/" except for the root).
    std::string currentFolder;
    // Pattern applied when reading; "*.*" at start, stored upper-cased when changed.
    QString displayFilter = QStringLiteral("*.*");

    int count() const { return int(m_entries.size()); }
    // Highest row index the table holds: 1000 at start, raised by 100 at a time when a
    // read needs more rows, never lowered during a run.
    int capacity() const { return m_capacity; }
    int folderCount() const { return m_folderCount; }
    uint64_t totalSize() const { return m_totalSize; }

    const FileEntry &entry(int index) const { return m_entries[size_t(index)]; }
    const std::vector<FileEntry> &entries() const { return m_entries; }

    int cursor = 0;
    int previousCursor = -1;

    // Marks; the counters follow every change.
    int markCount() const { return m_markCount; }
    uint64_t markedSize() const { return m_markedSize; }
    void setMark(int index, bool marked);
    void toggleMark(int index) { setMark(index, !entry(index).marked()); }
    void clearMarks();

    // Called at most every 50 ms while a folder is read, so the window keeps painting.
    using EventPump = std::function<void()>;
    // Called when the first rows of a large new folder stand in the table while the
    // rest is still being read; count and totals are final only when the read ends.
    using FirstRowsShown = std::function<void()>;

    // Fills the table from disk, "." and ".." first, then in name order (the stored
    // order on the FAT family); clears every mark. A folder that cannot be read gives
    // an empty list, and so does a read that was stopped.
    void ReadFolder(const std::string &folder, const EventPump &pump = {});
    // Begins reading folder on a thread of its own; the next ReadFolder of the same
    // folder with the same filter takes that result (the start-up folder is read while
    // the window is built).
    void Prefetch(const std::string &folder);
    // Stops the read under way (called from the pump, or from any thread): its threads
    // stop and it ends with an empty list, keeping nothing of the folder.
    void stopReading() { m_stop = true; }
    // The last read was stopped before its end.
    bool readStopped() const { return m_readStopped; }

    // The model side of a refresh: re-reads the current folder, clears the marks,
    // places the cursor (the top of a new folder: ".." when the folder lists ".") and
    // records the folder in the folder history. A new folder's first rows may stand in
    // the table before the read ends (firstRowsShown is then called, cursor placed).
    // A current folder that is no longer there gives way to its nearest existing
    // parent, shown as a new folder: then the result is true and the caller tells the
    // user. A stopped read leaves an empty list with the cursor at 0.
    bool Refresh(bool newFolder, const EventPump &pump = {}, const FirstRowsShown &firstRowsShown = {});

    // Seam for tests: called on the reading threads before each chunk of entries a read
    // asks the file system about, so a read can be slowed down into steps.
    void setReadStepHook(std::function<void()> hook) { m_readStepHook = std::move(hook); }

private:
    using FirstRows = std::function<void(std::vector<FileEntry> rows)>;
    void readFolder(const std::string &folder, const EventPump &pump, const FirstRows &firstRows);
    FolderContents readOrTakePrefetched(const std::string &folder, const EventPump &pump,
                                        const FirstRows &firstRows);
    // Places the cursor at the top of a new folder.
    void cursorToTop();

    std::vector<FileEntry> m_entries;
    int m_capacity = 1000;
    int m_folderCount = 0;
    uint64_t m_totalSize = 0;
    int m_markCount = 0;
    uint64_t m_markedSize = 0;
    bool m_folderMissing = false;
    bool m_readStopped = false;
    // Set to stop the read under way; read by its threads.
    std::atomic<bool> m_stop{false};
    std::function<void()> m_readStepHook;
    // A read begun by Prefetch, with the folder and filter it reads, and the first rows
    // it handed over from its thread.
    std::future<FolderContents> m_prefetched;
    std::string m_prefetchedFolder;
    QString m_prefetchedFilter;
    std::mutex m_prefetchedFirstRowsLock;
    std::optional<std::vector<FileEntry>> m_prefetchedFirstRows;
};

namespace MainB {

FileList &Files();

// What a row is: 9 volume label, 1 ".", 2 "..", 3 another folder, 0 a file.
int EntryKind(int index);
// The full path of the cursor row.
std::string CursorPath();
// First index >= start whose name matches text, else -1. Flags: 1 the whole name
// must match (else only its first characters), 2 case matters.
int FindEntry(const QString &text, int start, int flags);
// The process's current folder, without a trailing "/" (except the root).
std::string CurrentFolder();
// Makes path the current folder; force makes a bare drive ("D:") its root.
void ChangeFolder(const std::string &path, bool force = false);
// False for an empty path; else the path must exist, and be a folder when attr is 16.
bool PathExists(const std::string &path, int attr);
// The folder itself when it exists, else its nearest parent that does ("/" at last).
std::string NearestExistingFolder(const std::string &folder);
std::string ParentFolderOf(const std::string &path);
std::string FileNameOf(const std::string &path);
// " Total: ...  Used: ...  Free: ..." of the drive that holds path, with its label.
QString DriveInfoText(const std::string &path);
// 1024 and less in bytes ("1024B"), then whole KB up to 1024KB, then whole MB.
QString SizeText(uint64_t bytes);

} // namespace MainB
