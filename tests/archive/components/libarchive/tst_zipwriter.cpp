// The ZIP writer: member names in Shift-JIS when every name converts, else all in
// UTF-8 with the language encoding flag; trees with links kept as links; the archive
// appears under its name only when complete.
#include "ArchiveTestSupport.h"
#include "NameCodec.h"
#include "OutputFile.h"
#include "libarchive/ZipWriter.h"

#include <QTemporaryDir>
#include <QtTest>
#include <archive.h>
#include <algorithm>
#include <archive_entry.h>
#include <atomic>
#include <dirent.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// One member as the archive's own headers give it.
struct HeaderName
{
    QByteArray name;
    bool utf8Flag = false; // bit 11 of the local header's flags
};

// Reads a little-endian 16-bit value at a byte offset: bytes 0x34 0x12 give 0x1234.
uint16_t u16(const QByteArray &bytes, qsizetype at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t u32(const QByteArray &bytes, qsizetype at)
{
    // Joins two 16-bit halves, low half first, so bytes 78 56 34 12 give 0x12345678.
    return u16(bytes, at) | uint32_t(u16(bytes, at + 2)) << 16;
}

// The names of the central directory, each with the flags of its local header; none
// when the archive does not end with its end record.
std::vector<HeaderName> headerNames(const std::string &archive)
{
    // The end record is looked for only at exactly 22 bytes before the end of the file. A comment
    // or any trailing bytes therefore yield an empty list, and the test then fails against its
    // expected names.
    const QByteArray bytes = readFile(archive);
    // The end record (without a comment) closes the file: nothing may pad it.
    const qsizetype end = bytes.size() - 22;
    if (end < 0 || bytes.mid(end, 4) != QByteArray("PK\x05\x06", 4))
        return {};
    std::vector<HeaderName> names;
    // The end record holds the central directory's offset at +16 and its entry count at +10. Each
    // entry is walked from that offset in turn.
    qsizetype at = u32(bytes, end + 16);
    for (int i = 0, count = u16(bytes, end + 10); i < count; ++i) {
        // A wrong signature means the walk has lost its place, so nothing is returned rather than
        // a partial list.
        if (bytes.mid(at, 4) != QByteArray("PK\x01\x02", 4))
            return {};
        // In a central entry, the name length sits at +28, the local header's offset at +42 and
        // the name itself at +46. The flags are read from the local header at +6, where 0x800 is
        // bit 11.
        const uint16_t nameLength = u16(bytes, at + 28);
        const qsizetype local = u32(bytes, at + 42);
        names.push_back({bytes.mid(at + 46, nameLength), (u16(bytes, local + 6) & 0x800) != 0});
        // Steps past the fixed 46 bytes plus the name, extra and comment lengths. A 9-byte name
        // with no extra field or comment moves on by 55.
        at += 46 + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
    }
    return names;
}

// Every member as libarchive reads it, names as raw bytes: data, or "->target" for a link.
std::map<QByteArray, QByteArray> membersOf(const std::string &archive)
{
    // Reading uses libarchive's own ZIP reader, not the parser above, so both readings of the
    // archive must agree. An archive that cannot be opened gives an empty map. A repeated name
    // keeps only the last member's data.
    std::map<QByteArray, QByteArray> members;
    struct archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, archive.c_str(), 65536) == ARCHIVE_OK) {
        struct archive_entry *entry;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            QByteArray data;
            if (archive_entry_filetype(entry) == AE_IFLNK)
                data = "->" + QByteArray(archive_entry_symlink(entry));
            char buffer[8192];
            la_ssize_t got;
            while ((got = archive_read_data(a, buffer, sizeof buffer)) > 0)
                data.append(buffer, got);
            members[archive_entry_pathname(entry)] = data;
        }
    }
    archive_read_free(a);
    return members;
}

// Lists the names in the folder that end in ".part". A folder that cannot be opened gives an empty
// list.
QStringList leftovers(const std::string &folder)
{
    QStringList names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (QByteArray(entry->d_name).endsWith(".part"))
                names << QString::fromUtf8(entry->d_name);
        closedir(dir);
    }
    return names;
}

} // namespace

class TestZipWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareEnvironment(m_dir); }
    void init();
    void cleanup();
    void namesInShiftJisOrUtf8_data();
    void namesInShiftJisOrUtf8();
    void linksStoredNotFollowed();
    void readByUnzip();
    void neverPacksItself();
    void failureLeavesNoArchive_data();
    void failureLeavesNoArchive();

