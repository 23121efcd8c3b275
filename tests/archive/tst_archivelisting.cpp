// The archive listings: the ten columns and their cell texts, the 64-bit sizes and
// totals of an LZH listing, the CAB listing, and the ZIP and ISH listing texts.
#include "ArchiveListing.h"
#include "ArchiveTestSupport.h"
#include "Components.h"
#include "NumberText.h"
#include "ScriptedInteraction.h"
#include "ish/Ish32.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace TestSupport;

namespace {

// A single zero byte that ends the stored members of an LZH archive.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

// Expected size cells are built with the same padding routine the listing uses; the cellTexts rows
// show the width as 13 characters, right-aligned, with comma groups.
QString padded(uint64_t value)
{
    return MainB::PaddedNumber(value);
}

// One level-2 stored member: 32-bit size fields 0, extended header 0x42 with packed 6
// and original 4 GiB + 6, name "big".
const QByteArray kBigMember = QByteArray::fromHex("33002d6c68302d0000000000000000000000002002345a0013004206000000"
                                                  "00000000060000000100000006000162696700006865"
                                                  "6c6c6f0a");

} // namespace

// Checks listing tables built from facts, LZH files, cabinets and ZIP and ISH archives; all
// archives live in one temporary directory.
class TestArchiveListing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void headerHasTheTenColumns();
    void cellTexts_data();
    void cellTexts();
    void memberAbove4GiBKeepsItsSizeAndTotals();
    void unreadableOrEmptyArchiveGivesZeroTotals_data();
    void unreadableOrEmptyArchiveGivesZeroTotals();
    void lzhRowsCarryTheWholeMemberPath();
    void cabListing();
    void zipAndIshListingTexts();

private:
    QTemporaryDir m_dir;
};

// The five components are loaded by name before any listing runs.
void TestArchiveListing::initTestCase()
{
    prepareEnvironment(m_dir);
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL"})
        MainB::LoadDll(name);
}

// Only the three numeric columns are right-aligned; the units set width kinds for sizes, ratio,
// date, time and OS.
void TestArchiveListing::headerHasTheTenColumns()
{
    InfoTable table;
    ArcB::vbSetArcHead(table);
    QStringList titles;
    QStringList rightAligned;
    for (const InfoColumn &column : table.columns) {
        titles << column.title;
        if (column.alignRight)
            rightAligned << column.title;
    }
    QCOMPARE(titles, QStringList({"Name", "Original", "Packed", "Ratio", "Date", "Time", "Attr", "Type", "CRC", "OS"}));
    QCOMPARE(rightAligned, QStringList({"Original", "Packed", "Ratio"}));
    QCOMPARE(table.columns[1].unit, InfoColumn::Unit::W);
    QCOMPARE(table.columns[3].unit, InfoColumn::Unit::HalfW);
    QCOMPARE(table.columns[4].unit, InfoColumn::Unit::D);
    QCOMPARE(table.columns[5].unit, InfoColumn::Unit::D);
    QCOMPARE(table.columns[9].unit, InfoColumn::Unit::HalfW);
}

// Ratio is in tenths of a percent, so 453 gives " 45.3%" and 1000 gives "100.0%"; 0x0021 is day 1,
// month 1 of 1980; the CRC is printed in hex without leading zeros.
void TestArchiveListing::cellTexts_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<qulonglong>("original");
    QTest::addColumn<qulonglong>("packed");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("time");
    QTest::addColumn<uint>("crc");
    QTest::addColumn<int>("os");
    QTest::addColumn<QStringList>("cells");
    // 1997/05/09 is ((1997 - 1980) << 9) | (5 << 5) | 9; 13:45:30 is (13 << 11) | (45 << 5) | 15.
    QTest::newRow("grouped sizes, ratio, date and time")
        << QByteArray("DOC/README.TXT") << 1234567ull << 558737ull << 453 << 0x22A9 << 0x6DAF << 0xA3Fu << 77
        << QStringList{"DOC/README.TXT", "    1,234,567", "      558,737", " 45.3%", "1997/05/09", "13:45:30",
                       "----A", "-lh5-", "A3F", "77"};
    QTest::newRow("trailing blanks cut, whole ratio, zero CRC")
        << QByteArray("notes.txt   ") << 9ull << 9ull << 1000 << 0x0021 << 0 << 0u << 0
        << QStringList{"notes.txt", "            9", "            9", "100.0%", "1980/01/01", "00:00:00", "----A",
                       "-lh5-", "0", "0"};
    // 0x5B9F splits into 45, 12 and 31, giving 2025/12/31; 0xBF7D splits into 23, 59 and 29, and
    // seconds are stored halved, so 29 gives 58.
    QTest::newRow("Japanese name, empty member, large CRC, unix OS")
        << QByteArray("\xe8\xa1\xa8/\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.txt") << 0ull << 0ull << 0 << 0x5B9F
        << 0xBF7D << 0xFFFFFFFFu << 85
        << QStringList{QString::fromUtf8("表/テスト.txt"), "            0", "            0", "  0.0%", "2025/12/31",
                       "23:59:58", "----A", "-lh5-", "FFFFFFFF", "85"};
}

