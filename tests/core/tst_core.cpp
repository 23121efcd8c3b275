// Path joining, wildcards, name display and the message texts.
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "RunError.h"
#include "ScriptedInteraction.h"
#include "Wildcard.h"
#include "helperlib/HelperLib.h"

#include <QTest>
#include <cerrno>

class TestCore : public QObject
{
    Q_OBJECT
private slots:
    void addPathSeparator_data();
    void addPathSeparator();
    void absolutePath_data();
    void absolutePath();
    void isDriveOnly_data();
    void isDriveOnly();
    void extract_data();
    void extract();
    void wildcard_data();
    void wildcard();
    void displayName_data();
    void displayName();
    void printableName_data();
    void printableName();
    void asciiCase_data();
    void asciiCase();
    void editedName_data();
    void editedName();
    void messageText_data();
    void messageText();
    void showMessageRestoresPointerBeepsAndTitles();
    void errnoNumbers_data();
    void errnoNumbers();
};

void TestCore::addPathSeparator_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("expected");
    // An empty path gets no slash and the root is not doubled; a single letter is a name here, not
    // a drive, so "C" gains a slash.
    QTest::newRow("empty stays empty") << QByteArray("") << QByteArray("");
    QTest::newRow("root stays") << QByteArray("/") << QByteArray("/");
    QTest::newRow("folder gains slash") << QByteArray("/home/a") << QByteArray("/home/a/");
    QTest::newRow("slash kept once") << QByteArray("/home/a/") << QByteArray("/home/a/");
    QTest::newRow("one character is a name here") << QByteArray("C") << QByteArray("C/");
    // Bytes that are not UTF-8 pass through unchanged.
    QTest::newRow("non-UTF-8 bytes kept") << QByteArray("/t/\x83\x65\x83\x58\x83\x67") << QByteArray("/t/\x83\x65\x83\x58\x83\x67/");
}

void TestCore::addPathSeparator()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(MainB::AddPathSeparator(path.toStdString())), expected);
}

void TestCore::absolutePath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("absolute");
    // Resolved against "/start/here": "." and empty segments drop out, a trailing slash is
    // removed, and ".." above the root stops there, so ../../../x gives /x.
    QTest::newRow("relative") << QByteArray("sub") << QByteArray("/start/here/sub");
    QTest::newRow("dot") << QByteArray(".") << QByteArray("/start/here");
    QTest::newRow("up and down") << QByteArray("./../here//sub/") << QByteArray("/start/here/sub");
    QTest::newRow("above the root") << QByteArray("../../../x") << QByteArray("/x");
    QTest::newRow("absolute stays") << QByteArray("/a/b") << QByteArray("/a/b");
    QTest::newRow("root") << QByteArray("/") << QByteArray("/");
    // A name whose second byte is 0x5C stays one segment; an empty path gives an empty result, not
    // the base.
    QTest::newRow("Shift-JIS ending in 0x5C") << QByteArray("\x95\x5c") << QByteArray("/start/here/\x95\x5c");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCore::absolutePath()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, absolute);
    QCOMPARE(QByteArray::fromStdString(MainB::AbsolutePath(path.toStdString(), "/start/here")), absolute);
}

void TestCore::isDriveOnly_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");
    // True for a letter and colon, alone or with one slash or backslash; a bare letter, anything
    // after the separator or a Unix path is false.
    QTest::newRow("D:") << "D:" << true;
    QTest::newRow("D:/") << "D:/" << true;
    QTest::newRow("D:\\") << "D:\\" << true;
    QTest::newRow("D") << "D" << false;
    QTest::newRow("D:/x") << "D:/x" << false;
    QTest::newRow("/") << "/" << false;
    QTest::newRow("/ab") << "/ab" << false;
}

void TestCore::isDriveOnly()
{
    QFETCH(QString, path);
    QFETCH(bool, expected);
    QCOMPARE(MainB::IsDriveOnly(path.toStdString()), expected);
}

