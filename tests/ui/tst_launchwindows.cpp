// The windows of launching and the system menu: the list chooser through its controls,
// the wait window with a real child, the version box, help and the task list, and the
// menu items and keys of the main window that reach them.
#include "Aboutf.h"
#include "Components.h"
#include "FileList.h"
#include "HelpWindow.h"
#include "Nx7F.h"
#include "Nx7TF.h"
#include "Nx7YF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "WhenModal.h"
#include "HelperWindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <unistd.h>
#include <functional>
#include <sys/stat.h>

namespace {

// Tests the launching windows: the 36-slot list chooser Nx7TF, the wait window Nx7YF with a real
// child process, the version box, help, the task list and the main-window menu items and keys that
// reach them. Before each test, init creates a ScriptedInteraction, fresh settings and a loaded,
// exposed Nx7F, and cleanup destroys the window before the interaction. Tests that open a modal
// dialog directly register the actions with whenModal before the blocking call. The main-window
// key tests have ScriptedInteraction answer list choices and record what was asked. childStates
// reads /proc to check how the wait window's children end.
QStringList slots36(const QString &filled, int at)
{
    QStringList items;
    for (int i = 0; i < 36; ++i)
        items << QString(QChar(i < 10 ? u'0' + i : u'A' + i - 10)) + QLatin1Char('.') + (i == at ? filled : QString());
    return items;
}

// The states ("R", "S", "Z", ...) of this process's children, from /proc.
QStringList childStates()
{
    QStringList states;
    const QString self = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QString stat = QString::fromStdString(readFile("/proc/" + pid.toStdString() + "/stat"));
        // pid (comm) state ppid ...: comm may hold blanks, so read after its ")".
        const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        // After the ")" the first field is the state and the second is the parent pid. For
        // example, "123 (sleep) S 456 ..." gives fields starting "S", "456", so a process counts
        // as a child when fields[1] equals our pid.
        if (fields.size() > 1 && fields[1] == self)
            states << fields[0];
    }
    return states;
}

} // namespace

class TestLaunchWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chooserOffersOnlyFilledSlots();
    void chooserDoubleClickAndCancel_data();
    void chooserDoubleClickAndCancel();
    void waitWindowUntilTheProgramEnds();
    void rightClickReleasesWithoutKilling();
    void waitWindowRefusesTheUsersClose();
    void failedStartEndsTheWait();
    void aboutBox();
    void helpOpensAtTheTopic();
    void favouriteAndHistoryFolders_data();
    void favouriteAndHistoryFolders();
    void pathToTheClipboardAndBack();
    void specialFolders_data();
    void specialFolders();
    void taskInformation();
    void helpAndAboutFromTheMenu();
    void startMenuListsTheApplications();

private:
    QAction *action(const char *name) const { return m_win->findChild<QAction *>(QLatin1String(name)); }
    TestEnvironment m_env;
    std::string m_folder;
    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<Nx7F> m_win;
};

void TestLaunchWindows::initTestCase()
{
    MainB::LoadDll("Kel32.DLL");
    m_folder = m_env.root() + "/list";
    // mkdir fails if the folder already exists, which would stop the whole run here.
    QVERIFY(::mkdir(m_folder.c_str(), 0700) == 0);
    QVERIFY(::mkdir((m_folder + "/sub").c_str(), 0700) == 0);
    // A file whose name holds a space, in the folder that the current directory setting points to.
    QVERIFY(writeFile(m_folder + "/a b.txt", "x"));
}

void TestLaunchWindows::init()
{
    m_ui = std::make_unique<ScriptedInteraction>();
    RegB::Settings() = SettingsStore{};
    RegB::Settings().color = RegB::DefaultColors();
    RegB::Settings().curDir = m_folder;
    m_win = std::make_unique<Nx7F>();
    m_win->Form_Load(false);
    // Waits until the window is exposed so that later key clicks reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
}

void TestLaunchWindows::cleanup()
{
    // Destroys the window first and then the interaction, the reverse of the order init creates
    // them.
    m_win.reset();
    m_ui.reset();
}

