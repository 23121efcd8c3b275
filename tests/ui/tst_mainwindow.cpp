// The main window driven by key events, mouse events, menu items and toolbar
// buttons: cursor, marks, labels, scroll value, panels, and the commands reached.
#include "ColorSwatch.h"
#include "Components.h"
#include "FileList.h"
#include "KeyCodes.h"
#include "MessageTable.h"
#include "Nx7F.h"
#include "RunError.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "ToolbarDialog.h"
#include "UriList.h"
#include "WhenModal.h"
#include "WindowPlacementRules.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// init resizes the window so that exactly this many whole rows fit. Every expected scroll value in
// cursorKeys_data depends on it. For example, with the cursor on row 9 and the scroll at 0, the
// cursor is on the last visible row.
constexpr int kRows = 10;     // visible rows the tests set up
// initTestCase builds these entries, and init checks this count before every test. Files f000 to
// f098 are written in a loop and f099 separately, which gives the 100 numbered files. The four
// entries that are not files are ".", "..", "sub" and "SUB", so Home marks kCount - 4 = 102 rows.
constexpr int kCount = 106;   // ".", "..", sub, SUB, 100 numbered files, pic.jpg, doc.txt
// This is the highest scroll value. At 106 - 10 = 96 the last entry, row 105, sits on the bottom
// visible row. Rows that page past the end clamp here.
constexpr int kMaximum = kCount - kRows;

// Holds one call made to a handler that recordCommands installed. keyCode and shift are the two
// ints the window passes to the handler, and they need not match the key pressed. Return on
// doc.txt arrives as code 86 with shift 1.
struct Reached {
    KeyCommand command;
    int keyCode;
    int shift;
};

} // namespace

// Lets KeyCommand serve as a QTest data column in commandsReached_data and be read back with
// QFETCH.
Q_DECLARE_METATYPE(KeyCommand)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Builds the folder tree once, and the whole run shares it. Tests that add entries to it
    // remove them again so that later tests still see kCount.
    void initTestCase();
    // Gives each test a fresh scripted interaction, default settings and colours, and a new window
    // opened on the list folder.
    void init();
    // Destroys the window first and then the scripted interaction. The next init then creates both
    // anew.
    void cleanup();

    void cursorKeys_data();
    void cursorKeys();
    void shortListDoesNotScroll();
    void spaceMarksFilesOnly_data();
    void spaceMarksFilesOnly();
    void spaceOnTheLastRowMarksAndBeeps();
    void homeMarksAllAndUnmarksAll();
    void shiftClickTogglesTheClickedFile();
    void clickBelowTheLastRowOnlyArmsADrag();
    void rightButtonOpensThePopUpMenu();
    void enterOpensAFolderAndBackspaceComesBack();
    void doubleClickOpensAndDotDotGoesUp();
    void backspaceInTheRootDoesNothing();
    void keysDuringARead_data();
    void keysDuringARead();
    void keypadFavourites_data();
    void keypadFavourites();
    void makeFolderWithK();
    void refreshOfAVanishedFolderShowsItsParent();
    void commandsReached_data();
    void commandsReached();
    void keysWithoutACommandDoNothing();
    void commandErrorShowsItsMessage();
    void fileCommandsReadTheFolderWhenItChanged();
    void droppedFilesAreCopiedIn();
    void menuItemsHandKeysToTheDispatch();
    void folderAndDriveItemsAskTheirQuestion_data();
    void folderAndDriveItemsAskTheirQuestion();
    void findMovesTheCursorIntoSight();
    void packSubmenu();
    void toolbarButtonsReplayKeys();
    void toolbarLayout_data();
    void toolbarLayout();
    void toolbarCustomiseIsKept();
    void viewMenuHidesTheBars();
    void optionsApplyFontAndColoursAtOnce();
    void statusPanels();
    void clockChangesOncePerMinute();
    void splitterLimits();
    void rollUpTwiceRestores();
    void rolledUpThenClosedRemembersTheFullSize();
    void dropCopiesIntoTheShownFolder();
    void dropsFromThisListAndWithoutACopyAreRefused();
    void quitAsksFirst();

private:
    // The list's scroll bar, found by its object name. Its value is the index of the top visible
    // row.
    QScrollBar *vsb() const { return m_win->findChild<QScrollBar *>(QStringLiteral("Vsb")); }
    // The text of the label with this object name, such as the mark count "lblCnt" or the status
    // panel "Path".
    QString text(const char *label) const { return m_win->findChild<QLabel *>(QLatin1String(label))->text(); }
    QWidget *widget(const char *name) const { return m_win->findChild<QWidget *>(QLatin1String(name)); }
    QAction *action(const char *name) const { return m_win->findChild<QAction *>(QLatin1String(name)); }
    // The row of the named entry in the shown list, found with the same FindEntry arguments that
    // the data-driven tests pass.
    int indexOf(const char *name) const { return MainB::FindEntry(QString::fromUtf8(name), 0, 3); }
    // Sets the cursor and the scroll position directly, without any key, so that each case starts
    // from a known row and page.
    void place(int cursor, int scroll);
    // Sends one press and release to the window itself, so the key goes through the window's own
    // key handling.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(m_win.get(), Qt::Key(qtKey), modifiers); }
    // Changes the folder and has the window read and show it. A test uses this instead of keys
    // when only the destination matters.
    void openFolder(const std::string &folder);
    // Puts a recorder in place of every command but the window's own cursor, mark and
    // folder commands, so a test sees which command a key reaches.
    void recordCommands();
    // Drags data over the box and drops it there, as a drag from outside does; true
    // when the box took the drop.
    bool drop(const char *box, QMimeData &data);

    // Lives as long as the test object, so the tree that initTestCase builds under its root stays
    // in place for every test.
    TestEnvironment m_env;
    std::string m_folder;
    // Holds the answers a test queues in order and records what the window asked, the beeps and
    // the critical messages.
    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<Nx7F> m_win;
    // Filled by the handlers that recordCommands installs, in the order the commands are reached,
    // and cleared in init.
    std::vector<Reached> m_reached;
};

