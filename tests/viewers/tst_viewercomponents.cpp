// What the viewers read: files opened without blocking, text decoding, find, the hex
// dump and pictures.
#include "HexDump.h"
#include "PictureFile.h"
#include "viewers/components/RegularFile.h"
#include "RtfText.h"
#include "RunError.h"
#include "TestEnvironment.h"
#include "TextDecoding.h"
#include "TextSearch.h"
#include "ViewerTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <iconv.h>
#include <sys/stat.h>

using Viewers::TextEncoding;

namespace {

// Tests the Viewers reading components on their own: encoding detection and decoding, RTF to text,
// breaking long lines, find, the hex dump, bounded file reads and picture decoding. Text inputs
// are made with encoded(), which converts UTF-8 with iconv; pictures come from pictureBytes or
// from bytes written by hand. Failures are checked as RunError numbers through errorOf. kJapanese
// mixes kanji, kana, half-width katakana and a newline, so each multibyte encoding has varied
// input.
const QString kJapanese = QStringLiteral("日本語のテキスト。ｶﾀｶﾅ半角と表示\n二行目");

// Sizes the buffer at four bytes per UTF-8 byte plus 16 for shift sequences, then trims it to what
// iconv wrote.
std::string encoded(const QString &text, const char *codec)
{
    QByteArray utf8 = text.toUtf8();
    std::string out(size_t(utf8.size()) * 4 + 16, '\0');
    iconv_t cd = iconv_open(codec, "UTF-8");
    char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char *o = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv(cd, nullptr, nullptr, &o, &outLeft); // back to ASCII for ISO-2022-JP
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A 4 x 2 BMP with 8-bit RLE: each row one run of 4 pixels, then end of line / bitmap;
// colour 0 red, colour 1 blue.
std::string rle8Bmp()
{
    std::string b;
    // BMP fields are little-endian, so u16 writes the low byte first and u32 writes two such
    // halves.
    const auto u16 = [&b](int v) { b += char(v & 255); b += char((v >> 8) & 255); };
    const auto u32 = [&](int v) { u16(v & 0xFFFF); u16(v >> 16); };
    const std::string pixels("\x04\x01\x00\x00\x04\x00\x00\x01", 8);
    b += "BM";
    // File size is the 14-byte file header, the 40-byte info header, an 8-byte palette of two
    // 4-byte entries, and the pixel data.
    u32(14 + 40 + 8 + int(pixels.size()));
    u32(0);
    u32(14 + 40 + 8);
    // Width 4 and a positive height 2, which means bottom-up rows, then one plane, 8 bits per
    // pixel, RLE8 compression and the size of the compressed data.
    u32(40); u32(4); u32(2); u16(1); u16(8); u32(1 /* BI_RLE8 */); u32(int(pixels.size()));
    // The horizontal and vertical resolution fields, then two colours used and two important.
    u32(2835); u32(2835); u32(2); u32(2);
    // Palette entries are stored blue, green, red, reserved.
    b += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8); // red, blue
    return b + pixels;
}

} // namespace

class TestViewerComponents : public QObject
{
    Q_OBJECT
private slots:
    void detectsTheEncoding_data();
    void detectsTheEncoding();
    void aCharacterCutByTheLimitIsDropped();
    void badBytesStayVisible();
    void rtfText_data();
    void rtfText();
    void longLinesAreBroken_data();
    void longLinesAreBroken();
    void find_data();
    void find();
    void wordCharacters();
    void dumpLines();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void readsABoundedHead();
    void readsPictures_data();
    void readsPictures();
    void bigPictureIsDecodedToFit();
    void pictureAboveQtsDefaultLimitDecodes();
    void unreadablePicture_data();
    void unreadablePicture();

private:
    TestEnvironment m_env;
};

void TestViewerComponents::detectsTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("name");
    const auto row = [](const char *tag, const QString &text, const char *prefix, const char *codec,
                        TextEncoding encoding, const char *name) {
        // Each row's bytes are the optional byte-order mark followed by the text in that codec.
        // The encoding is stored as an int so the column needs no registered type.
        QTest::newRow(tag) << QByteArray::fromStdString(prefix + encoded(text, codec)) << text << int(encoding)
                           << QString::fromLatin1(name);
    };
    // EUC-JP and ISO-2022-JP write half-width kana in their own ways: their rows use
    // full-width ones.
    const QString fullWidth = QStringLiteral("日本語のテキスト。カタカナと表示\n二行目");
    row("utf-8", kJapanese, "", "UTF-8", TextEncoding::Utf8, "UTF-8");
    row("cp932 with half-width kana", kJapanese, "", "CP932", TextEncoding::Cp932, "Shift_JIS");
    row("euc-jp", fullWidth, "", "EUC-JP", TextEncoding::EucJp, "EUC-JP");
    // A row with only kana and no kanji, so detection cannot rely on kanji byte patterns.
    row("euc-jp kana only", QStringLiteral("ひらがなとカタカナ"), "", "EUC-JP", TextEncoding::EucJp, "EUC-JP");
    row("iso-2022-jp", fullWidth, "", "ISO-2022-JP", TextEncoding::Iso2022Jp, "ISO-2022-JP");
    row("utf-8 bom", kJapanese, "\xEF\xBB\xBF", "UTF-8", TextEncoding::Utf8Bom, "UTF-8 BOM");
    row("utf-16le bom", kJapanese, "\xFF\xFE", "UTF-16LE", TextEncoding::Utf16LE, "UTF-16LE");
    row("utf-16be bom", kJapanese, "\xFE\xFF", "UTF-16BE", TextEncoding::Utf16BE, "UTF-16BE");
}