void TestLaunchWindows::chooserOffersOnlyFilledSlots()
{
    int result = -2;
    whenModal([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("Nx7TF"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("お気に入りのﾂｰﾙ"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstTool"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        QCOMPARE(list->count(), 36);
        list->setCurrentRow(2); // empty
        // For an empty slot OK is disabled, and Return leaves the dialog open.
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(list, Qt::Key_Return); // an empty slot is no choice
        QVERIFY(dialog->isVisible());
        list->setCurrentRow(10);
        QVERIFY(ok->isEnabled());
        ok->click();
    });
    // The third argument is the row selected on opening: -1 here, and 35 in the next test.
    result = Nx7TF::Choose(QStringLiteral("お気に入りのﾂｰﾙ"), slots36(QStringLiteral("editor"), 10), -1, m_win.get());
    QCOMPARE(result, 10);
}

void TestLaunchWindows::chooserDoubleClickAndCancel_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("result");
    QTest::newRow("double click chooses") << false << 35;
    QTest::newRow("cancel chooses nothing") << true << -1;
}

void TestLaunchWindows::chooserDoubleClickAndCancel()
{
    QFETCH(bool, cancel);
    whenModal([cancel](QWidget *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstTool"));
        QCOMPARE(list->currentRow(), 35); // the current item comes selected
        if (cancel) {
            QTest::keyClick(list, Qt::Key_Escape);
            return;
        }
        const QRect r = list->visualItemRect(list->item(35));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center()); // a double click's first press
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    });
    // QTEST compares the result with the "result" column: 35 after the double click and -1 after
    // Escape.
    QTEST(Nx7TF::Choose(QStringLiteral("ﾌｫﾙﾀﾞ履歴"), slots36(QStringLiteral("/tmp"), 35), 35, m_win.get()),
          "result");
}

void TestLaunchWindows::waitWindowUntilTheProgramEnds()
{
    // StartAndWait returns at once with a window-modal wait window, while "sleep 0.3" runs in
    // m_folder.
    Nx7YF *wait = Nx7YF::StartAndWait({"sleep", "0.3"}, m_folder, m_win.get());
    QSignalSpy finished(wait, &Nx7YF::finished);
    QVERIFY(wait->waiting());
    QCOMPARE(wait->windowModality(), Qt::WindowModal); // the main window takes no input
    auto *label = wait->findChild<QLabel *>(QStringLiteral("lblMsg"));
    QVERIFY(label->text().contains(QStringLiteral("　　只今、待機しております。")));
    QVERIFY(label->text().contains(QStringLiteral("　右ボタンをクリックしてください｡ ")));
    // QTRY keeps the event loop running while it polls, so the end of the child can be noticed and
    // shown.
    QTRY_VERIFY_WITH_TIMEOUT(label->text().endsWith(QStringLiteral("子プロセスは終了しました。  ")), 5000);
    QVERIFY(finished.wait(3000));
    // The end of the child produces exactly one beep.
    QCOMPARE(m_ui->beeps(), 1);
}

void TestLaunchWindows::rightClickReleasesWithoutKilling()
{
    Nx7YF *wait = Nx7YF::StartAndWait({"sleep", "1.5"}, m_folder, m_win.get());
    QPointer<Nx7YF> alive(wait);
    QTest::mouseClick(wait, Qt::MiddleButton); // the user's middle button means nothing
    // The right button releases the wait at once, and the label says so.
    QTest::mouseClick(wait, Qt::RightButton);
    QVERIFY(wait->findChild<QLabel *>(QStringLiteral("lblMsg"))->text().endsWith(
        QStringLiteral("子プロセスの待機は解除されました。  ")));
    // The program goes on and, once it has ended, is reaped: no zombie stays.
    QCOMPARE(childStates().size(), 1);
    QVERIFY(!childStates().contains(QStringLiteral("Z")));
    // The wait window removes itself later, which QPointer shows by turning null.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 3000);
    // Once sleep ends it must be reaped, leaving no child of any state.
    QTRY_VERIFY_WITH_TIMEOUT(childStates().isEmpty(), 5000);
    QCOMPARE(m_ui->beeps(), 1); // once, though the program ended later
}

void TestLaunchWindows::waitWindowRefusesTheUsersClose()
{
    Nx7YF *wait = Nx7YF::StartAndWait({"sleep", "0.5"}, m_folder, m_win.get());
    // close() returns false because the window ignores the close request, and the window stays up.
    QVERIFY(!wait->close());
    QVERIFY(wait->isVisible());
    // The program's own end is not held up: closing the main window takes it along.
    QPointer<Nx7YF> alive(wait);
    // Destroying the main window destroys the wait window with it, at once.
    m_win.reset();
    QVERIFY(alive.isNull());
}

