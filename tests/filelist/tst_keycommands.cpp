// The key tables: which command each key with each modifier state reaches, under the
// conditions on the cursor row; the key mapping of Qt events; the numbers and file
// lists the list shows and drags.
#include "Components.h"
#include "FileList.h"
#include "KeyCodes.h"
#include "KeyCommands.h"
#include "NumberText.h"
#include "TestEnvironment.h"
#include "UriList.h"

#include <QDir>
#include <QTest>

// Checks the file list's key handling with table-driven Qt tests. KeyIndex sorts codes into
// keypad-digit and letter slots, and KeyStrokeOf turns a Qt key and its modifiers into a code and
// shift bits. LetterCommand or SpecialCommand then picks a command for a code, shift bits and
// cursor row, and OpenCommand decides Enter from the entry name. initTestCase must run first,
// since the component rows in the key and Enter tables expect the ISH component absent and the
// Unlha one present. The last tests cover digit grouping, the round trip of path bytes through a
// URI list, and the paths a drag carries, built in a real folder under the test environment root.
Q_DECLARE_METATYPE(KeyCommand)
Q_DECLARE_METATYPE(CursorRow)

namespace {
// Short aliases for the modifier bits; rows combine them by addition, so kCtrl + kShift stands for
// both held.
constexpr int kShift = ShiftBit, kCtrl = CtrlBit, kAlt = AltBit;
// The cursor rows the tables run under. Going by the test row names, a second field of 0 is a
// file, 3 a folder and 2 the .. entry, and a nonzero third field means marks are present. kEmpty,
// with 0 and -1, is a list with nothing under the cursor.
const CursorRow kFile{10, 0, 0};
const CursorRow kFolder{10, 3, 0};
const CursorRow kDotDot{10, 2, 0};
const CursorRow kDotDotMarked{10, 2, 2};
const CursorRow kEmpty{0, -1, 0};
} // namespace

// Qt Test runs each private slot in declaration order, and each _data slot feeds the slot of the
// same name one row at a time.
class TestKeyCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keyIndex_data();
    void keyIndex();
    void keyStroke_data();
    void keyStroke();
    void keyTables_data();
    void keyTables();
    void enter_data();
    void enter();
    void groupedNumber_data();
    void groupedNumber();
    void uriListKeepsBytes();
    void uriListSkipsWhatIsNotALocalFile();
    void draggedPaths();

private:
    // Supplies root(), the folder that draggedPaths builds its files under.
    TestEnvironment m_env;
};

void TestKeyCommands::initTestCase()
{
    // Every component present except the ISH one, so both outcomes of the
    // component conditions show.
    qputenv("NX7_ABSENT", "Ish32.DLL");
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL", "Pim.DLL"})
        MainB::LoadDll(name);
    QVERIFY(!MainB::ComponentPresent(Component::Ish));
    QVERIFY(MainB::ComponentPresent(Component::Unlha));
}

void TestKeyCommands::keyIndex_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    // Keypad digits 96 to 105 map to 0 to 9, and letters 65 to 90 follow at 10 to 35, so Z gives
    // 90 - 65 + 10 = 35. Top-row digits, the codes just outside the letter range and function keys
    // all give -1.
    QTest::newRow("keypad 0") << 96 << 0;
    QTest::newRow("keypad 9") << 105 << 9;
    QTest::newRow("A") << 65 << 10;
    QTest::newRow("Z") << 90 << 35;
    QTest::newRow("top-row 3") << 51 << -1;
    QTest::newRow("before A") << 64 << -1;
    QTest::newRow("after Z") << 91 << -1;
    QTest::newRow("F9") << 120 << -1;
}

void TestKeyCommands::keyIndex()
{
    QFETCH(int, code);
    QFETCH(int, index);
    QCOMPARE(MainB::KeyIndex(code), index);
}