void TestCore::extract_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("file");
    // A trailing slash is dropped before splitting, so "/a/b/" gives "/a" and "b"; a top-level
    // name has "/" as folder, and the root gives two empty strings.
    QTest::newRow("file in folder") << "/a/b.txt" << "/a" << "b.txt";
    QTest::newRow("top level") << "/a" << "/" << "a";
    QTest::newRow("trailing slash") << "/a/b/" << "/a" << "b";
    QTest::newRow("root") << "/" << "" << "";
}

void TestCore::extract()
{
    QFETCH(QString, path);
    QFETCH(QString, dir);
    QFETCH(QString, file);
    QCOMPARE(QString::fromStdString(HelperLib::TavExtractDir(path.toStdString())), dir);
    QCOMPARE(QString::fromStdString(HelperLib::TavExtractFile(path.toStdString())), file);
}

void TestCore::wildcard_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // "*.*" matches every name, even one without a dot and "..", while "*.TXT" needs a real .txt
    // ending, compared without regard to case.
    QTest::newRow("*.* no dot") << "*.*" << "README" << true;
    QTest::newRow("*.* dot file") << "*.*" << ".bashrc" << true;
    QTest::newRow("*.* dot dot") << "*.*" << ".." << true;
    QTest::newRow("ext ignores case") << "*.TXT" << "memo.txt" << true;
    QTest::newRow("ext other") << "*.TXT" << "memo.text" << false;
    QTest::newRow("ext no dot") << "*.TXT" << "txt" << false;
    QTest::newRow("ext dot entries") << "*.TXT" << "." << false;
    // "*." matches only names that have no dot.
    QTest::newRow("*. no extension") << "*." << "Makefile" << true;
    QTest::newRow("*. with extension") << "*." << "a.c" << false;
    QTest::newRow("? one character") << "A?C" << "abc" << true;
    QTest::newRow("? not empty") << "A?C" << "ac" << false;
    // "?" stands for one character, not one byte: the Japanese character is three bytes in UTF-8
    // and is still matched by one "?".
    QTest::newRow("? one Japanese character") << "?.LZH" << "表.lzh" << true;
    QTest::newRow("star in middle") << "A*Z.*" << "a-long-z" << true;
    // The match must reach the end of the name: the first star takes "x", the second "yy", and the
    // last AB lines up with the final "ab".
    QTest::newRow("backtracking") << "*AB*AB" << "xabyyab" << true;
    // Like "*.*", a trailing ".*" matches a name with no dot.
    QTest::newRow("prefix .*") << "DATA*.*" << "data2024" << true;
    QTest::newRow("exact") << "NX7.LST" << "nx7.lst" << true;
    QTest::newRow("exact other") << "NX7.LST" << "nx7.ls" << false;
}

void TestCore::wildcard()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(Wildcard(pattern).matches(name), matches);
    const QByteArray bytes = name.toUtf8();
    // Each row runs again on the UTF-8 bytes of the name, and the byte overload must give the same
    // answer.
    QCOMPARE(Wildcard(pattern).matches(std::string_view(bytes.constData(), size_t(bytes.size()))), matches);
}

void TestCore::displayName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // UTF-8 and Shift-JIS forms of the same character display alike; bytes neither can read are
    // shown as \xHH in upper-case hex, e.g. 0xFF as \xFF.
    QTest::newRow("ascii") << QByteArray("memo.txt") << "memo.txt";
    QTest::newRow("utf-8") << QByteArray("\xe8\xa1\xa8.txt") << QString::fromUtf8("表.txt");
    QTest::newRow("shift-jis") << QByteArray("\x95\x5c.txt") << QString::fromUtf8("表.txt");
    QTest::newRow("half-width katakana sjis") << QByteArray("\xcc\xa7\xb2\xd9") << QString::fromUtf8("ﾌｧｲﾙ");
    QTest::newRow("neither: bytes shown") << QByteArray("a\xff\xfe" "b") << QString("a\\xFF\\xFEb");
}

void TestCore::displayName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(NameCodec::display(std::string_view(bytes.constData(), size_t(bytes.size()))), shown);
}

