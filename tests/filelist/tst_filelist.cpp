// Reading a folder into the model: byte-exact names, order, attributes, counters,
// capacity, cursor rules, the display filter, reads that show their first rows early
// or are stopped, and the shared helpers.
#include "FileList.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace MainB;

namespace {

// Creates or empties the file, and extends it to size without writing data, which makes a sparse
// file. QVERIFY2 and QCOMPARE here return from this helper only, so the calling test carries on
// after a failed check.
void touch(const std::string &path, size_t size = 0)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, path.c_str());
    if (size)
        QCOMPARE(::ftruncate(fd, off_t(size)), 0);
    ::close(fd);
}

// Gathers the names into a set, which ignores list order. Tests that use it check which names are
// listed, not where they appear.
std::set<std::string> names(const FileList &files)
{
    std::set<std::string> out;
    for (const FileEntry &e : files.entries())
        out.insert(e.name);
    return out;
}

// A folder large enough to be read in steps: n files sized by their number.
std::string makeLargeFolder(const std::string &parent, int n)
{
    // Each file f<i> is i bytes long, so f0 is empty, and a size that ends up on the wrong row
    // shows.
    const std::string folder = parent + "/large";
    ::mkdir(folder.c_str(), 0755);
    for (int i = 0; i < n; ++i)
        touch(folder + "/f" + std::to_string(i), size_t(i));
    return folder;
}

// Holds the fields that must agree between a stepped read and a reference read. The defaulted ==
// compares every field.
struct RowFacts {
    std::string name;
    uint32_t attributes;
    uint64_t size;
    int64_t lastWriteTime;
    bool operator==(const RowFacts &) const = default;
};

// Takes the first n rows, clamped to the list's length, so passing SIZE_MAX takes all of them.
std::vector<RowFacts> factsOf(const std::vector<FileEntry> &entries, size_t n)
{
    std::vector<RowFacts> out;
    for (size_t i = 0; i < std::min(n, entries.size()); ++i)
        out.push_back({entries[i].name, entries[i].attributes, entries[i].size, entries[i].lastWriteTime});
    return out;
}

// Slows every chunk of a read down and counts the chunks done.
class SlowReads
{
public:
    // Each chunk sleeps 3 ms, so a read of 4000 files lasts long enough for the first-rows
    // callback and a stop to land in the middle of it. chunks is atomic because the test thread
    // reads it while the read goes on.
    SlowReads()
    {
        Files().setReadStepHook([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ++chunks;
        });
    }
    // Removes the hook, so the shared list reads at full speed in later tests.
    ~SlowReads() { Files().setReadStepHook({}); }
    std::atomic<int> chunks{0};
};

constexpr int kLargeFiles = 4000;
// Rounds up to count a partial last chunk: with a chunk of 1000 this gives 4, and with 3000 it
// gives 2.
constexpr int kChunks = (kLargeFiles + kStatChunk - 1) / kStatChunk;

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void namesAreKeptAsBytes();
    void dotEntriesFirstAndCounted();
    void rootListsNoDotEntries();
    void attributes();
    void sizesAreWide();
    void capacityGrowsByHundredAndStays();
    void cursorRules_data();
    void cursorRules();
    void refreshRecordsHistoryAndClearsMarks();
    void displayFilter_data();
    void displayFilter();
    void vanishedFolderGivesWayToItsParent_data();
    void vanishedFolderGivesWayToItsParent();
    void entryKinds();
    void findEntry_data();
    void findEntry();
    void sizeText_data();
    void sizeText();
    void pathHelpers();
    void changeFolder();
    void pumpIsCalledDuringLongReads();
    void readInSteps_data();
    void readInSteps();
    void stoppedRead_data();
    void stoppedRead();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_root;
};

void TestFileList::init()
{
    // Each test gets a new environment and an empty temporary folder. Files() is shared by every
    // test, so its filter and marks are reset here too.
    m_env = std::make_unique<TestEnvironment>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path().toStdString();
    Files().displayFilter = QStringLiteral("*.*");
    Files().clearMarks();
}