void TestMainWindow::initTestCase()
{
    // Calls MainB::LoadDll for each of these names before any window is created.
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL", "Pim.DLL"})
        MainB::LoadDll(name);
    m_folder = m_env.root() + "/list";
    QVERIFY(::mkdir(m_folder.c_str(), 0700) == 0);
    for (const char *sub : {"/sub", "/SUB", "/sub/inner"})
        QVERIFY(::mkdir((m_folder + sub).c_str(), 0700) == 0);
    QVERIFY(::mkdir((m_env.root() + "/few").c_str(), 0700) == 0);
    // File fNNN holds NNN bytes of 'x', so f000 to f098 add up to 98 × 99 / 2 = 4,851 bytes.
    for (int i = 0; i < 99; ++i)
        QVERIFY(writeFile(m_folder + QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0')).toStdString(), std::string(size_t(i), 'x')));
    QVERIFY(writeFile(m_folder + "/f099", ""));
    // Grows f099 to 1,000,000 bytes without writing them. With 4,851 bytes from the loop and 3
    // bytes each in pic.jpg and doc.txt, the folder holds 1,004,857 bytes, the total that the size
    // labels show.
    QVERIFY(::truncate((m_folder + "/f099").c_str(), 1000000) == 0);
    QVERIFY(writeFile(m_folder + "/pic.jpg", "jpg"));
    QVERIFY(writeFile(m_folder + "/doc.txt", "txt"));
    // "few" gets two files of 1 and 2 bytes. Together with "." and ".." it lists 4 entries, so row
    // 3 is the last one.
    QVERIFY(writeFile(m_env.root() + "/few/x1", "1"));
    QVERIFY(writeFile(m_env.root() + "/few/x2", "22"));
}

void TestMainWindow::init()
{
    m_ui = std::make_unique<ScriptedInteraction>();
    m_reached.clear();
    // Resets every setting and then restores the default colours. curDir points Form_Load at the
    // list folder, and the "*.*" filter lets all 106 entries show.
    RegB::Settings() = SettingsStore{};
    RegB::Settings().color = RegB::DefaultColors();
    RegB::Settings().curDir = m_folder;
    MainB::Files().displayFilter = QStringLiteral("*.*");
    m_win = std::make_unique<Nx7F>();
    m_win->Form_Load(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
    // The resize below is computed from the line height, so a zero height would leave the list
    // with no rows.
    QVERIFY(m_win->lineHeight() > 0);
    // Make exactly kRows whole rows fit.
    const int listHeight = widget("picName")->height();
    // Makes the list 10.5 lines tall by growing the window by the difference. With 16-pixel lines
    // the list becomes 168 pixels: 10 whole rows plus half a row, which visibleRows does not
    // count.
    m_win->resize(m_win->width(), m_win->height() + kRows * m_win->lineHeight() + m_win->lineHeight() / 2 - listHeight);
    // The new size lands through window events, so the row count is polled until it settles.
    QTRY_COMPARE(m_win->visibleRows(), kRows);
    QCOMPARE(MainB::Files().count(), kCount);
}

void TestMainWindow::cleanup()
{
    m_win.reset();
    m_ui.reset();
}

void TestMainWindow::place(int cursor, int scroll)
{
    // Only sets the model's cursor and the scroll bar. No key or click is involved, so neither
    // beeps nor marks change.
    MainB::Files().cursor = cursor;
    vsb()->setValue(scroll);
}

void TestMainWindow::openFolder(const std::string &folder)
{
    // ChangeFolder only switches the folder, and RefreshList then reads it and redraws, so count,
    // cursor and labels match the new folder.
    MainB::ChangeFolder(folder);
    m_win->RefreshList(true);
}

void TestMainWindow::recordCommands()
{
    using C = KeyCommand;
    // These are the commands the window carries out itself: moving the cursor, marking, entering
    // and leaving folders, and quitting. They keep their real handlers so that tests can still
    // move around while the other commands are recorded.
    const QList<C> own{C::FavouriteFolder, C::MakeFolder, C::Quit, C::ParentFolder, C::Open, C::MarkOne,
                       C::MarkAll, C::FirstRow, C::LastRow, C::RowUp, C::RowDown, C::PageUp, C::PageDown,
                       C::RollUp, C::OpenFolder};
    // Walks every command from FavouriteTool to ListArchive in enum order.
    for (int c = int(C::FavouriteTool); c <= int(C::ListArchive); ++c) {
        const auto command = C(c);
        if (!own.contains(command))
            m_win->setCommandHandler(command, [this, command](int code, int shift) {
                m_reached.push_back({command, code, shift});
            });
    }
}

// Each row gives a start cursor and scroll, a key with modifiers, and the expected cursor, scroll
// and beep count. In "page down near the end", 100 + 10 would pass the last row, so the cursor
// clamps to 105 and the scroll to kMaximum = 96.
void TestMainWindow::cursorKeys_data()
{
    QTest::addColumn<int>("startCursor");
    QTest::addColumn<int>("startScroll");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("beeps");
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("down inside the page") << 1 << 0 << int(Qt::Key_Down) << none << 2 << 0 << 0;
    QTest::newRow("down below the page scrolls one") << 9 << 0 << int(Qt::Key_Down) << none << 10 << 1 << 0;
    QTest::newRow("down on the last row beeps") << kCount - 1 << kMaximum << int(Qt::Key_Down) << none << kCount - 1 << kMaximum << 1;
    QTest::newRow("up on the first row beeps") << 0 << 0 << int(Qt::Key_Up) << none << 0 << 0 << 1;
    // The cursor at 5 is the top visible row. Up moves it to 4, above the page, so the page
    // scrolls one row with it.
    QTest::newRow("up above the page scrolls one") << 5 << 5 << int(Qt::Key_Up) << none << 4 << 4 << 0;
    QTest::newRow("shift up moves too") << 7 << 5 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 6 << 5 << 0;
    QTest::newRow("page down") << 1 << 0 << int(Qt::Key_PageDown) << none << 1 + kRows << 1 + kRows << 0;
    QTest::newRow("page down near the end") << 100 << 95 << int(Qt::Key_PageDown) << none << kCount - 1 << kMaximum << 0;
    QTest::newRow("page up") << 50 << 45 << int(Qt::Key_PageUp) << none << 40 << 40 << 0;
    // From cursor 12 at scroll 2, one page up lands on row 2, which is already the top row, so the
    // scroll stays at 2.
    QTest::newRow("page up onto the top row already shown") << 12 << 2 << int(Qt::Key_PageUp) << none << 2 << 2 << 0;
    QTest::newRow("page up near the top") << 3 << 0 << int(Qt::Key_PageUp) << none << 0 << 0 << 0;
    QTest::newRow("ctrl end") << 1 << 0 << int(Qt::Key_End) << ctrl << kCount - 1 << kMaximum << 0;
    QTest::newRow("ctrl home") << 50 << 45 << int(Qt::Key_Home) << ctrl << 0 << 0 << 0;
    QTest::newRow("ctrl shift home") << 50 << 45 << int(Qt::Key_Home) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0 << 0;
    QTest::newRow("shift home does nothing") << 50 << 45 << int(Qt::Key_Home) << int(Qt::ShiftModifier) << 50 << 45 << 0;
    QTest::newRow("left does nothing") << 7 << 3 << int(Qt::Key_Left) << none << 7 << 3 << 0;
}

void TestMainWindow::cursorKeys()
{
    QFETCH(int, startCursor);
    QFETCH(int, startScroll);
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, cursor);
    QFETCH(int, scroll);
    QFETCH(int, beeps);
    place(startCursor, startScroll);
    key(qtKey, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(MainB::Files().cursor, cursor);
    QCOMPARE(vsb()->value(), scroll);
    QCOMPARE(m_ui->beeps(), beeps);
    // None of these keys marks anything. Cursor moves and marking stay separate even with Shift
    // held.
    QCOMPARE(MainB::Files().markCount(), 0);
}

void TestMainWindow::shortListDoesNotScroll()
{
    openFolder(m_folder + "/sub");
    // The sub folder lists ".", ".." and "inner". Opening a folder puts the cursor on row 1, "..".
    QCOMPARE(MainB::Files().count(), 3);
    QCOMPARE(MainB::Files().cursor, 1);
    // Three rows fit in a ten-row page, so there is nothing to scroll and the bar is disabled with
    // maximum 0. PageDown only moves the cursor to the last row, 2.
    QVERIFY(!vsb()->isEnabled());
    QCOMPARE(vsb()->maximum(), 0);
    key(Qt::Key_PageDown);
    QCOMPARE(MainB::Files().cursor, 2);
    QCOMPARE(vsb()->value(), 0);
}

void TestMainWindow::spaceMarksFilesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("marks");
    // The size label uses thousands separators. Folders and ".." leave it at "0".
    QTest::addColumn<QString>("size");
    QTest::newRow("a file is marked") << "f005" << 1 << "5";
    QTest::newRow("the big file") << "f099" << 1 << "1,000,000";
    QTest::newRow("a folder is not") << "SUB" << 0 << "0";
    QTest::newRow("nor ..") << ".." << 0 << "0";
}

void TestMainWindow::spaceMarksFilesOnly()
{
    QFETCH(QString, name);
    QFETCH(int, marks);
    QFETCH(QString, size);
    const int at = MainB::FindEntry(name, 0, 3);
    // The entry must not be the last row, because Space advances the cursor to at + 1, and on the
    // last row it cannot.
    QVERIFY(at >= 0 && at < kCount - 1);
    // Puts the row at the top of the page, or on the last page near the end, so the cursor is in
    // view.
    place(at, qMin(at, kMaximum));
    key(Qt::Key_Space);
    QCOMPARE(MainB::Files().markCount(), marks);
    QCOMPARE(MainB::Files().entry(at).marked(), marks == 1);
    QCOMPARE(text("lblCnt"), QString::number(marks));
    QCOMPARE(text("lblSize"), size);
    // The cursor steps down after Space whether or not anything was marked, including on a folder
    // or "..".
    QCOMPARE(MainB::Files().cursor, at + 1);
    // Space again on the same file takes the mark away.
    place(at, qMin(at, kMaximum));
    key(Qt::Key_Space);
    QCOMPARE(MainB::Files().markCount(), 0);
    QCOMPARE(text("lblSize"), QStringLiteral("0"));
}

void TestMainWindow::spaceOnTheLastRowMarksAndBeeps()
{
    openFolder(m_env.root() + "/few");
    QCOMPARE(MainB::Files().count(), 4);
    place(3, 0);
    // x2 on the last row is marked, but the cursor cannot advance, so the window beeps once and
    // the cursor stays on 3.
    key(Qt::Key_Space);
    QCOMPARE(MainB::Files().markCount(), 1);
    QCOMPARE(MainB::Files().cursor, 3);
    QCOMPARE(m_ui->beeps(), 1);
}

void TestMainWindow::homeMarksAllAndUnmarksAll()
{
    key(Qt::Key_Home);
    QCOMPARE(MainB::Files().markCount(), kCount - 4);
    QCOMPARE(text("lblCnt"), QString::number(kCount - 4));
    // Marking every file sums all of their sizes: 4,851 + 1,000,000 + 3 + 3 = 1,004,857.
    QCOMPARE(text("lblSize"), QStringLiteral("1,004,857"));
    for (int i = 0; i < kCount; ++i)
        QCOMPARE(MainB::Files().entry(i).marked(), MainB::EntryKind(i) == 0);

    key(Qt::Key_Home);
    QCOMPARE(MainB::Files().markCount(), 0);
    QCOMPARE(text("lblSize"), QStringLiteral("0"));

    // With some marked, Home unmarks everything.
    place(indexOf("f010"), 0);
    // With one file marked, Home clears all marks instead of marking the rest.
    key(Qt::Key_Space);
    key(Qt::Key_Home);
    QCOMPARE(MainB::Files().markCount(), 0);
    QCOMPARE(text("lblCnt"), QStringLiteral("0"));
}

void TestMainWindow::shiftClickTogglesTheClickedFile()
{
    const int at = indexOf("f020");
    const int scroll = qMin(at, kMaximum);
    place(0, scroll);
    // Aims at the middle of the entry's row on screen. The row lies (at - scroll) lines below the
    // top of the list, plus half a line.
    const QPoint onRow(5, (at - scroll) * m_win->lineHeight() + m_win->lineHeight() / 2);
    QTest::mouseClick(widget("picSize"), Qt::LeftButton, Qt::ShiftModifier, onRow);
    QCOMPARE(MainB::Files().cursor, at);
    QVERIFY(MainB::Files().entry(at).marked());
    // "20" is f020's size in bytes. The size column is clickable too, like the name column.
    QCOMPARE(text("lblSize"), QStringLiteral("20"));
    // A second Shift-click, this time on the name column, toggles the same file back to unmarked
    // while the cursor stays on it.
    QTest::mouseClick(widget("picName"), Qt::LeftButton, Qt::ShiftModifier, onRow);
    QCOMPARE(MainB::Files().cursor, at);
    QCOMPARE(MainB::Files().markCount(), 0);
}

void TestMainWindow::clickBelowTheLastRowOnlyArmsADrag()
{
    openFolder(m_folder + "/sub");
    QWidget *list = widget("picName");
    // Eight lines down is below sub's three rows. The press arms a drag, but the cursor stays on
    // row 1.
    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(5, 8 * m_win->lineHeight()));
    QCOMPARE(MainB::Files().cursor, 1);
    // The armed drag refuses drops until the button is released.
    m_win->setDropHandler([](const std::vector<std::string> &) {});
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file:///tmp/x\r\n");
    QVERIFY(!drop("picName", data));
    QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(5, 8 * m_win->lineHeight()));
}