private:
    ArchiverResult pack(const std::vector<std::string> &sources, std::string *text = nullptr,
                        const std::atomic<bool> *cancel = nullptr);
    QTemporaryDir m_dir;
    std::string m_base;
    std::string m_archive;
};

// Runs before every test function and every data row. The counter gives each of them a fresh
// folder, so no files from one round can leak into the next.
void TestZipWriter::init()
{
    static int round = 0;
    m_base = path(m_dir, "round" + std::to_string(++round));
    m_archive = m_base + "/out.zip";
}

void TestZipWriter::cleanup()
{
    // Clears the injected write error so that a failing row does not make later writes fail too.
    OutputFile::failWritesWith(0);
    unlink((m_base + "/src/\x95\x5C.txt").c_str()); // QTemporaryDir cannot remove a name that is not UTF-8
}

ArchiverResult TestZipWriter::pack(const std::vector<std::string> &sources, std::string *text,
                                   const std::atomic<bool> *cancel)
{
    // Sources are given relative to the round's src folder. The archive path is out.zip unless a
    // test changes m_archive first.
    Zip::ZipPackRequest request;
    request.archivePath = m_archive;
    request.baseFolder = m_base + "/src";
    request.sources = sources;
    request.cancel = cancel;
    ArchiverOutput output;
    const ArchiverResult result = Zip::packZip(request, output);
    if (text)
        *text = output.text();
    return result;
}

void TestZipWriter::namesInShiftJisOrUtf8_data()
{
    QTest::addColumn<QByteArray>("extraName"); // added beside the Japanese names
    QTest::addColumn<bool>("shiftJis");
    QTest::newRow("every name converts") << QByteArray("plain.txt") << true;
    // Hangul has no Shift-JIS counterpart: every name goes in UTF-8.
    QTest::newRow("a name that does not convert") << QByteArray("\xED\x95\x9C.txt") << false;
}

void TestZipWriter::namesInShiftJisOrUtf8()
{
    QFETCH(QByteArray, extraName);
    QFETCH(bool, shiftJis);
    const std::string src = m_base + "/src";
    writeFile(src + "/日本語.txt", "nihongo");
    writeFile(src + "/ﾌｫﾙﾀﾞ/中身.txt", "nakami");
    // The bytes are written as they stand, so the writer has to recognise a name that is already
    // in Shift-JIS.
    writeFile(src + "/\x95\x5C.txt", "hyou, named in Shift-JIS on disk"); // 表.txt
    writeFile(src + "/" + extraName.toStdString(), "extra");

    QCOMPARE(pack({"日本語.txt", "ﾌｫﾙﾀﾞ", "\x95\x5C.txt", extraName.toStdString()}), ArchiverSuccess);

    // In the Shift-JIS row the expected names pass through NameCodec::toCp932. In the UTF-8 row
    // they are kept as their UTF-8 bytes.
    const auto encoded = [shiftJis](const char *utf8) {
        return shiftJis ? QByteArray::fromStdString(NameCodec::toCp932(QString::fromUtf8(utf8))) : QByteArray(utf8);
    };
    // A folder given as a source yields its own entry, ending in '/' and with no data, besides the
    // files inside it.
    const std::map<QByteArray, QByteArray> expected = {
        {encoded("日本語.txt"), "nihongo"},
        {encoded("ﾌｫﾙﾀﾞ/"), ""},
        {encoded("ﾌｫﾙﾀﾞ/中身.txt"), "nakami"},
        {encoded("表.txt"), "hyou, named in Shift-JIS on disk"},
        {extraName, "extra"}};
    std::map<QByteArray, QByteArray> headers;
    for (const HeaderName &header : headerNames(m_archive)) {
        // The flag must be set only on non-ASCII names in the UTF-8 case. An ASCII name such as
        // plain.txt stays unflagged in both rows.
        const bool ascii = std::all_of(header.name.begin(), header.name.end(), [](char c) { return uchar(c) < 0x80; });
        QCOMPARE(header.utf8Flag, !shiftJis && !ascii);
        // Names that are not expected are stored as "unexpected", so an extra or wrongly encoded
        // member shows up in the comparison that follows.
        headers[header.name] = expected.count(header.name) ? expected.at(header.name) : "unexpected";
    }
    QCOMPARE(headers, expected);
    // libarchive reads names without the flag as raw bytes, flagged ones as UTF-8.
    QCOMPARE(membersOf(m_archive), expected);
}

