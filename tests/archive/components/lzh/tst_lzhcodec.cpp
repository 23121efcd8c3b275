// The LZH building blocks: CRC, header levels 0-2, the -lh5- packer and decoder,
// and how the decoder meets damaged streams.
#include "ArchiveTestSupport.h"
#include "lzh/Crc16.h"
#include "lzh/HuffmanLengths.h"
#include "lzh/LhDecoder.h"
#include "lzh/LhEncoder.h"
#include "lzh/LzhArchive.h"
#include "lzh/LzhHeader.h"
#include "lzh/LzhWriter.h"

#include <QTest>
#include <random>

using TestSupport::randomBytes;

namespace {

// Spaces are removed first, so the test data can be written in groups of two hex digits.
QByteArray fromHex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

const uint8_t *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const uint8_t *>(data.constData());
}

// Looks up the -lh5- parameters and decodes the packed bytes to the expected size. Every piece is
// appended to out, and the sink returns true to keep decoding.
Lzh::DecodeStatus decodeLh5(const std::string &packed, uint64_t size, QByteArray &out)
{
    Lzh::LhParameters parameters;
    Lzh::lhParametersFor("-lh5-", parameters);
    return Lzh::decodeLh(parameters, reinterpret_cast<const uint8_t *>(packed.data()), packed.size(), size,
                         [&](const uint8_t *data, size_t n) {
                             out.append(reinterpret_cast<const char *>(data), qsizetype(n));
                             return true;
                         });
}

// The fixed seed makes the text the same on every run. Words are picked by random() % 10 from the
// ten in the list, and the result is cut to exactly size bytes.
QByteArray textLike(int size)
{
    std::mt19937 random(7);
    const char *words[] = {"archive ", "member ", "header ", "the ", "of ", "folder ", "\n", "file ", "name ", "data "};
    QByteArray text;
    while (text.size() < size)
        text += words[random() % 10];
    text.truncate(size);
    return text;
}

} // namespace

class TestLzhCodec : public QObject
{
    Q_OBJECT

private slots:
    void crcCheckValues()
    {
        // "123456789" is the usual check string for a CRC, and 0xBB3D is the expected value for
        // the CRC-16 checked here.
        QCOMPARE(Lzh::Crc16::of(reinterpret_cast<const uint8_t *>("123456789"), 9), uint16_t(0xBB3D));
        QCOMPARE(Lzh::Crc16::of(reinterpret_cast<const uint8_t *>("hello\n"), 6), uint16_t(0x5A34));
    }

