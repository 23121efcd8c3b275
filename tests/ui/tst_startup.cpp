// Start-up in the process: the command line, the components' presence and the menus
// they switch off, the start folder, and closing the window.
#include "Components.h"
#include "FileList.h"
#include "Nx7F.h"
#include "Path.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <sys/stat.h>

// Drives start-up inside the test process. MainB::InitEnvironment takes the command line, checks
// which components are present and puts the start folder into RegB::Settings. An Nx7F window's
// Form_Load then applies that state to its menus, file listing and placement. The NX7_ABSENT
// environment variable names components to report as missing; it is set before InitEnvironment and
// cleared right after. Each test first builds a TestEnvironment and a ScriptedInteraction, whose
// criticalTexts and asked lists record the messages and questions start-up produced.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void startFolderOf_data();
    void startFolderOf();
    void helperAbsentEndsAtOnce();
    void commandLineReplacesRememberedFolder();
    void absentComponentsDisableTheirMenus_data();
    void absentComponentsDisableTheirMenus();
    void relativeStartFolderIsMadeAbsolute_data();
    void relativeStartFolderIsMadeAbsolute();
    void unknownStartFolderOpensHome_data();
    void unknownStartFolderOpensHome();
    void placementRestoredOrCentred_data();
    void placementRestoredOrCentred();
    void controlPanelListsTheSettingsEntries();
};

// StartFolderOf strips quotes only as a matching pair; a lone or unmatched quote stays part of a
// relative name, which is then resolved against the current folder. An empty command line gives an
// empty result, not the current folder.
void TestStartup::startFolderOf_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "/tmp/a b" << "/tmp/a b";
    QTest::newRow("quoted") << "\"/tmp/a b\"" << "/tmp/a b";
    // "<cwd>/" stands for the folder the program was started in.
    QTest::newRow("opening quote only") << "\"/tmp/a b" << "<cwd>/\"/tmp/a b";
    QTest::newRow("lone quote") << "\"" << "<cwd>/\"";
    QTest::newRow("relative") << "sub dir" << "<cwd>/sub dir";
    QTest::newRow("relative, quoted") << "\"../up\"" << "<cwd>/../up";
    QTest::newRow("empty") << "" << "";
}

void TestStartup::startFolderOf()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, folder);
    // The current folder with a trailing separator replaces the prefix, so "sub dir" started in
    // /home/x expects "/home/x/sub dir".
    folder.replace(QStringLiteral("<cwd>/"), QString::fromStdString(MainB::AddPathSeparator(MainB::CurrentFolder())));
    QCOMPARE(QString::fromStdString(MainB::StartFolderOf(commandLine.toStdString())), folder);
}

void TestStartup::helperAbsentEndsAtOnce()
{
    TestEnvironment env;
    ScriptedInteraction ui;
    // With Kel32.DLL reported missing, InitEnvironment must return false and show exactly one
    // critical message naming it.
    qputenv("NX7_ABSENT", "Kel32.DLL");
    QVERIFY(!MainB::InitEnvironment("/tmp"));
    qunsetenv("NX7_ABSENT");
    QCOMPARE(ui.criticalTexts(), QStringList{QString::fromUtf8("Kel32.DLL が見つかりません。")});
    // The settings store file must not exist afterwards, so start-up ended before it wrote any
    // settings.
    struct stat st {};
    QVERIFY(::stat(env.storeFile().c_str(), &st) != 0);
}

void TestStartup::commandLineReplacesRememberedFolder()
{
    TestEnvironment env;
    ScriptedInteraction ui;
    SettingsStore remembered;
    remembered.curDir = "/remembered";
    // A saved folder survives an empty command line, but a quoted folder replaces it with the
    // quotes removed, and neither case asks the user anything.
    QVERIFY(RegB::SaveSettings(remembered));
    QVERIFY(MainB::InitEnvironment(""));
    QCOMPARE(RegB::Settings().curDir, std::string("/remembered"));
    QVERIFY(MainB::InitEnvironment("\"/from command line\""));
    QCOMPARE(RegB::Settings().curDir, std::string("/from command line"));
    QVERIFY(ui.asked().empty());
}

