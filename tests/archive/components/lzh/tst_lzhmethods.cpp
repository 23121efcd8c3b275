// The LZH reader on what real archivers wrote: every packing method and header
// quirk of the sample archives extracts to the bytes an independent reader gives,
// lists and tests clean; plus hand-built members for the stored methods, the
// -lh2-/-lh3- streams and header forms no sample shows, and damaged streams.
#include "ArchiveTestSupport.h"

#include "ArchiverResult.h"
#include "lzh/Crc16.h"
#include "lzh/LzhArchive.h"
#include "lzh/LzhHeader.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace TestSupport;

namespace {

const std::string kSamples = NX7_LZH_SAMPLES;

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The files of a tree with their names lowered: old MS-DOS archivers store
// capitals, and readers differ in whether they keep them.
std::map<std::string, QByteArray> filesIgnoringCase(const std::map<std::string, QByteArray> &tree)
{
    std::map<std::string, QByteArray> files;
    for (const auto &[name, data] : tree)
        if (name.back() != '/')
            files[lowered(name)] = data;
    return files;
}

// A level-0 member: the oldest header form, where the whole path is one field.
// packed defaults to the data itself (a stored member); area is the optional
// system-specific area after the CRC.
QByteArray level0Member(const char *method, const QByteArray &name, const QByteArray &data,
                        const QByteArray &packed = QByteArray(), const QByteArray &area = QByteArray())
{
    const QByteArray &stored = packed.isNull() ? data : packed;
    QByteArray header;
    header += char(0);
    header += char(0);
    header += method;
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header += char((v >> (8 * i)) & 0xFF);
    };
    put32(uint32_t(stored.size()));
    put32(uint32_t(data.size()));
    put32(0x58221883); // a DOS date and time
    header += char(0x20);
    header += char(0); // level
    header += char(name.size());
    header += name;
    const uint16_t crc = Lzh::Crc16::of(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    header += char(crc & 0xFF);
    header += char(crc >> 8);
    header += area;
    header[0] = char(header.size() - 2);
    unsigned sum = 0;
    for (qsizetype i = 2; i < header.size(); ++i)
        sum += static_cast<unsigned char>(header[i]);
    header[1] = char(sum & 0xFF);
    return header + stored;
}

// Bits written most significant first, as the LZH methods read them.
class BitString
{
public:
    BitString &put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            m_bits.push_back(char('0' + ((value >> i) & 1)));
        return *this;
    }
    BitString &put(const char *bits)
    {
        m_bits += bits;
        return *this;
    }
    QByteArray bytes() const
    {
        QByteArray out((m_bits.size() + 7) / 8, '\0');
        for (size_t i = 0; i < m_bits.size(); ++i)
            if (m_bits[i] == '1')
                out[qsizetype(i / 8)] = char(out[qsizetype(i / 8)] | (0x80 >> (i % 8)));
        return out;
    }

private:
    std::string m_bits;
};

Lzh::DecodeStatus decodeArchive(const QByteArray &archive, QByteArray &out)
{
    Lzh::LzhArchive lzh;
    std::string error;
    if (!lzh.openBuffer(reinterpret_cast<const uint8_t *>(archive.constData()), size_t(archive.size()), error))
        return Lzh::DecodeStatus::Damaged;
    return lzh.decode(lzh.members().front(), [&](const uint8_t *d, size_t n) {
        out.append(reinterpret_cast<const char *>(d), qsizetype(n));
        return true;
    });
}

std::string writeArchive(const QTemporaryDir &dir, const std::string &name, const QByteArray &bytes)
{
    const std::string archive = path(dir, name);
    writeFile(archive, bytes + QByteArray(1, '\0'));
    return archive;
}

} // namespace

