// The command lines and results the archive commands rely on: extraction with and
// without paths (destinations unquoted, with blanks), packing marked files and
// folder trees, self-extracting programs, listings through the member records,
// output cut at the buffer size, ZIP and CAB through their components.
#include "ArchiveTestSupport.h"

#include "ArchiveMemberInfo.h"
#include "ArchiverOutput.h"
#include "ArchiverResult.h"
#include "libarchive/Cab32.h"
#include "ish/Ish32.h"
#include "lzh/Crc16.h"
#include "lzh/Unlha32.h"
#include "libarchive/Unzip32.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Collects every member a component reports: `first` is called once with the pattern, then `next`
// until either returns nonzero, so a failed first call gives an empty list. The one `info` record
// is reused for each call, and each match is copied into the vector before the next call
// overwrites it.
std::vector<ArchiveMemberInfo> listMembers(ArchiveHandle handle, int (*first)(ArchiveHandle, const std::string &, ArchiveMemberInfo *),
                                           int (*next)(ArchiveHandle, ArchiveMemberInfo *), const std::string &pattern = "*.*")
{
    std::vector<ArchiveMemberInfo> members;
    ArchiveMemberInfo info;
    for (int r = first(handle, pattern, &info); r == 0; r = next(handle, &info))
        members.push_back(info);
    return members;
}

} // namespace

