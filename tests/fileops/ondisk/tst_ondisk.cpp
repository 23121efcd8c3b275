// The on-disk component on real folders: renames that never replace, DOS attributes,
// time stamps over a scope, and the directory sort with its roll-back.
#include "BatchChange.h"
#include "DirectorySort.h"
#include "DosAttributes.h"
#include "FatImage.h"
#include "FaultyFileIo.h"
#include "FileStamps.h"
#include "SafeRename.h"
#include "ScopeWalk.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"
#include "helperlib/HelperLib.h"

#include <QTest>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace OnDisk;

namespace {

// Keeps the order listDirectory hands back. A failed listing yields whatever it left in names.
std::vector<std::string> listed(const std::string &folder)
{
    std::vector<std::string> names;
    systemFileIo().listDirectory(folder, names);
    return names;
}

// Plain byte order puts ASCII capitals first, so "A.TXT" sorts before "a.txt" and a leading "."
// sorts before letters.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// lstat reads a symlink's own mode and times, not its target's, so the scope test can tell links
// from what they point to. On failure the struct stays zero-filled.
struct stat statOf(const std::string &path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// A file system that takes both spellings of a name for one entry, as FAT does: a
// no-replace rename fails when any entry matches the target ignoring case, the
// entry being renamed included.
class CaseBlindIo : public SystemFileIo
{
public:
    // The source entry counts too: renaming a.txt to A.TXT finds "a.txt" in the listing and fails
    // with EEXIST. A direct no-replace call for a case-only change is therefore refused here, yet
    // the test below expects that rename to succeed.
    int rename(const std::string &from, const std::string &to, bool replace) override
    {
        // to is always built as folder + "/" + name here, so a slash is present.
        const size_t slash = to.rfind('/');
        for (const std::string &name : listed(to.substr(0, slash))) {
            if (!replace && EqualIgnoringAsciiCase(name, to.substr(slash + 1))) {
                errno = EEXIST;
                return -1;
            }
        }
        return SystemFileIo::rename(from, to, replace);
    }
};

} // namespace

// Each slot makes its own ScratchFolder, so rows share no files. The TZ and environment settings
// made by a slot do stay for the later ones.
class TestOnDisk : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;

private slots:
    // Every row starts from a.txt, A.TXT, b.txt and the folder sub. after lists "path=content" for
    // files and "path/" for folders, in byte order.
    void renameNeverReplaces_data()
    {
        QTest::addColumn<std::string>("from");
        QTest::addColumn<std::string>("to");
        QTest::addColumn<int>("error");
        QTest::addColumn<std::vector<std::string>>("after"); // every file, sorted, with its content's owner
        QTest::newRow("free name") << std::string("a.txt") << std::string("new.txt") << 0
                                   << std::vector<std::string>{"A.TXT=A", "b.txt=b", "new.txt=a", "sub/"};
        // The error comes back as an errno value, not -1, and the tree must be unchanged.
        QTest::newRow("taken name") << std::string("a.txt") << std::string("b.txt") << EEXIST
                                    << std::vector<std::string>{"A.TXT=A", "a.txt=a", "b.txt=b", "sub/"};
        // On a case-sensitive file system A.TXT is a separate existing file, so it is taken like
        // any other name.
        QTest::newRow("other case beside it") << std::string("a.txt") << std::string("A.TXT") << EEXIST
                                              << std::vector<std::string>{"A.TXT=A", "a.txt=a", "b.txt=b", "sub/"};
        // Renaming onto itself succeeds and changes nothing.
        QTest::newRow("same name") << std::string("b.txt") << std::string("b.txt") << 0
                                   << std::vector<std::string>{"A.TXT=A", "a.txt=a", "b.txt=b", "sub/"};
        QTest::newRow("into a folder") << std::string("b.txt") << std::string("sub/b.txt") << 0
                                       << std::vector<std::string>{"A.TXT=A", "a.txt=a", "sub/", "sub/b.txt=b"};
    }
    void renameNeverReplaces()
    {
        QFETCH(std::string, from);
        QFETCH(std::string, to);
        QFETCH(int, error);
        QFETCH(std::vector<std::string>, after);
        ScratchFolder scratch;
        const std::string dir = scratch.path();
        WriteFile(dir + "/a.txt", "a");
        WriteFile(dir + "/A.TXT", "A");
        WriteFile(dir + "/b.txt", "b");
        ::mkdir((dir + "/sub").c_str(), 0755);

        // RenameNoReplace returns 0 or an errno value, which is compared directly with the error
        // column.
        QCOMPARE(RenameNoReplace(systemFileIo(), dir, from, to), error);

        const TreeSnapshot tree = SnapshotTree(dir);
        std::vector<std::string> found;
        for (const auto &[path, content] : tree.files)
            found.push_back(path + "=" + content);
        for (const std::string &folder : tree.folders)
            found.push_back(folder + "/");
        QCOMPARE(sorted(found), after);
    }

