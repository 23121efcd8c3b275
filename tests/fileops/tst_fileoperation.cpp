// The engine's behaviour on real folders: what copy, move and delete produce, the
// questions they ask and what the answers do.
#include "FaultyFileIo.h"
#include "FileOperation.h"
#include "ScriptedCallbacks.h"
#include "TreeRemover.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileOps;
using Answer = Interaction::Answer;

// Registers Answer with Qt's metatype system, which QList<Answer> needs to be a QTest data column
// in overwriteAnswers_data.
Q_DECLARE_METATYPE(Answer)

namespace {

// Gives each test its own scratch root with src and dst paths beneath it. Only dst is created
// here, so each test builds src itself with MakeRandomTree or mkdir. Everything lives as long as
// the scratch folder does.
struct Folders
{
    ScratchFolder scratch;
    // Members are initialised in declaration order, so scratch has to stay first: root reads
    // scratch.path(), and src and dst are built from root.
    std::string root = scratch.path();
    std::string src = root + "/src";
    std::string dst = root + "/dst";
    Folders() { mkdir(dst.c_str(), 0755); }
};

// Runs one operation through a fresh FileOperation. io defaults to the real file system, and tests
// pass a FaultyFileIo to force cross-device moves or the read/write path. In these tests, code()
// is 0 when everything was done, 1 when something was skipped or failed, and 2 after a cancel.
Result run(Operation op, std::vector<std::string> sources, const std::string &dest, unsigned flags,
           ScriptedCallbacks &callbacks, FileIo &io = systemFileIo())
{
    return FileOperation(io, callbacks).run({op, std::move(sources), dest, flags});
}

// Uses lstat, so a symlink reports its own mode, which the S_ISLNK check relies on. When the path
// is missing, the zeroed struct comes back, with st_mode and st_dev both 0.
struct stat statOf(const std::string &path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

} // namespace

// Each slot builds a small tree in its own Folders, runs one operation with scripted answers, and
// compares snapshots, modes, inodes or file contents afterwards.
class TestFileOperation : public QObject
{
    Q_OBJECT

private slots:
    void copyKeepsTreeModesTimesAndLinks()
    {
        Folders f;
        std::mt19937 rng(7);
        MakeRandomTree(f.src, rng, 200000);
        // utimensat takes atime first, then mtime, with nanoseconds, so the mtime check below
        // catches a copy that drops sub-second precision.
        const struct timespec old[2] = {{1000000000, 5}, {1100000000, 123456789}};
        utimensat(AT_FDCWD, (f.src + "/b.bin").c_str(), old, 0);
        // The folder gets an old time too. Creating entries inside a folder updates its mtime, so
        // this check shows the folder's time survives its contents being written.
        utimensat(AT_FDCWD, (f.src + "/sub").c_str(), old, 0);
        ScriptedCallbacks cb;

        const Result r = run(Operation::Copy, {f.src}, f.dst, 0, cb);

        QCOMPARE(r.code(), 0);
        // Both snapshots are taken after the run. A copy leaves the source alone, so comparing the
        // two checks the destination.
        const TreeSnapshot before = SnapshotTree(f.src), after = SnapshotTree(f.dst + "/src");
        QVERIFY(before.files == after.files);
        QVERIFY(before.links == after.links);
        QVERIFY(before.folders == after.folders);
        QVERIFY(after.temporaries.empty());
        // Masking with 07777 keeps the permission and setuid, setgid and sticky bits and drops the
        // file-type bits.
        QCOMPARE(statOf(f.dst + "/src/b.bin").st_mode & 07777, 0600u);
        QCOMPARE(statOf(f.dst + "/src/sub").st_mode & 07777, 0750u);
        QVERIFY(S_ISLNK(statOf(f.dst + "/src/link").st_mode));
        // Only mtime is compared; reading the source during the copy can change atime.
        for (const char *name : {"/src/b.bin", "/src/sub"}) {
            const struct stat st = statOf(f.dst + name);
            QCOMPARE(st.st_mtim.tv_sec, old[1].tv_sec);
            QCOMPARE(st.st_mtim.tv_nsec, old[1].tv_nsec);
        }
    }