void TestKeyCommands::keyStroke_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    // Letters keep their code, and the modifiers only set bits. The keypad flag turns Qt's digit
    // into 96 plus the digit (3 gives 99), while the same key without the flag stays 51.
    QTest::newRow("letter") << int(Qt::Key_K) << int(Qt::NoModifier) << 75 << 0;
    QTest::newRow("shift letter") << int(Qt::Key_K) << int(Qt::ShiftModifier) << 75 << kShift;
    QTest::newRow("ctrl alt letter") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << 65 << kCtrl + kAlt;
    QTest::newRow("keypad digit") << int(Qt::Key_3) << int(Qt::KeypadModifier) << 99 << 0;
    QTest::newRow("top-row digit") << int(Qt::Key_3) << int(Qt::NoModifier) << 51 << 0;
    // Qt reports Shift with comma as Key_Less, so the mapping must turn the shifted symbol back
    // into 188 and keep the shift bit; period and 190 work the same way.
    QTest::newRow("shift comma arrives as <") << int(Qt::Key_Less) << int(Qt::ShiftModifier) << 188 << kShift;
    QTest::newRow("shift period arrives as >") << int(Qt::Key_Greater) << int(Qt::ShiftModifier) << 190 << kShift;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13 << 0;
    QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier) << 120 << 0;
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 36 << kCtrl;
    // A key the mapping does not handle gives code 0 and no shift bits.
    QTest::newRow("outside the set") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 0 << 0;
}

void TestKeyCommands::keyStroke()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    const KeyStroke stroke = MainB::KeyStrokeOf(qtKey, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(stroke.keyCode, code);
    QCOMPARE(stroke.shift, shift);
}