void TestMainWindow::rightButtonOpensThePopUpMenu()
{
    place(indexOf("f001"), 0);
    // The click falls on the first row, yet the cursor stays on f001, so the right button only
    // opens the menu.
    QTest::mouseClick(widget("picName"), Qt::RightButton, {}, QPoint(5, 5));
    auto *popup = m_win->findChild<QMenu *>(QStringLiteral("mP"));
    // The menu shows through the event loop, so its visibility is polled.
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(MainB::Files().cursor, indexOf("f001")); // the cursor stays
    QStringList captions;
    for (QAction *item : popup->actions())
        captions << item->text();
    // The captions are compared exactly, half-width katakana and accelerator letters included.
    QCOMPARE(captions, (QStringList{"ｺﾞﾐ箱へ(&T)", "指定ﾌｧｲﾙ削除(&K)", "自動起動(&B)", "ﾀｲﾌﾟ(&V)", "ﾀﾞﾝﾌﾟ(&D)",
                                    "画像表示(&G)", "ﾌｧｲﾙ編集(&E)", "書庫ﾌｧｲﾙの復元(&U)", "ISH作成(&I)", "ﾌﾟﾛﾊﾟﾃｨ(&P)"}));
    popup->close();
}

void TestMainWindow::enterOpensAFolderAndBackspaceComesBack()
{
    const int at = indexOf("sub");
    place(at, qMin(at, kMaximum));
    key(Qt::Key_Return);
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_folder + "/sub"));
    // The cursor starts on "..", row 1, and the scroll bar starts at the top of the new folder.
    QCOMPARE(MainB::Files().cursor, 1);
    QCOMPARE(vsb()->value(), 0);

    key(Qt::Key_Backspace);
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_folder));
    QCOMPARE(MainB::Files().cursor, at); // "sub", not its twin "SUB"
    // If "sub" fits on the first page, the parent shows from the top. Otherwise the scroll is the
    // same one place would have used for the entry.
    QCOMPARE(vsb()->value(), at < kRows ? 0 : qMin(at, kMaximum));
    // The folder just returned to is newest in the history, and the folder that was left comes
    // next.
    QCOMPARE(RegB::Settings().dirHist[0], m_folder);
    QCOMPARE(RegB::Settings().dirHist[1], m_folder + "/sub");
}

