// Members that would land outside the destination are refused and reported, never
// written; damaged archives fail clearly; a file that cannot be finished never
// appears under its final name.
#include "ArchiveTestSupport.h"

#include "OutputFile.h"
#include "Unzip32.h"

#include <QTemporaryDir>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <unistd.h>

using namespace TestSupport;

namespace {

// A single zero byte closes the member list; every archive built here from storedMember ends with
// it, appended after the last member.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

// A ZIP archive with one file of this exact name, written by libarchive.
void writeZip(const std::string &archivePath, const std::string &name, const QByteArray &data)
{
    // The pathname is stored exactly as given, so dot-dot parts, backslashes and absolute paths
    // reach the ZIP unchanged. The size must be set on the entry before archive_write_header, and
    // archive_write_data then writes exactly data.size() bytes.
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, archivePath.c_str());
    struct archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    archive_write_header(a, entry);
    archive_write_data(a, data.constData(), size_t(data.size()));
    archive_entry_free(entry);
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace

// Every test works in its own case folder inside one temporary directory that lasts the whole run,
// so nothing one row leaves behind is seen by another.
class TestArchiveSafety : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Incremented before use, so the first case folder is "case1", then "case2", and so on.
    int m_case = 0;

    // mkpath also creates the case folder itself. Escapes are looked for in that case folder, one
    // level above dest, so each row needs a parent of its own.
    std::string freshFolder()
    {
        const std::string folder = path(m_dir, "case" + std::to_string(++m_case));
        QDir().mkpath(QString::fromStdString(folder + "/dest"));
        return folder;
    }

private slots:
    // Runs once before any test; every case folder is created inside m_dir.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        prepareEnvironment(m_dir);
    }

    // A non-empty linkTarget makes the member a link. escapedTo is empty where the landing place
    // is not below the case folder (drive letter, links), so those rows check only the refusal and
    // what dest holds. For example, "sub/../../escaped.txt" resolves from dest to
    // "../escaped.txt", which is the case folder's escaped.txt.
    void membersOutsideTheDestinationAreRefused_data()
    {
        QTest::addColumn<QString>("memberPath");
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<QString>("escapedTo"); // where the member would have landed, below the case folder
        QTest::newRow("dot-dot") << "../escaped.txt" << "" << "escaped.txt";
        QTest::newRow("dot-dot inside") << "sub/../../escaped.txt" << "" << "escaped.txt";
        QTest::newRow("backslash dot-dot") << "sub\\..\\..\\escaped.txt" << "" << "escaped.txt";
        QTest::newRow("drive letter") << "C:\\escaped.txt" << "" << "";
        QTest::newRow("link to parent") << "up" << ".." << "";
        QTest::newRow("link to absolute path") << "etc" << "/etc" << "";
        QTest::newRow("link climbing out") << "sub/deep/link" << "../../../outside" << "";
    }

    // The good member comes first and the bad one second. Exit code 1, together with fine.txt
    // holding "ok", shows that one refused member reports a failure without stopping the others.
    void membersOutsideTheDestinationAreRefused()
    {
        QFETCH(QString, memberPath);
        QFETCH(QString, linkTarget);
        QFETCH(QString, escapedTo);
        const std::string folder = freshFolder();
        const QByteArray archive = storedMember("fine.txt", "ok")
            + storedMember(memberPath.toStdString(), "evil", linkTarget.toStdString())
            + endMarker();
        writeFile(folder + "/a.lzh", archive);

        std::string output;
        const int result = unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output);
        QCOMPARE(result, 1);
        QVERIFY2(output.find("refused") != std::string::npos, output.c_str());
        QCOMPARE(readFile(folder + "/dest/fine.txt"), QByteArray("ok"));
        // dest/../escaped.txt is the case folder's escaped.txt, so the check is made there.
        if (!escapedTo.isEmpty())
            QVERIFY(!exists(folder + "/" + escapedTo.toStdString()));
        // Nothing but the good member (and folders on its way) was written.
        for (const auto &[name, data] : treeOf(folder + "/dest"))
            QVERIFY2(name == "fine.txt" || name.back() == '/', name.c_str());
    }

    // dest/sub is a symlink to a folder outside dest that exists before extraction begins, so
    // writing sub/planted.txt would go through it. symlink returns 0 on success.
    void aLinkAlreadyInTheDestinationIsNotFollowed()
    {
        const std::string folder = freshFolder();
        QDir().mkpath(QString::fromStdString(folder + "/elsewhere"));
        QCOMPARE(symlink((folder + "/elsewhere").c_str(), (folder + "/dest/sub").c_str()), 0);
        writeFile(folder + "/a.lzh", storedMember("sub/planted.txt", "evil") + endMarker());
        std::string output;
        QCOMPARE(unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output), 1);
        QVERIFY2(output.find("refused") != std::string::npos, output.c_str());
        QVERIFY(!exists(folder + "/elsewhere/planted.txt"));
    }

    // The absolute row points outside the case folder, so it is checked at its own path rather
    // than below the case folder.
    void zipMembersOutsideTheDestinationAreRefused_data()
    {
        QTest::addColumn<QString>("memberPath");
        QTest::newRow("dot-dot") << "../escaped.txt";
        QTest::newRow("backslash dot-dot") << "..\\escaped.txt";
        QTest::newRow("absolute") << "/tmp/escaped-by-nx7-test.txt";
    }

    // The archive holds only the bad member, so dest must end up completely empty. The archive
    // path is quoted inside the command string passed to UnZip.
    void zipMembersOutsideTheDestinationAreRefused()
    {
        QFETCH(QString, memberPath);
        const std::string folder = freshFolder();
        writeZip(folder + "/a.zip", memberPath.toStdString(), "evil");
        // The vector starts out all zeros, so the buffer can be read as a C string, ending at the
        // first NUL after UnZip's text.
        std::vector<char> output(8192);
        const int result = UnZip(nullptr, "-x \"" + folder + "/a.zip\" " + folder + "/dest/", output.data(), output.size());
        QCOMPARE(result, 1);
        QVERIFY2(std::string(output.data()).find("refused") != std::string::npos, output.data());
        QVERIFY(!exists(folder + "/escaped.txt"));
        QVERIFY(!exists("/tmp/escaped-by-nx7-test.txt"));
        QVERIFY(treeOf(folder + "/dest").empty());
    }

    // Each kind of damage maps to the exit code unlha must return: 2 where the whole file is
    // rejected, 1 where a member fails, and 0 for an empty file, which extracts nothing and
    // reports no error.
    void damagedArchivesFailClearly_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("expected");
        QTest::newRow("not an archive") << "garbage" << 2;
        QTest::newRow("empty file") << "empty" << 0;
        QTest::newRow("cut in the data") << "cut" << 1;
        QTest::newRow("header checksum") << "header" << 2;
        QTest::newRow("data flipped") << "data" << 1;
        QTest::newRow("second header damaged") << "second" << 1;
    }

    // The loop stops at the first line that takes text past 40000 bytes. Its varying numbers keep
    // the text from collapsing, so the packed member stays large enough to hit with the damage
    // below.
    void damagedArchivesFailClearly()
    {
        QFETCH(QString, damage);
        QFETCH(int, expected);
        const std::string folder = freshFolder();
        QByteArray text;
        for (int n = 0; text.size() < 40000; ++n)
            text += "line " + QByteArray::number(n) + " holds " + QByteArray::number(n * 7919 % 10007) + "\n";
        writeFile(folder + "/src/text.txt", text);
        writeFile(folder + "/src/second.txt", "second member");
        // text.txt and second.txt are added in one command; the comment further down records that
        // text.txt follows second.txt in the archive.
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/text.txt " + folder + "/src/second.txt"), 0);
        QByteArray archive = readFile(folder + "/a.lzh");
        // The index must be above zero, meaning a header comes before it, and more than 4000 bytes
        // must follow it, so the flip 2000 bytes further on lands inside packed data.
        QVERIFY(archive.indexOf("-lh5-") > 0 && archive.size() > archive.indexOf("-lh5-") + 4000);
        const int secondHeader = archive.indexOf("-lh5-") - 2; // "text.txt" follows "second.txt"
        // garbage replaces the file with 5000 identical bytes; cut drops the last 40 bytes; header
        // flips bits inside the first header; data flips one bit inside the packed data; second
        // flips one bit 30 bytes into the header found at secondHeader.
        if (damage == "garbage")
            archive = QByteArray(5000, '\x5a');
        else if (damage == "empty")
            archive.clear();
        else if (damage == "cut")
            archive.truncate(archive.size() - 40);
        else if (damage == "header")
            archive[27] = char(archive[27] ^ 0x55);
        else if (damage == "data")
            archive[archive.indexOf("-lh5-") + 2000] ^= 0x10; // well inside the packed data
        else
            archive[secondHeader + 30] = char(archive[secondHeader + 30] ^ 0x01);
        writeFile(folder + "/a.lzh", archive);

        std::string output;
        // Exit code 1 or 2 must come with a message naming damage, a CRC error, or a file that is
        // not LZH.
        QCOMPARE(unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output), expected);
        if (expected != 0)
            QVERIFY2(output.find("damaged") != std::string::npos || output.find("CRC") != std::string::npos
                         || output.find("not an LZH") != std::string::npos,
                     output.c_str());
        // The test command must fail exactly when extraction was expected to fail; an empty file
        // passes both.
        QCOMPARE(unlha("t " + folder + "/a.lzh") != 0, expected != 0 && damage != "empty");
        // A member that failed leaves nothing under its name, and no temporary file.
        for (const auto &[name, data] : treeOf(folder + "/dest")) {
            // text.txt may appear only if it matches its source byte for byte, so a damaged member
            // never survives under its final name.
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
            if (name == "text.txt")
                QCOMPARE(data, readFile(folder + "/src/text.txt"));
        }
    }

    // Writes are set to fail with ENOSPC only around the extraction and reset before any check. A
    // failed QCOMPARE returns from the function, and resetting late would leave later tests with
    // failing writes.
    void aFailedWriteLeavesNoFileBehind()
    {
        const std::string folder = freshFolder();
        writeFile(folder + "/src/text.txt", QByteArray(100000, 'q'));
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/text.txt"), 0);
        OutputFile::failWritesWith(ENOSPC);
        std::string output;
        const int result = unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output);
        OutputFile::failWritesWith(0);
        QCOMPARE(result, 1);
        // The reason for the failure must reach the user as the system's own text for ENOSPC.
        QVERIFY2(output.find(strerror(ENOSPC)) != std::string::npos, output.c_str());
        QVERIFY(treeOf(folder + "/dest").empty());
    }

    // Adding to an existing archive while writes fail must leave the old archive's bytes
    // untouched. No ".part" file may remain anywhere in the case folder.
    void aFailedPackingKeepsTheOldArchive()
    {
        const std::string folder = freshFolder();
        writeFile(folder + "/src/a.txt", "first");
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/a.txt"), 0);
        const QByteArray before = readFile(folder + "/a.lzh");
        writeFile(folder + "/src/b.txt", QByteArray(50000, 'b'));
        OutputFile::failWritesWith(ENOSPC);
        const int result = unlha("a " + folder + "/a.lzh " + folder + "/src/b.txt");
        OutputFile::failWritesWith(0);
        QVERIFY(result != 0);
        QCOMPARE(readFile(folder + "/a.lzh"), before);
        for (const auto &[name, data] : treeOf(folder))
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
    }
};

// Builds main around a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestArchiveSafety)
#include "tst_archivesafety.moc"
