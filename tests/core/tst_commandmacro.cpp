// The command macros: rewriting short forms, filling one word, and the values taken
// from a path.
#include "CommandMacro.h"

#include <QTest>


// Every slot sends its text through allLongForms first, so each row covers the table order as well
// as the expansion.
class TestCommandMacro : public QObject
{
    Q_OBJECT
private slots:
    void replaceShortForm_data();
    void replaceShortForm();
    void expandMacro_data();
    void expandMacro();
    void valuesAreNeverReadAgain();
    void dashNamesAreNoOptions_data();
    void dashNamesAreNoOptions();
    void valuesOfAPath_data();
    void valuesOfAPath();
};

namespace {

// Rewrites every short form in table order, as the tool start does.
std::string allLongForms(std::string text)
{
    // Each table entry works on the output of the one before, so an earlier short form can take
    // characters a later one would have matched, as the "$$D" row shows.
    for (const CommandMacro &macro : MainB::CommandMacros())
        text = MainB::ReplaceShortForm(text, macro.shortForm, macro.longForm);
    return text;
}

MacroValues sampleValues()
{
    // In order drive, folder, file, name without extension and extension, as the rows show: $D
    // gives /mnt/usb and $P$C gives /mnt/usb/doc/a b.txt.
    return {"/mnt/usb", "/mnt/usb/doc/", "a b.txt", "a b", "txt"};
}

} // namespace

void TestCommandMacro::replaceShortForm_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("folder and file") << QByteArray("$P$C") << QByteArray("%NX7_PATH%%NX7_FILE%");
    // Text already in long form is left as it is.
    QTest::newRow("both forms agree") << QByteArray("%NX7_FILE% $C") << QByteArray("%NX7_FILE% %NX7_FILE%");
    // $D comes before $$ in the table, so "$$D" is a "$" and the drive.
    QTest::newRow("dollar before drive") << QByteArray("$$D") << QByteArray("$%NX7_DRIV%");
    QTest::newRow("dollar dollar") << QByteArray("$$") << QByteArray("%NX7_MEME%");
    // Every occurrence is rewritten, and a lower-case letter after "$" is plain text.
    QTest::newRow("ask twice") << QByteArray("$R $R") << QByteArray("%NX7_BOOT% %NX7_BOOT%");
    QTest::newRow("lower case is text") << QByteArray("$c $z") << QByteArray("$c $z");
}

void TestCommandMacro::replaceShortForm()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(allLongForms(text.toStdString())), expected);
}

void TestCommandMacro::expandMacro_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("expected");
    // The folder value ends in a slash, so $P$C joins without adding one; the blank in the name
    // stays, unquoted.
    QTest::newRow("full path") << QByteArray("$P$C") << QByteArray("/mnt/usb/doc/a b.txt");
    QTest::newRow("drive") << QByteArray("$D") << QByteArray("/mnt/usb");
    QTest::newRow("inside a word") << QByteArray("--out=$X.bak") << QByteArray("--out=a b.bak");
    QTest::newRow("extension") << QByteArray("*.$E") << QByteArray("*.txt");
    QTest::newRow("dollar") << QByteArray("a$$b") << QByteArray("a$b");
    // ExpandMacro leaves %NX7_BOOT% unchanged, as it is not among the five values.
    QTest::newRow("ask stays") << QByteArray("$R") << QByteArray("%NX7_BOOT%");
    QTest::newRow("no macro") << QByteArray("-v") << QByteArray("-v");
}

void TestCommandMacro::expandMacro()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(MainB::ExpandMacro(allLongForms(word.toStdString()), sampleValues())),
             expected);
}

void TestCommandMacro::valuesAreNeverReadAgain()
{
    // A file named like a macro stays a name.
    const MacroValues values{"/", "/%NX7_FILE%/", "%NX7_PATH%$C", "%NX7_PATH%$C", ""};
    QCOMPARE(MainB::ExpandMacro(allLongForms("$P$C"), values), std::string("/%NX7_FILE%/%NX7_PATH%$C"));
}

void TestCommandMacro::dashNamesAreNoOptions_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("expected");
    // A name starting with a dash gets "./" only when it is the whole word; a full path already
    // begins with "/", and inside a longer word it stays as is.
    QTest::newRow("name alone") << QByteArray("$C") << QByteArray("./-rf.txt");
    QTest::newRow("name without extension") << QByteArray("$X") << QByteArray("./-rf");
    QTest::newRow("full path needs nothing") << QByteArray("$P$C") << QByteArray("/t/-rf.txt");
    QTest::newRow("inside a word") << QByteArray("--file=$C") << QByteArray("--file=-rf.txt");
    QTest::newRow("the tool's own option") << QByteArray("-v") << QByteArray("-v");
}

void TestCommandMacro::dashNamesAreNoOptions()
{
    QFETCH(QByteArray, word);
    // MacroValuesOf splits the path into folder "/t/" and file "-rf.txt".
    const MacroValues values = MainB::MacroValuesOf("/t/-rf.txt");
    QTEST(QByteArray::fromStdString(MainB::ExpandMacro(allLongForms(word.toStdString()), values)), "expected");
}

void TestCommandMacro::valuesOfAPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("nameOnly");
    QTest::addColumn<QByteArray>("extension");
    // The folder keeps its trailing slash and the extension comes after the last dot, so a.tar.gz
    // gives a.tar and gz.
    QTest::newRow("plain") << QByteArray("/t/A.TXT") << QByteArray("/t/") << QByteArray("A.TXT") << QByteArray("A")
                           << QByteArray("TXT");
    QTest::newRow("two dots") << QByteArray("/t/a.tar.gz") << QByteArray("/t/") << QByteArray("a.tar.gz")
                              << QByteArray("a.tar") << QByteArray("gz");
    QTest::newRow("no extension") << QByteArray("/t/Makefile") << QByteArray("/t/") << QByteArray("Makefile")
                                  << QByteArray("Makefile") << QByteArray("");
    // A leading dot does not start an extension: .profile keeps the whole name and an empty
    // extension.
    QTest::newRow("leading dot") << QByteArray("/t/.profile") << QByteArray("/t/") << QByteArray(".profile")
                                 << QByteArray(".profile") << QByteArray("");
    QTest::newRow("in the root") << QByteArray("/a.c") << QByteArray("/") << QByteArray("a.c") << QByteArray("a")
                                 << QByteArray("c");
    // A name in non-UTF-8 bytes is split the same way, on its last dot.
    QTest::newRow("Shift-JIS bytes") << QByteArray("/t/\x83\x65\x83\x58\x83\x67.txt") << QByteArray("/t/")
                                     << QByteArray("\x83\x65\x83\x58\x83\x67.txt")
                                     << QByteArray("\x83\x65\x83\x58\x83\x67") << QByteArray("txt");
}

void TestCommandMacro::valuesOfAPath()
{
    QFETCH(QByteArray, path);
    const MacroValues values = MainB::MacroValuesOf(path.toStdString());
    QTEST(QByteArray::fromStdString(values.folder), "folder");
    QTEST(QByteArray::fromStdString(values.file), "file");
    QTEST(QByteArray::fromStdString(values.nameOnly), "nameOnly");
    QTEST(QByteArray::fromStdString(values.extension), "extension");
    QCOMPARE(QByteArray::fromStdString(values.drive), QByteArray("/")); // under no other mount in the test
}

QTEST_GUILESS_MAIN(TestCommandMacro)
#include "tst_commandmacro.moc"