void TestMainWindow::keysDuringARead_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cursorName");
    // After Return enters "large", the cursor is on "..", row 1, and two Downs move it to row 3:
    // ".", "..", f1000, then f1001.
    QTest::newRow("moves wait for the whole list")
        << QList<int>{Qt::Key_Down, Qt::Key_Down} << false << "/wide/large" << "f1001";
    // Backspace stops the read and returns to wide, whose four entries are ".", "..", "beside" and
    // "large", with the cursor back on "large".
    QTest::newRow("Backspace stops the read and goes up")
        << QList<int>{Qt::Key_Down, Qt::Key_Backspace} << true << "/wide" << "large";
}

void TestMainWindow::keysDuringARead()
{
    // Keys pressed while a large folder is read run once it is read, in their order;
    // one that leaves the folder stops the read first, and the parent shows whole.
    QFETCH(QList<int>, keys);
    QFETCH(bool, stopped);
    QFETCH(QString, folder);
    QFETCH(QString, cursorName);
    const std::string wide = m_env.root() + "/wide";
    constexpr int kFiles = 4000;
    // The mkdir succeeds only in the first data row, so the 4,000 files are made once and the
    // second row reuses them.
    if (::mkdir(wide.c_str(), 0700) == 0) {
        QVERIFY(::mkdir((wide + "/large").c_str(), 0700) == 0);
        QVERIFY(writeFile(wide + "/beside", "b"));
        for (int i = 0; i < kFiles; ++i)
            QVERIFY(writeFile(wide + "/large/f" + std::to_string(1000 + i), ""));
    }
    openFolder(wide);
    place(indexOf("large"), 0);
    std::atomic<int> chunks{0};
    // Sleeps 5 ms and counts once per read step, which slows the read enough for the queued keys
    // to arrive during it.
    MainB::Files().setReadStepHook([&chunks] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++chunks;
    });
    // Typed while the window pumps its events during the read.
    QTimer::singleShot(0, m_win.get(), [&] {
        for (int k : keys)
            key(k);
    });
    // Returns after the read of "large" ends, whether it finished or was stopped.
    key(Qt::Key_Return);
    const int chunksWhenRead = chunks;
    // Removes the hook so that later reads run at full speed and no longer touch the local
    // counter.
    MainB::Files().setReadStepHook({});

    // A whole read takes (kFiles + kStatChunk - 1) / kStatChunk steps, the division rounded up.
    // Fewer counted steps means the read was stopped before its end.
    QCOMPARE(chunksWhenRead < int((kFiles + kStatChunk - 1) / kStatChunk), stopped);
    // The queued keys run after the read, so the folder and the cursor are polled until they
    // settle.
    QTRY_COMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_env.root()) + folder);
    QTRY_COMPARE(MainB::Files().cursor, indexOf(cursorName.toUtf8().constData()));
    // A stopped read shows the parent with 4 entries. A whole read shows the 4,000 files plus "."
    // and "..".
    QCOMPARE(MainB::Files().count(), stopped ? 4 : kFiles + 2);
    QCOMPARE(text("lblCnt"), QStringLiteral("0"));
}

void TestMainWindow::doubleClickOpensAndDotDotGoesUp()
{
    const int at = indexOf("SUB");
    const int scroll = qMin(at, kMaximum);
    place(0, scroll);
    // Two pixels below the top of the entry's row is still inside that row.
    const QPoint onRow(5, (at - scroll) * m_win->lineHeight() + 2);
    QTest::mouseClick(widget("picName"), Qt::LeftButton, {}, onRow); // a double-click starts with a click
    QTest::mouseDClick(widget("picName"), Qt::LeftButton, {}, onRow);
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_folder + "/SUB"));
    // Enter on ".." is Backspace.
    QCOMPARE(MainB::EntryKind(MainB::Files().cursor), 2);
    // Keypad Enter is handled like Return, and on ".." that means going up.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_folder));
    // Going up puts the cursor back on "SUB", not on its twin "sub".
    QCOMPARE(MainB::Files().cursor, at);
}

void TestMainWindow::backspaceInTheRootDoesNothing()
{
    openFolder("/");
    const int count = MainB::Files().count();
    key(Qt::Key_Backspace);
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QStringLiteral("/"));
    // An unchanged count shows the window did not move to another folder or read the list again.
    QCOMPARE(MainB::Files().count(), count);
}

void TestMainWindow::keypadFavourites_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("moves");
    // Only a keypad digit without Shift jumps to that favourite slot, here slot 3. Slot 4 is empty
    // in the fresh settings, so its key does nothing.
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << true;
    QTest::newRow("top-row 3") << int(Qt::Key_3) << int(Qt::NoModifier) << false;
    QTest::newRow("shift keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier | Qt::ShiftModifier) << false;
    QTest::newRow("keypad 4, an empty slot") << int(Qt::Key_4) << int(Qt::KeypadModifier) << false;
}

void TestMainWindow::keypadFavourites()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(bool, moves);
    RegB::Settings().dirLike[3] = m_folder + "/sub";
    key(qtKey, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder),
             QString::fromStdString(moves ? m_folder + "/sub" : m_folder));
}