void TestStartup::absentComponentsDisableTheirMenus_data()
{
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QStringList>("disabled");
    const QStringList all{"mA", "mPack0", "mPack1", "mPack2", "mReg", "mEdit2"};
    // Each row maps an NX7_ABSENT value to the menus that must end up disabled. A comma-separated
    // value names several components, and only that row turns off mA. A missing CAB32.DLL changes
    // none of the checked menus.
    QTest::newRow("none") << "" << QStringList{};
    QTest::newRow("lzh") << "UnLha32.DLL" << QStringList{"mPack0"};
    QTest::newRow("zip") << "unzip" << QStringList{"mPack2"};
    QTest::newRow("ish") << "Ish32.DLL" << QStringList{"mPack1", "mEdit2"};
    QTest::newRow("associations") << "Pim.DLL" << QStringList{"mReg"};
    QTest::newRow("cab alone changes no menu") << "CAB32.DLL" << QStringList{};
    QTest::newRow("all three archivers") << "unlha,ish,unzip" << QStringList{"mA", "mPack0", "mPack1", "mPack2", "mEdit2"};
}

void TestStartup::absentComponentsDisableTheirMenus()
{
    QFETCH(QString, absent);
    QFETCH(QStringList, disabled);
    TestEnvironment env;
    ScriptedInteraction ui;
    // InitEnvironment reads the variable, and it is cleared right after so later rows and tests
    // see every component.
    qputenv("NX7_ABSENT", absent.toUtf8());
    QVERIFY(MainB::InitEnvironment(""));
    qunsetenv("NX7_ABSENT");
    Nx7F window;
    window.Form_Load(false);
    // Some names are submenus, whose state sits on their menuAction; the others are plain actions.
    for (const char *name : {"mA", "mPack0", "mPack1", "mPack2", "mReg", "mEdit2"}) {
        bool enabled;
        if (auto *menu = window.findChild<QMenu *>(name))
            enabled = menu->menuAction()->isEnabled();
        else
            enabled = window.findChild<QAction *>(name)->isEnabled();
        // A name must be enabled exactly when the row does not list it, and the name becomes the
        // failure message.
        QVERIFY2(enabled == !disabled.contains(name), name);
    }
}

// A relative folder, given or stored, is one below the folder the program started in.
void TestStartup::relativeStartFolderIsMadeAbsolute_data()
{
    // The relative folder comes either from the command line or from the saved settings.
    // "./sub/../sub/" must normalise to the same path as "sub", without dots or a trailing slash.
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("stored");
    QTest::newRow("on the command line") << "sub" << "";
    QTest::newRow("quoted, with dots") << "\"./sub/../sub/\"" << "";
    QTest::newRow("stored") << "" << "sub";
}

void TestStartup::relativeStartFolderIsMadeAbsolute()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, stored);
    TestEnvironment env;
    ScriptedInteraction ui;
    const std::string started = env.root() + "/started";
    // Builds started/sub with a file inside, so the listing can be checked as well as the path.
    QVERIFY(::mkdir(started.c_str(), 0700) == 0 && ::mkdir((started + "/sub").c_str(), 0700) == 0);
    QVERIFY(writeFile(started + "/sub/inside", "x"));
    SettingsStore remembered;
    remembered.curDir = stored.toStdString();
    QVERIFY(RegB::SaveSettings(remembered));
    // Changing into started before InitEnvironment makes it the folder that relative names are
    // resolved against.
    QVERIFY(::chdir(started.c_str()) == 0);

    QVERIFY(MainB::InitEnvironment(commandLine.toStdString()));
    // Both the saved curDir and the file list must hold the absolute started/sub.
    QCOMPARE(RegB::Settings().curDir, started + "/sub");
    Nx7F window;
    window.Form_Load(false);
    QCOMPARE(MainB::Files().currentFolder, started + "/sub");
    QVERIFY(MainB::FindEntry(QStringLiteral("inside"), 0, 3) >= 0);
    // Moves the listing to the root before the environment is torn down.
    MainB::ChangeFolder("/", true);
}

// No folder given or stored, or one that is gone: the user's home folder.
void TestStartup::unknownStartFolderOpensHome_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::newRow("nothing known") << "";
    QTest::newRow("a folder that is gone") << "/no/such/folder";
}

