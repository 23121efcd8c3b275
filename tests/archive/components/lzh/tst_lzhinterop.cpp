// LZH archives against independent tools: what the writer makes extracts with
// lhasa and libarchive to identical names and bytes, and archives made by jlha
// (every method and header level it can write) extract identically here.
#include "ArchiveTestSupport.h"

#include "ArchivedName.h"

#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// Each line carries a different number, so the text compresses well without being one repeated
// pattern. The result is cut to exactly size bytes.
QByteArray text(int size)
{
    QByteArray line = "NX7 packs this line of text, line number ";
    QByteArray out;
    for (int n = 0; out.size() < size; ++n)
        out += line + QByteArray::number(n * 7919 % 100003) + "\n";
    out.truncate(size);
    return out;
}

// lhasa writes each name with the bytes the archive holds: turning them back into
// this system's names must give the source names.
std::map<std::string, QByteArray> storedNamesOnDisk(const std::map<std::string, QByteArray> &tree)
{
    std::map<std::string, QByteArray> converted;
    for (const auto &[name, data] : tree)
        converted[ArchivedName::toDisk(name)] = data;
    return converted;
}

} // namespace

class TestLzhInterop : public QObject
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

    void writerOutputExtractsElsewhere_data()
    {
        QTest::addColumn<QString>("caseName");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("one byte") << "onebyte";
        QTest::newRow("incompressible") << "random";
        QTest::newRow("10 MB text") << "bigtext";
        QTest::newRow("deep folders") << "deep";
        QTest::newRow("Shift-JIS names") << "sjis";
        QTest::newRow("names without Shift-JIS form") << "utf8";
    }

    // Builds a source tree for the row, packs it with the writer through unlha, and then has lhasa
    // and libarchive read the result. Their files must match the source tree, and lhasa's own test
    // of the archive must pass.
    void writerOutputExtractsElsewhere()
    {
        QFETCH(QString, caseName);
        REQUIRE_TOOL("lhasa");
        // Each row gets its own folder, because QTemporaryDir is created once for the whole class.
        const std::string root = path(m_dir, "w-" + caseName.toStdString());
        const std::string source = root + "/src";
        if (caseName == "empty") {
            writeFile(source + "/empty.txt", QByteArray());
        } else if (caseName == "onebyte") {
            writeFile(source + "/one.bin", "x");
        } else if (caseName == "random") {
            writeFile(source + "/random.bin", randomBytes(300000, 11));
        } else if (caseName == "bigtext") {
            writeFile(source + "/big.txt", text(10 * 1024 * 1024));
        } else if (caseName == "deep") {
            std::string folder = source;
            for (int depth = 0; depth < 12; ++depth) {
                folder += "/level" + std::to_string(depth);
                writeFile(folder + "/file" + std::to_string(depth) + ".txt", text(1000 + depth * 100));
            }
        } else if (caseName == "sjis") {
            writeFile(source + "/日本語フォルダ/表計算ﾃﾞｰﾀ.txt", text(5000));
            writeFile(source + "/ソース.c", text(300));
        } else {
            writeFile(source + "/ελληνικά.txt", text(700));
        }
        std::string output;
        QCOMPARE(unlha("a -x -r2 " + root + "/t.lzh " + source + "/ *.*", &output), 0);
        const auto expected = treeOf(source);

        const std::string byLhasa = root + "/lhasa";
        QDir().mkpath(QString::fromStdString(byLhasa));
        const ToolRun run = runTool("lhasa", {"xq", QString::fromStdString(root + "/t.lzh")}, byLhasa);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        // lhasa writes names as the archive's raw bytes, so they are converted before being
        // compared with the source tree.
        QVERIFY(storedNamesOnDisk(treeOf(byLhasa)) == expected);

        QString error;
        const auto byLibarchive = libarchiveLzhContents(root + "/t.lzh", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // libarchive's names are compared directly, without the conversion needed for lhasa.
        QVERIFY(byLibarchive == expected);

        const ToolRun test = runTool("lhasa", {"t", QString::fromStdString(root + "/t.lzh")}, root);
        QCOMPARE(test.exitCode, 0);
    }

    // Three header levels times four methods make twelve rows. Each option string takes the form
    // "c", level, method, "q", for example "c2o5q".
    void readsJlhaArchives_data()
    {
        QTest::addColumn<QString>("options");
        for (const char *level : {"0", "1", "2"})
            for (const char *method : {"o5", "o6", "o7", "z"})
                QTest::addRow("level %s %s", level, method) << QStringLiteral("c%1%2q").arg(level, method);
    }

    void readsJlhaArchives()
    {
        QFETCH(QString, options);
        REQUIRE_TOOL("jlha");
        const std::string root = path(m_dir, "j-" + options.toStdString());
        const std::string source = root + "/src";
        writeFile(source + "/text.txt", text(120000));
        writeFile(source + "/random.bin", randomBytes(70000, 12));
        writeFile(source + "/sub/one.txt", "1");
        writeFile(source + "/sub/empty", QByteArray());
        // jlha runs inside src, and "../j.lzh" places the archive in the row's root folder.
        const ToolRun made = runTool("jlha", {options, "../j.lzh", "text.txt", "random.bin", "sub"}, source);
        QVERIFY2(made.exitCode == 0, made.output.constData());

        std::string output;
        // Extraction goes through unlha into root/out.
        QCOMPARE(unlha("x " + root + "/j.lzh " + root + "/out/", &output), 0);
        auto expected = treeOf(source);
        auto got = treeOf(root + "/out");
        // Level 0 has no folder entries; compare files, and folders where the level has them.
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.back() == '/' && !got.count(it->first) ? expected.erase(it) : std::next(it);
        // The output of unlha is shown when the trees differ.
        QVERIFY2(got == expected, output.c_str());
    }
};

QTEST_GUILESS_MAIN(TestLzhInterop)
#include "tst_lzhinterop.moc"