void TestMainWindow::makeFolderWithK()
{
    // Queues the text as the answer to the next input prompt. The slash makes both levels of the
    // path.
    m_ui->typeText(QStringLiteral("新規/下"));
    key(Qt::Key_K);
    QCOMPARE(m_ui->asked().at(0).text, QStringLiteral("新規ﾌｫﾙﾀﾞ名を"));
    struct stat st {};
    QVERIFY(::stat((m_folder + "/新規/下").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    // Only "新規" is new at the top level, so the count rises by exactly one.
    QCOMPARE(MainB::Files().count(), kCount + 1); // the list was read again
    QVERIFY(indexOf("新規") >= 0);
    // Removes both folders, so later tests see the list folder as initTestCase built it.
    QVERIFY(::rmdir((m_folder + "/新規/下").c_str()) == 0 && ::rmdir((m_folder + "/新規").c_str()) == 0);
}

void TestMainWindow::refreshOfAVanishedFolderShowsItsParent()
{
    const std::string gone = m_env.root() + "/gone";
    QVERIFY(::mkdir(gone.c_str(), 0700) == 0);
    openFolder(gone);
    QCOMPARE(MainB::Files().currentFolder, gone);
    // The folder is now gone, so the refresh below cannot read it.
    QVERIFY(::rmdir(gone.c_str()) == 0); // removed from elsewhere
    action("mView10")->trigger(); // F5
    QCOMPARE(MainB::Files().currentFolder, m_env.root());
    QCOMPARE(m_win->windowTitle(), QStringLiteral("NX7 - ") + QString::fromStdString(m_env.root()));
    // The window shows the text MainB gives for error 76 once, then falls back to the parent
    // folder.
    QCOMPARE(m_ui->criticalTexts(), QStringList{MainB::RunTimeErrorText(76)});
    // The parent is shown with the cursor on its "..", not on an entry.
    QCOMPARE(MainB::Files().entry(MainB::Files().cursor).name, std::string(".."));
}

void TestMainWindow::commandsReached_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("launchOnEnter");
    QTest::addColumn<KeyCommand>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    using C = KeyCommand;
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // Each row gives the entry the cursor is on, a key and modifiers, the launch-on-Enter setting,
    // and the command, code and shift state that should arrive. C::None means no command is
    // reached at all.
    QTest::newRow("C on a file") << "f001" << int(Qt::Key_C) << none << false << C::Copy << 67 << 0;
    QTest::newRow("shift C copies") << "sub" << int(Qt::Key_C) << shift << false << C::Copy << 67 << 1;
    QTest::newRow("C on ..") << ".." << int(Qt::Key_C) << none << false << C::None << 0 << 0;
    // Ctrl arrives as shift 2, and Ctrl with Shift as 3, next to 0 for none and 1 for Shift.
    QTest::newRow("ctrl A runs tool A") << ".." << int(Qt::Key_A) << ctrl << false << C::FavouriteTool << 65 << 2;
    QTest::newRow("ctrl shift A arranges") << ".." << int(Qt::Key_A) << (ctrl | shift) << false << C::ArrangePrefix << 65 << 3;
    QTest::newRow("shift delete on a folder") << "sub" << int(Qt::Key_Delete) << shift << false << C::DeleteFolderTree << 46 << 1;
    QTest::newRow("shift < lower case") << "f001" << int(Qt::Key_Less) << shift << false << C::LowerCaseNames << 188 << 1;
    QTest::newRow("end shows the keys") << "f001" << int(Qt::Key_End) << none << false << C::KeyList << 35 << 0;
    // Return does not reach a command with Return's own code. The window hands over a command and
    // code of its own, which depend on the file type and on oEntr.
    QTest::newRow("enter on a text file views it") << "doc.txt" << int(Qt::Key_Return) << none << false << C::ViewFile << 86 << 1;
    QTest::newRow("enter with OEntr starts it") << "doc.txt" << int(Qt::Key_Return) << none << true << C::StartByType << 66 << 1;
    QTest::newRow("enter on a picture with OEntr") << "pic.jpg" << int(Qt::Key_Return) << none << true << C::ShowPicture << 71 << 0;
    QTest::newRow("shift enter edits") << "doc.txt" << int(Qt::Key_Return) << shift << false << C::EditFile << 69 << 1;
}

void TestMainWindow::commandsReached()
{
    QFETCH(QString, on);
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(bool, launchOnEnter);
    QFETCH(KeyCommand, command);
    QFETCH(int, code);
    QFETCH(int, shift);
    recordCommands();
    // Setting oEntr after init's reset picks which command Return reaches in the Enter rows.
    RegB::Settings().oEntr = launchOnEnter;
    // The scroll stays at 0 even if the row is off the page; only the cursor matters to which
    // command is reached.
    place(MainB::FindEntry(on, 0, 3), 0);
    key(qtKey, Qt::KeyboardModifiers(modifiers));
    if (command == KeyCommand::None) {
        QVERIFY(m_reached.empty());
        return;
    }
    QCOMPARE(m_reached.size(), size_t(1));
    QVERIFY(m_reached[0].command == command);
    QCOMPARE(m_reached[0].keyCode, code);
    QCOMPARE(m_reached[0].shift, shift);
}

void TestMainWindow::keysWithoutACommandDoNothing()
{
    place(indexOf("f001"), 0);
    key(Qt::Key_O); // O has no command
    // Without a command the key asks nothing, moves nothing and does not read the list again.
    QVERIFY(m_ui->asked().empty());
    QCOMPARE(MainB::Files().cursor, indexOf("f001"));
    QCOMPARE(MainB::Files().count(), kCount);
}

void TestMainWindow::commandErrorShowsItsMessage()
{
    // The handler throws, and the window catches the error and shows its text as a critical
    // message titled "NX7".
    m_win->setCommandHandler(KeyCommand::Copy, [](int, int) { throw RunError(70); });
    place(indexOf("f001"), 0);
    key(Qt::Key_C);
    QCOMPARE(m_ui->criticalTexts(), QStringList{MainB::RunTimeErrorText(70)});
    QCOMPARE(m_ui->asked().back().title, QStringLiteral("NX7"));
    // A Down that still moves the cursor shows the window kept running after the error.
    key(Qt::Key_Down); // the window goes on
    QCOMPARE(MainB::Files().cursor, indexOf("f001") + 1);
}

void TestMainWindow::fileCommandsReadTheFolderWhenItChanged()
{
    // A copy to another folder: the shown folder stays as it was, marks included.
    const std::string dest = m_env.root() + "/dest";
    // Succeeds also when the folder already exists.
    QVERIFY(::mkdir(dest.c_str(), 0700) == 0 || errno == EEXIST);
    // Queues the destination answer that the copy command asks for.
    m_ui->chooseDestination(dest, true);
    place(indexOf("f010"), 0);
    key(Qt::Key_Space);
    key(Qt::Key_C);
    QVERIFY(QFile::exists(QString::fromStdString(dest + "/f010")));
    // The copy went to another folder, so the shown list was not read again and the mark survives.
    QCOMPARE(MainB::Files().markCount(), 1);

    // Removing a folder tree: the list is read again.
    QVERIFY(::mkdir((m_folder + "/tree").c_str(), 0700) == 0);
    QVERIFY(writeFile(m_folder + "/tree/x", "x"));
    // Reads the list again so that "tree" shows before the cursor is placed on it.
    m_win->RefreshList(false);
    QCOMPARE(MainB::Files().count(), kCount + 1);
    place(indexOf("tree"), qMin(indexOf("tree"), kMaximum));
    // Confirms the deletion question that Shift+Delete asks.
    m_ui->answer(Interaction::Answer::Ok);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!QFile::exists(QString::fromStdString(m_folder + "/tree")));
    // The re-read drops "tree" and clears every mark.
    QCOMPARE(MainB::Files().count(), kCount);
    QCOMPARE(MainB::Files().markCount(), 0);
}