    void caseOnlyRenameOnCaseBlindFileSystem()
    {
        ScratchFolder scratch;
        const std::string dir = scratch.path();
        WriteFile(dir + "/a.txt", "a");
        WriteFile(dir + "/b.txt", "b");
        CaseBlindIo io;

        // A case-only rename has to work even though every direct no-replace attempt by
        // CaseBlindIo reports EEXIST.
        QCOMPARE(RenameNoReplace(io, dir, "a.txt", "A.TXT"), 0);
        QCOMPARE(sorted(listed(dir)), (std::vector<std::string>{"A.TXT", "b.txt"}));
        QCOMPARE(readFile(dir + "/A.TXT"), std::string("a"));
        // Another file of that name ignoring case is never replaced.
        QCOMPARE(RenameNoReplace(io, dir, "b.txt", "a.txt"), EEXIST);
        QCOMPARE(sorted(listed(dir)), (std::vector<std::string>{"A.TXT", "b.txt"}));
        QCOMPARE(readFile(dir + "/b.txt"), std::string("b"));
    }

    void dosAttribLayout()
    {
        const std::string blob = EncodeDosAttrib(ATTR_HIDDEN | ATTR_ARCH);
        // Reads bytes little-endian, highest address first: bytes 03 00 at offset 6 give (0x03 <<
        // 8 | 0x00)? No, the loop starts at i = 1, so 0x00 is shifted in first and then 0x03,
        // giving 3.
        const auto le = [&](size_t at, int bytes) {
            uint32_t v = 0;
            for (int i = bytes - 1; i >= 0; --i)
                v = (v << 8) | uint8_t(blob[at + size_t(i)]);
            return v;
        };
        // The blob has a fixed size of 56 bytes. Its first five bytes are a NUL-terminated text
        // form, followed by the binary fields checked below.
        QCOMPARE(blob.size(), size_t(56));
        QCOMPARE(blob.substr(0, 5), std::string("0x22\0", 5));
        QCOMPARE(le(6, 2), 3u);   // version
        QCOMPARE(le(8, 2), 3u);   // the union's level
        QCOMPARE(le(12, 4), 1u);  // valid: the attribute
        QCOMPARE(le(16, 4), uint32_t(ATTR_HIDDEN | ATTR_ARCH));

        uint32_t bits = 0;
        QVERIFY(DecodeDosAttrib(blob, bits));
        QCOMPARE(bits, uint32_t(ATTR_HIDDEN | ATTR_ARCH));
        // A bare text value without the binary part is also accepted.
        QVERIFY(DecodeDosAttrib("0x4", bits)); // the text form of early Samba
        QCOMPARE(bits, uint32_t(ATTR_SYS));
        // Two bytes are too short for the layout and are refused. Text that is not hex is refused
        // too.
        QVERIFY(!DecodeDosAttrib(std::string("\x03\x00", 2), bits));
        QVERIFY(!DecodeDosAttrib("0xZZ", bits));
    }