void TestStartup::unknownStartFolderOpensHome()
{
    QFETCH(QString, commandLine);
    TestEnvironment env;
    ScriptedInteraction ui;
    // The expected home folder is root()/home; the file written there must appear in the listing.
    const std::string home = env.root() + "/home";
    QVERIFY(writeFile(home + "/in-home", "x"));
    QVERIFY(MainB::InitEnvironment(commandLine.toStdString()));
    Nx7F window;
    window.Form_Load(false);
    QCOMPARE(MainB::Files().currentFolder, home);
    // The home folder is also written back to curDir, and a missing folder raises no question.
    QCOMPARE(RegB::Settings().curDir, home);
    QVERIFY(MainB::FindEntry(QStringLiteral("in-home"), 0, 3) >= 0);
    QVERIFY(ui.asked().empty());
    MainB::ChangeFolder("/", true);
}

void TestStartup::placementRestoredOrCentred_data()
{
    QTest::addColumn<bool>("secondInstance");
    QTest::newRow("first instance restores") << false;
    QTest::newRow("second instance centres") << true;
}

void TestStartup::placementRestoredOrCentred()
{
    QFETCH(bool, secondInstance);
    TestEnvironment env;
    ScriptedInteraction ui;
    QVERIFY(MainB::InitEnvironment(""));
    // Stored values are 15 times the expected pixels: a left of 10*15 becomes 10 px from the
    // available area's top-left, and a width of 300*15 becomes 300 px.
    RegB::Settings().placements[PosMain] = {10 * 15, 20 * 15, 300 * 15, 200 * 15};
    Nx7F window;
    // The flag passed here decides whether the stored placement is used.
    window.Form_Load(secondInstance);
    const QRect screen = window.screen()->availableGeometry();
    if (secondInstance) {
        // A second instance ignores the stored placement and centres horizontally. A 1920-wide
        // area starting at 0 with a 300 px window gives x = 810; only x is checked.
        QCOMPARE(window.x(), screen.x() + (screen.width() - window.width()) / 2);
    } else {
        QCOMPARE(window.pos(), screen.topLeft() + QPoint(10, 20));
        QCOMPARE(window.size(), QSize(300, 200));
    }
}

void TestStartup::controlPanelListsTheSettingsEntries()
{
    TestEnvironment env;
    ScriptedInteraction ui;
    // Desktop entries go under root()/data/applications, and XDG_DATA_DIRS points at a folder that
    // does not exist, so no system-wide entries join the menu.
    const std::string apps = env.root() + "/data/applications";
    QVERIFY(QDir().mkpath(QString::fromStdString(apps)));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(env.root() + "/no-system-entries"));
    const std::string started = env.root() + "/started";
    // Each entry's Exec touches started-<id>, so running it leaves a file the test can wait for.
    auto entry = [&](const std::string &id, const std::string &extra) {
        QVERIFY(writeFile(apps + "/" + id + ".desktop",
                          "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=touch " + started + "-" + id
                              + " %f\n" + extra));
    };
    // Twelve settings entries, one ordinary application and one hidden from menus.
    for (char c = 'a'; c < 'a' + 12; ++c)
        entry(std::string("applet-") + c, "Categories=GTK;Settings;\n");
    // One entry lacks the Settings category and the other sets NoDisplay, so neither may appear in
    // mCtlP.
    entry("editor", "Categories=Utility;\n");
    entry("secret", "Categories=Settings;\nNoDisplay=true\n");
    QVERIFY(MainB::InitEnvironment(""));
    Nx7F window;
    window.Form_Load(false);
    // Cleared only after Form_Load, so the menu is filled while the variable still applies.
    qunsetenv("XDG_DATA_DIRS");

    QStringList captions;
    for (QAction *a : window.findChild<QMenu *>("mCtlP")->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The expected menu is the fixed "&0 本体" item, a separator, then the twelve applets in name
    // order with access keys 1–9 then A–C; k=9 gives "&A applet-j".
    QStringList expected{QString::fromUtf8("&0 本体"), "-"};
    const QString keys = "123456789ABC";
    for (int k = 0; k < 12; ++k)
        expected << QStringLiteral("&%1 applet-%2").arg(keys[k]).arg(QChar('a' + k));
    QCOMPARE(captions, expected);

    window.findChild<QAction *>("mCtlP4")->trigger(); // the third applet
    // The touched file appears only once the launched command has run, so QTRY_VERIFY polls for
    // it.
    QTRY_VERIFY(QFileInfo::exists(QString::fromStdString(started + "-applet-c")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