void TestMainWindow::droppedFilesAreCopiedIn()
{
    // The name holds bytes above 0x7F, which must survive the URI list round trip byte for byte.
    const std::string outside = m_env.root() + "/outside-\x83\x65\x83\x58\x83\x67";
    QVERIFY(writeFile(outside, "dropped"));
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), MainB::UriListOf({outside}));
    // No drop handler is set here, so the window's own handling copies the file into the shown
    // folder.
    QVERIFY(drop("picSize", data));
    const std::string copy = m_folder + "/outside-\x83\x65\x83\x58\x83\x67";
    QCOMPARE(QByteArray::fromStdString(readFile(copy)), QByteArray("dropped"));
    QCOMPARE(MainB::Files().count(), kCount + 1);
    // Removes the copy, so later tests still see kCount entries.
    QVERIFY(::unlink(copy.c_str()) == 0);
}

void TestMainWindow::folderAndDriveItemsAskTheirQuestion_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("L") << QByteArray("mMove0") << "folder" << "変更するﾌｫﾙﾀﾞ名を入力してください。";
    // Dialogs that browse or pick a drive show no prompt text, so the expected text is empty.
    QTest::newRow("Shift+L") << QByteArray("mMove1") << "browse" << "";
    QTest::newRow("V") << QByteArray("mVolume") << "text" << "新規ﾎﾞﾘｭｰﾑﾗﾍﾞﾙを";
    QTest::newRow("format") << QByteArray("mDisk1") << "drive" << "";
    QTest::newRow("eject") << QByteArray("mEject") << "drive" << "";
    QTest::newRow("connect") << QByteArray("mNet0") << "text" << "割り当てるﾌｫﾙﾀﾞ (smb://ｻｰﾊﾞｰ/共有名 など) を";
}

void TestMainWindow::folderAndDriveItemsAskTheirQuestion()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // Queues a cancel, so each item only asks its question and then does nothing.
    m_ui->cancelInput();
    action(item.constData())->trigger();
    QCOMPARE(m_ui->asked().size(), size_t(1));
    QCOMPARE(m_ui->asked().front().kind, kind);
    QCOMPARE(m_ui->asked().front().text, text);
    // An unchanged folder shows the cancelled question had no effect.
    QCOMPARE(MainB::Files().currentFolder, m_folder);
}

void TestMainWindow::menuItemsHandKeysToTheDispatch()
{
    recordCommands();
    place(indexOf("f001"), 0);
    action("mOpe0")->trigger();
    action("mArrange5")->trigger();
    action("mPop0")->trigger();
    // The reached commands come back in the order the items were triggered.
    QCOMPARE(m_reached.size(), size_t(3));
    QVERIFY(m_reached[0].command == KeyCommand::Copy);
    QVERIFY(m_reached[1].command == KeyCommand::DeleteByList);
    QVERIFY(m_reached[2].command == KeyCommand::Trash);

    action("mEdit8")->trigger(); // 全ﾏｰｸ
    // Like Home, this item marks only the files.
    QCOMPARE(MainB::Files().markCount(), kCount - 4);
    m_ui->cancelInput();
    action("mNew0")->trigger();
    QCOMPARE(m_ui->asked().back().title, QStringLiteral("ﾌｫﾙﾀﾞ作成"));
    action("mShare")->trigger();
    // The share item reports MainB's message -99 as a critical message.
    QCOMPARE(m_ui->criticalTexts().back(), MainB::MessageText(-99));
    m_ui->cancelFind();
    action("mEdit6")->trigger(); // ﾄﾞﾗｲﾌﾞ検索
    QCOMPARE(m_ui->asked().back().kind, QStringLiteral("find"));
    // Every answer queued above was used, and nothing was left waiting.
    QVERIFY(m_ui->scriptUsedUp());
}

void TestMainWindow::findMovesTheCursorIntoSight()
{
    // The rows whose names begin with "F01", in list order.
    std::vector<int> matches;
    // The names begin with a lowercase "f01" while the search asks for "F01", so finding them
    // needs the match to ignore case.
    for (int i = 0; i < MainB::Files().count(); ++i)
        if (MainB::Files().entry(i).name.rfind("f01", 0) == 0)
            matches.push_back(i);
    // f010 to f019 are the ten matches.
    QCOMPARE(matches.size(), size_t(10));
    // The search starts from the last row, so reaching matches[0] needs it to continue from the
    // top.
    place(MainB::Files().count() - 1, 0);
    m_ui->answerFind(QStringLiteral("F01"));
    key(Qt::Key_F);
    QCOMPARE(MainB::Files().cursor, matches[0]);
    key(Qt::Key_F, Qt::ShiftModifier);
    QCOMPARE(MainB::Files().cursor, matches[1]);
    action("mEdit5")->trigger(); // 次を検索 (F3)
    QCOMPARE(MainB::Files().cursor, matches[2]);
    const int first = vsb()->value();
    // After the search the page scrolls so that the found row is among the ten visible rows.
    QVERIFY(matches[2] >= first && matches[2] < first + kRows);
    QVERIFY(m_ui->criticalTexts().isEmpty());
}

void TestMainWindow::packSubmenu()
{
    auto *pack = m_win->findChild<QMenu *>(QStringLiteral("mPack"));
    QCOMPARE(pack->title(), QStringLiteral("圧縮'(&P)"));
    QStringList captions;
    for (const QAction *item : pack->actions())
        captions << item->text();
    QCOMPARE(captions, (QStringList{"&LHA", "&ISH", "&ZIP", "&CAB"}));
    // The last entry, CAB, is disabled, and triggering it reaches no command.
    QVERIFY(!pack->actions().last()->isEnabled());
    recordCommands();
    pack->actions().last()->trigger();
    QVERIFY(m_reached.empty());
}