// Both tables, each key dispatched as the window's key-down event does.
void TestKeyCommands::keyTables_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<CursorRow>("row");
    QTest::addColumn<KeyCommand>("command");
    using C = KeyCommand;
    // Adds one row: key code, shift bits, cursor row and expected command.
    const auto row = [](const char *name, int key, int shift, CursorRow r, C c) {
        QTest::newRow(name) << key << shift << r << c;
    };
    // Ctrl A and Ctrl with keypad 5 (101) reach the same tool. Adding Shift to Ctrl A drops Ctrl
    // and gives the Shift A command, even on the .. entry.
    row("ctrl A runs the favourite tool", 'A', kCtrl, kFile, C::FavouriteTool);
    row("ctrl keypad 5 runs the favourite tool", 101, kCtrl, kFile, C::FavouriteTool);
    row("ctrl shift A is shift A", 'A', kCtrl + kShift, kDotDot, C::ArrangePrefix);
    // A needs a file under the cursor, or marks when the cursor sits on ..; an empty list blocks
    // commands such as C.
    row("A on a file", 'A', 0, kFile, C::Attributes);
    row("A on .. without marks", 'A', 0, kDotDot, C::None);
    row("A on .. with marks", 'A', 0, kDotDotMarked, C::Attributes);
    row("B", 'B', 0, kDotDot, C::StartWithOptions);
    row("shift B on a folder", 'B', kShift, kFolder, C::None);
    row("shift B on a file", 'B', kShift, kFile, C::StartByType);
    row("C on a folder", 'C', 0, kFolder, C::Copy);
    row("shift C copies like C", 'C', kShift, kFile, C::Copy);
    row("C on an empty list", 'C', 0, kEmpty, C::None);
    row("D", 'D', 0, kFile, C::Delete);
    row("shift D", 'D', kShift, kFolder, C::Trash);
    row("E", 'E', 0, kEmpty, C::ChooseFavouriteFolder);
    row("shift E on a folder", 'E', kShift, kFolder, C::None);
    row("shift E on a file", 'E', kShift, kFile, C::EditFile);
    row("F", 'F', 0, kEmpty, C::FindFiles);
    row("shift F", 'F', kShift, kEmpty, C::FindNext);
    row("G on a file", 'G', kShift, kFile, C::ShowPicture);
    row("G on a folder", 'G', 0, kFolder, C::None);
    row("H", 'H', kShift, kEmpty, C::ChooseHistoryFolder);
    row("I", 'I', 0, kEmpty, C::DriveInfo);
    row("shift I without the ISH component", 'I', kShift, kFile, C::None);
    row("J", 'J', kShift, kEmpty, C::StringTool);
    row("K", 'K', 0, kEmpty, C::MakeFolder);
    // Alt does not change what K does.
    row("alt K is K", 'K', kAlt, kEmpty, C::MakeFolder);
    row("shift K", 'K', kShift, kEmpty, C::DeleteByList);
    row("L", 'L', 0, kEmpty, C::TypeFolder);
    row("shift L", 'L', kShift, kEmpty, C::BrowseFolder);
    row("M with marks", 'M', 0, kDotDotMarked, C::Move);
    row("shift M on a file", 'M', kShift, kFile, C::Dump);
    row("shift M on a folder", 'M', kShift, kFolder, C::None);
    row("N on a file", 'N', 0, kFile, C::Shortcut);
    row("O", 'O', 0, kFile, C::None);
    row("P on a folder", 'P', 0, kFolder, C::Properties);
    row("P on ..", 'P', 0, kDotDot, C::None);
    // Reaches PackLzh only because initTestCase left the Unlha component present.
    row("shift P with the LZH component", 'P', kShift, kEmpty, C::PackLzh);
    row("Q", 'Q', kShift, kEmpty, C::Quit);
    row("R on a folder", 'R', 0, kFolder, C::Rename);
    row("R on .. with marks", 'R', 0, kDotDotMarked, C::None);
    row("S", 'S', 0, kEmpty, C::Sort);
    row("T with marks", 'T', kShift, kDotDotMarked, C::TimeStamps);
    row("U", 'U', 0, kEmpty, C::Unpack);
    row("V", 'V', 0, kEmpty, C::VolumeLabel);
    row("shift V on a file", 'V', kShift, kFile, C::ViewFile);
    row("W", 'W', 0, kFile, C::None);
    row("X", 'X', 0, kEmpty, C::ChooseTool);
    row("Y on a file", 'Y', 0, kFile, C::OpenAssociated);
    row("shift Y on a file", 'Y', kShift, kFile, C::StartAndWait);
    row("Y on a folder", 'Y', 0, kFolder, C::None);
    row("Z", 'Z', 0, kFile, C::None);
    row("shift Z", 'Z', kShift, kFile, C::PackZip);
    // Keypad 3 (99) has a KeyIndex slot, so it goes to the letter table and opens a favourite
    // folder, but only without Shift. Top-row 3 has index -1, goes to the special table and finds
    // nothing there.
    row("keypad 3", 99, 0, kEmpty, C::FavouriteFolder);
    row("shift keypad 3", 99, kShift, kEmpty, C::None);
    row("top-row 3", '3', 0, kEmpty, C::None);
    row("backspace", Vk::Back, kCtrl, kEmpty, C::ParentFolder);
    row("enter", Vk::Return, 0, kFile, C::Open);
    row("enter on an empty list", Vk::Return, 0, kEmpty, C::None);
    row("space", Vk::Space, kShift, kFolder, C::MarkOne);
    row("space on an empty list", Vk::Space, 0, kEmpty, C::None);
    row("home", Vk::Home, 0, kFile, C::MarkAll);
    row("home on an empty list", Vk::Home, 0, kEmpty, C::None);
    row("shift home", Vk::Home, kShift, kFile, C::None);
    // Ctrl Home goes to the first row with or without Shift, while Shift alone on Home gives
    // nothing.
    row("ctrl home", Vk::Home, kCtrl, kFile, C::FirstRow);
    row("ctrl shift home", Vk::Home, kCtrl + kShift, kFile, C::FirstRow);
    row("end", Vk::End, 0, kFile, C::KeyList);
    row("alt end", Vk::End, kAlt, kFile, C::None);
    row("ctrl end", Vk::End, kCtrl, kFile, C::LastRow);
    row("up", Vk::Up, kShift, kFile, C::RowUp);
    row("down", Vk::Down, kCtrl, kFile, C::RowDown);
    row("page up", Vk::Prior, 0, kFile, C::PageUp);
    row("page down", Vk::Next, 0, kFile, C::PageDown);
    // Shift Delete removes a folder tree only when the cursor is on a folder; plain Delete gives
    // nothing.
    row("shift delete on a folder", Vk::Delete, kShift, kFolder, C::DeleteFolderTree);
    row("shift delete on a file", Vk::Delete, kShift, kFile, C::None);
    row("delete", Vk::Delete, 0, kFolder, C::None);
    row("F9", Vk::F9, kAlt, kFile, C::RollUp);
    // Shift comma and Shift period change the case of names; the bare keys do nothing.
    row("shift comma", Vk::Comma, kShift, kFile, C::LowerCaseNames);
    row("comma", Vk::Comma, 0, kFile, C::None);
    row("shift period", Vk::Period, kShift, kFile, C::UpperCaseNames);
    row("left", Vk::Left, 0, kFile, C::None);
}