    void attributesOnDisk_data()
    {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<uint32_t>("bits");
        QTest::addColumn<int>("error");
        QTest::addColumn<uint32_t>("readBack");
        QTest::addColumn<bool>("ownerWrite");
        QTest::newRow("read-only") << std::string("f.txt") << uint32_t(ATTR_RO | ATTR_ARCH) << 0
                                   << uint32_t(ATTR_RO | ATTR_ARCH) << false;
        QTest::newRow("hidden system") << std::string("f.txt") << uint32_t(ATTR_HIDDEN | ATTR_SYS) << 0
                                       << uint32_t(ATTR_HIDDEN | ATTR_SYS) << true;
        QTest::newRow("nothing") << std::string("f.txt") << 0u << 0 << 0u << true;
        // A dot-named file reads as hidden. Writing bits without hidden fails with EPERM, and
        // hidden stays set in what is read back.
        QTest::newRow("dotfile stays hidden") << std::string(".f") << uint32_t(ATTR_ARCH) << EPERM
                                              << uint32_t(ATTR_HIDDEN | ATTR_ARCH) << true;
    }
    void attributesOnDisk()
    {
        QFETCH(std::string, name);
        QFETCH(uint32_t, bits);
        QFETCH(int, error);
        QFETCH(uint32_t, readBack);
        QFETCH(bool, ownerWrite);
        ScratchFolder scratch;
        const std::string path = scratch.path() + "/" + name;
        WriteFile(path, "x", 0664);
        // Probes with a throwaway user attribute and skips the row rather than failing where the
        // file system keeps none.
        if (::lsetxattr(path.c_str(), "user.test", "1", 1, 0) != 0)
            QSKIP("this file system keeps no user extended attributes");
        // The list's rules until something is stored.
        QCOMPARE(ReadDosAttributes(path, statOf(path)), uint32_t(name[0] == '.' ? ATTR_HIDDEN | ATTR_ARCH : ATTR_ARCH));

        QCOMPARE(WriteDosAttributes(path, statOf(path), bits), error);

        const struct stat st = statOf(path);
        QCOMPARE(ReadDosAttributes(path, st), readBack);
        QCOMPARE(bool(st.st_mode & S_IWUSR), ownerWrite);
        // The file was made 0664, so in the rows without read-only the group write bit keeps this
        // true. A read-only row must clear owner, group and other write alike.
        QCOMPARE(bool(st.st_mode & 0022), ownerWrite); // read-only takes every write bit away
        // Changing attributes must leave the content untouched.
        QCOMPARE(readFile(path), std::string("x"));
    }

