// The information subsystem's platform side: the tree walk (bytes, links, cancel,
// unreadable folders), the folder size, the file search and the drive kinds.
#include "DirSize.h"
#include "DriveFacts.h"
#include "FindFile.h"
#include "HangingStatVfs.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"
#include "TreeWalker.h"
#include "Wildcard.h"

#include <QTest>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace InfoSystem;

namespace {

// A tree with Shift-JIS and comma names, a link back to the root and a hard link:
//   root/README.TXT (5)  root/<sjis "表示">.txt (3)  root/sub/a,b.txt (5)
//   root/sub/deeper/<sjis "テスト">.TXT (2)  root/sub/loop -> ..  root/sub/same.txt = README.TXT
struct Tree {
    ScratchFolder scratch;
    std::string root = scratch.path() + "/tree";
    const std::string sjisShow = "\x95\x5c\x8e\xa6.txt";
    const std::string sjisTest = "\x83\x65\x83\x58\x83\x67.TXT";

    // The relative path with %1 and %2 standing for the two Shift-JIS names.
    std::string expand(std::string relative) const
    {
        for (const auto &[mark, name] : {std::pair{"%1", sjisShow}, {"%2", sjisTest}})
            if (const size_t at = relative.find(mark); at != std::string::npos)
                relative.replace(at, 2, name);
        return relative;
    }

    Tree()
    {
        ::mkdir(root.c_str(), 0755);
        ::mkdir((root + "/sub").c_str(), 0755);
        ::mkdir((root + "/sub/deeper").c_str(), 0755);
        writeFile(root + "/README.TXT", "hello");
        writeFile(root + "/" + sjisShow, "abc");
        writeFile(root + "/sub/a,b.txt", "12345");
        writeFile(root + "/sub/deeper/" + sjisTest, "zz");
        writeFile(root + "/sub/deeper/other.dat", "");
        if (::symlink("..", (root + "/sub/loop").c_str()) != 0 || ::link((root + "/README.TXT").c_str(), (root + "/sub/same.txt").c_str()) != 0)
            qFatal("cannot make the fixture");
    }
};

std::set<std::string> pathsOf(const FindResult &result)
{
    std::set<std::string> paths;
    for (const FoundFile &hit : result.hits)
        paths.insert((hit.folder == "/" ? "" : hit.folder) + "/" + hit.name);
    return paths;
}

} // namespace

class TestInfoSystem : public QObject
{
    Q_OBJECT
private slots:
    void walkMeetsEveryEntryOnceAndFollowsNoLink();
    void walkCountsWhatItCannotRead();
    void walkStopsWhenCancelled();
    void walkDoesNotEnterMountPoints();
    void findFileNamesTheFoldersItCannotRead();
    void findFile_data();
    void findFile();
    void findFileKeepsRecords();
    void dirSizeCountsLikeDu();
    void driveType_data();
    void driveType();
    void factsOfTheRootAreStatvfs();
    void factsOfAMountThatNeverAnswers();
};

void TestInfoSystem::walkMeetsEveryEntryOnceAndFollowsNoLink()
{
    Tree tree;
    std::mutex mutex; // the walkers call side by side
    std::multiset<std::string> seen;
    std::set<std::string> folders;
    const WalkReport report = WalkTree(tree.root + "/", {}, [&](const WalkItem &item) {
        std::lock_guard lock(mutex);
        QVERIFY(item.walker >= 0 && item.walker < kWalkers);
        seen.insert(item.folder + "/" + std::string(item.name));
        if (item.isFolder)
            folders.insert(std::string(item.name));
    });
    const std::multiset<std::string> expected{
        tree.root + "/README.TXT", tree.root + "/" + tree.sjisShow, tree.root + "/sub",
        tree.root + "/sub/a,b.txt", tree.root + "/sub/deeper", tree.root + "/sub/loop", tree.root + "/sub/same.txt",
        tree.root + "/sub/deeper/" + tree.sjisTest, tree.root + "/sub/deeper/other.dat"};
    QCOMPARE(seen, expected);
    QCOMPARE(folders, (std::set<std::string>{"sub", "deeper"})); // the link "loop" is no folder here
    QVERIFY(report.unreadable.empty());
    QVERIFY(!report.cancelled);

    // Without subfolders only the root is read.
    seen.clear();
    WalkOptions shallow;
    shallow.subfolders = false;
    WalkTree(tree.root, shallow, [&](const WalkItem &item) {
        std::lock_guard lock(mutex);
        seen.insert(std::string(item.name));
    });
    QCOMPARE(seen, (std::multiset<std::string>{"README.TXT", tree.sjisShow, "sub"}));
}

void TestInfoSystem::walkCountsWhatItCannotRead()
{
    Tree tree;
    const WalkReport missing = WalkTree(tree.root + "/gone", {}, [](const WalkItem &) { QFAIL("nothing to visit"); });
    QCOMPARE(missing.unreadable, std::vector<std::string>{tree.root + "/gone"});
    QCOMPARE(missing.firstErrno, ENOENT);
    // A file given as the root is no folder to read either.
    QCOMPARE(WalkTree(tree.root + "/README.TXT", {}, [](const WalkItem &) {}).firstErrno, ENOTDIR);
}