void TestCore::printableName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("printed");
    // Control characters, including ESC, newline, bell, DEL and the C1 code U+009B, become \xHH of
    // their code; Shift-JIS turns into UTF-8 bytes; undecodable bytes are escaped too.
    QTest::newRow("plain and Japanese kept") << QByteArray("\xe8\xa1\xa8 memo.txt") << QByteArray("\xe8\xa1\xa8 memo.txt");
    QTest::newRow("escape sequence") << QByteArray("a\x1b[2Jb") << QByteArray("a\\x1B[2Jb");
    QTest::newRow("new line and bell") << QByteArray("a\n  ok\x07") << QByteArray("a\\x0A  ok\\x07");
    QTest::newRow("DEL and C1 control") << QByteArray("a\x7f\xc2\x9b" "1m") << QByteArray("a\\x7F\\x9B1m");
    QTest::newRow("shift-jis decoded") << QByteArray("\x95\x5c.txt") << QByteArray("\xe8\xa1\xa8.txt");
    QTest::newRow("undecodable bytes") << QByteArray("a\xff\x1b") << QByteArray("a\\xFF\\x1B");
}

void TestCore::printableName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, printed);
    QCOMPARE(QByteArray::fromStdString(NameCodec::printable(std::string_view(bytes.constData(), size_t(bytes.size())))),
             printed);
}

void TestCore::asciiCase_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("upper");
    QTest::addColumn<QByteArray>("lower");
    // Only ASCII letters change case; a Shift-JIS trail byte in the letter range is left alone.
    QTest::newRow("ascii") << QByteArray("Read Me.Txt") << QByteArray("READ ME.TXT") << QByteArray("read me.txt");
    // "ア" is 0x83 0x41 in Shift-JIS: its 0x41 is no "A"; "ヂ" (0x83 0x61) no "a".
    QTest::newRow("shift-jis trail bytes") << QByteArray("\x83\x41" "a.txt") << QByteArray("\x83\x41" "A.TXT")
                                           << QByteArray("\x83\x41" "a.txt");
    QTest::newRow("shift-jis lower trail") << QByteArray("\x83\x61" "B") << QByteArray("\x83\x61" "B")
                                           << QByteArray("\x83\x61" "b");
    // Multi-byte UTF-8 letters keep their bytes while the ASCII letters around them change.
    QTest::newRow("utf-8 letters stay") << QByteArray("\xc3\xa9t\xc3\xa9.txt") << QByteArray("\xc3\xa9T\xc3\xa9.TXT")
                                        << QByteArray("\xc3\xa9t\xc3\xa9.txt");
}

void TestCore::asciiCase()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, upper);
    QFETCH(QByteArray, lower);
    const std::string bytes = name.toStdString();
    QCOMPARE(NameCodec::asciiCase(bytes, true), upper.toStdString());
    QCOMPARE(NameCodec::asciiCase(bytes, false), lower.toStdString());
}

void TestCore::editedName_data()
{
    // bytes: the name made from the typed text; shown: the bytes behind a text box that
    // showed original, which stay original's own while the text reads as it showed.
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("shown");
    // A \xFF escape, the way display shows an undecodable byte, turns back into that byte, while a
    // typed \x41 stays four literal characters.
    QTest::newRow("undecodable byte kept") << QByteArray("a\xff.txt") << "b\\xFF.txt" << QByteArray("b\xff.txt")
                                           << QByteArray("b\xff.txt");
    QTest::newRow("escape typed anew") << QByteArray("a.txt") << "b\\x41" << QByteArray("b\\x41") << QByteArray("b\\x41");
    QTest::newRow("shift-jis becomes utf-8") << QByteArray("\x95\x5c.txt") << QString::fromUtf8("表2.txt")
                                             << QByteArray("\xe8\xa1\xa8" "2.txt") << QByteArray("\xe8\xa1\xa8" "2.txt");
    // When the typed text still reads as shown, fromShown keeps the original Shift-JIS bytes,
    // while fromEdited writes UTF-8.
    QTest::newRow("shift-jis left as shown") << QByteArray("\x95\x5c.txt") << QString::fromUtf8("表.txt")
                                             << QByteArray("\xe8\xa1\xa8.txt") << QByteArray("\x95\x5c.txt");
}