// All slots share one archive, built in initTestCase from a source tree. QtTest runs the slots in
// declaration order, and some later slots add files to that tree or change them.
class TestArchiverCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The tree archive built in initTestCase. Its name has a blank, so every command that uses it
    // must quote it.
    std::string m_archive;
    // The source folder "my files". packsMarkedFilesAndAddsToAnArchive rewrites top.txt in it, and
    // shiftJisNamesEndingInByte5CAreNotFolders adds a file to it.
    std::string m_source;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        prepareEnvironment(m_dir);
        m_source = path(m_dir, "my files");
        writeFile(m_source + "/DOC/README.TXT", "read me\n");
        writeFile(m_source + "/DOC/sub/deep.txt", QByteArray(5000, 'd'));
        // A fixed modification time for deep.txt, which listsMembersThroughTheRecords reads back
        // as DOS date 0x5822 and time 0x1883. In the date, bits 9 and up give 44, so 1980 + 44 =
        // 2024; bits 5 to 8 give month 1; the low bits give day 2. In the time, bits 11 and up
        // give 3, bits 5 to 10 give 4, and the low five bits give 3, which doubles to 6 seconds.
        const struct timespec times[2] = {{1704164646, 0}, {1704164646, 0}};
        QCOMPARE(utimensat(AT_FDCWD, (m_source + "/DOC/sub/deep.txt").c_str(), times, 0), 0);
        writeFile(m_source + "/top.txt", "top\n");
        writeFile(m_source + "/with blank.txt", "blank\n");
        m_archive = path(m_dir, "tree archive.lzh");
        // A folder under the cursor: base folder and "folder/*.*" with -x -r2.
        std::string output;
        QCOMPARE(unlha("a -x -r2 \"" + m_archive + "\" \"" + m_source + "/\" DOC/*.*", &output), 0);
        QVERIFY2(output.find("DOC/sub/deep.txt") != std::string::npos, output.c_str());
    }

    void memberRecordLayout()
    {
        // Pins the record's binary layout, which callers reading it by offset depend on. From the
        // offsets, fileName spans 542 - 26 = 516 bytes, attribute 8 bytes and mode the last 8
        // bytes up to 558.
        QCOMPARE(sizeof(ArchiveMemberInfo), size_t(558));
        QCOMPARE(offsetof(ArchiveMemberInfo, ratio), size_t(20));
        QCOMPARE(offsetof(ArchiveMemberInfo, date), size_t(22));
        QCOMPARE(offsetof(ArchiveMemberInfo, fileName), size_t(26));
        QCOMPARE(offsetof(ArchiveMemberInfo, attribute), size_t(542));
        QCOMPARE(offsetof(ArchiveMemberInfo, mode), size_t(550));
    }

    void listsMembersThroughTheRecords()
    {
        // The check returns nonzero for an archive this component reads.
        // zipExtractsAndListsLikeUnzip shows it returns 0 for a ZIP file.
        QVERIFY(UnlhaCheckArchive(m_archive, 0) != 0);
        const ArchiveHandle handle = UnlhaOpenArchive(nullptr, m_archive, 0);
        QVERIFY(handle != 0);
        const auto members = listMembers(handle, UnlhaFindFirst, UnlhaFindNext);
        QCOMPARE(UnlhaCloseArchive(handle), 0);
        QStringList names;
        for (const ArchiveMemberInfo &m : members)
            names << QString::fromUtf8(m.fileName);
        QCOMPARE(names, (QStringList{"DOC/", "DOC/README.TXT", "DOC/sub/", "DOC/sub/deep.txt"}));
        // Index 3 relies on the listing order checked just above.
        const ArchiveMemberInfo &deep = members[3];
        QCOMPARE(deep.originalSize, 5000u);
        // 5000 repeated bytes pack to well under 100 bytes, so the ratio below is small.
        QVERIFY(deep.packedSize < 100);
        // The ratio is per mille, using integer division: a packed size of 50 gives 50 * 1000 /
        // 5000 = 10.
        QCOMPARE(deep.ratio, uint16_t(deep.packedSize * 1000 / 5000));
        QCOMPARE(QByteArray(deep.mode), QByteArray("-lh5-"));
        QCOMPARE(deep.osType, uint32_t('M'));
        const QByteArray data(5000, 'd');
        // The record's 32-bit crc field holds the member's CRC-16, widened.
        QCOMPARE(deep.crc, uint32_t(Lzh::Crc16::of(reinterpret_cast<const uint8_t *>(data.constData()), 5000)));
        QCOMPARE(deep.date, uint16_t(0x5822)); // 2024-01-02 (TZ=UTC)
        QCOMPARE(deep.time, uint16_t(0x1883)); // 03:04:06
        QCOMPARE(QByteArray(deep.attribute), QByteArray("----A"));
    }

    void findFirstFiltersByName()
    {
        const ArchiveHandle handle = UnlhaOpenArchive(nullptr, m_archive, 0);
        // Two of the four names match, so deep.txt matches "*.TXT" as well: the pattern is
        // compared here without regard to case.
        QCOMPARE(listMembers(handle, UnlhaFindFirst, UnlhaFindNext, "*.TXT").size(), size_t(2));
        UnlhaCloseArchive(handle);
        ArchiveMemberInfo info;
        // Handle 0, which is what a failed open returns, makes FindFirst report failure rather
        // than a member.
        QVERIFY(UnlhaFindFirst(0, "*.*", &info) != 0); // a failed open still gets its FindFirst
        QVERIFY(UnlhaOpenArchive(nullptr, path(m_dir, "missing.lzh"), 0) == 0);
    }

    void extractsWithPathsIntoAnUnquotedFolderWithBlanks()
    {
        const std::string destination = path(m_dir, "unpack here/with blanks");
        std::string output;
        // The destination is left unquoted even though it has blanks. The trailing slash marks it
        // as a folder.
        QCOMPARE(unlha("x \"" + m_archive + "\" " + destination + "/", &output), 0);
        QCOMPARE(readFile(destination + "/DOC/sub/deep.txt"), QByteArray(5000, 'd'));
        QCOMPARE(readFile(destination + "/DOC/README.TXT"), QByteArray("read me\n"));
    }

    void extractsOneMemberWithoutItsPath()
    {
        const std::string temp = path(m_dir, "temp");
        std::string output;
        QCOMPARE(unlha("e -n \"" + m_archive + "\" " + temp + "/ \"README.TXT\"", &output), 0);
        // Only one entry lands in temp, so the member's DOC path is dropped.
        QCOMPARE(treeOf(temp).size(), size_t(1));
        QCOMPARE(readFile(temp + "/README.TXT"), QByteArray("read me\n"));
        // Naming a member the archive does not hold yields ArchiverNothingToDo rather than
        // success.
        QCOMPARE(unlha("e -n \"" + m_archive + "\" " + temp + "/ \"NOSUCH.TXT\""), int(ArchiverNothingToDo));
    }

    void packsMarkedFilesAndAddsToAnArchive()
    {
        const std::string archive = path(m_dir, "marked.lzh");
        // Two quoted sources and a trailing blank, which must not count as an extra source.
        QCOMPARE(unlha("a " + archive + " \"" + m_source + "/with blank.txt\" \"" + m_source + "/top.txt\" "), 0);
        // Adding again keeps the other members and replaces the same name.
        writeFile(m_source + "/top.txt", "top, second version\n");
        // A second pack into the same archive: the extraction below shows two members, with
        // top.txt in its new content.
        QCOMPARE(unlha("a " + archive + " \"" + m_source + "/top.txt\""), 0);
        QCOMPARE(unlha("x " + archive + " " + path(m_dir, "marked") + "/"), 0);
        const auto tree = treeOf(path(m_dir, "marked"));
        QCOMPARE(tree.size(), size_t(2));
        QCOMPARE(tree.at("top.txt"), QByteArray("top, second version\n"));
        QCOMPARE(tree.at("with blank.txt"), QByteArray("blank\n"));
        // A file that is not an LZH archive is never overwritten by packing.
        writeFile(path(m_dir, "other.lzh"), "not an archive at all");
        std::string output;
        // Packing into a file that is not an archive fails with ArchiverBadArchive, and the
        // readFile below shows its bytes untouched.
        QCOMPARE(unlha("a " + path(m_dir, "other.lzh") + " \"" + m_source + "/top.txt\"", &output), int(ArchiverBadArchive));
        QCOMPARE(readFile(path(m_dir, "other.lzh")), QByteArray("not an archive at all"));
    }

    void shiftJisNamesEndingInByte5CAreNotFolders()
    {
        // "表" in Shift-JIS is 0x95 0x5C: a file of that name is a source to pack, not a
        // base folder ending in a backslash.
        const std::string hyou = "\x95\x5c";
        writeFile(m_source + "/" + hyou, "hyou\n");
        const std::string archive = path(m_dir, "hyou.lzh");
        QCOMPARE(unlha("a " + archive + " \"" + m_source + "/" + hyou + "\""), 0);
        const std::string dest = path(m_dir, "dest-" + hyou);
        QCOMPARE(unlha("x " + archive + " \"" + dest + "/\""), 0);
        // The extracted name is the UTF-8 form of the same character, not the two Shift-JIS bytes.
        QCOMPARE(readFile(dest + "/\xe8\xa1\xa8"), QByteArray("hyou\n")); // written as UTF-8
    }

    void selfExtractingProgramRunsOnLinux_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("s") << "s";
        QTest::newRow("s -gw2") << "s -gw2";
    }

    void selfExtractingProgramRunsOnLinux()
    {
        QFETCH(QString, command);
        const std::string folder = path(m_dir, "sfx " + command.toStdString());
        QDir().mkpath(QString::fromStdString(folder));
        const std::string archive = folder + "/tree.lzh";
        writeFile(archive, readFile(m_archive));
        std::string output;
        QCOMPARE(unlha(command.toStdString() + " \"" + archive + "\"", &output), 0);
        // The s command writes the program next to the archive, with the .lzh suffix replaced by
        // .run.
        const std::string program = folder + "/tree.run";
        QVERIFY2(access(program.c_str(), X_OK) == 0, output.c_str());
        // The program takes its destination folder as its argument, relative to the working
        // folder.
        const ToolRun run = runTool(QString::fromStdString(program), {"out"}, folder);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        QCOMPARE(readFile(folder + "/out/DOC/sub/deep.txt"), QByteArray(5000, 'd'));
        // The program is itself a readable archive.
        QVERIFY(UnlhaCheckArchive(program, 0) != 0);
    }

    void outputIsCutAtTheBufferSize()
    {
        ArchiverOutput text;
        text.line("日本語"); // 9 bytes of UTF-8 and a line end
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        // With a size of 5, "日" fits in 3 bytes, but adding "本" would need 6, so the copy stops
        // after the first whole character.
        text.copyTo(buffer, 5);
        QCOMPARE(QByteArray(buffer), QByteArray("日")); // never half a character
        // A byte past the given size stays untouched.
        QCOMPARE(buffer[6], 'x');
        std::vector<char> small(40, 'x');
        Unlha(nullptr, "l \"" + m_archive + "\"", small.data(), small.size());
        // A 40-byte buffer holds at most 39 bytes of text plus the terminating zero.
        QCOMPARE(std::strlen(small.data()), size_t(39));
        // A null buffer of size 0 is allowed: the command still runs and succeeds.
        QCOMPARE(Unlha(nullptr, "x \"" + m_archive + "\" " + path(m_dir, "nobuffer") + "/", nullptr, 0), 0);
    }

    void badCommandsFail_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("result");
        QTest::newRow("unknown command") << "q archive.lzh" << int(ArchiverBadCommand);
        QTest::newRow("unknown switch") << "x -z archive.lzh" << int(ArchiverBadCommand);
        QTest::newRow("no archive") << "x" << int(ArchiverBadCommand);
        QTest::newRow("missing archive") << "x /nonexistent/archive.lzh" << int(ArchiverBadArchive);
        QTest::newRow("nothing to pack") << "a /tmp/nx7-never.lzh /nonexistent/file" << int(ArchiverNothingToDo);
    }

    void badCommandsFail()
    {
        QFETCH(QString, command);
        QFETCH(int, result);
        std::string output;
        QCOMPARE(unlha(command.toStdString(), &output), result);
        // Every failure here still writes a message.
        QVERIFY(!output.empty());
    }

    void zipExtractsAndListsLikeUnzip()
    {
        REQUIRE_TOOL("zip");
        const std::string folder = path(m_dir, "zip");
        writeFile(folder + "/in/a.txt", "alpha\n");
        writeFile(folder + "/in/sub/b.txt", "beta\n");
        const ToolRun made = runTool("zip", {"-qr", "../t.zip", "a.txt", "sub"}, folder + "/in");
        QCOMPARE(made.exitCode, 0);
        const std::string archive = folder + "/t.zip";
        QVERIFY(UnZipCheckArchive(archive, 0) != 0);
        // Each component's check accepts only its own format: the LZH check refuses the ZIP file
        // and the ZIP check refuses the LZH archive.
        QCOMPARE(UnlhaCheckArchive(archive, 0), 0);
        QCOMPARE(UnZipCheckArchive(m_archive, 0), 0);

        std::vector<char> output(8192);
        QCOMPARE(UnZip(nullptr, "-l \"" + archive + "\"", output.data(), output.size()), 0);
        const std::string listing = output.data();
        // "3 files" counts a.txt, the sub/ folder entry and sub/b.txt, since zip -r also stores
        // folder entries.
        QVERIFY2(listing.find("sub/b.txt") != std::string::npos && listing.find("3 files") != std::string::npos,
                 listing.c_str());
        // The destination "out put" has a blank and is left unquoted.
        QCOMPARE(UnZip(nullptr, "-x \"" + archive + "\" " + folder + "/out put/", output.data(), output.size()), 0);
        QCOMPARE(readFile(folder + "/out put/sub/b.txt"), QByteArray("beta\n"));
    }

    void nonRegularFilesAreRefusedWithoutWaiting_data()
    {
        // The first word picks the component; the rest is passed as its command line after FILE,
        // SRC/ and OUT/ are replaced.
        QTest::addColumn<QString>("command"); // "kind command", FILE stands for the file
        QTest::addColumn<QString>("file");    // "fifo", "folder" or a device
        const QStringList commands{"lzh x FILE OUT/", "lzh l FILE", "lzh t FILE", "lzh a FILE SRC/a.txt", "lzh s FILE",
                                   "lzh a OUT/new.lzh FILE", "zip -x \"FILE\" OUT/", "zip -l \"FILE\"",
                                   "cab -x \"FILE\" OUT/", "ish FILE /f=OUT/", "ish /s FILE /f=OUT/", "ish-list FILE"};
        for (const QString &command : commands)
            for (const char *file : {"fifo", "folder", "/dev/zero"})
                if (!(command.contains("new.lzh") && file == QLatin1String("folder"))) // a folder source is packed
                    QTest::addRow("%s on %s", qPrintable(command), file) << command << file;
    }

    void nonRegularFilesAreRefusedWithoutWaiting()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        const std::string folder = path(m_dir, "nonregular");
        writeFile(folder + "/SRC/a.txt", "a");
        std::string target = file.toStdString();
        if (file == "fifo") {
            // The FIFO is removed and made again for each data row, because all rows share the
            // same folder.
            target = folder + "/named.lzh";
            unlink(target.c_str());
            QCOMPARE(mkfifo(target.c_str(), 0600), 0);
        } else if (file == "folder") {
            target = folder + "/folder.lzh";
            QDir().mkpath(QString::fromStdString(target));
        }
        QString line = command;
        line.replace("FILE", QString::fromStdString(target)).replace("SRC/", QString::fromStdString(folder + "/SRC/"));
        line.replace("OUT/", QString::fromStdString(folder + "/out/"));
        // Splits on the first blank only: the rest, quotes included, goes unchanged to the
        // component.
        const QString kind = line.section(u' ', 0, 0);
        const std::string rest = line.section(u' ', 1).toStdString();
        std::vector<char> output(1 << 16);
        // When the alarm fires, SIGALRM's default action ends the process, so a component that
        // waits on the FIFO fails the run instead of stalling it.
        alarm(20); // a read that waits on the FIFO ends the test program instead of hanging it
        int result;
        if (kind == "lzh")
            result = Unlha(nullptr, rest, output.data(), output.size());
        else if (kind == "zip")
            result = UnZip(nullptr, rest, output.data(), output.size());
        else if (kind == "cab")
            result = Cab(nullptr, rest, output.data(), output.size());
        else if (kind == "ish")
            result = IshEx(rest, output.data(), output.size());
        else
            result = IshFileList(rest, output.data(), output.size());
        alarm(0);
        QVERIFY2(result != 0, output.data());
        const std::string text = output.data();
        // "Is a directory" is accepted only for the folder rows, where the system's own error text
        // may come through.
        QVERIFY2(text.find("not a regular file") != std::string::npos || text.find("a folder, not a file") != std::string::npos
                     || (file == "folder" && text.find("Is a directory") != std::string::npos),
                 output.data());
        struct stat st;
        // lstat looks at the path itself, so a regular file or a link put in its place would both
        // fail this check.
        QVERIFY(::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)); // never replaced by an archive
        // None of the three checks takes the non-regular file for an archive.
        QVERIFY(UnlhaCheckArchive(target, 0) == 0 && UnZipCheckArchive(target, 0) == 0 && CabCheckArchive(target, 0) == 0);
    }

    void packingSaysWhichSourceWasNotPacked_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("named"); // what the output names as skipped
        QTest::newRow("missing") << "SRC/missing.txt" << "missing.txt  skipped";
        QTest::newRow("fifo") << "SRC/pipe" << "pipe  skipped: not a regular file";
        QTest::newRow("wildcard matching nothing") << "SRC/*.none" << "*.none  skipped: nothing matches";
        QTest::newRow("fifo inside a named folder") << "SRC/tree" << "tree/pipe  skipped: not a regular file";
    }

    void packingSaysWhichSourceWasNotPacked()
    {
        QFETCH(QString, source);
        QFETCH(QString, named);
        const std::string folder = path(m_dir, "partial");
        writeFile(folder + "/SRC/a.txt", "packed");
        writeFile(folder + "/SRC/tree/b.txt", "packed too");
        // The results are not checked: later rows find these FIFOs already there from the first
        // row.
        mkfifo((folder + "/SRC/pipe").c_str(), 0600);
        mkfifo((folder + "/SRC/tree/pipe").c_str(), 0600);
        // Each row packs into its own archive, named after its data tag, so an earlier row's
        // members cannot affect this row.
        const std::string archive = folder + "/" + QTest::currentDataTag() + ".lzh";
        std::string output;
        const int result = unlha("a \"" + archive + "\" " + folder + "/SRC/a.txt "
                                 + QString(source).replace("SRC/", QString::fromStdString(folder + "/SRC/")).toStdString(),
                                 &output);
        // 1 means that some sources were skipped while others were packed. The listing below
        // confirms a.txt went in.
        QCOMPARE(result, 1);
        QVERIFY2(output.find(named.toStdString()) != std::string::npos, output.c_str());
        QVERIFY2(output.find(" 1 failed.") != std::string::npos, output.c_str());
        QVERIFY2(unlha("l \"" + archive + "\"", &output) == 0 && output.find("a.txt") != std::string::npos, output.c_str());
    }

    void extractionSaysWhichNamedMemberIsMissing()
    {
        const std::string destination = path(m_dir, "named");
        std::string output;
        // One named member found and one missing gives 1, and README.TXT is still extracted. When
        // no named member matches, the result is 5.
        QCOMPARE(unlha("e \"" + m_archive + "\" " + destination + "/ README.TXT nothere.txt", &output), 1);
        QVERIFY2(output.find("nothere.txt  no member matches") != std::string::npos, output.c_str());
        QVERIFY(exists(destination + "/README.TXT"));
        QCOMPARE(unlha("e \"" + m_archive + "\" " + destination + "/ nothere.txt", &output), 5);
    }

    void cabExtractsAndLists()
    {
        const std::string archive = path(m_dir, "cab/t.cab");
        // The second member's name uses a backslash separator. It lands as dir/two.txt below.
        writeFile(archive, makeCabinet({{"one.txt", "first file\n"}, {"dir\\two.txt", "second\n"}}));
        QVERIFY(CabCheckArchive(archive, 0) != 0);
        QCOMPARE(UnZipCheckArchive(archive, 0), 0);
        const ArchiveHandle handle = CabOpenArchive(nullptr, archive, 0);
        QVERIFY(handle != 0);
        const auto members = listMembers(handle, CabFindFirst, CabFindNext);
        CabCloseArchive(handle);
        QCOMPARE(members.size(), size_t(2));
        // 11 is the length of "first file\n".
        QCOMPARE(members[0].originalSize, 11u);
        QCOMPARE(members[0].date, uint16_t(0x5822));

        std::vector<char> output(8192);
        QCOMPARE(Cab(nullptr, "-x \"" + archive + "\" " + path(m_dir, "cab/out") + "/", output.data(), output.size()), 0);
        QCOMPARE(readFile(path(m_dir, "cab/out/one.txt")), QByteArray("first file\n"));
        QCOMPARE(readFile(path(m_dir, "cab/out/dir/two.txt")), QByteArray("second\n"));
    }
};

QTEST_GUILESS_MAIN(TestArchiverCommands)
#include "tst_archivercommands.moc"
