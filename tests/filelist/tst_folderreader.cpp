// Reading a folder from disk: name order outside the FAT family, the stats of a large
// folder landing on the right rows, what a missing folder reports, and the read
// begun ahead at start-up.
#include "FileList.h"
#include "FolderReader.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ftruncate runs even for size 0, so an existing file is emptied.
void touch(const std::string &path, off_t size = 0)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, path.c_str());
    QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
}

QByteArrayList namesOf(const std::vector<FileEntry> &entries)
{
    QByteArrayList out;
    for (const FileEntry &e : entries)
        out.push_back(QByteArray::fromStdString(e.name));
    return out;
}

} // namespace

class TestFolderReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void nameOrderAfterTheDotEntries_data();
    void nameOrderAfterTheDotEntries();
    void largeFolderStatsLandOnTheirRows();
    void entriesWhoseStatFailsAreKept();
    void missingFolder_data();
    void missingFolder();
    void prefetchedReadIsTakenOnlyForItsFolderAndFilter();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_root;
};

void TestFolderReader::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path().toStdString();
    MainB::Files().displayFilter = QStringLiteral("*.*");
}

void TestFolderReader::nameOrderAfterTheDotEntries_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArrayList>("folders");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArrayList>("shown");
    // After the dot entries, files and folders are mixed and sorted by upper-cased name, from
    // "A-DIR" through "B.TXT" and "FILE_19" to "ZDIR". "FILE_5" comes after "FILE_24" because the
    // comparison is by bytes.
    QTest::newRow("files and folders together")
        << QByteArrayList{"file_24", "file_19", "file_5", "B.txt"} << QByteArrayList{"a-dir", "Zdir"} << "*.*"
        << QByteArrayList{".", "..", "a-dir", "B.txt", "file_19", "file_24", "file_5", "Zdir"};
    // '.' (0x2E) comes before 'M' (0x4D), which comes before '_' (0x5F).
    QTest::newRow("hidden names sort by their dot")
        << QByteArrayList{".profile", "Makefile", "_build"} << QByteArrayList{} << "*.*"
        << QByteArrayList{".", "..", ".profile", "Makefile", "_build"};
    // The filter hides the dot entries and b.lzh, and the matches keep their sorted order.
    QTest::newRow("filter keeps the order") << QByteArrayList{"c.TXT", "a.txt", "b.lzh"} << QByteArrayList{}
                                            << "*.TXT" << QByteArrayList{"a.txt", "c.TXT"};
}

void TestFolderReader::nameOrderAfterTheDotEntries()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArrayList, folders);
    QFETCH(QString, filter);
    QFETCH(QByteArrayList, shown);
    for (const QByteArray &n : files)
        touch(m_root + "/" + n.toStdString());
    for (const QByteArray &n : folders)
        QCOMPARE(::mkdir((m_root + "/" + n.toStdString()).c_str(), 0755), 0);
    const FolderContents read = ReadFolderContents(m_root, filter);
    QCOMPARE(namesOf(read.entries), shown);
    // The two dot entries count as folders only when they are listed, which here means under
    // "*.*".
    QCOMPARE(read.folderCount, int(folders.size()) + (filter == "*.*" ? 2 : 0));
}

void TestFolderReader::largeFolderStatsLandOnTheirRows()
{
    // Enough entries for the helper threads, and not a whole number of chunks; each
    // file's size is its number, each tenth entry a folder, so a stat written to the
    // wrong row, or a chunk left out, shows.
    constexpr int kEntries = 3007;
    uint64_t total = 0;
    int folders = 2;
    // Every tenth entry (e0, e10, …) is a folder, and every other entry is a file of i bytes. Only
    // the files add to total.
    for (int i = 0; i < kEntries; ++i) {
        const std::string path = m_root + "/e" + std::to_string(i);
        if (i % 10 == 0) {
            QCOMPARE(::mkdir(path.c_str(), 0755), 0);
            ++folders;
        } else {
            touch(path, i);
            total += uint64_t(i);
        }
    }
    int pumps = 0;
    ReadFolderHooks hooks;
    hooks.pump = [&] { ++pumps; };
    const FolderContents read = ReadFolderContents(m_root, QStringLiteral("*.*"), hooks);
    QCOMPARE(int(read.entries.size()), kEntries + 2);
    QCOMPARE(read.folderCount, folders);
    QCOMPARE(read.totalSize, total);
    for (size_t row = 2; row < read.entries.size(); ++row) {
        const FileEntry &e = read.entries[row];
        // Names are "e" plus the number, so the row's own number can be checked against its size
        // and kind.
        const int number = std::stoi(e.name.substr(1));
        QCOMPARE(e.isFolder(), number % 10 == 0);
        QCOMPARE(e.size, e.isFolder() ? 0u : uint64_t(number));
        // A successful stat always gives a write time later than the epoch.
        QVERIFY(e.lastWriteTime > 0);
        if (row > 2)
            QVERIFY(read.entries[row - 1].name < e.name); // plain names: byte order is name order
    }
    // The pump runs on time and not once per entry, so thousands of entries still give only a
    // handful of calls.
    QVERIFY(pumps <= 20); // on time, not per entry
}