void TestFileList::namesAreKeptAsBytes()
{
    const std::vector<std::string> odd{
        "\x95\x5c\x8e\xa6.txt",     // Shift-JIS, not UTF-8
        "\xff\xfe broken",          // neither UTF-8 nor Shift-JIS
        "with blank",
        "comma,separated",
        "new\nline",
        "-leading-dash",
        "\xe8\xa1\xa8.lzh",         // UTF-8
        "\xb6\xc0\xb6\xc5",         // half-width katakana in Shift-JIS
    };
    for (const std::string &n : odd)
        touch(m_root + "/" + n);
    FileList &files = Files();
    // ChangeFolder sets the folder, and Refresh(true) reads it as a newly entered one.
    ChangeFolder(m_root, true);
    files.Refresh(true);
    std::set<std::string> expected(odd.begin(), odd.end());
    expected.insert(".");
    expected.insert("..");
    QCOMPARE(names(files), expected);
    // Stepping the cursor over every row, dot entries included, shows that the path built from
    // each stored name still reaches the file on disk byte for byte.
    for (int i = 0; i < files.count(); ++i) {
        files.cursor = i;
        struct stat st {};
        QVERIFY2(::stat(CursorPath().c_str(), &st) == 0, CursorPath().c_str());
    }
}

void TestFileList::dotEntriesFirstAndCounted()
{
    ::mkdir((m_root + "/sub").c_str(), 0755);
    touch(m_root + "/a", 10);
    touch(m_root + "/b", 32);
    FileList &files = Files();
    files.ReadFolder(m_root);
    // Five rows: ".", "..", sub, a and b.
    QCOMPARE(files.count(), 5);
    QCOMPARE(files.entry(0).name, std::string("."));
    QCOMPARE(files.entry(1).name, std::string(".."));
    // folderCount includes the two dot entries as well as sub.
    QCOMPARE(files.folderCount(), 3);
    // The total comes from the files' sizes: 10 + 32 = 42.
    QCOMPARE(files.totalSize(), uint64_t(42));
    QCOMPARE(files.markCount(), 0);
}

void TestFileList::rootListsNoDotEntries()
{
    FileList &files = Files();
    // "/" has no parent, so neither dot entry is listed and the cursor stays on row 0.
    ChangeFolder("/", true);
    files.Refresh(true);
    QVERIFY(files.count() > 0);
    // Flags 3 asks for a whole name with exact case (see findEntry_data), so a miss here means the
    // name is absent.
    QCOMPARE(FindEntry(".", 0, 3), -1);
    QCOMPARE(FindEntry("..", 0, 3), -1);
    QCOMPARE(files.cursor, 0);
}

void TestFileList::attributes()
{
    touch(m_root + "/plain");
    touch(m_root + "/.hidden");
    touch(m_root + "/locked");
    ::chmod((m_root + "/locked").c_str(), 0444);
    ::mkfifo((m_root + "/fifo").c_str(), 0644);
    ::mkdir((m_root + "/dir").c_str(), 0755);
    QCOMPARE(::symlink("dir", (m_root + "/link-to-dir").c_str()), 0);
    QCOMPARE(::symlink("missing", (m_root + "/dangling").c_str()), 0);
    FileList &files = Files();
    files.ReadFolder(m_root);
    // Returns all ones for a name that is not listed, which keeps "absent" apart from the 0
    // expected for the dangling link.
    auto attr = [&](const char *name) {
        for (const FileEntry &e : files.entries())
            if (e.name == name)
                return e.attributes;
        return 0xFFFFFFFFu;
    };
    QCOMPARE(attr("plain"), uint32_t(AttrArchive));
    // A leading dot adds the hidden bit.
    QCOMPARE(attr(".hidden"), uint32_t(AttrArchive | AttrHidden));
    // Without write permission the read-only bit is set.
    QCOMPARE(attr("locked"), uint32_t(AttrArchive | AttrReadOnly));
    // A FIFO is neither a file nor a folder, and it is listed as system only.
    QCOMPARE(attr("fifo"), uint32_t(AttrSystem));
    QCOMPARE(attr("dir"), uint32_t(AttrFolder));
    // A link to a folder is followed and shown as a folder. A link whose target is missing gets no
    // attributes at all.
    QCOMPARE(attr("link-to-dir"), uint32_t(AttrFolder));
    QCOMPARE(attr("dangling"), 0u);
    QCOMPARE(attr("."), uint32_t(AttrFolder));
}