void TestInfoSystem::walkStopsWhenCancelled()
{
    Tree tree;
    std::atomic<bool> cancel{false};
    WalkOptions options;
    options.cancel = &cancel;
    std::mutex mutex;
    std::vector<std::string> foldersRead;
    options.onFolder = [&](const std::string &folder) {
        std::lock_guard lock(mutex);
        foldersRead.push_back(folder);
    };
    const WalkReport report = WalkTree(tree.root, options, [&](const WalkItem &) { cancel.store(true); });
    QVERIFY(report.cancelled);
    QCOMPARE(foldersRead, std::vector<std::string>{tree.root});
}

void TestInfoSystem::walkDoesNotEnterMountPoints()
{
    // "sub" stands for a mount point (a dead network mount, or a bind mount of a folder
    // above, which keeps the device): listed, never opened. The walk starts through a
    // link, as a place typed by the user may, while the mount table names real paths.
    Tree tree;
    char real[PATH_MAX];
    QVERIFY(::realpath(tree.root.c_str(), real));
    const std::string viaLink = tree.scratch.path() + "/link";
    QCOMPARE(::symlink(tree.root.c_str(), viaLink.c_str()), 0);
    for (const bool otherFileSystems : {false, true}) {
        WalkOptions options;
        options.mountPoints = std::vector<std::string>{std::string(real) + "/sub", "/elsewhere"};
        options.otherFileSystems = otherFileSystems;
        std::mutex mutex;
        std::set<std::string> foldersRead, names;
        options.onFolder = [&](const std::string &folder) {
            std::lock_guard lock(mutex);
            foldersRead.insert(folder);
        };
        const WalkReport report = WalkTree(viaLink, options, [&](const WalkItem &item) {
            std::lock_guard lock(mutex);
            names.insert(std::string(item.name));
        });
        QVERIFY(report.unreadable.empty());
        QVERIFY(names.count("sub"));
        if (otherFileSystems) { // asked to cross: the mount is entered
            QCOMPARE(foldersRead, (std::set<std::string>{viaLink, viaLink + "/sub", viaLink + "/sub/deeper"}));
            QVERIFY(names.count("a,b.txt"));
        } else {
            QCOMPARE(foldersRead, std::set<std::string>{viaLink});
            QCOMPARE(names, (std::set<std::string>{"README.TXT", tree.sjisShow, "sub"}));
        }
    }
}

void TestInfoSystem::findFileNamesTheFoldersItCannotRead()
{
    // A subfolder nobody may read: the search still lists every hit around it and names
    // the folder. Root reads anything, so the search runs as nobody in a child.
    Tree tree;
    QCOMPARE(::chmod(tree.scratch.path().c_str(), 0755), 0);
    const std::string locked = tree.root + "/sub/deeper";
    QCOMPARE(::chmod(locked.c_str(), 0), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const FindResult result = KelFindFile(tree.root, Wildcard(QStringLiteral("*.txt")), 0);
        const std::set<std::string> want{tree.root + "/README.TXT", tree.root + "/" + tree.sjisShow,
                                         tree.root + "/sub/a,b.txt", tree.root + "/sub/same.txt"};
        const bool hits = pathsOf(result) == want;
        const bool named = result.walk.unreadable == std::vector<std::string>{locked} && result.walk.firstErrno == EACCES;
        ::_exit(hits ? (named ? 0 : 4) : 3);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::chmod(locked.c_str(), 0755); // so that the scratch folder can be removed
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestInfoSystem::findFile_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("expected"); // relative to the root; Shift-JIS names as %1 and %2
    QTest::newRow("extension any case") << "*.txt" << true
                                        << QStringList{"README.TXT", "%1", "sub/a,b.txt", "sub/same.txt", "sub/deeper/%2"};
    QTest::newRow("only the folder") << "*.TXT" << false << QStringList{"README.TXT", "%1"};
    QTest::newRow("question mark") << "?,?.*" << true << QStringList{"sub/a,b.txt"};
    QTest::newRow("no extension") << "*." << true << QStringList{"sub/loop"};
    QTest::newRow("japanese pattern") << QString::fromUtf8("テ*") << true << QStringList{"sub/deeper/%2"};
    QTest::newRow("folders are no hits") << "sub*" << true << QStringList{};
}

void TestInfoSystem::findFile()
{
    QFETCH(QString, pattern);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, expected);
    Tree tree;
    std::set<std::string> want;
    for (const QString &relative : expected)
        want.insert(tree.root + "/" + tree.expand(relative.toStdString()));
    const FindResult result = KelFindFile(tree.root, Wildcard(pattern), subfolders ? 0 : kFindNoSubfolders);
    QCOMPARE(pathsOf(result), want);
    QVERIFY(result.walk.unreadable.empty());
}