void TestLaunchWindows::failedStartEndsTheWait()
{
    // A program name that cannot be found, so the start fails.
    Nx7YF *wait = Nx7YF::StartAndWait({"nx7-no-such-program"}, m_folder, m_win.get());
    QPointer<Nx7YF> alive(wait);
    QVERIFY(wait->findChild<QLabel *>(QStringLiteral("lblMsg"))->text().endsWith(QStringLiteral("起動に失敗しました。  ")));
    QVERIFY(wait->isVisible()); // the message stays a second
    // After showing the failure, the window removes itself within three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 3000);
}

void TestLaunchWindows::aboutBox()
{
    // The test sets a main-window icon first and then expects picAbout to hold a pixmap.
    m_win->setWindowIcon(QIcon(QStringLiteral(":/nx7.png")));
    whenModal([](QWidget *box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblName"))->text(), QStringLiteral("NX7"));
        // The version string "1.10" is expected to appear with a "Version " prefix.
        QCOMPARE(box->findChild<QLabel *>(QStringLiteral("lblVer"))->text(), QStringLiteral("Version 1.10"));
        QVERIFY(!box->findChild<QLabel *>(QStringLiteral("picAbout"))->pixmap().isNull());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    Aboutf::Dsp(m_win.get(), QStringLiteral("NX7"), QStringLiteral("1.10"));
    // After Escape no modal widget is left.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLaunchWindows::helpOpensAtTheTopic()
{
    const QString file = QStringLiteral(NX7_HELP_DIR "/index.html");
    HelpWindow *help = HelpWindow::ShowTopic(m_win.get(), file, 31);
    // Topic 31 becomes the fragment "31" of the browser's source.
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("31"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("%NX7_BOOT%")));
    // A second call returns the same window, and topic 0 clears the fragment.
    QCOMPARE(HelpWindow::ShowTopic(m_win.get(), file, 0), help); // one window
    QVERIFY(help->browser()->source().fragment().isEmpty());
    // A missing help file shows a message in the same window instead of failing.
    HelpWindow::ShowTopic(m_win.get(), QStringLiteral("/nowhere/index.html"), 0);
    QVERIFY(help->browser()->toPlainText().startsWith(QStringLiteral("ﾍﾙﾌﾟ ﾌｧｲﾙが見つかりません。")));
}

void TestLaunchWindows::favouriteAndHistoryFolders_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("E: favourites") << int(Qt::Key_E) << QStringLiteral("お気に入りのﾌｫﾙﾀﾞ");
    QTest::newRow("H: history") << int(Qt::Key_H) << QStringLiteral("ﾌｫﾙﾀﾞ履歴");
}

void TestLaunchWindows::favouriteAndHistoryFolders()
{
    QFETCH(int, key);
    const std::string sub = m_folder + "/sub";
    RegB::Settings().dirLike[4] = sub;
    // History is cleared first so that slot 4 is the only entry holding sub.
    RegB::Settings().dirHist = {};
    RegB::Settings().dirHist[4] = sub;
    // The scripted interaction will answer the next list question with slot 4.
    m_ui->choose(4);
    QTest::keyClick(m_win.get(), Qt::Key(key));
    QTEST(m_ui->asked().back().title, "title");
    // The list item for slot 4 uses the "4." prefix format that slots36 also builds.
    QCOMPARE(m_ui->lastList()[4], QStringLiteral("4.") + QString::fromStdString(sub));
    QCOMPARE(MainB::Files().currentFolder, sub);
    QCOMPARE(RegB::Settings().dirHist[0], sub); // the re-read recorded it

    // An answer of -1 means cancel.
    m_ui->choose(-1); // cancelled: the folder stays
    QTest::keyClick(m_win.get(), Qt::Key(key));
    QCOMPARE(MainB::Files().currentFolder, sub);
}

void TestLaunchWindows::pathToTheClipboardAndBack()
{
    const std::string name = "\x83\x65\x83\x58\x83\x67 copy.txt"; // Shift-JIS bytes
    QVERIFY(writeFile(m_env.root() + "/" + name, "sjis"));
    MainB::ChangeFolder(m_env.root());
    m_win->RefreshList(true);
    // The list shows the Shift-JIS file under the name looked up here, and a cursor above 0 means
    // the entry was found past row 0.
    MainB::Files().cursor = MainB::FindEntry(QStringLiteral("テスト copy.txt"), 0, 1);
    QVERIFY(MainB::Files().cursor > 0);
    // mEdit0 copies the path of the entry under the cursor to the clipboard as text.
    action("mEdit0")->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QString::fromStdString(m_env.root()) + QStringLiteral("/テスト copy.txt"));

    MainB::ChangeFolder(m_folder);
    m_win->RefreshList(true);
    // mEdit1 pastes the copied file into the current folder.
    action("mEdit1")->trigger();
    QCOMPARE(readFile(m_folder + "/" + name), std::string("sjis")); // the bytes, not the text
    QVERIFY(MainB::FindEntry(QStringLiteral("テスト copy.txt"), 0, 1) >= 0); // and the list re-read
    ::unlink((m_folder + "/" + name).c_str());

    // A path copied in a terminal comes with its line break.
    QApplication::clipboard()->setText(QString::fromStdString(m_env.root() + "/list/sub\n"));
    MainB::ChangeFolder(m_env.root());
    m_win->RefreshList(true);
    // Row 1 of the list is "..".
    const int dotDot = 1;
    MainB::Files().cursor = dotDot;
    action("mEdit0")->trigger(); // ".." is left alone
    // The clipboard keeps its text, trailing line break included.
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(m_env.root() + "/list/sub\n"));
    ::unlink((m_env.root() + "/" + name).c_str());
}