void TestCore::editedName()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, shown);
    QCOMPARE(NameCodec::fromEdited(typed, original.toStdString()), bytes.toStdString());
    QCOMPARE(NameCodec::fromShown(typed, original.toStdString()), shown.toStdString());
}

void TestCore::messageText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("withDetail");
    QTest::addColumn<QString>("text");
    // Codes without a text give "Unknown Error!!  No." and the absolute value, e.g. -1000 gives
    // No.1000 and 0 gives No.0; -1003 and -999 end with the last error set below.
    QTest::newRow("-2") << -2 << false << QString::fromUtf8("ﾌｧｲﾙ･ｵﾍﾟﾚｰｼｮﾝに失敗しました。");
    QTest::newRow("-98") << -98 << false << QString::fromUtf8("Kel32.DLL が見つかりません。");
    QTest::newRow("-99 full-width space") << -99 << false << QString::fromUtf8("工事中☆　しばらくお待ちください(__;)");
    QTest::newRow("-1003 count") << -1003 << false << QString::fromUtf8("3 個失敗しました。  Last Error = 17");
    QTest::newRow("-1000 unknown") << -1000 << false << QString("Unknown Error!!  No.1000");
    QTest::newRow("-3 unknown") << -3 << false << QString("Unknown Error!!  No.3");
    QTest::newRow("0 unknown") << 0 << false << QString("Unknown Error!!  No.0");
    QTest::newRow("-999 last error") << -999 << false << QString("  Last Error = 17");
    // With a detail given, -2 no longer gives its table text but the unknown form with No.2.
    QTest::newRow("detail form") << -2 << true << QString("Unknown Error!!  No.2");
    // Positive codes are the run error numbers that errnoNumbers maps to, e.g. EEXIST to 58 and
    // ENOSPC to 61.
    QTest::newRow("58 runtime") << 58 << false << QString::fromUtf8("既に同名のファイルが存在しています。");
    QTest::newRow("61 runtime") << 61 << false << QString::fromUtf8("ディスクの空き容量が不足しています。");
}

void TestCore::messageText()
{
    QFETCH(int, code);
    QFETCH(bool, withDetail);
    QFETCH(QString, text);
    // A known last error, so the "Last Error = 17" rows have a fixed number.
    HelperLib::KelSetLastErr(17);
    // An empty QString in the optional selects the detail form; nullopt selects the plain one.
    QCOMPARE(MainB::MessageText(code, withDetail ? std::optional<QString>(QString()) : std::nullopt), text);
}

void TestCore::showMessageRestoresPointerBeepsAndTitles()
{
    ScriptedInteraction ui;
    // Busy is set first, so the check after ShowMessage shows the call reset it, along with one
    // beep and one critical prompt titled NX7.
    ui.setBusy(true);
    MainB::ShowMessage(-21);
    QVERIFY(!ui.busy());
    QCOMPARE(ui.beeps(), 1);
    QCOMPARE(ui.asked().size(), size_t(1));
    QCOMPARE(ui.asked()[0].kind, QString("critical"));
    QCOMPARE(ui.asked()[0].title, QString("NX7"));
    QCOMPARE(ui.asked()[0].text, QString::fromUtf8("ﾌｧｲﾙは見つかりませんでした。"));
}

void TestCore::errnoNumbers_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("number");
    QTest::newRow("ENOENT") << ENOENT << 53;
    QTest::newRow("EEXIST") << EEXIST << 58;
    QTest::newRow("ENOSPC") << ENOSPC << 61;
    // Both EACCES and EROFS map to 70, so two causes share one message number.
    QTest::newRow("EACCES") << EACCES << 70;
    QTest::newRow("EROFS") << EROFS << 70;
    QTest::newRow("ENOTDIR") << ENOTDIR << 76;
    QTest::newRow("EIO") << EIO << 57;
}

void TestCore::errnoNumbers()
{
    QFETCH(int, err);
    QFETCH(int, number);
    QCOMPARE(RunError::fromErrno(err), number);
}

QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