    void stampsRefuseImpossibleTimes_data()
    {
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << QList<int>{1997, 5, 1, 12, 30, 0} << true;
        QTest::newRow("leap day") << QList<int>{2024, 2, 29, 23, 59, 59} << true;
        QTest::newRow("month 13") << QList<int>{1997, 13, 1, 0, 0, 0} << false;
        QTest::newRow("30 February") << QList<int>{1997, 2, 30, 0, 0, 0} << false;
        QTest::newRow("hour 25") << QList<int>{1997, 5, 1, 25, 0, 0} << false;
        QTest::newRow("second 60") << QList<int>{1997, 5, 1, 0, 0, 60} << false;
        QTest::newRow("day 0") << QList<int>{1997, 5, 0, 0, 0, 0} << false;
        QTest::newRow("year 1600") << QList<int>{1600, 1, 1, 0, 0, 0} << false;
    }
    void stampsRefuseImpossibleTimes()
    {
        QFETCH(QList<int>, parts);
        QFETCH(bool, valid);
        // Tokyo has a fixed offset and no daylight saving, so the round trip and the expected
        // number below do not depend on the machine. tzset makes the C library reread TZ.
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        // Fields are given in the order year, month, day, hour, minute, second.
        const HelperLib::SystemTime t{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
        int64_t stamp = -1;
        // An impossible time must be refused. In that case the test makes no claim about stamp.
        QCOMPARE(HelperLib::KelSystemToStamp(t, stamp), valid);
        if (!valid)
            return;
        const HelperLib::SystemTime back = HelperLib::KelStampToSystem(stamp);
        // Converting back must give exactly the six parts put in, which also covers 23:59:59 on a
        // leap day.
        QCOMPARE((QList<int>{back.year, back.month, back.day, back.hour, back.minute, back.second}), parts);
        if (parts[0] == 1997) // 1997-05-01 12:30 in Tokyo is 03:30 UTC
            QCOMPARE(stamp / HelperLib::kTicksPerSecond - HelperLib::kEpochSeconds1601To1970, int64_t(862457400));
    }

    // Which items a time-stamp change reaches, and that a walk never leaves the tree.
    void scopeReachesTheRightItems_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<std::vector<std::string>>("changed");
        // changed lists items in the order of the all vector, because found is filled in that
        // order.
        QTest::newRow("the folder itself") << 0x50u << std::vector<std::string>{"top"};
        QTest::newRow("files inside") << 0x90u << std::vector<std::string>{"top/f.txt", "top/link"};
        // A link met by the walk gets its own times; what it points to stays as it was.
        QTest::newRow("the tree below") << 0x10u
                                        << std::vector<std::string>{"top/f.txt", "top/link", "top/sub/away",
                                                                    "top/sub/g.txt"};
        QTest::newRow("the tree, every item") << 0x30u
                                              << std::vector<std::string>{"top/.dot/h.txt", "top/.hidden", "top/f.txt",
                                                                          "top/fifo", "top/link", "top/sub/away",
                                                                          "top/sub/g.txt"};
    }
    void scopeReachesTheRightItems()
    {
        QFETCH(unsigned, flags);
        QFETCH(std::vector<std::string>, changed);
        ScratchFolder scratch;
        const std::string root = scratch.path();
        const std::string top = root + "/top";
        // outside is a sibling of top, so the two links point out of the tree. A walk that
        // followed them would change outside or outside/o.txt, and neither is ever expected.
        for (const char *folder : {"/top", "/top/sub", "/top/.dot", "/outside"})
            ::mkdir((root + folder).c_str(), 0755);
        for (const char *file : {"/top/f.txt", "/top/.hidden", "/top/sub/g.txt", "/top/.dot/h.txt", "/outside/o.txt"})
            WriteFile(root + file, "x");
        ::mkfifo((top + "/fifo").c_str(), 0644);
        ::symlink("../outside/o.txt", (top + "/link").c_str());
        ::symlink("../outside", (top + "/sub/away").c_str());
        // Byte order, which is why the hidden names come before f.txt inside top.
        const std::vector<std::string> all{"outside", "outside/o.txt", "top", "top/.dot/h.txt", "top/.hidden",
                                           "top/f.txt", "top/fifo", "top/link", "top/sub", "top/sub/away",
                                           "top/sub/g.txt"};
        int64_t stamp = 0;
        QVERIFY(HelperLib::KelSystemToStamp({2001, 2, 3, 4, 5, 6}, stamp));
        // Ticks are turned into whole Unix seconds for comparison with st_mtime, using the same
        // arithmetic the stamp test checks.
        const time_t expected = time_t(stamp / HelperLib::kTicksPerSecond - HelperLib::kEpochSeconds1601To1970);

        // The path argument is a list in which each item ends with a NUL, here the single item
        // top.
        QCOMPARE(HelperLib::KelSetFileTime(top + std::string(1, '\0'), flags, stamp, stamp, stamp), 0);

        std::vector<std::string> found;
        for (const std::string &item : all) {
            // lstat means a link matches only when its own time changed, whatever its target
            // shows.
            if (statOf(root + "/" + item).st_mtime == expected)
                found.push_back(item);
        }
        QCOMPARE(found, changed);
        QCOMPARE(HelperLib::KelGetErrCount(), 0);
    }

    void failedItemsAreCounted()
    {
        ScratchFolder scratch;
        const std::string here = scratch.path() + "/here.txt";
        WriteFile(here, "x");
        // Two NUL-ended items followed by one more NUL that closes the list. The second item does
        // not exist.
        const std::string list = here + std::string(1, '\0') + scratch.path() + "/gone.txt" + std::string(2, '\0');
        // Clears the last error so that the ENOENT checked below can only come from this call.
        HelperLib::KelSetLastErr(0);

        // The return value is 1 here, matching the single item that failed.
        QCOMPARE(HelperLib::KelSetFileAttr(list, ScopeBase | ScopeMarked, ATTR_RO), 1);

        QCOMPARE(HelperLib::KelGetErrCount(), 1);
        QCOMPARE(HelperLib::KelGetLastErr(), ENOENT);
        QCOMPARE(HelperLib::LastFailedItem(), scratch.path() + "/gone.txt");
        // 0222 covers every write bit, so here.txt must have been made read-only even though the
        // list also held a missing item.
        QVERIFY(!(statOf(here).st_mode & 0222)); // the other item was still changed
    }