    void readsEveryHeaderLevel_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("level");
        QTest::addColumn<QByteArray>("contents");
        // Made by an independent writer (jlha): "a.txt" = "hello\n".
        QTest::newRow("level 0") << fromHex("1b 21 2d 6c 68 30 2d 06 00 00 00 06 00 00 00 83 18 22 58 20 00 05 61 2e"
                                            "74 78 74 34 5a 68 65 6c 6c 6f 0a 00") << 0 << QByteArray("hello\n");
        QTest::newRow("level 1") << fromHex("1e 2c 2d 6c 68 30 2d 0b 00 00 00 06 00 00 00 83 18 22 58 20 01 05 61 2e"
                                            "74 78 74 34 5a 00 05 00 00 0c 26 00 00 68 65 6c 6c 6f 0a 00")
                                 << 1 << QByteArray("hello\n");
        QTest::newRow("level 2") << fromHex("27 00 2d 6c 68 30 2d 06 00 00 00 06 00 00 00 26 7d 93 65 20 02 34 5a 00"
                                            "05 00 00 40 29 08 00 01 61 2e 74 78 74 00 00 68 65 6c 6c 6f 0a 00")
                                 << 2 << QByteArray("hello\n");
        QTest::newRow("level 2 -lh5-") << fromHex("28 00 2d 6c 68 35 2d 0b 00 00 00 14 00 00 00 26 7d 93 65 20 02 0c ff 4d"
                                                  "05 00 00 44 4d 09 00 01 61 62 2e 74 78 74 00 00 00 03 28 08 46 21 0b 49"
                                                  "71 80 d8 00")
                                       << 2 << QByteArray("ABABABABABABABABABAB");
    }

    // Each archive must open without error and hold exactly one member. That member's level and
    // size must match the row, it must decode to the contents, and no damage may be recorded.
    void readsEveryHeaderLevel()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, level);
        QFETCH(QByteArray, contents);
        Lzh::LzhArchive lzh;
        std::string error;
        QVERIFY2(lzh.openBuffer(bytesOf(archive), size_t(archive.size()), error), error.c_str());
        QCOMPARE(lzh.members().size(), size_t(1));
        const Lzh::MemberHeader &member = lzh.members().front();
        QCOMPARE(member.level, level);
        QCOMPARE(member.originalSize, uint64_t(contents.size()));
        QVERIFY(member.path == "a.txt" || member.path == "ab.txt");
        QByteArray out;
        QCOMPARE(lzh.decode(member, [&](const uint8_t *d, size_t n) {
                     out.append(reinterpret_cast<const char *>(d), qsizetype(n));
                     return true;
                 }),
                 Lzh::DecodeStatus::Ok);
        QCOMPARE(out, contents);
        QVERIFY(lzh.damage().empty());
    }

    void packedDataDecodesToTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("one byte repeated") << QByteArray(5000, 'A');
        QTest::newRow("two symbols") << QByteArray("ABABABABABABABABABAB");
        QTest::newRow("runs longer than a match") << QByteArray(100000, '\0') + QByteArray(3000, 'x');
        QTest::newRow("text 300 KB") << textLike(300000);
        QTest::newRow("text with random islands") << textLike(50000) + randomBytes(20000, 3) + textLike(50000);
        // The block repeats at a distance of exactly 8192 bytes, which puts matches at the far
        // edge of the -lh5- dictionary.
        QTest::newRow("matches at the window edge") << [] {
            const QByteArray block = randomBytes(8192, 9);
            return block + block + block.left(300) + randomBytes(100, 4) + block;
        }();
    }

    void packedDataDecodesToTheSameBytes()
    {
        QFETCH(QByteArray, data);
        std::string packed;
        // The size limit equals the input size, so encoding fails only if the output would be
        // larger than the input.
        QVERIFY(Lzh::encodeLh5(bytesOf(data), size_t(data.size()), packed, size_t(data.size())));
        // Every row is compressible, so packing has to save space.
        QVERIFY(packed.size() < size_t(data.size()));
        QByteArray out;
        QCOMPARE(decodeLh5(packed, uint64_t(data.size()), out), Lzh::DecodeStatus::Ok);
        QCOMPARE(out.size(), data.size());
        QVERIFY(out == data);
    }

    void packingGivesUpOnIncompressibleData()
    {
        const QByteArray data = randomBytes(200000, 1);
        std::string packed;
        // The limit is one byte below the input size. Random data cannot be packed that small, so
        // the encoder must report failure.
        QVERIFY(!Lzh::encodeLh5(bytesOf(data), size_t(data.size()), packed, size_t(data.size()) - 1));
    }

    // Each code length l adds 2^(16-l) to the Kraft sum. A sum of exactly 2^16 means a complete
    // prefix code: two symbols of length 1 give 2^15 + 2^15.
    void lengthsStayWithinSixteenBitsAndFormCompleteCodes()
    {
        // Fibonacci frequencies force a plain Huffman tree far deeper than 16.
        std::vector<uint32_t> frequencies(40);
        // Frequencies 1, 1, 2, 3, 5, … grow so fast that an unlimited Huffman tree would be about
        // 40 levels deep.
        frequencies[0] = frequencies[1] = 1;
        for (size_t i = 2; i < frequencies.size(); ++i)
            frequencies[i] = frequencies[i - 1] + frequencies[i - 2];
        std::vector<uint8_t> lengths(frequencies.size());
        Lzh::makeLengths(frequencies.data(), int(frequencies.size()), 16, lengths.data());
        uint64_t kraft = 0;
        for (uint8_t length : lengths) {
            QVERIFY(length >= 1 && length <= 16);
            kraft += uint64_t(1) << (16 - length);
        }
        QCOMPARE(kraft, uint64_t(1) << 16);
        QVERIFY(lengths.back() <= lengths.front()); // the frequent symbol gets the short code
    }

    void damagedStreamsEndWithoutCrashOrHang_data()
    {
        QTest::addColumn<int>("damage");
        for (int i = 0; i < 8; ++i)
            QTest::addRow("damage %d", i) << i;
    }

    // Row 0 cuts the stream in half and row 1 zeroes all of it. Rows 2 to 7 flip that many random
    // bits, seeded by the row number so that each run is repeatable.
    void damagedStreamsEndWithoutCrashOrHang()
    {
        QFETCH(int, damage);
        const QByteArray data = textLike(40000);
        std::string packed;
        QVERIFY(Lzh::encodeLh5(bytesOf(data), size_t(data.size()), packed, size_t(data.size())));
        std::mt19937 random{unsigned(damage)};
        if (damage == 0)
            packed.resize(packed.size() / 2); // cut short
        else if (damage == 1)
            packed.assign(packed.size(), '\0'); // block of size 0
        else
            for (int k = 0; k < damage; ++k)
                packed[random() % packed.size()] ^= char(1 << (random() % 8));
        QByteArray out;
        const Lzh::DecodeStatus status = decodeLh5(packed, uint64_t(data.size()), out);
        // Whatever the damage, the decoder must never write more than the declared size.
        QVERIFY(out.size() <= data.size());
        if (status == Lzh::DecodeStatus::Ok)
            QCOMPARE(out.size(), data.size()); // then only the CRC can tell
        if (damage <= 1)
            QCOMPARE(status, Lzh::DecodeStatus::Damaged);
    }

    void writtenHeadersReadBack_data()
    {
        QTest::addColumn<int>("nameLength");
        for (int length : {1, 5, 170, 200, 230, 231, 232, 233, 234, 235, 236, 240, 250, 251, 252, 253, 254, 255})
            QTest::addRow("%d", length) << length;
    }

    void writtenHeadersReadBack()
    {
        // Every name length, including those that would put a 0 in the header size's
        // low byte (read as the end of the archive), must read back.
        QFETCH(int, nameLength);
        Lzh::NewMember member;
        // The "dir/" prefix is part of the name, so the header's size depends on both the folder
        // and the name length.
        member.path = "dir/" + std::string(size_t(nameLength), 'n');
        member.modified = 1704164646;
        const std::string header = Lzh::makeLevel2Header(member, "-lh0-", 0, 0, 0);
        QVERIFY((header.size() & 0xFF) != 0);
        Lzh::MemberHeader read;
        std::string error;
        // A single 0 byte after the header marks the end of the archive for readHeader.
        const std::string archive = header + std::string(1, '\0');
        QCOMPARE(Lzh::readHeader(reinterpret_cast<const uint8_t *>(archive.data()), archive.size(), 0, read, error),
                 Lzh::HeaderStatus::Member);
        QCOMPARE(read.path, member.path);
        QCOMPARE(*read.unixTime, int64_t(1704164646));
        // Headers are written with the OS id 'M', and it must read back unchanged.
        QCOMPARE(read.osId, uint8_t('M'));
    }
};

QTEST_GUILESS_MAIN(TestLzhCodec)
#include "tst_lzhcodec.moc"
