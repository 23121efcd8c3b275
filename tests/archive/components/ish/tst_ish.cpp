// ISH: the encoder reproduces the published lines of every variant, decoding finds
// streams inside other text, lost lines are rebuilt from the parity lines, and
// damage beyond that fails clearly.
#include "ArchiveTestSupport.h"

#include "ish/Ish32.h"
#include "ish/IshDecoder.h"
#include "ish/IshEncoder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// Ten bytes whose encoding is compared line by line with the published lines below.
const QByteArray kHello = "HELLO ISH\n";
constexpr int64_t kHelloTime = 1704164646; // 2024-01-02 03:04:06 UTC

// Encodes under one name and kHelloTime, so the same input and variant always give the same text.
QByteArray encode(const QByteArray &data, Ish::Variant variant, const std::string &name = "hello.txt")
{
    Ish::IshSource source;
    source.name = name;
    source.modified = kHelloTime;
    const std::string text = Ish::encodeIsh(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()),
                                            source, variant);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// All slots share one temporary folder, made with the object and removed with it.
class TestIsh : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        prepareEnvironment(m_dir); // TZ=UTC, as the published lines were made
    }

    // Each row gives the expected header line, then the data, vertical parity and diagonal parity
    // lines for kHello. Binary variants are given as hex.
    void encoderReproducesPublishedLines_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArrayList>("lines"); // header line, then data, vertical, diagonal
        QTest::newRow("jis7") << int(Ish::Variant::Jis7)
                              << QByteArrayList{
                                     "!!C$!!gR!2\"DRo[ATMI-\"7$oua<0!)\"aDu*[gu!$!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!![;=N",
                                     "\"C74EY(|VJQp\"mO>!$!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!?/5[",
                                     "aC^Q]92[J>SoNER/!\"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!-:-^",
                                     "c_cAzX4Mx8%SHiF7o/m=Wy5[_DO+w/HiYar\"}^M;iT>QKI[-8OvZGBexre,w{fnNr@{4m'}W{u3o-y"};
        // An empty first entry tells the test to skip the header comparison.
        QTest::newRow("jis8") << int(Ish::Variant::Jis8)
                              << QByteArrayList{
                                     QByteArray(),
                                     QByteArray::fromHex("253a41be79c63d3aa3574facbccc582323232323232323232323232323232323232323"
                                                         "2323232323232323232323232323232323232323232323232323232323232323232323"
                                                         "23232323232323ab49"),
                                     QByteArray::fromHex("78cecb56a5695dce6ab7be686263442323232323232323232323232323232323232323"
                                                         "2323232323232323232323232323232323232323232323232323232323232323232323"
                                                         "232323232323aab76b"),
                                     QByteArray::fromHex("7addb235364363bbcf68c72ba7bcafaec53e62c3b8b5d1c4aa54a54ba76d68c8b264c4"
                                                         "b17147d6cbba73273961db6bd0c2a74ca14bb9d9d4c9b76ede387270d8d1c6b26ade4b"
                                                         "dddbd9d6d1cca9b45a")};
        QTest::newRow("shift_jis") << int(Ish::Variant::ShiftJis)
                              << QByteArrayList{
                                     QByteArray::fromHex("212143242121395121352258526f5b42544d492d2237246f75613c302129226144752a"
                                                         "5b67752124212121212121212121212121212121212121212121212121212121212121"
                                                         "21212121275c406a"),
                                     QByteArray::fromHex("254edf2e64439a8b36a9c9c92740914040404040404040404040404040404040404040"
                                                         "4040404040404040404040404040404040404040404040404040404040404040404040"
                                                         "404040404059bd77"),
                                     QByteArray::fromHex("a13240b79c47d6c3c1bd9bcb4d40714040404040404040404040404040404040404040"
                                                         "4040404040404040404040404040404040404040404040404040404040404040404040"
                                                         "4040404040a9bf71"),
                                     QByteArray::fromHex("a3cfb9b7c0bbd8de3361529c78b5dea64258c27dc2d23edc5665a48bd1d73bbbc72c4b"
                                                         "d48fc88ac63538683351e2a9d0e8b08f7353bdd6b1cdc6de9685345ce650dad2c9dab3"
                                                         "689bac9b9b3d7ead")};
        QTest::newRow("non-kana") << int(Ish::Variant::NonKana)
                              << QByteArrayList{
                                     QByteArray::fromHex("212143242121395121342250246e5b42544d492d2237246f75613c302129226144752a"
                                                         "5b67752124212121212121212121212121212121212121212121212121212121212121"
                                                         "21212121726a3176"),
                                     QByteArray::fromHex("222ce9729eb46f217a764d90b337894021212121212121212121212121212121212121"
                                                         "2121212121212121212121212121212121212121212121212121212121212121212121"
                                                         "21212121212194f831"),
                                     QByteArray::fromHex("67e09d4a383a318c5d9c693b762f782121212121212121212121212121212121212121"
                                                         "2121212121212121212121212121212121212121212121212121212121212121212121"
                                                         "212121212194b84a74"),
                                     QByteArray::fromHex("6997946c9c4b9b493f26697255434e6571585843994b5929793476638d559f7489f597"
                                                         "46749d7c9ae168563ae980e1cc93e0482a5363615199d6664a434ae46a9ecb8c503332"
                                                         "6526e3c1e0df97bd37")};
    }

    void encoderReproducesPublishedLines()
    {
        QFETCH(int, variant);
        QFETCH(QByteArrayList, lines);
        const QByteArrayList written = encode(kHello, Ish::Variant(variant)).split('\n');
        QVERIFY(written.size() >= 9);
        QVERIFY(written[0].startsWith("<<< hello.txt for "));
        if (!lines[0].isEmpty()) // the jis8 header is written in the jis7 form here
            QCOMPARE(written[1], lines[0]);
        QCOMPARE(written[1], written[2]);
        QCOMPARE(written[2], written[3]);
        // For a single short line of data, the data line and its two parity lines follow at 4, 5
        // and 6.
        QCOMPARE(written[4], lines[1]);
        QCOMPARE(written[5], lines[2]);
        QCOMPARE(written[6], lines[3]);
        QCOMPARE(written[7], QByteArray("--- hello.txt (8/8) ---"));
    }

    void roundTripInsideOtherText_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("size");
        // Variants 0 to 3 are cast to Ish::Variant. The sizes take in empty and one-byte input,
        // pairs of neighbouring sizes and one large input.
        for (int variant = 0; variant < 4; ++variant)
            for (int size : {0, 1, 58, 59, 3598, 3600, 25000})
                QTest::addRow("%s %d", Ish::infoOf(Ish::Variant(variant)).name, size) << variant << size;
    }

    void roundTripInsideOtherText()
    {
        QFETCH(int, variant);
        QFETCH(int, size);
        // Seeding with size + variant gives each row its own data.
        const QByteArray data = randomBytes(size, unsigned(size + variant));
        QByteArray mail = "From: sender@example.jp\r\nSubject: file\r\n\r\nHere it is:\r\n";
        // Line feeds become CR LF, with mail text before and after, so the decoder must find the
        // stream among other lines with CR LF endings.
        mail += encode(data, Ish::Variant(variant)).replace("\n", "\r\n");
        mail += "--\r\nsignature line that is long enough to look like something, but it is only text.\r\n";
        // Exactly one file must come back, decoded without problems, under its name and with the
        // same bytes.
        const auto files = Ish::decodeIsh(std::string_view(mail.constData(), size_t(mail.size())));
        QCOMPARE(files.size(), size_t(1));
        QVERIFY2(files[0].ok, files[0].problem.c_str());
        QCOMPARE(files[0].header.name, std::string("hello.txt"));
        QVERIFY(QByteArray(files[0].data.data(), qsizetype(files[0].data.size())) == data);
    }

    void lostLinesAreRebuilt_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QList<int>>("dropped"); // line numbers from 0 (title) of a 2-block file
        QTest::addColumn<bool>("recoverable");
        for (int variant = 0; variant < 4; ++variant) {
            const char *name = Ish::infoOf(Ish::Variant(variant)).name;
            // One or two lost lines, or a data line together with a vertical parity line, are
            // expected to be rebuilt; three lines of one block are not.
            QTest::addRow("%s one data line", name) << variant << QList<int>{7} << true;
            QTest::addRow("%s two data lines", name) << variant << QList<int>{5, 30} << true;
            QTest::addRow("%s data and vertical line", name) << variant << QList<int>{9, -2} << true;
            QTest::addRow("%s three lines of a block", name) << variant << QList<int>{5, 6, 7} << false;
        }
    }

    void lostLinesAreRebuilt()
    {
        QFETCH(int, variant);
        QFETCH(QList<int>, dropped);
        QFETCH(bool, recoverable);
        const Ish::VariantInfo &info = Ish::infoOf(Ish::Variant(variant));
        // If recordLength were 63, rows would be 60, and the data would be 3600 + 500 = 4100
        // bytes.
        const int rows = info.recordLength - 3;
        const QByteArray data = randomBytes(rows * rows + 500, 5); // one full block and a short one
        // Splitting on '\n' makes lines addressable by index. They are joined back after the
        // damage.
        QByteArrayList lines = encode(data, Ish::Variant(variant)).split('\n');
        // -2 is the first block's vertical parity line; separators do not shift lines 1..48.
        std::sort(dropped.begin(), dropped.end(), std::greater<int>());
        for (int line : dropped)
            lines[line == -2 ? 4 + rows + (4 + rows >= 49 ? 1 : 0) : line] = "damaged " + QByteArray(70, 'x');
        const QByteArray text = lines.join('\n');
        const auto files = Ish::decodeIsh(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(files.size(), size_t(1));
        // ok must match the expectation. Rebuilt data must equal the original byte for byte, and a
        // failure must come with a problem text.
        QCOMPARE(files[0].ok, recoverable);
        if (recoverable)
            QVERIFY(QByteArray(files[0].data.data(), qsizetype(files[0].data.size())) == data);
        else
            QVERIFY(!files[0].problem.empty());
    }

    // Encodes and decodes through the command entry points, with file and folder names that
    // contain blanks.
    void encodeAndDecodeCommands()
    {
        const std::string folder = path(m_dir, "commands");
        writeFile(folder + "/in/long file name.dat", randomBytes(10000, 2));
        std::vector<char> output(8192);
        // The destination is not quoted and may hold blanks.
        QCOMPARE(IshEx("/s " + folder + "/in/long file name.dat /f=" + folder + "/out dir/", output.data(), output.size()), 0);
        const std::string encoded = folder + "/out dir/long file name.ish";
        QVERIFY2(exists(encoded), output.data());

        // The listing must fit in 260 characters and begin with the name, two blanks and the size.
        QCOMPARE(IshFileList(encoded, output.data(), 260), 0);
        QVERIFY2(std::string(output.data()).rfind("long file name.dat  10000 bytes", 0) == 0, output.data());

        // Decoding into a new folder must give back the source bytes exactly.
        QCOMPARE(IshEx(encoded + " /f=" + folder + "/decoded/", output.data(), output.size()), 0);
        QCOMPARE(readFile(folder + "/decoded/long file name.dat"), readFile(folder + "/in/long file name.dat"));

        writeFile(folder + "/plain.txt", "just text\nnothing encoded here, even if this line is long enough to count\n");
        // For a file without any stream, listing and decoding must both fail, and decoding must
        // say so in its output.
        QVERIFY(IshFileList(folder + "/plain.txt", output.data(), 260) != 0);
        QVERIFY(IshEx(folder + "/plain.txt /f=" + folder + "/none/", output.data(), output.size()) != 0);
        QVERIFY2(std::string(output.data()).find("no ISH") != std::string::npos, output.data());
    }

    void namesComeBackInUtf8()
    {
        // A non-ASCII name must survive the round trip: UTF-8 on disk before and after, with the
        // encoded text in between.
        const std::string folder = path(m_dir, "names");
        writeFile(folder + "/資料.txt", "shift-jis name");
        std::vector<char> output(8192);
        QCOMPARE(IshEx("/s " + folder + "/資料.txt /f=" + folder + "/", output.data(), output.size()), 0);
        const QByteArray text = readFile(folder + "/資料.ish");
        QVERIFY(text.contains("\x8e\x91\x97\xbf.txt")); // the title carries the name in Shift-JIS
        QCOMPARE(IshEx(folder + "/資料.ish /f=" + folder + "/out/", output.data(), output.size()), 0);
        QCOMPARE(readFile(folder + "/out/資料.txt"), QByteArray("shift-jis name"));
    }
};

// Runs the slots with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestIsh)
#include "tst_ish.moc"