    void sortedNames_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<std::vector<std::string>>("order");
        // The name order ignores case: "B.jpg" and "b.txt" compare as "b.jpg" < "b.txt", so the
        // capital B comes between a.txt and b.txt.
        QTest::newRow("name") << int(SortByName) << false
                              << std::vector<std::string>{"a.txt", "B.jpg", "b.txt", "c", "\x95\x5c.txt"};
        // Descending gives exactly the ascending name order reversed.
        QTest::newRow("name descending") << int(SortByName) << true
                                         << std::vector<std::string>{"\x95\x5c.txt", "c", "b.txt", "B.jpg", "a.txt"};
        // The name without an extension comes first. The three .txt names tie on extension and
        // fall back to name order.
        QTest::newRow("extension") << int(SortByExtension) << false
                                   << std::vector<std::string>{"c", "B.jpg", "a.txt", "b.txt", "\x95\x5c.txt"};
        // Sizes are the second field of each entry: 0, 10, 20, 30, 40.
        QTest::newRow("size") << int(SortBySize) << false
                              << std::vector<std::string>{"c", "b.txt", "\x95\x5c.txt", "a.txt", "B.jpg"};
        // Times are the third field. a.txt and b.txt tie at 300 and come out in name order,
        // although b.txt is listed first in entries.
        QTest::newRow("time") << int(SortByTime) << false
                              << std::vector<std::string>{"B.jpg", "c", "a.txt", "b.txt", "\x95\x5c.txt"};
    }
    void sortedNames()
    {
        QFETCH(int, key);
        QFETCH(bool, descending);
        QFETCH(std::vector<std::string>, order);
        // "表.txt" in Shift-JIS sorts by its shown name, after the ASCII names.
        const std::vector<SortEntry> entries{{"b.txt", 10, 300}, {"\x95\x5c.txt", 20, 400}, {"a.txt", 30, 300},
                                             {"B.jpg", 40, 100}, {"c", 0, 200}};
        QCOMPARE(SortedNames(entries, key, descending), order);
    }

    // A failure at any rename of the sort leaves every entry under its own name, with
    // its content, and no hidden folder behind.
    void sortFailureMovesEverythingBack_data()
    {
        // FaultyFileIo fails its call number atCall with AccessDenied. The rows cover the hidden
        // folder and the first, middle and last moves in each direction.
        QTest::addColumn<int>("atCall");
        // Call 1 lists the folder, 2 makes the hidden folder, 3-8 move the six entries
        // out, 9-14 move them back.
        QTest::newRow("making the hidden folder") << 2;
        QTest::newRow("first move out") << 3;
        QTest::newRow("midway out") << 6;
        QTest::newRow("first move back") << 9;
        QTest::newRow("last move back") << 14;
    }
    void sortFailureMovesEverythingBack()
    {
        QFETCH(int, atCall);
        ScratchFolder scratch;
        const std::string dir = scratch.path();
        // Five files plus the folder make the six entries that calls 3 to 8 move.
        for (const char *name : {"c", "a", "e", "b", "d"})
            WriteFile(dir + "/" + name, std::string("content ") + name);
        ::mkdir((dir + "/folder").c_str(), 0755);
        WriteFile(dir + "/folder/inner", "inner");
        const TreeSnapshot before = SnapshotTree(dir);
        // Both sides of the last check are byte-sorted, so it compares which names exist, not the
        // order they are stored in.
        std::vector<std::string> order = sorted(listed(dir));
        FaultyFileIo io({FaultyFileIo::Fault::AccessDenied, atCall});
        std::string stranded;

        // The injected EACCES is returned. An empty stranded means no entry was left outside its
        // folder.
        QCOMPARE(RewriteEntryOrder(io, dir, order, stranded), EACCES);

        QVERIFY(io.fired());
        QVERIFY(stranded.empty());
        const TreeSnapshot after = SnapshotTree(dir);
        QVERIFY(after.files == before.files);
        QVERIFY(after.folders == before.folders);
        QCOMPARE(sorted(listed(dir)), order);
    }

    // A sort killed midway leaves entries in its hidden folder; the next one brings
    // them back before it sorts. A hidden folder of a sort still running stays.
    void interruptedSortIsRecovered()
    {
        ScratchFolder scratch;
        const std::string dir = scratch.path();
        // The child exits at once and is reaped, so its pid names a process known to have ended.
        const pid_t dead = fork();
        if (dead == 0)
            _exit(0);
        waitpid(dead, nullptr, 0);
        // Hidden sort folders are named by pid plus a counter. One belongs to the ended process,
        // the other to this one.
        const std::string left = dir + "/.nx7-sort-" + std::to_string(dead) + "-0";
        const std::string running = dir + "/.nx7-sort-" + std::to_string(getpid()) + "-0";
        ::mkdir(left.c_str(), 0700);
        ::mkdir(running.c_str(), 0700);
        WriteFile(dir + "/a", "a");
        WriteFile(left + "/b", "b");
        WriteFile(running + "/c", "c");

        // b is moved back from the ended sort's folder, and that folder goes away. This process's
        // folder stays with c inside.
        QCOMPARE(RecoverInterruptedSorts(systemFileIo(), dir), 0);

        // The leading "." sorts the surviving hidden folder before "a" in byte order.
        QCOMPARE(sorted(listed(dir)), (std::vector<std::string>{".nx7-sort-" + std::to_string(getpid()) + "-0", "a", "b"}));
        QCOMPARE(readFile(dir + "/b"), std::string("b"));
    }

    void sortRefusedWithoutStoredOrder()
    {
        ScratchFolder scratch;
        const std::string dir = scratch.path();
        for (const char *name : {"b", "a"})
            WriteFile(dir + "/" + name, name);
        // The inode shows that a was neither renamed away and back nor rewritten as a new file.
        const ino_t inode = statOf(dir + "/a").st_ino;
        std::string stranded;

        // On this scratch folder the sort is refused with 1 and EOPNOTSUPP, and nothing is moved.
        QCOMPARE(HelperLib::KelFileSort(dir, 0, SortByName, stranded), 1);

        QCOMPARE(HelperLib::KelGetLastErr(), EOPNOTSUPP);
        QCOMPARE(statOf(dir + "/a").st_ino, inode);
        QCOMPARE(sorted(listed(dir)), (std::vector<std::string>{"a", "b"}));
    }

    void sortRewritesFatStoredOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<std::vector<std::string>>("order"); // of the files; the folder "sub" is left out
        QTest::newRow("name") << int(SortByName) << 0u
                              << std::vector<std::string>{"a.txt", "B.mp3", "c.txt", "d.wav", "e.txt"};
        QTest::newRow("size descending") << int(SortBySize) << unsigned(HelperLib::SortDescending)
                                         << std::vector<std::string>{"e.txt", "d.wav", "c.txt", "B.mp3", "a.txt"};
    }
    void sortRewritesFatStoredOrder()
    {
        QFETCH(int, key);
        QFETCH(unsigned, flags);
        QFETCH(std::vector<std::string>, order);
        // Made under /tmp so that the image file and its mount point are built there.
        ScratchFolder scratch("/tmp");
        FatImage fat(scratch.path());
        if (!fat.valid())
            QSKIP(fat.skipReason().c_str());
        const std::string dir = fat.mountPoint();
        // Made out of order; sizes grow with the letter.
        for (const char *name : {"c.txt", "a.txt", "e.txt", "B.mp3", "d.wav"})
            WriteFile(dir + "/" + name, std::string(size_t((name[0] | 0x20) - 'a' + 1), 'x'));
        ::mkdir((dir + "/sub").c_str(), 0755);
        WriteFile(dir + "/sub/inner.txt", "inner");
        // The folder is dropped before comparing with order, but it still takes part in the sort
        // and in storedOrder.
        const auto files = [](std::vector<std::string> names) {
            names.erase(std::remove(names.begin(), names.end(), "sub"), names.end());
            return names;
        };
        std::string stranded;

        QCOMPARE(HelperLib::KelFileSort(dir, flags, key, stranded), 0);

        // Read through the mounted file system.
        const std::vector<std::string> shown = listed(dir);
        QCOMPARE(files(shown), order);
        QCOMPARE(readFile(dir + "/sub/inner.txt"), std::string("inner"));
        QCOMPARE(readFile(dir + "/e.txt"), std::string("xxxxx"));
        // The image itself, read without the kernel, holds the new order.
        QCOMPARE(fat.storedOrder("/"), shown);
    }
};

// Runs every private slot in turn, with data rows, without making a GUI application.
QTEST_GUILESS_MAIN(TestOnDisk)
#include "tst_ondisk.moc"