void TestKeyCommands::keyTables()
{
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(CursorRow, row);
    QFETCH(KeyCommand, command);
    // Any code with a KeyIndex slot (letters and keypad digits) goes to LetterCommand, and every
    // other code goes to SpecialCommand.
    const KeyCommand got = MainB::KeyIndex(code) != -1 ? MainB::LetterCommand(code, shift, row)
                                                       : MainB::SpecialCommand(code, shift, row);
    QCOMPARE(got, command);
}

void TestKeyCommands::enter_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<CursorRow>("row");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("launchOnEnter");
    QTest::addColumn<KeyCommand>("command");
    using C = KeyCommand;
    // With Enter, .. goes up and a folder opens; the row whose second field is 1, named ".", gives
    // nothing.
    QTest::newRow("..") << 0 << kDotDot << QByteArray("..") << false << C::ParentFolder;
    QTest::newRow("folder") << 0 << kFolder << QByteArray("sub") << false << C::OpenFolder;
    QTest::newRow(".") << 0 << CursorRow{10, 1, 0} << QByteArray(".") << false << C::None;
    // Shift edits any file, while Ctrl gives nothing.
    QTest::newRow("shift on a file edits") << kShift << kFile << QByteArray("a.jpg") << false << C::EditFile;
    QTest::newRow("ctrl on a file") << kCtrl << kFile << QByteArray("a.txt") << false << C::None;
    // Plain files are viewed, and so is README with no extension. Setting launchOnEnter starts
    // them by type instead. Pictures are shown whatever launchOnEnter says, and the extension
    // match ignores case, as a.JpEg shows.
    QTest::newRow("text file is viewed") << 0 << kFile << QByteArray("a.txt") << false << C::ViewFile;
    QTest::newRow("text file with OEntr starts") << 0 << kFile << QByteArray("a.txt") << true << C::StartByType;
    QTest::newRow("picture with OEntr still shows") << 0 << kFile << QByteArray("a.JpEg") << true << C::ShowPicture;
    // Archives depend on components: lzh is listed because Unlha is present, and ish gives nothing
    // with its component absent, even with launchOnEnter set.
    QTest::newRow("lzh with its component") << 0 << kFile << QByteArray("a.lzh") << false << C::ListArchive;
    QTest::newRow("ish without its component") << 0 << kFile << QByteArray("a.ish") << true << C::None;
    QTest::newRow("no extension") << 0 << kFile << QByteArray("README") << false << C::ViewFile;
    QTest::newRow("empty list") << 0 << kEmpty << QByteArray() << false << C::None;
}

void TestKeyCommands::enter()
{
    QFETCH(int, shift);
    QFETCH(CursorRow, row);
    QFETCH(QByteArray, name);
    QFETCH(bool, launchOnEnter);
    QFETCH(KeyCommand, command);
    QCOMPARE(MainB::OpenCommand(shift, row, name.toStdString(), launchOnEnter), command);
}