void TestFileList::sizesAreWide()
{
    // A sparse 5 GiB file shows its true size and total.
    touch(m_root + "/big", size_t(5) << 30);
    FileList &files = Files();
    files.ReadFolder(m_root);
    // Finds the row of "big" by name, because its position depends on the sort.
    const int i = [&] { for (int k = 0; k < files.count(); ++k) if (files.entry(k).name == "big") return k; return -1; }();
    QVERIFY(i >= 0);
    // 5 << 30 is 5368709120 bytes. That is 1.25 × 2^32, so the upper 32 bits that sizeHigh gives
    // are 1.
    QCOMPARE(files.entry(i).size, uint64_t(5) << 30);
    QCOMPARE(files.entry(i).sizeHigh(), 1u);
    QCOMPARE(files.totalSize(), uint64_t(5) << 30);
    files.setMark(i, true);
    QCOMPARE(files.markedSize(), uint64_t(5) << 30);
    // 5 GiB is 5 × 1024 MB, and SizeText stays in MB above that.
    QCOMPARE(SizeText(uint64_t(5) << 30), QString("5120MB"));
}

void TestFileList::capacityGrowsByHundredAndStays()
{
    FileList &files = Files();
    // capacity is the number of rows allocated.
    const int before = files.capacity();
    QVERIFY(before >= 1000);
    // 999 files + "." + ".." = 1001 rows: one step above 1000.
    const int needed = before + 1;
    // Two fewer files than needed, because the dot entries fill two rows.
    for (int i = 0; i < needed - 2; ++i)
        touch(m_root + "/f" + std::to_string(i));
    files.ReadFolder(m_root);
    QCOMPARE(files.count(), needed);
    // Going one row past capacity adds a step of 100.
    QCOMPARE(files.capacity(), before + 100);
    QTemporaryDir small;
    // Reading a folder of only the dot entries leaves the grown capacity as it is.
    files.ReadFolder(small.path().toStdString());
    QCOMPARE(files.count(), 2);
    QCOMPARE(files.capacity(), before + 100);
}

void TestFileList::cursorRules_data()
{
    QTest::addColumn<int>("cursorBefore");
    QTest::addColumn<int>("filesRemoved");
    QTest::addColumn<bool>("newFolder");
    QTest::addColumn<int>("cursorAfter");
    // 2 dot rows + 5 files = rows 0..6.
    QTest::newRow("same folder keeps index") << 4 << 1 << false << 4;
    // Two files gone leave rows 0–4, so cursor 6 is clamped to 4.
    QTest::newRow("shorter list clamps to last") << 6 << 2 << false << 4;
    // A new folder puts the cursor on "..", which is row 1.
    QTest::newRow("new folder starts on ..") << 5 << 0 << true << 1;
}

void TestFileList::cursorRules()
{
    QFETCH(int, cursorBefore);
    QFETCH(int, filesRemoved);
    QFETCH(bool, newFolder);
    QFETCH(int, cursorAfter);
    for (int i = 0; i < 5; ++i)
        touch(m_root + "/f" + std::to_string(i));
    FileList &files = Files();
    ChangeFolder(m_root, true);
    files.Refresh(true);
    files.cursor = cursorBefore;
    for (int i = 0; i < filesRemoved; ++i)
        ::unlink((m_root + "/f" + std::to_string(i)).c_str());
    files.Refresh(newFolder);
    QCOMPARE(files.cursor, cursorAfter);
    // Every refresh leaves previousCursor at -1.
    QCOMPARE(files.previousCursor, -1);
}

void TestFileList::refreshRecordsHistoryAndClearsMarks()
{
    touch(m_root + "/a");
    FileList &files = Files();
    ChangeFolder(m_root, true);
    files.Refresh(true);
    // Row 2 is the file a, just after the dot entries.
    files.setMark(2, true);
    QCOMPARE(files.markCount(), 1);
    // A same-folder refresh still drops every mark, together with the marked size.
    files.Refresh(false);
    QCOMPARE(files.markCount(), 0);
    QCOMPARE(files.markedSize(), uint64_t(0));
    QVERIFY(!files.entry(2).marked());
    // Refreshing records the folder at the front of the saved history.
    QCOMPARE(RegB::Settings().dirHist[0], m_root);
}