void TestMainWindow::toolbarButtonsReplayKeys()
{
    recordCommands();
    place(indexOf("doc.txt"), 0);
    // Down and Up are the window's own commands, so they move the cursor rather than show up in
    // m_reached.
    action("Down")->trigger();
    QCOMPARE(MainB::Files().cursor, indexOf("doc.txt") + 1);
    action("Up")->trigger();
    action("Edit")->trigger();
    action("Find2")->trigger();
    m_ui->cancelFind();
    // The queued cancel answers the drive search, whose question has the kind "find" and the text
    // "place".
    action("FindD")->trigger(); // the drive search asks for a name and a place
    QCOMPARE(m_ui->asked().back().kind, QStringLiteral("find"));
    QCOMPARE(m_ui->asked().back().text, QStringLiteral("place"));
    QCOMPARE(m_reached.size(), size_t(2));
    QVERIFY(m_reached[0].command == KeyCommand::EditFile);
    QVERIFY(m_reached[1].command == KeyCommand::FindNext);
    // Find2 arrives as FindNext with shift 1.
    QCOMPARE(m_reached[1].shift, 1);
    // UpDir leaves the list folder for its parent, the environment root.
    action("UpDir")->trigger();
    QCOMPARE(QString::fromStdString(MainB::Files().currentFolder), QString::fromStdString(m_env.root()));
}

void TestMainWindow::toolbarLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("shown");
    const QString full = QStringLiteral("UpDir,Folder,Like,Hist,|,Down,Up,|,Copy,Move,Kill,Attr,Time,Sort,|,Find,Find2,"
                                        "FindD,|,Boot,Tool,Unpk,Pack,|,Prop,Info,Keys,Edit,Draw");
    // A layout is a comma list of button names, with "|" for a separator.
    QTest::newRow("kept order") << "Kill,|,Copy" << "Kill,|,Copy";
    // Duplicate and unknown names are dropped. Separators that would end up leading, trailing or
    // doubled are dropped too, which turns "|,Copy,Copy,Bogus,|,|,Kill,|" into "Copy,|,Kill".
    QTest::newRow("doubles, unknown keys and stray separators dropped") << "|,Copy,Copy,Bogus,|,|,Kill,|" << "Copy,|,Kill";
    // When no usable button remains, the full default layout is used.
    QTest::newRow("nothing kept: the default") << "" << full;
    QTest::newRow("nothing usable: the default") << "Bogus" << full;
}

void TestMainWindow::toolbarLayout()
{
    QFETCH(QString, layout);
    QFETCH(QString, shown);
    m_win->applyToolbarLayout(layout);
    QCOMPARE(m_win->toolbarLayout(), shown);
    // Separators count as toolbar actions as well, so "Copy,|,Kill" has 2 commas and 3 actions.
    QCOMPARE(m_win->findChild<QToolBar *>(QStringLiteral("TB"))->actions().size(), shown.count(QLatin1Char(',')) + 1);
}