void TestViewerComponents::detectsTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(QString, name);
    // false means the bytes are the whole file, not a head cut off by a read limit.
    const Viewers::DecodedText decoded = Viewers::DecodeText(bytes.toStdString(), false);
    QCOMPARE(int(decoded.encoding), encoding);
    QCOMPARE(Viewers::EncodingName(decoded.encoding), name);
    QCOMPARE(decoded.text, text);
}

void TestViewerComponents::aCharacterCutByTheLimitIsDropped()
{
    // "表示" in CP932 cut after the first byte of "示": the viewer read only part.
    const std::string cp932 = encoded(QStringLiteral("日本語の表示"), "CP932");
    const std::string head = cp932.substr(0, cp932.size() - 1);
    // true marks the bytes as cut by the read limit, so the trailing lone lead byte is dropped
    // silently.
    const Viewers::DecodedText decoded = Viewers::DecodeText(head, true);
    QCOMPARE(decoded.encoding, TextEncoding::Cp932);
    QCOMPARE(decoded.text, QStringLiteral("日本語の表"));
    // The same bytes as a whole file: the lone lead byte is shown, not dropped.
    QVERIFY(Viewers::DecodeText(head, false).text.endsWith(QStringLiteral("\\x8E")));
}

void TestViewerComponents::badBytesStayVisible()
{
    const Viewers::DecodedText decoded = Viewers::DecodeText(std::string("a\r\nb\rc\x80\xFF", 8), false);
    // CRLF and lone CR both become LF, and bytes invalid in the detected encoding appear as \xNN
    // text instead of being lost.
    QCOMPARE(decoded.text, QStringLiteral("a\nb\nc\\x80\\xFF"));
}

void TestViewerComponents::rtfText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Font and colour tables are dropped, \par becomes a newline and \tab a tab, and the source's
    // CRLF adds nothing. \'hh escapes decode in the \ansicpg code page, with 932 when none is
    // named.
    QTest::newRow("tables left out, paragraphs and tabs kept")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 Gothic;}}{\\colortbl;\\red0;}\\f0 abc\\par\r\ndef\\tab g}")
        << "abc\ndef\tg";
    QTest::newRow("CP932 in escapes") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b\\'b6}")
                                      << QStringLiteral("日本ｶ");
    QTest::newRow("932 when no code page is named") << QByteArray("{\\rtf1 \\'93\\'fa}") << QStringLiteral("日");
    QTest::newRow("CP1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}") << QStringLiteral("café");
    QTest::newRow("unicode with stand-ins") << QByteArray("{\\rtf1\\uc1\\u26085?\\u26412\\'3f!}") << QStringLiteral("日本!");
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\uc0\\u-3 x}") << QStringLiteral("\uFFFDx");
    QTest::newRow("ignorable destination") << QByteArray("{\\rtf1{\\*\\generator Foo;}x}") << "x";
    QTest::newRow("picture left out") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << "ab";
    QTest::newRow("escaped braces") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << "a{b}c\\d";
    QTest::newRow("junk numbers and a cut end")
        << QByteArray("{\\rtf1 \\u99999999999999999999999 xy}}}\\'9") << QStringLiteral("\uFFFDy");
}

void TestViewerComponents::rtfText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    // Each row must first be recognised by IsRtf.
    QVERIFY(Viewers::IsRtf(rtf.toStdString()));
    QCOMPARE(Viewers::RtfToText(rtf.toStdString()), text);
}

void TestViewerComponents::longLinesAreBroken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short lines stay") << "abc\nde\n" << "abc\nde\n";
    QTest::newRow("exactly the width") << "abcd\nabcd" << "abcd\nabcd";
    QTest::newRow("longer lines break") << "abcdefghij\nxy" << "abcd\nefgh\nij\nxy";
    QTest::newRow("a surrogate pair stays whole") << QStringLiteral("abc\U0001F600d") << QStringLiteral("abc\U0001F600\nd");
}