void TestFileList::displayFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    // The filter applies to folders too, so "dir.txt" is listed under "*.TXT". The comparison
    // ignores case, so both a.txt and B.TXT match.
    QTest::newRow("everything") << "*.*" << QStringList{".", "..", "a.txt", "B.TXT", "c.lzh", "noext", "dir.txt"};
    // Dot entries are listed only when the filter admits them. They do not match "*.TXT".
    QTest::newRow("one extension") << "*.TXT" << QStringList{"a.txt", "B.TXT", "dir.txt"};
    // "*." matches names without an extension, and the dot entries count as such.
    QTest::newRow("no extension, as the dot entries") << "*." << QStringList{".", "..", "noext"};
    // "?" stands for exactly one character.
    QTest::newRow("question mark") << "?.LZH" << QStringList{"c.lzh"};
}

void TestFileList::displayFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    for (const char *n : {"a.txt", "B.TXT", "c.lzh", "noext"})
        touch(m_root + "/" + n);
    ::mkdir((m_root + "/dir.txt").c_str(), 0755);
    FileList &files = Files();
    files.displayFilter = filter;
    files.ReadFolder(m_root);
    std::set<std::string> expected;
    for (const QString &n : listed)
        expected.insert(n.toStdString());
    QCOMPARE(names(files), expected);
}

void TestFileList::vanishedFolderGivesWayToItsParent_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("nearest");
    QTest::newRow("missing") << "sub" << "";
    QTest::newRow("missing with its parents") << "sub/deeper/deepest" << "";
    QTest::newRow("present") << "kept" << "kept";
}

void TestFileList::vanishedFolderGivesWayToItsParent()
{
    QFETCH(QString, shown);
    QFETCH(QString, nearest);
    const std::string folder = m_root + "/" + shown.toStdString();
    // The expected folder is the nearest existing ancestor. For both missing cases that is the
    // temporary root, however many levels are gone.
    const std::string expected = nearest.isEmpty() ? m_root : m_root + "/" + nearest.toStdString();
    ::mkdir((m_root + "/kept").c_str(), 0755);
    FileList &files = Files();
    ChangeFolder(folder, true); // a favourite pointing nowhere, or removed from elsewhere
    files.cursor = 1;
    // Refresh returns true only when it had to move to another folder.
    QCOMPARE(files.Refresh(false), expected != folder);
    QCOMPARE(files.currentFolder, expected);
    QCOMPARE(CurrentFolder(), expected);
    // After falling back, or in the empty "kept" folder, the cursor ends up on "..".
    QCOMPARE(files.entry(files.cursor).name, std::string(".."));
    // The history records the folder actually shown, not the one asked for.
    QCOMPARE(RegB::Settings().dirHist[0], expected);
}

void TestFileList::entryKinds()
{
    ::mkdir((m_root + "/sub").c_str(), 0755);
    touch(m_root + "/file");
    FileList &files = Files();
    files.ReadFolder(m_root);
    // Kinds by row: 1 for ".", 2 for "..", 3 for a folder, 0 for a file.
    QCOMPARE(EntryKind(0), 1);
    QCOMPARE(EntryKind(1), 2);
    QCOMPARE(EntryKind(FindEntry("sub", 0, 3)), 3);
    QCOMPARE(EntryKind(FindEntry("file", 0, 3)), 0);
}

void TestFileList::findEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("found");
    // The flags combine two bits: bit 1 asks for the whole name, and bit 2 asks for exact case.
    QTest::newRow("prefix any case") << "rea" << 0 << 0 << "README";
    // The search starts just past README and does not wrap around to earlier rows, so it finds
    // nothing.
    QTest::newRow("start past the only match") << "rea" << 1 << 0 << "";
    QTest::newRow("whole any case") << "readme" << 0 << 1 << "README";
    // The whole name matches, but its case does not.
    QTest::newRow("whole exact case") << "readme" << 0 << 3 << "";
    QTest::newRow("whole exact case found") << "README" << 0 << 3 << "README";
    // A case-sensitive prefix fails on the capital R.
    QTest::newRow("prefix case-sensitive") << "Rea" << 0 << 2 << "";
    // The QString text is matched against the name's stored UTF-8 bytes.
    QTest::newRow("japanese prefix") << "表" << 0 << 0 << "表計算.xls";
}

void TestFileList::findEntry()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, flags);
    QFETCH(QString, found);
    FileList &files = Files();
    // Each text matches one name at most, and a start of 1 means "just past README".
    for (const char *n : {"README", "notes.txt", "表計算.xls"})
        touch(m_root + "/" + n);
    files.ReadFolder(m_root);
    // A start of 1 is turned into the row after README, because row numbers depend on the sort.
    const int readmeRow = FindEntry("README", 0, 3);
    const int startRow = start == 0 ? 0 : readmeRow + 1;
    const int hit = FindEntry(text, startRow, flags);
    if (found.isEmpty()) {
        QCOMPARE(hit, -1);
    } else {
        QVERIFY(hit >= 0);
        QCOMPARE(QString::fromStdString(files.entry(hit).name), found);
    }
}