void TestFolderReader::entriesWhoseStatFailsAreKept()
{
    // A folder that may be listed but not searched: readdir names its entries and each
    // statx fails. Root passes every permission check, so the read runs as nobody.
    QCOMPARE(::chmod(m_root.c_str(), 0755), 0);
    const std::string locked = m_root + "/locked";
    QCOMPARE(::mkdir(locked.c_str(), 0755), 0);
    touch(locked + "/file", 100);
    QCOMPARE(::mkdir((locked + "/sub").c_str(), 0755), 0);
    // Others may read locked but not search it: its names can be listed, but stat on them fails.
    QCOMPARE(::chmod(locked.c_str(), 0744), 0);
    const pid_t child = fork();
    if (child == 0) {
        // When run as root, the child switches to another user first, and exits with 2 if it
        // cannot.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const FolderContents read = ReadFolderContents(locked, QStringLiteral("*.*"));
        // An entry whose stat failed keeps its name and its file or folder attribute, and has zero
        // size and write time.
        const auto kept = [&](size_t row, const char *name, uint32_t attributes) {
            const FileEntry &e = read.entries[row];
            return e.name == name && e.attributes == attributes && e.size == 0 && e.lastWriteTime == 0;
        };
        const bool ok = read.entries.size() == 4 && kept(0, ".", AttrFolder) && kept(1, "..", AttrFolder)
            && kept(2, "file", AttrArchive) && kept(3, "sub", AttrFolder) && read.folderCount == 3;
        // The child reports through its exit status, because its checks cannot reach the parent's
        // test log. _exit skips the exit handlers inherited from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    ::chmod(locked.c_str(), 0755); // so that the temporary folder can be removed
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestFolderReader::missingFolder_data()
{
    QTest::addColumn<QString>("below");
    QTest::addColumn<bool>("missing");
    QTest::newRow("gone") << "gone" << true;
    // A path through a file, or a path that is itself a file, counts as missing, just like a path
    // that is gone.
    QTest::newRow("below a file") << "file/sub" << true;
    QTest::newRow("a file") << "file" << true;
    QTest::newRow("present, empty") << "empty" << false;
}

void TestFolderReader::missingFolder()
{
    QFETCH(QString, below);
    QFETCH(bool, missing);
    touch(m_root + "/file");
    ::mkdir((m_root + "/empty").c_str(), 0755);
    const FolderContents read = ReadFolderContents(m_root + "/" + below.toStdString(), QStringLiteral("*.*"));
    QCOMPARE(read.missing, missing);
    // A present but empty folder still gives its two dot entries.
    QCOMPARE(read.entries.size(), missing ? 0u : 2u);
}

void TestFolderReader::prefetchedReadIsTakenOnlyForItsFolderAndFilter()
{
    FileList &files = MainB::Files();
    const std::string other = m_root + "/other";
    ::mkdir(other.c_str(), 0755);
    touch(other + "/only-in-other.txt");
    touch(m_root + "/a.lzh");

    // The read started ahead for m_root is not used when another folder is read, so only the other
    // folder's contents appear.
    files.Prefetch(m_root);
    files.ReadFolder(other);
    QCOMPARE(namesOf(files.entries()), (QByteArrayList{".", "..", "only-in-other.txt"}));

    files.Prefetch(m_root);
    files.displayFilter = QStringLiteral("*.TXT");
    // The prefetch was made under "*.*", and the filter is now "*.TXT". Its result is not used:
    // the fresh read lists nothing, because a.lzh, the folder other and the dot entries all fail
    // the filter.
    files.ReadFolder(m_root);
    QCOMPARE(files.count(), 0);

    files.displayFilter = QStringLiteral("*.*");
    files.Prefetch(m_root);
    // Folder and filter both match the prefetch this time, so its result gives the full listing.
    files.ReadFolder(m_root);
    QCOMPARE(namesOf(files.entries()), (QByteArrayList{".", "..", "a.lzh", "other"}));
    // The three folders are ".", ".." and other.
    QCOMPARE(files.folderCount(), 3);
}

QTEST_GUILESS_MAIN(TestFolderReader)
#include "tst_folderreader.moc"