// The date goes in the high 16 bits and the time in the low 16, so the first row gives 0x22A96DAF.
void TestArchiveListing::cellTexts()
{
    QFETCH(QByteArray, path);
    QFETCH(qulonglong, original);
    QFETCH(qulonglong, packed);
    QFETCH(int, ratio);
    QFETCH(int, date);
    QFETCH(int, time);
    QFETCH(uint, crc);
    QFETCH(int, os);
    QFETCH(QStringList, cells);
    MemberFacts facts;
    facts.path = path.toStdString();
    facts.originalSize = original;
    facts.packedSize = packed;
    facts.crc = crc;
    facts.osType = uint32_t(os);
    facts.dosDateTime = uint32_t(date) << 16 | uint32_t(time);
    facts.attribute = "----A";
    facts.method = "-lh5-";
    ArchiveMemberInfo info = makeMemberInfo(facts);
    // The ratio is set after makeMemberInfo, so the cell shows the row's value even when the sizes
    // are zero.
    info.ratio = uint16_t(ratio);
    InfoTable table;
    ArcB::vbSetArcToLV(table, info, facts);
    QCOMPARE(table.rows.size(), size_t(1));
    QCOMPARE(table.rows[0].cells, cells);
    QCOMPARE(table.rows[0].image, 1);
    // The row keeps the member path with trailing blanks trimmed, as in the name cell.
    QCOMPARE(QByteArray::fromStdString(table.rows[0].path), path.trimmed());
}

// Each member claims 4 GiB + 6 bytes unpacked from 6 packed bytes; the sum of two is read back as
// 8,589,934,604, and the packed total as 12.
void TestArchiveListing::memberAbove4GiBKeepsItsSizeAndTotals()
{
    const std::string archive = path(m_dir, "big.lzh");
    // Two such members: the total passes both the 32-bit record and a signed 32-bit sum.
    writeFile(archive, kBigMember + kBigMember + endMarker());
    const InfoTable table = ArcB::LhaInfo(archive);
    QCOMPARE(table.mode, InfoMode::LhaInfo);
    QCOMPARE(table.rows.size(), size_t(2));
    const uint64_t big = (uint64_t(1) << 32) + 6;
    QCOMPARE(table.rows[0].cells[1], padded(big));
    QCOMPARE(table.rows[0].cells[1], QStringLiteral("4,294,967,302"));
    QCOMPARE(table.rows[0].cells[2], padded(6));
    QCOMPARE(table.summary, QStringLiteral("Total(Packed):") + padded(2 * big) + " (" + padded(12) + ")");
    // The caption carries only the file name, not the folder.
    QCOMPARE(table.caption, QStringLiteral("LHA 情報 - big.lzh"));
}

void TestArchiveListing::unreadableOrEmptyArchiveGivesZeroTotals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no members") << endMarker();
    QTest::newRow("not an archive") << QByteArray("plain text, no header\n");
}