void TestViewerComponents::longLinesAreBroken()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // With width 4, "abcdefghij" becomes abcd/efgh/ij and a line of exactly four stays whole. The
    // surrogate pair stays on the first line and only d moves down.
    QCOMPARE(Viewers::BreakLongLines(text, 4), shown);
}

void TestViewerComponents::find_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QList<int>>("matches"); // each search starting right after the last
    QTest::newRow("whole word skips the ab inside cab") << "ab cab ab" << "ab" << true << false << QList<int>{0, 7};
    QTest::newRow("plain finds all three") << "ab cab ab" << "ab" << false << false << QList<int>{0, 4, 7};
    QTest::newRow("a match right after the last") << "abab" << "ab" << false << false << QList<int>{0, 2};
    QTest::newRow("aa in aaaa") << "aaaa" << "aa" << false << false << QList<int>{0, 2};
    QTest::newRow("ignoring case") << "Ab aB" << "ab" << false << false << QList<int>{0, 3};
    QTest::newRow("with case") << "Ab aB ab" << "ab" << false << true << QList<int>{6};
    // For whole words, double-byte neighbours and punctuation delimit, but half-width kana and
    // digits count as word characters, so "ｱab" and "ab2" do not match.
    QTest::newRow("double-byte neighbours delimit") << "表ab示" << "ab" << true << false << QList<int>{1};
    QTest::newRow("half-width kana do not") << "ｱab ab" << "ab" << true << false << QList<int>{4};
    QTest::newRow("digits do not") << "1ab ab2 ab" << "ab" << true << false << QList<int>{8};
    // The failed candidate at 0 overlaps a second one at 1, which also fails; the search must
    // still go on to find 4.
    QTest::newRow("a failed candidate overlapping the next") << "aaa aa" << "aa" << true << false << QList<int>{4};
    // Ignoring case does not turn ß into SS, so only the upper-case word at 7 matches.
    QTest::newRow("ß keeps its length") << "straße STRASSE" << "STRASSE" << false << false << QList<int>{7};
}

void TestViewerComponents::find()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(bool, wholeWord);
    QFETCH(bool, caseSensitive);
    QFETCH(QList<int>, matches);
    const Viewers::TextSearch search{needle, wholeWord, caseSensitive};
    QList<int> found;
    // Each search starts past the previous match, so overlapping matches are not reported: "aaaa"
    // for "aa" gives 0 and 2, not 1.
    for (qsizetype p = search.findIn(haystack, 0); p >= 0; p = search.findIn(haystack, p + needle.size()))
        found << int(p);
    QCOMPARE(found, matches);
}

void TestViewerComponents::wordCharacters()
{
    // Word characters are ASCII digits and letters plus half-width katakana up to FF9F. The
    // checked delimiters include space, underscore, ASCII punctuation, é, FF60, FFA0, hiragana,
    // katakana, kanji and full-width A.
    for (QChar c : QStringLiteral("09AZaz\uFF61\uFF9F"))
        QVERIFY2(!Viewers::IsWordDelimiter(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral(" _-/@[`{\u00E9\uFF60\uFFA0あア表\uFF21"))
        QVERIFY2(Viewers::IsWordDelimiter(c), qPrintable(QString(c)));
}

void TestViewerComponents::dumpLines()
{
    std::string bytes;
    for (int i = 0; i < 20; ++i)
        bytes += char(0x3A + i);
    // Bytes 0x3A onward, with the second set to zero to show a non-printable byte as "." in the
    // text column.
    bytes[1] = '\0';
    // The offset 0x100 starts the address column, so the second line reads 00000110. A line holds
    // 16 bytes, with a dash between the 8th and 9th, and a short last line is padded so its text
    // column lines up. Empty input gives an empty string.
    QCOMPARE(Viewers::HexDump(bytes, 0x100),
             QStringLiteral("00000100  3A 00 3C 3D 3E 3F 40 41-42 43 44 45 46 47 48 49  :.<=>?@ABCDEFGHI\n"
                            "00000110  4A 4B 4C 4D                                      JKLM\n"));
    QCOMPARE(Viewers::HexDump({}), QString());
}

void TestViewerComponents::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    // A FIFO, a folder and a device are each expected to throw 75, and a path that does not exist
    // to throw 53.
    QTest::newRow("fifo without a writer") << "fifo" << 75;
    QTest::newRow("folder") << "folder" << 75;
    QTest::newRow("device") << "device" << 75;
    QTest::newRow("vanished") << "missing" << 53;
}

void TestViewerComponents::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, number);
    std::string path = m_env.root() + "/" + kind.toStdString();
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QCOMPARE(::mkdir(path.c_str(), 0700), 0);
    else if (kind == QLatin1String("device"))
        path = "/dev/zero"; // endless: reading it whole would never finish
    // A FIFO would block an open without O_NONBLOCK: this returns at once instead.
    QCOMPARE(errorOf([&] { Viewers::ReadFileHead(path, 20000); }), number);
    // ReadPicture must refuse the same kinds with the same numbers.
    QCOMPARE(errorOf([&] { Viewers::ReadPicture(path, {}); }), number);
}