    void copyFolderIntoItselfIsRefused_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("copy") << int(Operation::Copy);
        QTest::newRow("move") << int(Operation::Move);
    }
    // The destination lies inside the source, and both copy and move must refuse it.
    // NoConfirmation keeps the missing sub/deeper from raising a question, so the refusal arrives
    // as exactly one failure with detail and the source tree is untouched.
    void copyFolderIntoItselfIsRefused()
    {
        QFETCH(int, operation);
        Folders f;
        std::mt19937 rng(1);
        MakeRandomTree(f.src, rng, 1000);
        const TreeSnapshot before = SnapshotTree(f.src);
        ScriptedCallbacks cb;

        const Result r = run(Operation(operation), {f.src}, f.src + "/sub/deeper", NoConfirmation, cb);

        QVERIFY(r.code() != 0);
        QCOMPARE(cb.failures.size(), size_t(1));
        QVERIFY(!cb.failures[0].detail.empty());
        const TreeSnapshot after = SnapshotTree(f.src);
        QVERIFY(before.files == after.files && before.folders == after.folders);
    }

    // Each row gives the answers in the order they are used, the flags, how many overwrite
    // questions are expected, whether one.txt and two.txt end up replaced, and the code. For
    // example, in "no skips one" the answer No keeps "old" in one.txt, Yes replaces two.txt, and
    // the skip makes the code 1. YesToAll answers for both files at once. Cancel stops before
    // either file is replaced and gives 2.
    void overwriteAnswers_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QList<bool>>("replaced");  // for one.txt, two.txt
        QTest::addColumn<int>("code");
        QTest::newRow("yes, yes") << QList<Answer>{Answer::Yes, Answer::Yes} << 0u << 2 << QList<bool>{true, true} << 0;
        QTest::newRow("no skips one") << QList<Answer>{Answer::No, Answer::Yes} << 0u << 2 << QList<bool>{false, true} << 1;
        QTest::newRow("yes to all asks once") << QList<Answer>{Answer::YesToAll} << 0u << 1 << QList<bool>{true, true} << 0;
        QTest::newRow("cancel stops") << QList<Answer>{Answer::Cancel} << 0u << 1 << QList<bool>{false, false} << 2;
        QTest::newRow("no confirmation flag") << QList<Answer>{} << unsigned(NoConfirmation) << 0 << QList<bool>{true, true} << 0;
    }
    void overwriteAnswers()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(unsigned, flags);
        QFETCH(int, asked);
        QFETCH(QList<bool>, replaced);
        QFETCH(int, code);
        Folders f;
        // The sources are the two files rather than src, so each name lands directly in dst, where
        // an "old" file is waiting.
        mkdir(f.src.c_str(), 0755);
        const std::vector<std::string> names{"one.txt", "two.txt"};
        std::vector<std::string> sources;
        for (const std::string &name : names) {
            WriteFile(f.src + "/" + name, "new " + name);
            WriteFile(f.dst + "/" + name, "old");
            sources.push_back(f.src + "/" + name);
        }
        ScriptedCallbacks cb;
        cb.overwriteAnswers.assign(answers.begin(), answers.end());

        const Result r = run(Operation::Copy, sources, f.dst, flags, cb);

        QCOMPARE(r.code(), code);
        QCOMPARE(int(cb.overwriteAsked.size()), asked);
        for (size_t i = 0; i < names.size(); ++i)
            QCOMPARE(readFile(f.dst + "/" + names[i]), replaced[int(i)] ? "new " + names[i] : std::string("old"));
        // A declined or cancelled overwrite must not leave its temporary file behind in dst.
        QVERIFY(SnapshotTree(f.dst).temporaries.empty());
    }

    // The rows are: a plain rename on one file system; "exdev", where FaultyFileIo reports a
    // cross-device move so the engine copies and removes; and /dev/shm, a real second file system
    // when one is available.
    void moveTree_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("same file system") << QString();
        QTest::newRow("across file systems (simulated)") << QStringLiteral("exdev");
        QTest::newRow("across file systems (/dev/shm)") << QStringLiteral("/dev/shm");
    }
    void moveTree()
    {
        QFETCH(QString, where);
        Folders f;
        std::mt19937 rng(3);
        MakeRandomTree(f.src, rng, 300000);
        const TreeSnapshot before = SnapshotTree(f.src);
        std::unique_ptr<ScratchFolder> other;
        std::string dest = f.dst;
        if (where.startsWith(u'/')) {
            other = std::make_unique<ScratchFolder>(where.toStdString());
            // The test is skipped when no scratch folder can be made there, or when it sits on the
            // same device as root, where the move would just be a rename.
            if (!other->isValid() || statOf(other->path()).st_dev == statOf(f.root).st_dev)
                QSKIP("no second file system to move to");
            dest = other->path();
        }
        // crossDevice is set only for the "exdev" row; on the /dev/shm row the devices really
        // differ.
        FaultyFileIo io({.crossDevice = where == u"exdev", .sourceRoot = f.src});
        ScriptedCallbacks cb;

        const Result r = run(Operation::Move, {f.src}, dest, 0, cb, io);

        QCOMPARE(r.code(), 0);
        // A move must remove the source folder itself, not only its contents.
        QVERIFY(!Exists(f.src));
        const TreeSnapshot after = SnapshotTree(dest + "/src");
        QVERIFY(before.files == after.files);
        QVERIFY(before.links == after.links);
        QVERIFY(before.folders == after.folders);
        QVERIFY(after.temporaries.empty());
    }

    // Across file systems a source file goes only after a flush that follows its copy.
    void movedSourcesGoAfterTheFlush()
    {
        Folders f;
        std::mt19937 rng(4);
        MakeRandomTree(f.src, rng, 10000);
        // Logs events in call order: 'c' when a file gets its final name (through linkUnnamed for
        // unnamed files, or rename for temporaries), 's' for syncFileSystem and 'u' for unlink.
        // rename logs 'c' for every rename, so the check below matches only on the destination
        // path.
        struct RecordingIo : FaultyFileIo
        {
            using FaultyFileIo::FaultyFileIo;
            std::vector<std::pair<char, std::string>> events; // 'c' copied to, 's' flush, 'u' removed
            int linkUnnamed(int fd, const std::string &path) override
            {
                events.emplace_back('c', path);
                return FaultyFileIo::linkUnnamed(fd, path);
            }
            int rename(const std::string &from, const std::string &to, bool replace) override
            {
                events.emplace_back('c', to);
                return FaultyFileIo::rename(from, to, replace);
            }
            int syncFileSystem(const std::string &path) override
            {
                events.emplace_back('s', path);
                return FaultyFileIo::syncFileSystem(path);
            }
            int unlink(const std::string &path) override
            {
                events.emplace_back('u', path);
                return FaultyFileIo::unlink(path);
            }
        } io({.crossDevice = true, .sourceRoot = f.src});
        ScriptedCallbacks cb;

        QCOMPARE(run(Operation::Move, {f.src}, f.dst, 0, cb, io).code(), 0);

        int removed = 0;
        // For each removal, the source path is mapped to its destination by swapping the f.src
        // prefix for f.dst + "/src"; for example, f.src + "/a.txt" maps to f.dst + "/src/a.txt".
        // The loop finds the first 'c' for that path before the removal, then requires an 's'
        // strictly between the two.
        for (size_t u = 0; u < io.events.size(); ++u) {
            if (io.events[u].first != 'u')
                continue;
            ++removed;
            const std::string copy = f.dst + "/src" + io.events[u].second.substr(f.src.size());
            size_t c = 0;
            while (c < u && !(io.events[c].first == 'c' && io.events[c].second == copy))
                ++c;
            QVERIFY2(c < u, ("removed before it was copied: " + copy).c_str());
            bool flushed = false;
            for (size_t k = c + 1; k < u; ++k)
                flushed = flushed || io.events[k].first == 's';
            QVERIFY2(flushed, ("removed before a flush: " + copy).c_str());
        }
        // Only 'u' events are counted, so folders do not add to this number. The value depends on
        // the tree that seed 4 produces.
        QCOMPARE(removed, 8); // every file and link of the tree
        QVERIFY(!Exists(f.src));
    }

    // Files hard-linked to each other arrive linked to each other (one copy of the data).
    void hardLinksStayLinked_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("copy") << int(Operation::Copy);
        QTest::newRow("move across file systems") << int(Operation::Move);
    }
    void hardLinksStayLinked()
    {
        QFETCH(int, operation);
        Folders f;
        // one and sub/two share an inode. other has the same content but its own inode, so linking
        // files by matching content would wrongly join it to them.
        mkdir(f.src.c_str(), 0755);
        mkdir((f.src + "/sub").c_str(), 0755);
        WriteFile(f.src + "/one", "shared");
        link((f.src + "/one").c_str(), (f.src + "/sub/two").c_str());
        WriteFile(f.src + "/other", "shared");
        // crossDevice makes the move row copy the data too, so a rename cannot keep the link
        // without any work.
        FaultyFileIo io({.crossDevice = true, .sourceRoot = f.src});
        ScriptedCallbacks cb;

        QCOMPARE(run(Operation(operation), {f.src}, f.dst, 0, cb, io).code(), 0);

        const struct stat one = statOf(f.dst + "/src/one"), two = statOf(f.dst + "/src/sub/two"),
                          other = statOf(f.dst + "/src/other");
        QCOMPARE(one.st_ino, two.st_ino);
        // An nlink of 2 means the two destination names and nothing more; a copy's source inode
        // keeps its own two links.
        QCOMPARE(one.st_nlink, nlink_t(2));
        QVERIFY(other.st_ino != one.st_ino);
        QCOMPARE(readFile(f.dst + "/src/sub/two"), std::string("shared"));
        QCOMPARE(Exists(f.src), Operation(operation) == Operation::Copy);
    }

    // A skipped overwrite must leave the source where it is, on either path of a move.
    void moveSkippedKeepsSource_data()
    {
        QTest::addColumn<bool>("crossDevice");
        QTest::newRow("rename") << false;
        QTest::newRow("copy and remove") << true;
    }
    // The answer No declines to overwrite dst/x. The result is nonzero, and both files keep their
    // text whether the move renames or copies and removes.
    void moveSkippedKeepsSource()
    {
        QFETCH(bool, crossDevice);
        Folders f;
        mkdir(f.src.c_str(), 0755);
        WriteFile(f.src + "/x", "source");
        WriteFile(f.dst + "/x", "target");
        FaultyFileIo io({.crossDevice = crossDevice, .sourceRoot = f.src});
        ScriptedCallbacks cb;
        cb.overwriteAnswers = {Answer::No};

        const Result r = run(Operation::Move, {f.src + "/x"}, f.dst, 0, cb, io);

        QVERIFY(r.code() != 0);
        QCOMPARE(readFile(f.src + "/x"), std::string("source"));
        QCOMPARE(readFile(f.dst + "/x"), std::string("target"));
    }

    // d already exists in dst, so the move merges into it: new arrives, kept stays, and the source
    // d is gone.
    void moveMergesIntoExistingFolder()
    {
        Folders f;
        mkdir(f.src.c_str(), 0755);
        mkdir((f.src + "/d").c_str(), 0755);
        WriteFile(f.src + "/d/new", "n");
        mkdir((f.dst + "/d").c_str(), 0755);
        WriteFile(f.dst + "/d/kept", "k");
        ScriptedCallbacks cb;

        QCOMPARE(run(Operation::Move, {f.src + "/d"}, f.dst, 0, cb).code(), 0);

        QVERIFY(!Exists(f.src + "/d"));
        QCOMPARE(readFile(f.dst + "/d/new"), std::string("n"));
        QCOMPARE(readFile(f.dst + "/d/kept"), std::string("k"));
    }

    // Removing a tree removes a link inside it, never what the link points to.
    void removalNeverFollowsLinksOut_data()
    {
        QTest::addColumn<bool>("killDir");
        QTest::newRow("delete") << false;
        QTest::newRow("TavKillDir") << true;
    }
    void removalNeverFollowsLinksOut()
    {
        QFETCH(bool, killDir);
        Folders f;
        const std::string outside = f.root + "/outside";
        mkdir(outside.c_str(), 0755);
        WriteFile(outside + "/precious", "keep me");
        mkdir(f.src.c_str(), 0755);
        mkdir((f.src + "/inner").c_str(), 0555); // read-only folder: still removable by its parent
        WriteFile(f.src + "/inner/f", "x");
        // Links to outside sit at the top level and one level down, so both the first-level and
        // the nested removal are checked.
        symlink(outside.c_str(), (f.src + "/to-outside").c_str());
        symlink(outside.c_str(), (f.src + "/inner/again").c_str());

        if (killDir) {
            QCOMPARE(HelperLib::TavKillDir(f.src, -1), 0);
        } else {
            ScriptedCallbacks cb;
            QCOMPARE(run(Operation::Delete, {f.src}, {}, 0, cb).code(), 0);
            // Delete asks once for the whole run, not once per entry.
            QCOMPARE(cb.deleteAsked.size(), size_t(1));
        }

        QVERIFY(!Exists(f.src));
        QCOMPARE(readFile(outside + "/precious"), std::string("keep me"));
    }

    void deleteDeclinedDeletesNothing()
    {
        Folders f;
        WriteFile(f.dst + "/a", "a");
        ScriptedCallbacks cb;
        // Declining the question gives a nonzero code and leaves a in place.
        cb.deleteAnswer = false;

        QVERIFY(run(Operation::Delete, {f.dst + "/a"}, {}, 0, cb).code() != 0);
        QVERIFY(Exists(f.dst + "/a"));
    }

    // "dir/*.*" stands for every entry of dir, hidden ones and folders too.
    void wildcardSourceCopiesContents()
    {
        Folders f;
        mkdir(f.src.c_str(), 0755);
        WriteFile(f.src + "/.hidden", "h");
        WriteFile(f.src + "/noext", "n");
        mkdir((f.src + "/sub").c_str(), 0755);
        WriteFile(f.src + "/sub/x.y", "x");
        ScriptedCallbacks cb;

        // The contents go straight into dst rather than dst/src, which the last check confirms.
        QCOMPARE(run(Operation::Copy, {f.src + "/*.*"}, f.dst, 0, cb).code(), 0);

        // The files map includes .hidden and sub/x.y, so a pattern that needed a dot in the name,
        // skipped dot files or skipped folders would fail here.
        QVERIFY(SnapshotTree(f.src).files == SnapshotTree(f.dst).files);
        QVERIFY(!Exists(f.dst + "/src"));
    }

    void missingDestination_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("copied");
        // Each row gives the flags, makeFolderAnswer, whether the question is asked, and whether a
        // gets copied. With NoConfirmation the false answer is never consulted, and the missing
        // folders are made anyway.
        QTest::newRow("asked, yes") << 0u << true << true << true;
        QTest::newRow("asked, no") << 0u << false << true << false;
        QTest::newRow("no confirmation") << unsigned(NoConfirmation) << false << false << true;
    }
    void missingDestination()
    {
        QFETCH(unsigned, flags);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, copied);
        Folders f;
        mkdir(f.src.c_str(), 0755);
        WriteFile(f.src + "/a", "a");
        // Two levels are missing, so making the destination also means making its parent.
        const std::string dest = f.root + "/new/deeper";
        ScriptedCallbacks cb;
        cb.makeFolderAnswer = answer;

        const Result r = run(Operation::Copy, {f.src + "/a"}, dest, flags, cb);

        QCOMPARE(r.code() == 0, copied);
        QCOMPARE(cb.makeFolderAsked.size(), size_t(asked ? 1 : 0));
        QCOMPARE(Exists(dest + "/a"), copied);
    }

    // Each row sets up one copy that fails and names the errno its single failure must carry. The
    // code is 1, not 2, because nothing is cancelled.
    void failuresCarryReasons_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("error");
        QTest::newRow("source gone") << "gone" << ENOENT;
        // The folder item meets a file named item in dst, which gives ENOTDIR, and that file must
        // come through unchanged. A fifo is refused with ENOTSUP. In "same", dest is src, so
        // source and target are one file (EEXIST). In "gone", item is never created (ENOENT).
        QTest::newRow("file where a folder is needed") << "file-in-the-way" << ENOTDIR;
        QTest::newRow("special file") << "fifo" << ENOTSUP;
        QTest::newRow("same file") << "same" << EEXIST;
    }
    void failuresCarryReasons()
    {
        QFETCH(QString, setup);
        QFETCH(int, error);
        Folders f;
        mkdir(f.src.c_str(), 0755);
        std::string source = f.src + "/item";
        std::string dest = f.dst;
        if (setup == u"file-in-the-way") {
            mkdir(source.c_str(), 0755);
            WriteFile(source + "/inside", "i");
            WriteFile(f.dst + "/item", "a file");
        } else if (setup == u"fifo") {
            mkfifo(source.c_str(), 0644);
        } else if (setup == u"same") {
            WriteFile(source, "s");
            dest = f.src;
        }
        ScriptedCallbacks cb;

        const Result r = run(Operation::Copy, {source}, dest, 0, cb);

        QCOMPARE(r.code(), 1);
        QCOMPARE(r.failures.size(), size_t(1));
        QCOMPARE(r.failures[0].error, error);
        if (setup == u"file-in-the-way")
            QCOMPARE(readFile(f.dst + "/item"), std::string("a file"));
        // For the "same" row dest is f.src, so this also checks that the source folder holds no
        // temporary.
        QVERIFY(SnapshotTree(dest).temporaries.empty());
    }

    void cancelMidFileLeavesNoPartialFile()
    {
        Folders f;
        mkdir(f.src.c_str(), 0755);
        std::mt19937 rng(5);
        // 3 MiB on the read/write path takes many chunks. cancelWhen fires at the first progress
        // report with bytesDone above 0, which is in the middle of big.
        const std::string big = RandomBytes(rng, 3u << 20);
        WriteFile(f.src + "/big", big);
        WriteFile(f.src + "/after", "a");
        FaultyFileIo io({.slowPath = true}); // many chunks
        ScriptedCallbacks cb;
        cb.cancelWhen = [](const Progress &p) { return p.bytesDone > 0; };

        const Result r = run(Operation::Copy, {f.src + "/big", f.src + "/after"}, f.dst, 0, cb, io);

        // Code 2 means cancelled. Neither a partial big nor after, which comes after the cancel,
        // may appear in dst.
        QCOMPARE(r.code(), 2);
        const TreeSnapshot after = SnapshotTree(f.dst);
        QVERIFY(after.files.empty());
        QVERIFY(after.temporaries.empty());
        QCOMPARE(readFile(f.src + "/big"), big);
    }

    // Holes stay holes: a sparse file is copied extent by extent, on every data path.
    void sparseFileStaysSparse_data()
    {
        QTest::addColumn<bool>("slowPath");
        QTest::addColumn<bool>("trailingHole");
        QTest::newRow("kernel copy") << false << true;
        QTest::newRow("read and write") << true << true;
        QTest::newRow("data at the end") << false << false;
    }
    void sparseFileStaysSparse()
    {
        QFETCH(bool, slowPath);
        QFETCH(bool, trailingHole);
        Folders f;
        mkdir(f.src.c_str(), 0755);
        const std::string file = f.src + "/disk.img";
        // A 64 MiB file with "first" at 1 MiB and "second" either at 40 MiB, leaving a hole up to
        // the end, or in the last 6 bytes. ftruncate extends the file without data, so nearly all
        // of it is holes.
        const off_t size = 64 << 20;
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(ftruncate(fd, size), 0);
        QCOMPARE(pwrite(fd, "first", 5, 1 << 20), ssize_t(5));
        QCOMPARE(pwrite(fd, "second", 6, trailingHole ? 40 << 20 : size - 6), ssize_t(6));
        close(fd);
        // st_blocks counts 512-byte units. If the allocation covers the whole size, the file
        // system has filled the holes and the test cannot tell.
        if (uint64_t(statOf(file).st_blocks) * 512 >= uint64_t(size))
            QSKIP("the file system keeps no holes");
        FaultyFileIo io({.slowPath = slowPath});
        ScriptedCallbacks cb;

        QCOMPARE(run(Operation::Copy, {file}, f.dst, 0, cb, io).code(), 0);

        const struct stat copy = statOf(f.dst + "/disk.img");
        QCOMPARE(copy.st_size, size);
        // The copy must allocate under 4 MiB, far below 64 MiB; a failure prints the block count.
        QVERIFY2(uint64_t(copy.st_blocks) * 512 < (4u << 20), std::to_string(copy.st_blocks).c_str());
        QVERIFY(readFile(f.dst + "/disk.img") == readFile(file));
    }

    // The progress window's totals: every entry below each source once (links not
    // followed), and the bytes of the regular files.
    void counterTotals()
    {
        Folders f;
        std::mt19937 rng(11);
        MakeRandomTree(f.src, rng, 5000);
        // The link points at root, an ancestor of sub. It is counted as one link entry and not
        // descended into.
        symlink(f.root.c_str(), (f.src + "/sub/up").c_str()); // would loop if followed
        const TreeSnapshot tree = SnapshotTree(f.src);
        uint64_t bytes = 0;
        for (const auto &[rel, content] : tree.files)
            bytes += content.size();

        // The two sources are the folder and a.txt inside it, so a.txt is counted in both. The
        // loop polls until source 1 has totals, then also reads source 0, so it relies on sources
        // finishing in order.
        TreeCounter counter({f.src, f.src + "/a.txt"});
        while (!counter.totalsOf(1))
            QThread::yieldCurrentThread();

        // The 1 is the source folder itself. counted() adds a.txt once more for the second source.
        const uint64_t entries = 1 + tree.files.size() + tree.links.size() + tree.folders.size();
        QCOMPARE(counter.totalsOf(0)->items, entries);
        QCOMPARE(counter.totalsOf(0)->bytes, bytes);
        QCOMPARE(counter.totalsOf(1)->items, uint64_t(1));
        QCOMPARE(counter.counted().items, entries + 1);
    }

    // Names are bytes: Shift-JIS and stray bytes survive copy, move and delete.
    void namesThatAreNotUtf8_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("copy") << int(Operation::Copy);
        QTest::newRow("move") << int(Operation::Move);
        QTest::newRow("delete") << int(Operation::Delete);
    }
    void namesThatAreNotUtf8()
    {
        QFETCH(int, operation);
        Folders f;
        mkdir(f.src.c_str(), 0755);
        // A file name and a folder name containing bytes that are not valid UTF-8. The file also
        // sits inside the folder, so the recursive path handles such names as well.
        const std::string file = "\x83\x65\x83\x58\x83\x67\xff.txt", folder = "\x95\x5c\xfe";
        WriteFile(f.src + "/" + file, "data");
        mkdir((f.src + "/" + folder).c_str(), 0755);
        WriteFile(f.src + "/" + folder + "/" + file, "inner");
        ScriptedCallbacks cb;

        const Result r = run(Operation(operation), {f.src + "/" + file, f.src + "/" + folder}, f.dst, 0, cb);

        QCOMPARE(r.code(), 0);
        // Copy keeps the sources; move and delete remove them. Delete has no destination to check.
        const bool kept = Operation(operation) == Operation::Copy;
        QCOMPARE(Exists(f.src + "/" + file), kept);
        QCOMPARE(Exists(f.src + "/" + folder), kept);
        if (Operation(operation) != Operation::Delete) {
            QCOMPARE(readFile(f.dst + "/" + file), std::string("data"));
            QCOMPARE(readFile(f.dst + "/" + folder + "/" + file), std::string("inner"));
        }
    }
};

// Runs the slots under a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFileOperation)
#include "tst_fileoperation.moc"