void TestKeyCommands::groupedNumber_data()
{
    QTest::addColumn<qulonglong>("value");
    QTest::addColumn<QString>("text");
    // Commas go between groups of three digits, counted from the right. 5368709120 does not fit in
    // 32 bits, so the value must pass through without truncation.
    QTest::newRow("0") << 0ULL << "0";
    QTest::newRow("999") << 999ULL << "999";
    QTest::newRow("1000") << 1000ULL << "1,000";
    QTest::newRow("1234567") << 1234567ULL << "1,234,567";
    QTest::newRow("beyond 32 bits") << 5368709120ULL << "5,368,709,120";
}

void TestKeyCommands::groupedNumber()
{
    QFETCH(qulonglong, value);
    QFETCH(QString, text);
    QCOMPARE(MainB::GroupedNumber(value), text);
}

void TestKeyCommands::uriListKeepsBytes()
{
    // The paths hold a space, a percent sign, non-ASCII bytes, # and ?, and each must survive the
    // round trip byte for byte.
    const std::vector<std::string> paths{"/tmp/a b/c%d.txt", "/tmp/\x83\x65\x83\x58\x83\x67", "/t/\xe8\xa1\xa8#?"};
    const QByteArray list = MainB::UriListOf(paths);
    // The first line shows a space as %20 and % as %25. Lines end in CRLF, so splitting on newline
    // leaves the carriage return.
    QCOMPARE(list.split('\n').first(), QByteArray("file:///tmp/a%20b/c%25d.txt\r"));
    // No raw high byte appears in the list, so such bytes are percent-encoded rather than passed
    // through.
    QVERIFY(!list.contains('\x83'));
    QCOMPARE(MainB::PathsOfUriList(list), paths);
}

void TestKeyCommands::uriListSkipsWhatIsNotALocalFile()
{
    // Comment lines, other schemes and other hosts are dropped. localhost and an empty host both
    // count as local, blank lines are skipped, and a bare newline also ends a line.
    const QByteArray list = "# comment\r\nhttp://example.org/x\r\nfile://otherhost/etc/passwd\r\n"
                            "file://localhost/tmp/x\r\n\r\nfile:///tmp/y\n";
    QCOMPARE(MainB::PathsOfUriList(list), (std::vector<std::string>{"/tmp/x", "/tmp/y"}));
}

void TestKeyCommands::draggedPaths()
{
    const std::string folder = m_env.root() + "/drag";
    const std::string sjis = "\x83\x65\x83\x58\x83\x67";
    QVERIFY(QDir().mkpath(QString::fromStdString(folder + "/sub")));
    QVERIFY(writeFile(folder + "/a", "a"));
    QVERIFY(writeFile(folder + "/" + sjis, "b"));
    FileList &files = MainB::Files();
    files.currentFolder = folder;
    // The list reads the new folder before any entry is looked up.
    files.Refresh(true);
    // Row index of the entry with this name, looked up by FindEntry with the same extra arguments
    // each time.
    const auto at = [](const std::string &name) {
        return MainB::FindEntry(QString::fromStdString(name), 0, 3);
    };

    // With the cursor on .. a drag carries nothing; on a folder it carries that folder's full
    // path.
    files.cursor = at("..");
    QVERIFY(MainB::DraggedPaths().empty());
    files.cursor = at("sub");
    QCOMPARE(MainB::DraggedPaths(), std::vector<std::string>{folder + "/sub"});

    // Marks win over the cursor, in row order, the bytes kept.
    const int shiftJis = MainB::FindEntry(QStringLiteral("テスト"), 0, 3);
    // The entry found under this string is expected to yield the path built from the bytes in
    // sjis, so the rest cannot run without it.
    QVERIFY(shiftJis >= 0);
    files.setMark(shiftJis, true);
    files.setMark(at("a"), true);
    std::vector<std::string> expected{folder + "/a", folder + "/" + sjis};
    // The expected order follows row order, so the two paths swap when the sjis entry comes first.
    if (shiftJis < at("a"))
        std::swap(expected[0], expected[1]);
    QCOMPARE(MainB::DraggedPaths(), expected);
}

// Builds main around a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestKeyCommands)
#include "tst_keycommands.moc"