// Links must be stored as links, not as their contents. The folder link points outside src, so
// secret.txt must not appear, and the dangling link must be packed although it has no target.
void TestZipWriter::linksStoredNotFollowed()
{
    const std::string src = m_base + "/src";
    writeFile(src + "/tree/real.txt", "real");
    writeFile(m_base + "/outside/secret.txt", "must not be packed");
    QCOMPARE(symlink("real.txt", (src + "/tree/to-file").c_str()), 0);
    QCOMPARE(symlink("../../outside", (src + "/tree/to-folder").c_str()), 0);
    QCOMPARE(symlink("/nonexistent/target", (src + "/dangling").c_str()), 0);

    QCOMPARE(pack({"tree", "dangling"}), ArchiverSuccess);
    const std::map<QByteArray, QByteArray> expected = {{"tree/", ""},
                                                       {"tree/real.txt", "real"},
                                                       {"tree/to-file", "->real.txt"},
                                                       {"tree/to-folder", "->../../outside"},
                                                       {"dangling", "->/nonexistent/target"}};
    QCOMPARE(membersOf(m_archive), expected);
}

// unzip is used to test the archive and then to extract it, and the extracted tree must match the
// sources. Random bytes and a run of 'a' cover both incompressible and compressible data.
void TestZipWriter::readByUnzip()
{
    REQUIRE_TOOL("unzip");
    const std::string src = m_base + "/src";
    writeFile(src + "/big.bin", randomBytes(300000, 7));
    writeFile(src + "/text.txt", QByteArray(100000, 'a'));
    QCOMPARE(pack({"big.bin", "text.txt"}), ArchiverSuccess);
    const ToolRun test = runTool("unzip", {"-t", QString::fromStdString(m_archive)}, m_base);
    QVERIFY2(test.started && test.exitCode == 0, test.output.constData());
    const ToolRun extract = runTool("unzip", {"-q", QString::fromStdString(m_archive), "-d", "x"}, m_base);
    QVERIFY2(extract.exitCode == 0, extract.output.constData());
    QCOMPARE(treeOf(m_base + "/x"), treeOf(src));
}

void TestZipWriter::neverPacksItself()
{
    const std::string src = m_base + "/src";
    writeFile(src + "/a.txt", "alpha");
    // The archive is first made inside src, so the second pack, whose sources include src, meets
    // the archive itself.
    m_archive = src + "/self.zip";
    QCOMPARE(pack({"a.txt"}), ArchiverSuccess);
    // Packing the folder that holds the archive replaces it without taking it in.
    Zip::ZipPackRequest request{m_archive, m_base, {"src"}, nullptr, {}};
    ArchiverOutput output;
    QCOMPARE(Zip::packZip(request, output), ArchiverSuccess);
    const std::map<QByteArray, QByteArray> expected = {{"src/", ""}, {"src/a.txt", "alpha"}};
    // Only the folder and a.txt are allowed, so self.zip must not have been packed into itself.
    QCOMPARE(membersOf(m_archive), expected);
    // No temporary .part file may be left beside the replaced archive.
    QVERIFY(leftovers(src).isEmpty());
}

void TestZipWriter::failureLeavesNoArchive_data()
{
    QTest::addColumn<bool>("oldArchive");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("write fails, new") << false << false;
    QTest::newRow("write fails, old kept") << true << false;
    QTest::newRow("cancelled, new") << false << true;
    QTest::newRow("cancelled, old kept") << true << true;
}

// Each row either injects ENOSPC into every write or sets the stop flag before packing starts. The
// 200000 random bytes give the writer real data to fail on.
void TestZipWriter::failureLeavesNoArchive()
{
    QFETCH(bool, oldArchive);
    QFETCH(bool, cancel);
    writeFile(m_base + "/src/a.txt", randomBytes(200000, 3));
    const QByteArray old = "the old archive";
    if (oldArchive)
        writeFile(m_archive, old);
    std::atomic<bool> stop{cancel};
    if (!cancel)
        OutputFile::failWritesWith(ENOSPC);

    std::string text;
    // A cancel must report ArchiverCancelled, while a failed write must report
    // ArchiverCannotWrite.
    QCOMPARE(pack({"a.txt"}, &text, &stop), cancel ? ArchiverCancelled : ArchiverCannotWrite);
    if (!cancel)
        QVERIFY2(text.find("No space left on device") != std::string::npos, text.c_str());
    // After a failure the archive's name holds either nothing or the untouched old archive, never
    // a partial one.
    QCOMPARE(exists(m_archive), oldArchive);
    if (oldArchive)
        QCOMPARE(readFile(m_archive), old);
    QVERIFY(leftovers(m_base).isEmpty());
}

QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