// A reader that finds no members still gives all ten columns and a summary with both totals zero.
void TestArchiveListing::unreadableOrEmptyArchiveGivesZeroTotals()
{
    QFETCH(QByteArray, bytes);
    const std::string archive = path(m_dir, "empty.lzh");
    writeFile(archive, bytes);
    const InfoTable table = ArcB::LhaInfo(archive);
    QCOMPARE(table.columns.size(), size_t(10));
    QVERIFY(table.rows.empty());
    QCOMPARE(table.summary, QStringLiteral("Total(Packed):") + padded(0) + " (" + padded(0) + ")");
}

// The stored (-lh0-) members keep their sizes: 7 and 15 bytes, 22 in total both unpacked and
// packed.
void TestArchiveListing::lzhRowsCarryTheWholeMemberPath()
{
    const std::string archive = path(m_dir, "two.lzh");
    writeFile(archive, storedMember("A/README.TXT", "from A\n") + storedMember("B/README.TXT", "from B, longer\n")
                           + endMarker());
    const InfoTable table = ArcB::LhaInfo(archive);
    QCOMPARE(table.rows.size(), size_t(2));
    QCOMPARE(table.rows[0].cells[0], QStringLiteral("A/README.TXT"));
    QCOMPARE(table.rows[1].path, std::string("B/README.TXT"));
    QCOMPARE(table.rows[1].cells[1], padded(15));
    QCOMPARE(table.rows[1].cells[7], QStringLiteral("-lh0-"));
    QCOMPARE(table.summary, QStringLiteral("Total(Packed):") + padded(22) + " (" + padded(22) + ")");
}

// 11 + 7 bytes give 18; the second name is checked only by its ending, since the folder part may
// be shown with either separator.
void TestArchiveListing::cabListing()
{
    const std::string archive = path(m_dir, "set.cab");
    writeFile(archive, makeCabinet({{"one.txt", "first file\n"}, {"dir\\two.txt", "second\n"}}));
    const InfoTable table = ArcB::CabInfo(archive);
    QCOMPARE(table.mode, InfoMode::CabInfo);
    QCOMPARE(table.caption, QStringLiteral("CAB 情報 - set.cab"));
    QCOMPARE(table.columns.size(), size_t(10));
    QCOMPARE(table.rows.size(), size_t(2));
    QCOMPARE(table.rows[0].cells[0], QStringLiteral("one.txt"));
    QCOMPARE(table.rows[0].cells[1], padded(11));
    QVERIFY2(table.rows[1].cells[0].endsWith(QLatin1String("two.txt")), qPrintable(table.rows[1].cells[0]));
    QCOMPARE(table.summary, QStringLiteral("Total(Packed):") + padded(18) + " (" + padded(18) + ")");
}

// IshEx with /s writes beta.ish into the temporary directory itself, where ShowIshListing then
// reads it.
void TestArchiveListing::zipAndIshListingTexts()
{
    const std::string zip = path(m_dir, "set.zip");
    writeZip(zip, {{"inner/alpha.txt", "alpha\n", {}}});
    const std::string source = path(m_dir, "ishsrc/beta.txt");
    writeFile(source, "beta\n");
    char output[1024];
    QCOMPARE(IshEx("/s " + source + " /f=" + path(m_dir, "") + "/", output, sizeof output), 0);

    // The scripted interaction records each listing as one message; the missing ZIP must still
    // yield a third, non-empty message.
    ScriptedInteraction user;
    ArcB::ShowZipListing(zip);
    ArcB::ShowIshListing(path(m_dir, "beta.ish"));
    // A file that is no archive still shows what the component said.
    ArcB::ShowZipListing(path(m_dir, "missing.zip"));
    QCOMPARE(user.asked().size(), size_t(3));
    QCOMPARE(user.asked()[0].title, QStringLiteral("ZIP"));
    QVERIFY2(user.asked()[0].text.contains(QLatin1String("inner/alpha.txt")), qPrintable(user.asked()[0].text));
    QCOMPARE(user.asked()[1].title, QStringLiteral("ISH"));
    QVERIFY2(user.asked()[1].text.contains(QLatin1String("beta.txt"), Qt::CaseInsensitive),
             qPrintable(user.asked()[1].text));
    QCOMPARE(user.asked()[2].title, QStringLiteral("ZIP"));
    QVERIFY(!user.asked()[2].text.isEmpty());
}

QTEST_MAIN(TestArchiveListing)
#include "tst_archivelisting.moc"