void TestInfoSystem::findFileKeepsRecords()
{
    Tree tree;
    const FindResult result = KelFindFile(tree.root, Wildcard(QStringLiteral("a,b.txt")), 0);
    QCOMPARE(result.hits.size(), size_t(1));
    const FoundFile &hit = result.hits[0];
    QCOMPARE(hit.folder, tree.root + "/sub");
    QCOMPARE(hit.name, std::string("a,b.txt")); // the comma stays inside the name
    QCOMPARE(hit.size, uint64_t(5));
    struct stat st {};
    QCOMPARE(::stat((tree.root + "/sub/a,b.txt").c_str(), &st), 0);
    QCOMPARE(hit.lastWriteSeconds, int64_t(st.st_mtim.tv_sec));
}

void TestInfoSystem::dirSizeCountsLikeDu()
{
    Tree tree;
    const DirSize size = KelGetDirSize(tree.root);
    // README.TXT and its hard link once: 5 + 3 + 5 + 2 + 0, and the link's own length 2.
    QCOMPARE(size.fileBytes, uint64_t(5 + 3 + 5 + 2 + 0 + 2));
    QCOMPARE(size.files, uint64_t(6));
    QCOMPARE(size.folders, uint64_t(2));
    // The blocks as du -s counts them (the root folder included).
    uint64_t blocks = 0;
    for (const std::string path : {tree.root, tree.root + "/README.TXT", tree.root + "/" + tree.sjisShow, tree.root + "/sub",
                                   tree.root + "/sub/a,b.txt", tree.root + "/sub/deeper", tree.root + "/sub/loop",
                                   tree.root + "/sub/deeper/" + tree.sjisTest, tree.root + "/sub/deeper/other.dat"}) {
        struct stat st {};
        QCOMPARE(::lstat(path.c_str(), &st), 0);
        blocks += uint64_t(st.st_blocks) * 512;
    }
    QCOMPARE(size.allocatedBytes, blocks);
}

void TestInfoSystem::driveType_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("type");
    QTest::newRow("nfs") << "nfs4" << "server:/export" << int(DriveRemote);
    QTest::newRow("sshfs") << "fuse.sshfs" << "me@host:" << int(DriveRemote);
    QTest::newRow("cd by type") << "iso9660" << "/dev/loop3" << int(DriveCdRom);
    QTest::newRow("cd by device") << "udf" << "/dev/sr0" << int(DriveCdRom);
    QTest::newRow("tmpfs") << "tmpfs" << "tmpfs" << int(DriveRamDisk);
    QTest::newRow("zram") << "ext4" << "/dev/zram1" << int(DriveRamDisk);
    QTest::newRow("floppy") << "vfat" << "/dev/fd0" << int(DriveFloppy35);
    QTest::newRow("overlay") << "overlay" << "overlay" << int(DriveFixed);
}

void TestInfoSystem::driveType()
{
    QFETCH(QString, fsType);
    QFETCH(QString, source);
    QFETCH(int, type);
    const Drive drive{'C', "/mnt/x", fsType.toStdString(), source.toStdString()};
    QCOMPARE(KelGetDrvType(drive), type);
}

void TestInfoSystem::factsOfTheRootAreStatvfs()
{
    struct statvfs st {};
    QCOMPARE(statvfs("/", &st), 0);
    const DriveFacts facts = FactsOf(Drives::mountOf("/"));
    QVERIFY(facts.disk.has_value());
    QCOMPARE(facts.disk->total, uint64_t(st.f_blocks) * st.f_frsize);
    QCOMPARE(facts.disk->clusterSize, uint64_t(st.f_frsize));
    QVERIFY(facts.volume.has_value());
    QCOMPARE(facts.volume->maxLength, uint64_t(st.f_namemax));
    QCOMPARE(facts.volume->fsName, Drives::mountOf("/").fsType);
    // A mount point that is gone: no sizes, no root there.
    const DriveFacts gone = FactsOf(Drive{'Z', "/nonexistent-mount-point", "ext4", "/dev/nonexistent"});
    QVERIFY(!gone.disk.has_value());
    QCOMPARE(gone.type, int(DriveNoRoot));
}

void TestInfoSystem::factsOfAMountThatNeverAnswers()
{
    const Drive nfs{'D', "/mnt/nfs", "nfs4", "server:/export"};
    const Drive disk{'E', "/", "ext4", "/dev/nonexistent"};
    std::vector<DriveFacts> facts;
    {
        HangingStatVfs hanging;
        // Returning at all proves the timeout path: the call itself never does.
        facts = FactsOf({nfs, disk}, 50);
    }
    QCOMPARE(facts.size(), size_t(2));
    QCOMPARE(facts[0].type, int(DriveRemote)); // the kind comes from the mount table alone
    QCOMPARE(facts[1].type, int(DriveFixed));
    for (const DriveFacts &f : facts) {
        QVERIFY(!f.disk.has_value());
        QVERIFY(!f.volume.has_value());
    }
}

QTEST_GUILESS_MAIN(TestInfoSystem)
#include "tst_infosystem.moc"