void TestMainWindow::toolbarCustomiseIsKept()
{
    m_win->applyToolbarLayout(QStringLiteral("Copy,Move,|,Kill"));
    // Runs inside the modal loop that tb_Customize starts, once the dialog is the active modal
    // widget.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<ToolbarDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The list holds Copy, Move, the separator and Kill, in the order of the applied layout.
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstButtons"));
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("Copy"));
        list->item(0)->setCheckState(Qt::Unchecked);
        list->setCurrentRow(3); // Kill up above the separator
        // Moving Kill up puts it above the separator, which then comes last. The unchecked Copy is
        // left out, and the trailing separator is dropped, leaving "Move,Kill".
        dialog->findChild<QPushButton *>(QStringLiteral("cmdUp"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    m_win->tb_Customize();
    QCOMPARE(m_win->toolbarLayout(), QStringLiteral("Move,Kill"));
    // The new layout is stored in the settings as well as applied to the toolbar.
    QCOMPARE(RegB::Settings().toolBar, std::string("Move,Kill"));
}

void TestMainWindow::optionsApplyFontAndColoursAtOnce()
{
    const int lineHeight = m_win->lineHeight();
    bool optionsShown = false;
    // Any other modal dialog is closed so the test cannot hang. Only the options dialog gets the
    // new font size and colour.
    whenModal([&optionsShown](QWidget *modal) {
        optionsShown = modal->objectName() == QLatin1String("Nx7OF");
        if (!optionsShown) {
            modal->close();
            return;
        }
        modal->findChild<QLabel *>(QStringLiteral("lblFontSize0"))->setText(QString::number(RegB::Settings().oPoint * 2));
        // The swatch takes the value with red in the low byte, so 0x0000FF paints (255, 0, 0).
        modal->findChild<ColorSwatch *>(QStringLiteral("lblColor0"))->setColorRef(0x0000FF);
        modal->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    action("mView12")->trigger();
    QVERIFY(optionsShown);
    // Doubling the point size makes the lines taller, so fewer rows fit in the same list height.
    QVERIFY(m_win->lineHeight() > lineHeight);
    QVERIFY(m_win->visibleRows() < kRows);
    // The list background is the new colour without a re-read or a restart.
    const QImage shown = widget("picName")->grab().toImage();
    // The corner pixel shows the new background colour straight away.
    QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(255, 0, 0));
}

void TestMainWindow::viewMenuHidesTheBars()
{
    QWidget *client = m_win->centralWidget();
    // mView0 toggles the toolbar and mView1 the status bar, as the checks below show.
    action("mView0")->trigger();
    action("mView1")->trigger();
    QVERIFY(!widget("TB")->isVisible());
    QVERIFY(!m_win->statusBar()->isVisible());
    QVERIFY(!action("mView0")->isChecked());
    // With both bars hidden, the central area reaches the bottom of the window, and the list sits
    // right under lblInfo.
    QCOMPARE(client->geometry().bottom(), m_win->height() - 1);
    QCOMPARE(widget("picName")->geometry().bottom(), client->height() - 1);
    QCOMPARE(widget("picName")->geometry().top(), widget("lblInfo")->geometry().bottom() + 1);
    // Visible rows are the list height divided by the line height, rounded down.
    QCOMPARE(m_win->visibleRows(), widget("picName")->height() / m_win->lineHeight());

    action("mView1")->trigger();
    QVERIFY(m_win->statusBar()->isVisible());
    QCOMPARE(client->geometry().bottom(), m_win->statusBar()->geometry().top() - 1);
}

void TestMainWindow::statusPanels()
{
    QCOMPARE(text("Path"), QString::fromStdString(m_folder));
    QCOMPARE(text("Count"), QString::number(kCount));
    QCOMPARE(text("Size"), QStringLiteral("1,004,857"));
    // Status text temporarily replaces the path in the "Path" panel, and empty text brings the
    // folder back.
    m_win->ShowStatusText(QStringLiteral("File Operating..."));
    QCOMPARE(text("Path"), QStringLiteral("File Operating..."));
    m_win->ShowStatusText(QString());
    QCOMPARE(text("Path"), QString::fromStdString(m_folder));
    // inner holds only "." and "..", so its size total is 0.
    openFolder(m_env.root() + "/list/sub/inner");
    QCOMPARE(text("Size"), QStringLiteral("0"));
}

void TestMainWindow::clockChangesOncePerMinute()
{
    const QDate day(2026, 5, 1);
    // Tim_Timer takes the time to show, so the test chooses the minute.
    m_win->Tim_Timer(QDateTime(day, QTime(12, 34, 59)));
    QCOMPARE(text("Time"), QStringLiteral("12:34"));
    QVERIFY(!text("Date").isEmpty());
    // Overwriting the label shows whether the next tick writes to it.
    m_win->findChild<QLabel *>(QStringLiteral("Time"))->setText(QStringLiteral("untouched"));
    m_win->Tim_Timer(QDateTime(day, QTime(12, 34, 59, 500)));
    // A tick within the same minute leaves the label alone.
    QCOMPARE(text("Time"), QStringLiteral("untouched"));
    m_win->Tim_Timer(QDateTime(day, QTime(12, 35, 0)));
    QCOMPARE(text("Time"), QStringLiteral("12:35"));
}

void TestMainWindow::splitterLimits()
{
    const int width = m_win->centralWidget()->width();
    m_win->dragSplitterTo(0);
    // A drag to the far left stops at 50 pixels.
    QCOMPARE(m_win->splitterLeft(), 50);
    QCOMPARE(widget("picName")->width(), 50);
    m_win->dragSplitterTo(100000);
    // A drag to the far right stops 50 pixels before the scroll bar, and the size column ends 2
    // pixels short of it.
    QCOMPARE(m_win->splitterLeft(), width - widget("Vsb")->width() - 50);
    QCOMPARE(widget("picSize")->geometry().right(), widget("Vsb")->geometry().left() - 2);
    m_win->dragSplitterTo(200);
    QCOMPARE(m_win->splitterLeft(), 200);

    // The window cannot become narrower than the splitter position + 20.
    const int accepted = m_win->width();
    m_win->resize(210, m_win->height());
    // With the splitter at 200 the narrowest window is 220, so 210 is refused and the width stays
    // where it was.
    QTRY_COMPARE(m_win->width(), accepted);
    m_win->resize(260, m_win->height());
    // 260 is above 220 and is accepted, while the name column keeps the width of 200 set by the
    // splitter.
    QTRY_COMPARE(m_win->width(), 260);
    QCOMPARE(widget("picName")->width(), 200);
}

void TestMainWindow::rollUpTwiceRestores()
{
    const QSize before = m_win->size();
    // F9 hides the central area and shrinks the window, and a second F9 restores both.
    key(Qt::Key_F9);
    QVERIFY(m_win->rolledUp());
    QVERIFY(!m_win->centralWidget()->isVisible());
    QVERIFY(m_win->height() < before.height());
    key(Qt::Key_F9);
    QVERIFY(!m_win->rolledUp());
    QVERIFY(m_win->centralWidget()->isVisible());
    // The restored size arrives through window events, so it is polled.
    QTRY_COMPARE(m_win->size(), before);
    QCOMPARE(m_win->visibleRows(), kRows);
}

void TestMainWindow::rolledUpThenClosedRemembersTheFullSize()
{
    const QSize before = m_win->size();
    key(Qt::Key_F9);
    QVERIFY(m_win->rolledUp());
    m_win->close();
    // Closing while rolled up stores the full size, converted to twips at kTwipsPerPixel per
    // pixel, not the rolled-up height.
    const WindowPlacement &saved = RegB::Settings().placements[PosMain];
    QCOMPARE(saved.width, before.width() * RegB::kTwipsPerPixel);
    QCOMPARE(saved.height, before.height() * RegB::kTwipsPerPixel);
}

bool TestMainWindow::drop(const char *box, QMimeData &data)
{
    // Sends the drag-enter event straight to the widget, as a drag from outside would deliver it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget(box), &enter);
    // A drag that is refused on entry, or accepted with an action other than copy, is not dropped.
    if (!enter.isAccepted())
        return false;
    if (enter.dropAction() != Qt::CopyAction)
        return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget(box), &dropped);
    return dropped.isAccepted();
}

void TestMainWindow::dropCopiesIntoTheShownFolder()
{
    std::vector<std::string> dropped;
    // The handler receives local paths decoded from the URI list. It writes a file to show that
    // the window reads the folder again after the handler returns.
    m_win->setDropHandler([&](const std::vector<std::string> &paths) {
        dropped = paths;
        QVERIFY(writeFile(m_folder + "/dropped", "d"));
    });
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file:///tmp/%83e%83X%83g\r\nfile:///tmp/a%20b\r\n");
    QVERIFY(drop("picName", data));
    // Each %XX becomes its byte, plain letters stay, and "%20" becomes a space.
    QCOMPARE(dropped, (std::vector<std::string>{"/tmp/\x83\x65\x83\x58\x83\x67", "/tmp/a b"}));
    QCOMPARE(MainB::Files().count(), kCount + 1); // read again
    QVERIFY(::unlink((m_folder + "/dropped").c_str()) == 0);
}

void TestMainWindow::dropsFromThisListAndWithoutACopyAreRefused()
{
    bool called = false;
    m_win->setDropHandler([&](const std::vector<std::string> &) { called = true; });
    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), "file:///tmp/x\r\n");
    QMimeData plain;
    plain.setText(QStringLiteral("/tmp/x"));
    // Plain text without a URI list is refused.
    QVERIFY(!drop("picName", plain));

    // A drag that started in this list.
    QTest::mousePress(widget("picName"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!drop("picName", files));
    QTest::mouseRelease(widget("picName"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!called);

    // Without a drop handler, even a valid URI list is refused.
    m_win->setDropHandler({});
    QVERIFY(!drop("picName", files));
}

void TestMainWindow::quitAsksFirst()
{
    // The No and Cancel answers are queued for the Q and Shift+Q presses below. Neither press
    // closes the window.
    m_ui->answer(Interaction::Answer::No);
    m_ui->answer(Interaction::Answer::Cancel);
    key(Qt::Key_Q);
    key(Qt::Key_Q, Qt::ShiftModifier);
    QVERIFY(m_win->isVisible());
    QCOMPARE(m_ui->asked().at(0).title, QStringLiteral("終了の確認"));
    QCOMPARE(m_ui->asked().at(0).text, QStringLiteral("終了してよろしいですか？"));
    // A Yes closes the window, and closing writes the store file.
    m_ui->answer(Interaction::Answer::Yes);
    key(Qt::Key_Q);
    QVERIFY(!m_win->isVisible());
    QVERIFY(QFile::exists(QString::fromStdString(m_env.storeFile())));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