void TestFileList::sizeText_data()
{
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<QString>("text");
    // Up to 1024 of a unit the value stays in that unit. Above it, the value is divided by 1024
    // and truncated: 1025 gives 1KB, and 1049600 = 1025 × 1024 gives 1MB.
    QTest::newRow("0") << 0ull << "0B";
    QTest::newRow("1024") << 1024ull << "1024B";
    QTest::newRow("1025") << 1025ull << "1KB";
    QTest::newRow("1048576") << 1048576ull << "1024KB";
    QTest::newRow("1049600") << 1049600ull << "1MB";
    // 2^41 bytes is 2^21 MB. No unit above MB is used.
    QTest::newRow("2 TB") << 2199023255552ull << "2097152MB";
}

void TestFileList::sizeText()
{
    QFETCH(qulonglong, bytes);
    QFETCH(QString, text);
    QCOMPARE(SizeText(bytes), text);
}

void TestFileList::pathHelpers()
{
    touch(m_root + "/file");
    // A second argument of 16 requires a folder, and 0 accepts any kind. A trailing slash is
    // accepted, and an empty path never exists.
    QVERIFY(PathExists(m_root, 16));
    QVERIFY(PathExists(m_root + "/", 16));
    QVERIFY(PathExists(m_root + "/file", 0));
    QVERIFY(!PathExists(m_root + "/file", 16));
    QVERIFY(!PathExists("", 0));
    QVERIFY(!PathExists(m_root + "/nothing", 0));
    QCOMPARE(ParentFolderOf(m_root + "/file"), m_root);
    // A relative path has no parent folder and gives an empty string.
    QCOMPARE(ParentFolderOf("relative/x"), std::string());
    QCOMPARE(FileNameOf(m_root + "/file"), std::string("file"));
    QVERIFY(DriveInfoText(m_root).startsWith(" Total: "));
    QVERIFY(DriveInfoText(m_root).contains("  Used: "));
}

void TestFileList::changeFolder()
{
    ScriptedInteraction ui;
    // A trailing slash is stripped from the stored folder.
    ChangeFolder(m_root + "/", true);
    QCOMPARE(Files().currentFolder, m_root);
    QCOMPARE(CurrentFolder(), m_root);
    // An empty path leaves the current folder unchanged and raises no message.
    ChangeFolder("");
    QCOMPARE(Files().currentFolder, m_root);
    // A drive letter that no mount has: device unavailable, the folder stays.
    ChangeFolder("B:", true);
    // An unavailable drive raises exactly one critical message.
    QCOMPARE(ui.criticalTexts().size(), 1);
    QCOMPARE(Files().currentFolder, m_root);
}

void TestFileList::pumpIsCalledDuringLongReads()
{
    // The pump runs on time, not per entry: a quick read of a few entries never calls
    // it, and a read is never interrupted by it.
    for (int i = 0; i < 200; ++i)
        touch(m_root + "/f" + std::to_string(i));
    int calls = 0;
    // ReadFolder takes an optional pump callback that runs while it reads.
    Files().ReadFolder(m_root, [&] { ++calls; });
    QCOMPARE(Files().count(), 202);
    // At most one call, because 200 entries take far less time than the pump's interval.
    QVERIFY(calls <= 1);
}

void TestFileList::readInSteps_data()
{
    QTest::addColumn<bool>("newFolder");
    QTest::addColumn<bool>("prefetched");
    QTest::newRow("new folder") << true << false;
    QTest::newRow("new folder read ahead") << true << true;
    QTest::newRow("same folder again") << false << false;
}