void TestLaunchWindows::specialFolders_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("Windows") << QByteArray("mSys0") << QByteArray("/etc");
    QTest::newRow("System") << QByteArray("mSys1") << QByteArray("/usr/bin");
    QTest::newRow("Temporary") << QByteArray("mSys2") << QByteArray("TMP");
}

void TestLaunchWindows::specialFolders()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, folder);
    const std::string tmp = m_env.root() + "/tmp";
    ::mkdir(tmp.c_str(), 0700);
    // TMPDIR is given with a trailing slash, and the expected folder has none.
    qputenv("TMPDIR", QByteArray::fromStdString(tmp + "/"));
    action(item.constData())->trigger();
    // The "TMP" marker in the data stands for the test's tmp folder, whose path is only known at
    // run time.
    QCOMPARE(MainB::Files().currentFolder, folder == "TMP" ? tmp : folder.toStdString());
    // Removed again so that later tests do not see it.
    qunsetenv("TMPDIR");
}

void TestLaunchWindows::taskInformation()
{
    action("mTask")->trigger();
    // The task list appears as a TextWindow named "KelText" under the main window.
    auto *window = m_win->findChild<TextWindow *>(QStringLiteral("KelText"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("ﾀｽｸ情報"));
    // One line of the task list holds this test program's name.
    QVERIFY(window->text().split(QLatin1Char('\n')).contains(QStringLiteral("tst_launchwindows")));
    // The interaction must not be left busy once the list is shown.
    QVERIFY(!m_ui->busy());
}

void TestLaunchWindows::helpAndAboutFromTheMenu()
{
    QCOMPARE(action("mHelp0")->shortcut(), QKeySequence(Qt::Key_F1));
    action("mHelp0")->trigger();
    QVERIFY(m_win->findChild<HelpWindow *>(QStringLiteral("HelpWindow")));
    QVERIFY(!action("mHelp2")->isEnabled()); // no home page is configured
    whenModal([](QWidget *box) {
        QCOMPARE(box->objectName(), QStringLiteral("Aboutf"));
        box->close();
    });
    // mHelp5 opens the version box, which the whenModal action closes.
    action("mHelp5")->trigger();
}

void TestLaunchWindows::startMenuListsTheApplications()
{
    const std::string apps = m_env.root() + "/share/applications";
    QVERIFY(QDir().mkpath(QString::fromStdString(apps)));
    // A single desktop entry in the Utility category.
    QVERIFY(writeFile(apps + "/calc.desktop", "[Desktop Entry]\nType=Application\nName=Calc\nExec=calc\nCategories=Utility;\n"));
    // Points XDG_DATA_DIRS at the test's share folder, so only this entry is found.
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(m_env.root() + "/share"));
    action("mBoot16")->trigger();
    auto *menu = m_win->findChild<QMenu *>(QStringLiteral("mStart"));
    QVERIFY(menu);
    // The expected menu has one submenu for the category, with Calc inside it.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("ｱｸｾｻﾘ"));
    QCOMPARE(menu->actions()[0]->menu()->actions()[0]->text(), QStringLiteral("Calc"));
    menu->close();
    // Restored afterwards, since the setting applies to the whole process.
    qunsetenv("XDG_DATA_DIRS");
}

QTEST_MAIN(TestLaunchWindows)
#include "tst_launchwindows.moc"