class TestLzhMethods : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        prepareEnvironment(m_dir);
    }

    void samplesExtractToTheIndependentReadersBytes_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("storedPath"); // as it lands: the case the archive stores
        QTest::addColumn<QByteArray>("digest");
        QTest::addColumn<bool>("lhasaReadsIt"); // Debian's lhasa 0.3.1 knows the method
        const QByteArray gpl = "8177f97513213526df2cf6184d8ff986c675afb514d4e68a404010521b880643";
        QTest::newRow("-lh1-") << "lh1.lzh" << "-lh1-" << "GPL-2" << gpl << true;
        QTest::newRow("-lhx-") << "lhx.lzh" << "-lhx-" << "GPL-2" << gpl << true;
        QTest::newRow("-lk7- (LHARK)") << "lk7.lzh" << "-lk7-" << "GPL-2" << gpl << false;
        QTest::newRow("level 3") << "level3.lzh" << "-lh5-" << "GPL-2" << gpl << true;
        QTest::newRow("OS-9/68K level 2") << "osk-level2.lzh" << "-lh5-" << "gpl-2" << gpl << true;
        QTest::newRow("MacBinary") << "macbinary.lzh" << "-lh5-" << "gpl-2" << gpl << true;
        const QByteArray hello = "a948904f2f0f479b8f8197694b30184b0d2ed1c1cd2a1ec0fb85d299a192a447";
        const QByteArray copying = "66875d5ccf1f362902a3a14fad934fcb69522cc2a2b4f5a84978fe2569c33e45";
        const QByteArray gplDot = "891ff81846fa2544373b4eec884593050069973c9be6771ed279959721aee739";
        QTest::newRow("leading separator") << "leading-separator.lzh" << "-lh0-" << "subdir/subdir2/hello.txt" << hello
                                           << true;
        QTest::newRow("-pm1-") << "pm1.pma" << "-pm1-" << "COPYING.TXT" << copying << true;
        QTest::newRow("-pm2-") << "pm2.pma" << "-pm2-" << "GPL-2." << gplDot << true;
    }

    void samplesExtractToTheIndependentReadersBytes()
    {
        QFETCH(QString, archive);
        QFETCH(QString, method);
        QFETCH(QString, storedPath);
        QFETCH(QByteArray, digest);
        QFETCH(bool, lhasaReadsIt);
        const std::string source = kSamples + "/" + archive.toStdString();
        const std::string root = path(m_dir, "x-" + archive.toStdString());

        std::string output;
        const int extracted = unlha("x " + source + " " + root + "/nx7/", &output);
        QVERIFY2(extracted == 0, output.c_str());
        const auto byNx7 = treeOf(root + "/nx7");
        const auto files = filesIgnoringCase(byNx7);
        QVERIFY2(files.size() == 1, output.c_str());
        QVERIFY2(byNx7.count(storedPath.toStdString()), output.c_str());
        QCOMPARE(sha256(byNx7.at(storedPath.toStdString())), digest);
        // The output names the size written (a MacBinary member's data fork, not the wrapper).
        const std::string stored = storedPath.toStdString();
        const std::string written = stored + "  " + std::to_string(byNx7.at(stored).size()) + " bytes  ok";
        QVERIFY2(output.find(written) != std::string::npos, output.c_str());

        if (lhasaReadsIt) {
            REQUIRE_TOOL("lhasa");
            QDir().mkpath(QString::fromStdString(root + "/lhasa"));
            const ToolRun run = runTool("lhasa", {"xq", QString::fromStdString(source)}, root + "/lhasa");
            QVERIFY2(run.exitCode == 0, run.output.constData());
            QVERIFY(filesIgnoringCase(treeOf(root + "/lhasa")) == files);
        }

        QCOMPARE(unlha("t " + source, &output), 0);
        QVERIFY2(output.find("No errors.") != std::string::npos, output.c_str());
        QCOMPARE(unlha("l " + source, &output), 0);
        QVERIFY2(output.find(method.toStdString()) != std::string::npos, output.c_str());
    }

    // LHA for OS-9/68K writes OS-9 permissions where Unix archivers write the mode:
    // read as a Unix mode, owner read/write/execute (0x07) would become "---".
    void os9PermissionsBecomeAUnixMode_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        // 0x27: owner read/write/execute, public execute.
        QTest::newRow("OS-9/68K level 2") << QString::fromStdString(kSamples + "/osk-level2.lzh") << "gpl-2" << 0711;
        // An OS-9 archiver's level-0 area with 0x2B: owner read/write, public read/execute.
        const QByteArray area = QByteArray::fromHex("39 2b 00 00 c3 16 00 0f 00 cc 18 07 09 03 01 16 00 2b 00 00 00 00");
        const std::string built = writeArchive(m_dir, "os9.lzh", level0Member("-lh0-", "os9.txt", "x", {}, area));
        QTest::newRow("OS-9 level 0") << QString::fromStdString(built) << "os9.txt" << 0655;
    }

    void os9PermissionsBecomeAUnixMode()
    {
        QFETCH(QString, archive);
        QFETCH(QString, name);
        QFETCH(int, mode);
        const std::string root = path(m_dir, "os9-" + name.toStdString());
        std::string output;
        QCOMPARE(unlha("x " + archive.toStdString() + " " + root + "/", &output), 0);
        struct stat info;
        QCOMPARE(stat((root + "/" + name.toStdString()).c_str(), &info), 0);
        const mode_t mask = umask(0);
        umask(mask);
        QCOMPARE(info.st_mode & 0777, mode_t(mode) & ~mask);
    }

    // "\sub\file" and an absolute path land below the destination, with a line
    // saying so; a rooted path that climbs out is still refused.
    void rootedPathsLandBelowTheDestination()
    {
        const std::string root = path(m_dir, "rooted");
        const std::string archive = writeArchive(m_dir, "rooted.lzh",
                                                 level0Member("-lh0-", "\\sub\\in.txt", "inside")
                                                     + storedMember(root + "/absolute.txt", "absolute")
                                                     + level0Member("-lh0-", "\\..\\outside.txt", "escape"));
        std::string output;
        QCOMPARE(unlha("x " + archive + " " + root + "/dest/", &output), ArchiverMemberFailed);
        QCOMPARE(readFile(root + "/dest/sub/in.txt"), QByteArray("inside"));
        QCOMPARE(readFile(root + "/dest" + root + "/absolute.txt"), QByteArray("absolute"));
        QVERIFY(!exists(root + "/absolute.txt"));
        QVERIFY(!exists(root + "/outside.txt"));
        QVERIFY2(output.find("sub/in.txt  stored from the root") != std::string::npos, output.c_str());
        QVERIFY2(output.find("\"..\"") != std::string::npos, output.c_str());
    }

    void storedMethodsCopyTheirData_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("-lh0-") << QByteArray("-lh0-");
        QTest::newRow("-lz4- (LArc)") << QByteArray("-lz4-");
        QTest::newRow("-pm0- (PMarc)") << QByteArray("-pm0-");
    }

    void storedMethodsCopyTheirData()
    {
        QFETCH(QByteArray, method);
        const QByteArray data = randomBytes(3000, 5);
        QByteArray out;
        QCOMPARE(decodeArchive(level0Member(method.constData(), "stored.bin", data) + QByteArray(1, '\0'), out),
                 Lzh::DecodeStatus::Ok);
        QCOMPARE(out, data);
    }

    // No archiver on this system writes -lh3-; these streams follow LHA's reader:
    // per block a 16-bit token count, C code lengths (a flag bit, then 4 bits of
    // length - 1), a flag for a sent position code (else LHA's ready-made one),
    // tokens; C symbol 285 takes 8 more bits for long matches, a position is a
    // position code for its upper 7 bits and 6 raw bits.
    void lh3StreamsDecode_data()
    {
        QTest::addColumn<bool>("sentPositions");
        QTest::newRow("ready-made position code") << false;
        QTest::newRow("position code in the block") << true;
    }

    void lh3StreamsDecode()
    {
        QFETCH(bool, sentPositions);
        BitString stream;
        stream.put(4, 16); // tokens: 'A', 'B', match 8 at distance 2, match 40 at distance 2
        for (int symbol = 0; symbol < 286; ++symbol) {
            const bool used = symbol == 'A' || symbol == 'B' || symbol == 8 + 253 || symbol == 285;
            stream.put(used ? "10001" : "0"); // length 2 for the four used symbols
        }
        // Codes: 'A' 00, 'B' 01, 261 10, 285 11. Position symbol 0: "00" ready-made, "0" sent.
        const char *positionZero = sentPositions ? "0" : "00";
        if (sentPositions) {
            stream.put("1");
            stream.put(1, 4).put(1, 4); // symbols 0 and 1: one bit each
            for (int symbol = 2; symbol < 128; ++symbol)
                stream.put(0, 4);
        } else {
            stream.put("0");
        }
        stream.put("00").put("01");
        stream.put("10").put(positionZero).put(1, 6);
        stream.put("11").put(40 + 253 - 285, 8).put(positionZero).put(1, 6);
        const QByteArray expected = QByteArray("AB").repeated(25);
        QByteArray out;
        QCOMPARE(decodeArchive(level0Member("-lh3-", "ab.txt", expected, stream.bytes()) + QByteArray(1, '\0'), out),
                 Lzh::DecodeStatus::Ok);
        QCOMPARE(out, expected);
    }

    // -lh2- (no archiver on this system writes it) starts from a code tree in heap
    // order: inner node n has the children 2n+2 (bit 0) and 2n+1 (bit 1), symbol s
    // is the leaf 570 - s, so 'A' is 00000101 and NUL, a level deeper, 111000100.
    // The tree's updates are the ones -lh1- makes, which the -lh1- sample checks.
    void lh2StartsFromTheHeapOrderedTree_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("A") << QByteArray("\x05") << QByteArray("A");
        QTest::newRow("B") << QByteArray("\x06") << QByteArray("B");
        QTest::newRow("NUL") << QByteArray("\xE2\x00", 2) << QByteArray(1, '\0');
    }

    void lh2StartsFromTheHeapOrderedTree()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, expected);
        QByteArray out;
        QCOMPARE(decodeArchive(level0Member("-lh2-", "one", expected, stream) + QByteArray(1, '\0'), out),
                 Lzh::DecodeStatus::Ok);
        QCOMPARE(out, expected);
    }

    // Amiga archivers keep the file comment after the name, behind a zero byte, and
    // Amiga LHA ends a level-2 folder field without the closing 0xFF.
    void amigaQuirks_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("path");
        const QByteArray name("notes.txt\0A comment", 19);
        QTest::newRow("comment after the name") << level0Member("-lh0-", name, "x") + QByteArray(1, '\0')
                                                << "notes.txt";
        QTest::newRow("folder without closing separator")
            << QByteArray::fromHex("24002d6c68302d01000000010000000000000020020022410600027375620400016600007800")
            << "sub/f";
    }

    void amigaQuirks()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, path);
        Lzh::LzhArchive lzh;
        std::string error;
        QVERIFY2(lzh.openBuffer(reinterpret_cast<const uint8_t *>(archive.constData()), size_t(archive.size()), error),
                 error.c_str());
        QCOMPARE(QString::fromStdString(lzh.members().front().path), path);
    }

    // Ext 0x42 carries 64-bit sizes that replace the 32-bit fields.
    void sizesFromTheExtendedHeaderStay64Bit()
    {
        // Level 2, "-lh0-", 32-bit sizes 0; ext 0x42: packed 6, original 4 GiB + 6; ext 0x01 "big".
        const QByteArray archive = QByteArray::fromHex("33002d6c68302d0000000000000000000000002002345a0013004206000000"
                                                       "00000000060000000100000006000162696700006865"
                                                       "6c6c6f0a00");
        Lzh::LzhArchive lzh;
        std::string error;
        QVERIFY2(lzh.openBuffer(reinterpret_cast<const uint8_t *>(archive.constData()), size_t(archive.size()), error),
                 error.c_str());
        const Lzh::MemberHeader &member = lzh.members().front();
        QCOMPARE(member.path, std::string("big"));
        QCOMPARE(member.packedSize, uint64_t(6));
        QCOMPARE(member.originalSize, (uint64_t(1) << 32) + 6);
    }

    // Every new decoder meets a cut or garbled stream with an error, never a crash,
    // a hang or bytes outside its window.
    void damagedStreamsOfTheNewMethodsFail_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("damage"); // 0 cut in half, 1 bytes flipped in the middle
        for (const char *name : {"lh1.lzh", "lhx.lzh", "lk7.lzh", "pm1.pma", "pm2.pma"}) {
            QTest::addRow("%s cut", name) << QString(name) << 0;
            QTest::addRow("%s garbled", name) << QString(name) << 1;
        }
    }

    void damagedStreamsOfTheNewMethodsFail()
    {
        QFETCH(QString, archive);
        QFETCH(int, damage);
        QByteArray bytes = readFile(kSamples + "/" + archive.toStdString());
        Lzh::LzhArchive lzh;
        std::string error;
        QVERIFY(lzh.openBuffer(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), error));
        Lzh::MemberHeader member = lzh.members().front();
        if (damage == 0) {
            member.packedSize /= 2;
        } else {
            const qsizetype middle = qsizetype(member.dataOffset + member.packedSize / 2);
            for (qsizetype i = middle; i < middle + 16; ++i)
                bytes[i] = char(~bytes[i]);
        }
        uint64_t produced = 0;
        const Lzh::DecodeStatus status = lzh.decode(member, [&](const uint8_t *, size_t n) {
            produced += n;
            return true;
        });
        QVERIFY(status == Lzh::DecodeStatus::Damaged || status == Lzh::DecodeStatus::CrcMismatch);
        QVERIFY(produced <= member.originalSize);
    }
};

QTEST_GUILESS_MAIN(TestLzhMethods)
#include "tst_lzhmethods.moc"