void TestViewerComponents::readsABoundedHead()
{
    // A name that is not UTF-8 opens as well.
    const std::string path = m_env.root() + "/\x95\x5C.txt";
    // A 20001-byte file read with a 20000 limit returns 20000 bytes but the full file size, and
    // reports truncation; a limit equal to the size does not.
    QVERIFY(writeFile(path, std::string(20001, 'x')));
    Viewers::FileHead head = Viewers::ReadFileHead(path, 20000);
    QCOMPARE(head.bytes.size(), size_t(20000));
    QCOMPARE(head.fileSize, uint64_t(20001));
    QVERIFY(head.truncated());
    head = Viewers::ReadFileHead(path, 20001);
    QVERIFY(!head.truncated());
}

void TestViewerComponents::readsPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // Qt encodes a 5 x 3 green picture in each of these formats.
    for (const char *format : {"BMP", "PNG", "JPEG", "ICO"})
        QTest::newRow(format) << QByteArray::fromStdString(pictureBytes(QSize(5, 3), Qt::green, format)) << QSize(5, 3);
    // Qt writes no GIF: one red pixel, by hand.
    QTest::newRow("GIF") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 35)
                         << QSize(1, 1);
    QTest::newRow("BMP with RLE8") << QByteArray::fromStdString(rle8Bmp()) << QSize(4, 2);
}

void TestViewerComponents::readsPictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    // Named .txt: the content decides, not the name.
    const std::string path = m_env.root() + "/picture.txt";
    QVERIFY(writeFile(path, bytes.toStdString()));
    // 640 x 480 is larger than every test picture, so none is scaled. fileSize is the picture's
    // own pixel size.
    const Viewers::Picture picture = Viewers::ReadPicture(path, QSize(640, 480));
    QCOMPARE(picture.fileSize, size);
    QCOMPARE(picture.image.size(), size);
    // The colour checks run only for the hand-made RLE row, picked by its data tag.
    if (QByteArray(QTest::currentDataTag()) == "BMP with RLE8") {
        // Rows are stored bottom-up: the first run (colour 1, blue) is the lower row.
        QCOMPARE(picture.image.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(picture.image.pixelColor(3, 1), QColor(Qt::blue));
    }
}

void TestViewerComponents::bigPictureIsDecodedToFit()
{
    const std::string path = m_env.root() + "/big.jpg";
    QVERIFY(writeFile(path, pictureBytes(QSize(1600, 1200), Qt::darkCyan, "JPEG")));
    // A 1600 x 1200 picture fitted into 400 x 400 keeps its aspect and becomes 400 x 300, while
    // fileSize still reports the original.
    const Viewers::Picture picture = Viewers::ReadPicture(path, QSize(400, 400));
    QCOMPARE(picture.fileSize, QSize(1600, 1200));
    QCOMPARE(picture.image.size(), QSize(400, 300));
}

void TestViewerComponents::pictureAboveQtsDefaultLimitDecodes()
{
    // 6000 x 6000 x 4 bytes = 144 MB, above the 128 MB Qt allows by default; a PNG
    // cannot be decoded scaled, so it needs the raised limit.
    const std::string path = m_env.root() + "/big.png";
    QVERIFY(writeFile(path, pictureBytes(QSize(6000, 6000), Qt::white, "PNG")));
    // An empty size sets no fitting bound, so the full 6000 x 6000 image is expected.
    const Viewers::Picture picture = Viewers::ReadPicture(path, {});
    QCOMPARE(picture.image.size(), QSize(6000, 6000));
}

void TestViewerComponents::unreadablePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Two metafile signatures, plain text and an empty file, all written under a .wmf name.
    QTest::newRow("wmf") << QByteArray("\xD7\xCD\xC6\x9A\x00\x00\x00\x00", 8);
    QTest::newRow("emf") << QByteArray("\x01\x00\x00\x00\x6C\x00\x00\x00 EMF", 12);
    QTest::newRow("text") << QByteArray("hello");
    QTest::newRow("empty") << QByteArray();
}

void TestViewerComponents::unreadablePicture()
{
    QFETCH(QByteArray, bytes);
    const std::string path = m_env.root() + "/picture.wmf";
    QVERIFY(writeFile(path, bytes.toStdString()));
    // Each of these contents must throw 481, whatever the file is named.
    QCOMPARE(errorOf([&] { Viewers::ReadPicture(path, {}); }), 481);
}

// Runs under QCoreApplication, since none of these tests shows a widget.
QTEST_GUILESS_MAIN(TestViewerComponents)
#include "tst_viewercomponents.moc"