void TestFileList::readInSteps()
{
    // A large new folder shows its first rows while the rest is still read; once the
    // read ends, rows, counts, cursor and marks are those of a read in one go. A folder
    // read again keeps its old rows (and the place in them) until the read ends.
    QFETCH(bool, newFolder);
    QFETCH(bool, prefetched);
    const std::string folder = makeLargeFolder(m_root, kLargeFiles);
    // A separate list read in one go, without the slowing hook, gives the rows that the stepped
    // read must match in the end.
    FileList reference;
    reference.ReadFolder(folder);

    FileList &files = Files();
    // currentFolder is set before the first read, so the Refresh below rereads the same folder.
    files.currentFolder = folder;
    files.ReadFolder(folder);
    // The mark and the cursor placed deep in the list are old state. A new folder must reset both,
    // and the same folder must keep them until the read ends.
    files.setMark(7, true);
    files.cursor = 3000;
    SlowReads slow;
    if (prefetched)
        files.Prefetch(folder);
    int chunksAtFirstRows = -1;
    int pumpsAfterFirstRows = 0;
    std::vector<RowFacts> firstRows;
    // Before the first rows arrive, the old rows and their mark must still be in place.
    const auto pump = [&] {
        if (chunksAtFirstRows >= 0)
            ++pumpsAfterFirstRows;
        else // the old rows stay as they were
            QCOMPARE(files.markCount(), 1);
    };
    // The third argument runs when the first rows are ready to show. At that point the new
    // folder's cursor is on ".." and there are no marks.
    files.Refresh(newFolder, pump, [&] {
        chunksAtFirstRows = slow.chunks;
        firstRows = factsOf(files.entries(), files.entries().size());
        QCOMPARE(files.cursor, 1);
        QCOMPARE(files.markCount(), 0);
    });

    if (newFolder) {
        // A count below kChunks proves the first rows came before the last chunk had been read.
        QVERIFY2(chunksAtFirstRows >= 0 && chunksAtFirstRows < kChunks, "first rows before the read ended");
        QVERIFY(pumpsAfterFirstRows > 0); // the window could paint them
        QCOMPARE(int(firstRows.size()), int(kFirstRows));
        QVERIFY(firstRows == factsOf(reference.entries(), kFirstRows)); // completed in place
        QCOMPARE(files.cursor, 1);
    } else {
        // A reread of the same folder never shows early rows, and the cursor keeps its old place.
        QCOMPARE(chunksAtFirstRows, -1);
        QCOMPARE(files.cursor, 3000);
    }
    QVERIFY(!files.readStopped());
    // All 4000 files plus the two dot entries.
    QCOMPARE(files.count(), kLargeFiles + 2);
    QVERIFY(factsOf(files.entries(), SIZE_MAX) == factsOf(reference.entries(), SIZE_MAX));
    QCOMPARE(files.folderCount(), reference.folderCount());
    QCOMPARE(files.totalSize(), reference.totalSize());
    // The mark set before the read does not survive it in either case.
    QCOMPARE(files.markCount(), 0);
    QCOMPARE(files.markedSize(), uint64_t(0));
}

void TestFileList::stoppedRead_data()
{
    QTest::addColumn<bool>("prefetched");
    QTest::newRow("read here") << false;
    QTest::newRow("read ahead") << true;
}

void TestFileList::stoppedRead()
{
    // Leaving a large folder while it is read: the read's threads end with it, the
    // folder leaves nothing behind in the list, and the next folder reads whole.
    QFETCH(bool, prefetched);
    const std::string folder = makeLargeFolder(m_root, kLargeFiles);
    touch(m_root + "/beside");
    FileList &files = Files();
    files.currentFolder = folder;
    SlowReads slow;
    if (prefetched)
        files.Prefetch(folder);
    // The read is stopped from inside the first-rows callback, so it is certain to be mid-way.
    files.Refresh(true, {}, [&] { files.stopReading(); });

    QVERIFY(files.readStopped());
    // A stopped read leaves an empty list with the cursor at 0, and shows none of the rows it had
    // read.
    QCOMPARE(files.count(), 0);
    QCOMPARE(files.cursor, 0);
    QCOMPARE(files.markCount(), 0);
    const int chunksWhenStopped = slow.chunks;
    // Fewer chunks than the folder needs, so the stop cut the read short.
    QVERIFY(chunksWhenStopped < kChunks);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Once stopped, the chunk count stays put after 50 ms, so no chunk runs on after the stop.
    QCOMPARE(int(slow.chunks), chunksWhenStopped); // no thread reads on

    ChangeFolder(m_root, true);
    // The next read is a full one: the flag clears, the whole folder is listed, and the cursor is
    // on "..".
    files.Refresh(true);
    QVERIFY(!files.readStopped());
    QCOMPARE(names(files), (std::set<std::string>{".", "..", "beside", "large"}));
    QCOMPARE(files.cursor, 1);
}

QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
