// The folder moves L and Shift+L and the drive commands, run as a user would through
// the scripted interaction, with the system's drive control replaced by a recording
// one (no test relabels, ejects or mounts anything of the machine's own).
#include "DriveCommands.h"
#include "DriveControl.h"
#include "FileList.h"
#include "FolderMoves.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NetworkDrives.h"
#include "ScratchMount.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "TestEnvironment.h"

#include <QTest>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

// Installs itself as the drive control for as long as it lives. Each action is recorded as a line
// of text, together with the shown folder at that moment, and `answer` is handed back. A local
// instance therefore diverts every drive command made in its scope.
class RecordingDriveControl final : public DriveControl
{
public:
    RecordingDriveControl() { setDriveControl(this); }
    ~RecordingDriveControl() override { setDriveControl(nullptr); }

    DriveResult answer;                        // what every call gives back
    std::string connectedPath;                 // the folder a connect mounts
    std::vector<NetworkMounts::Mount> mounts;  // the network mounts listed
    // One line per action, such as "eject <mount point>". networkMounts adds nothing here.
    QStringList calls;
    std::string shownAtCall;                   // the shown folder when the last call came

    DriveResult setLabel(const Drive &drive, const std::string &label) override
    {
        // Both the mount point and the new label are decoded as UTF-8 for the record.
        return record(QStringLiteral("label %1 %2").arg(path(drive.mountPoint), path(label)));
    }
    DriveResult eject(const Drive &drive) override { return record(QStringLiteral("eject ") + path(drive.mountPoint)); }
    DriveResult connect(const QString &location, std::string &folder) override
    {
        // The mounted folder is handed back only on success; a failing answer leaves folder
        // untouched, so the command has nowhere to go.
        if (answer.ok())
            folder = connectedPath;
        return record(QStringLiteral("connect ") + location);
    }
    // Listing the mounts is not recorded as a call and ignores `answer`.
    std::vector<NetworkMounts::Mount> networkMounts() override { return mounts; }
    DriveResult disconnect(const NetworkMounts::Mount &mount) override
    {
        return record(QStringLiteral("disconnect ") + path(mount.uri));
    }

private:
    static QString path(const std::string &bytes) { return QString::fromUtf8(bytes.c_str()); }
    // Records the shown folder at the moment of the action, which lets the eject and disconnect
    // tests prove the folder was left before the action ran.
    DriveResult record(const QString &call)
    {
        calls << call;
        shownAtCall = MainB::Files().currentFolder;
        return answer;
    }
};

bool makeFolder(const std::string &path)
{
    // Counts an existing folder as success, so repeated init calls and reruns do not fail. errno
    // is read only after mkdir has failed.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// The letter given to the drive mounted on mountPoint; 0 when it has none.
char letterOf(const std::string &mountPoint)
{
    // Returns the letter of the first drive in the list whose mount point matches exactly.
    for (const Drive &drive : Drives::list())
        if (drive.mountPoint == mountPoint)
            return drive.letter;
    return 0;
}

} // namespace

class TestDriveCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typeFolder_data();
    void typeFolder();
    void typedDriveIsItsMountPoint();
    void browseFolderKeepsBytes();
    void volumeLabel_data();
    void volumeLabel();
    void volumeLabelFailureIsShown();
    void unchangedLabelThatIsNotUtf8IsNotRewritten();
    void diskToolMissingOrStarted();
    void formatStartsTheToolOnTheDevice();
    void formatRefusesADriveWithoutDevice();
    void ejectLeavesTheMediumFirst();
    void ejectCancelledOrFailing();
    void connectShowsTheMountedFolder();
    void connectFailureIsShown();
    void disconnect_data();
    void disconnect();
    void disconnectWithNoMounts();

private:
    void installTool(const std::string &name);
    // A scratch file system of kind mounted on folder (made here) and its drive letter;
    // null with the reason when this system does not allow it.
    std::unique_ptr<ScratchMount> scratchDrive(ScratchMount::Kind kind, const std::string &folder, char &letter,
                                               QString &skip);

    // One environment for the whole test object, made when the object is constructed.
    TestEnvironment m_env;
    std::string m_root;
    std::string m_bin;
    // Counts the calls of m_refresh; init resets it to 0.
    int m_refreshes = 0;
    // The callback handed to each command; it counts the call and then refreshes the list with
    // true.
    std::function<void()> m_refresh;
};

void TestDriveCommands::initTestCase()
{
    m_root = m_env.root() + "/shown";
    m_bin = m_env.root() + "/bin";
    QVERIFY(makeFolder(m_root));
    QVERIFY(makeFolder(m_bin));
    // Captures this, so it reads the counter of the object that runs the tests.
    m_refresh = [this] {
        ++m_refreshes;
        MainB::Files().Refresh(true);
    };
}

void TestDriveCommands::init()
{
    // PATH is set to the test's bin folder alone, so the disk tool is found only after installTool
    // has put it there.
    qputenv("PATH", QByteArray::fromStdString(m_bin));
    // Removes any tool from an earlier test, so each test starts with the tool missing.
    std::remove((m_bin + "/gnome-disks").c_str());
    QVERIFY(makeFolder(m_root + "/sub"));
    QVERIFY(makeFolder(m_root + "/other"));
    // A plain file, so the typed-folder test can show that a file is not accepted as a folder.
    QVERIFY(writeFile(m_root + "/file", "x"));
    ShowFolder(m_root);
    // Reset after ShowFolder, so only refreshes made by the command under test are counted.
    m_refreshes = 0;
}

// A stand-in for the desktop's disk tool that writes its arguments, one a line, to
// "<name>.args" beside the shown folder.
void TestDriveCommands::installTool(const std::string &name)
{
    const std::string tool = m_bin + "/" + name;
    // The script writes its arguments to a .tmp file and then renames it. The .args file therefore
    // appears complete at once, and a polling check sees either nothing or the whole list.
    QVERIFY(writeFile(tool, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + m_env.root() + "/" + name
                                + ".args.tmp'\n/bin/mv '" + m_env.root() + "/" + name + ".args.tmp' '" + m_env.root()
                                + "/" + name + ".args'\n"));
    // The script must be executable to be found through PATH and started.
    QVERIFY(::chmod(tool.c_str(), 0755) == 0);
    // Clears output from an earlier run, so a wait for the file sees only this run.
    std::remove((m_env.root() + "/" + name + ".args").c_str());
}

std::unique_ptr<ScratchMount> TestDriveCommands::scratchDrive(ScratchMount::Kind kind, const std::string &folder,
                                                             char &letter, QString &skip)
{
    if (!makeFolder(folder)) {
        skip = QStringLiteral("cannot make the mount point");
        return nullptr;
    }
    // The image file sits next to the mount point, and the volume is labelled "SCRATCH".
    auto mount = std::make_unique<ScratchMount>(kind, folder, folder + ".img", QStringLiteral("SCRATCH"));
    // Mounting can be refused on a given system; the mount object gives the reason, which becomes
    // the skip text.
    if (!mount->mounted()) {
        skip = mount->skipReason();
        return nullptr;
    }
    letter = letterOf(folder);
    // Without a letter, the drive cannot be named in the letter prompts these tests type.
    if (!letter) {
        skip = QStringLiteral("the scratch mount got no drive letter (more than 24 drives)");
        return nullptr;
    }
    return mount;
}

void TestDriveCommands::typeFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QByteArray>("shown"); // relative to the shown folder; empty: it stays
    QTest::addColumn<bool>("notFound");
    QTest::newRow("relative") << "sub" << false << QByteArray("/sub") << false;
    QTest::newRow("dot-dot is resolved") << "sub/../other" << false << QByteArray("/other") << false;
    QTest::newRow("trailing slash") << "sub/" << false << QByteArray("/sub") << false;
    // m_root is already set here, because initTestCase runs before any data function.
    QTest::newRow("absolute") << QString::fromStdString(m_root + "/other") << false << QByteArray("/other") << false;
    QTest::newRow("missing folder") << "gone" << false << QByteArray() << true;
    QTest::newRow("a file is no folder") << "file" << false << QByteArray() << true;
    // An empty answer and a cancel both leave the shown folder as it is and show no error.
    QTest::newRow("empty answer") << "" << false << QByteArray() << false;
    QTest::newRow("cancelled") << "" << true << QByteArray() << false;
}

void TestDriveCommands::typeFolder()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancelled);
    QFETCH(QByteArray, shown);
    QFETCH(bool, notFound);
    ScriptedInteraction ui;
    if (cancelled)
        ui.cancelInput();
    else
        ui.typeText(typed);

    // The callback is expected to run once for each successful change of folder.
    MiscB::TypeFolder(m_refresh);

    QCOMPARE(ui.asked().front().kind, QStringLiteral("folder"));
    QCOMPARE(ui.asked().front().title, QStringLiteral("ﾌｫﾙﾀﾞの変更"));
    QCOMPARE(ui.asked().front().text, QStringLiteral("変更するﾌｫﾙﾀﾞ名を入力してください。"));
    // For example, the "/other" row expects m_root + "/other"; an empty "shown" expects m_root.
    const std::string expected = shown.isEmpty() ? m_root : m_root + shown.toStdString();
    QCOMPARE(MainB::Files().currentFolder, expected);
    // MainB::CurrentFolder() is expected to follow the list's folder.
    QCOMPARE(MainB::CurrentFolder(), expected);
    QCOMPARE(m_refreshes, shown.isEmpty() ? 0 : 1);
    QCOMPARE(ui.criticalTexts().size(), notFound ? 1 : 0);
    if (notFound)
        QVERIFY(ui.criticalTexts().front().startsWith(MainB::MessageText(76)));
}

void TestDriveCommands::typedDriveIsItsMountPoint()
{
    const Drive drive = Drives::mountOf(m_root);
    const char letter = letterOf(drive.mountPoint);
    if (!letter)
        QSKIP("the test folder's file system has no drive letter");
    ScriptedInteraction ui;
    // The drive is typed as its letter followed by a colon, for example "C:".
    ui.typeText(QString(QLatin1Char(letter)) + QLatin1Char(':'));
    MiscB::TypeFolder(m_refresh);
    // A typed drive opens its mount point, not the folder that was being shown.
    QCOMPARE(MainB::Files().currentFolder, drive.mountPoint);
    QCOMPARE(m_refreshes, 1);
}

void TestDriveCommands::browseFolderKeepsBytes()
{
    // "表" in Shift-JIS: its second byte is a backslash.
    const std::string sjis = m_root + "/\x95\x5c";
    QVERIFY(makeFolder(sjis));
    ScriptedInteraction ui;
    // The browse dialog hands back the raw bytes of the name.
    ui.chooseFolder(sjis);
    MiscB::BrowseFolder(m_refresh);
    QCOMPARE(ui.asked().front().kind, QStringLiteral("browse"));
    // The dialog starts at the shown folder, in its display form.
    QCOMPARE(ui.asked().front().initial, NameCodec::display(m_root));
    // The folder must equal the chosen bytes exactly.
    QCOMPARE(MainB::Files().currentFolder, sjis);
    QCOMPARE(m_refreshes, 1);

    // A cancelled browse changes nothing and does not refresh.
    ui.cancelInput();
    MiscB::BrowseFolder(m_refresh);
    QCOMPARE(MainB::Files().currentFolder, sjis);
    QCOMPARE(m_refreshes, 1);
    // Qt's own clean-up of the temporary folder cannot remove a name that is not UTF-8.
    ShowFolder(m_root);
    // The folder can be removed once it is no longer shown.
    QVERIFY(::rmdir(sjis.c_str()) == 0);
}

void TestDriveCommands::volumeLabel_data()
{
    QTest::addColumn<int>("answer"); // 0 a new label, 1 the offered one, 2 empty, 3 cancel
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("driveInfo");
    QTest::newRow("new label") << 0 << true << true;
    // Typing back the offered label writes nothing; the drive info is still shown. Only a cancel
    // skips it.
    QTest::newRow("the old label left as it was") << 1 << false << true;
    QTest::newRow("empty answer cannot clear") << 2 << false << true;
    QTest::newRow("cancelled") << 3 << false << false;
}

void TestDriveCommands::volumeLabel()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, driveInfo);
    RecordingDriveControl control;
    ScriptedInteraction ui;
    // The current label in display form, which is also what the dialog is expected to offer.
    const QString old = NameCodec::display(MiscB::VolumeLabelOf(m_root));
    switch (answer) {
    // Prefixing the old label guarantees that the new one differs from it, even when the old label
    // is empty.
    case 0: ui.typeText(QStringLiteral("ﾗﾍﾞﾙ") + old); break;
    case 1: ui.typeText(old); break;
    case 2: ui.typeText(QString()); break;
    default: ui.cancelInput(); break;
    }
    int infoShown = 0;
    MiscB::ChangeVolumeLabel(m_root, [&] { ++infoShown; });

    QCOMPARE(ui.asked().front().title, QStringLiteral("ﾎﾞﾘｭｰﾑﾗﾍﾞﾙの変更"));
    QCOMPARE(ui.asked().front().text, QStringLiteral("新規ﾎﾞﾘｭｰﾑﾗﾍﾞﾙを"));
    QCOMPARE(ui.asked().front().initial, old);
    const QString mountPoint = QString::fromStdString(Drives::mountOf(m_root).mountPoint);
    // Only the new-label row reaches the drive control, with the mount point and the new label.
    QCOMPARE(control.calls, written ? QStringList{QStringLiteral("label %1 ﾗﾍﾞﾙ%2").arg(mountPoint, old)} : QStringList());
    QCOMPARE(infoShown, driveInfo ? 1 : 0);
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestDriveCommands::volumeLabelFailureIsShown()
{
    RecordingDriveControl control;
    // A failing result whose reason is expected to follow the fixed failure message after a blank
    // line.
    control.answer = {-4, QStringLiteral("the reason")};
    ScriptedInteraction ui;
    ui.typeText(QStringLiteral("NX7-NEW-LABEL"));
    int infoShown = 0;
    MiscB::ChangeVolumeLabel(m_root, [&] { ++infoShown; });
    QCOMPARE(ui.criticalTexts(), QStringList{QStringLiteral("ﾎﾞﾘｭｰﾑﾗﾍﾞﾙ設定に失敗しました。\n\nthe reason")});
    // The drive info is shown even after a failed write.
    QCOMPARE(infoShown, 1);
}

void TestDriveCommands::unchangedLabelThatIsNotUtf8IsNotRewritten()
{
    const std::string folder = m_env.root() + "/mnt-sjis";
    QVERIFY(makeFolder(folder));
    ScratchMount mount(ScratchMount::Kind::Ext4, folder, m_env.root() + "/sjis.img", QStringLiteral("OLD"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    // "ﾗﾍﾞﾙ" in Shift-JIS, as an old disk may carry it.
    const std::string sjis = "\xd7\xcd\xde\xd9";
    // Uses the installed drive control, not a recording one, to give the scratch volume a label
    // that is not UTF-8.
    QVERIFY(driveControl().setLabel(Drives::mountOf(folder), sjis).ok());
    QCOMPARE(MiscB::VolumeLabelOf(folder), sjis);

    ScriptedInteraction ui;
    ui.typeText(QStringLiteral("ﾗﾍﾞﾙ"));
    MiscB::ChangeVolumeLabel(folder, [] {});
    // The dialog offers the label decoded for display, and the test types back exactly that text.
    QCOMPARE(ui.asked().front().initial, QStringLiteral("ﾗﾍﾞﾙ"));
    // The label keeps its original bytes, because the typed text is judged unchanged.
    QCOMPARE(MiscB::VolumeLabelOf(folder), sjis);
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestDriveCommands::diskToolMissingOrStarted()
{
    ScriptedInteraction ui;
    // The tool is missing, so the command reports message -10 followed by the tool's name.
    MiscB::DiskCopy();
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(-10) + QStringLiteral("\n\ngnome-disks")});

    installTool("gnome-disks");
    MiscB::DiskCopy();
    // The tool runs as a separate process, so the check polls until its output file appears.
    QTRY_VERIFY(QFile::exists(QString::fromStdString(m_env.root() + "/gnome-disks.args")));
    // The disk-copy command starts the tool with no arguments, so the file is empty.
    QCOMPARE(readFile(m_env.root() + "/gnome-disks.args"), std::string());
    // Still only the earlier critical message; starting the tool raised none.
    QCOMPARE(ui.criticalTexts().size(), 1);
}

void TestDriveCommands::formatStartsTheToolOnTheDevice()
{
    const std::string folder = m_env.root() + "/mnt-format";
    char letter = 0;
    QString skip;
    const auto mount = scratchDrive(ScratchMount::Kind::Ext4, folder, letter, skip);
    if (!mount)
        QSKIP(qPrintable(skip));
    const Drive drive = Drives::mountOf(folder);
    installTool("gnome-disks");
    // The shown folder lies on the drive that is formatted, which is what makes the later refresh
    // happen.
    ShowFolder(folder);

    ScriptedInteraction ui;
    // The letter alone, without a colon, is typed to choose the drive.
    ui.typeText(QString(QLatin1Char(letter)));
    MiscB::FormatDrive(m_refresh);
    // The list is read again once the tool has ended, since the drive is the shown one.
    QTRY_COMPARE(m_refreshes, 1);
    // The tool gets the drive's source device and asks to format it.
    QCOMPARE(readFile(m_env.root() + "/gnome-disks.args"), "--block-device\n" + drive.source + "\n--format-device\n");
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestDriveCommands::formatRefusesADriveWithoutDevice()
{
    const std::string folder = m_env.root() + "/mnt-tmpfs";
    char letter = 0;
    QString skip;
    const auto mount = scratchDrive(ScratchMount::Kind::Tmpfs, folder, letter, skip);
    if (!mount)
        QSKIP(qPrintable(skip));
    installTool("gnome-disks");
    ScriptedInteraction ui;
    ui.typeText(QString(QLatin1Char(letter)));
    MiscB::FormatDrive(m_refresh);
    // A tmpfs has no device, so the command refuses with message 68 followed by the file system
    // kind.
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(68) + QStringLiteral("\n\ntmpfs")});
    // Allows a started tool time to write its file before its absence is checked.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(QString::fromStdString(m_env.root() + "/gnome-disks.args")));
    // No tool ran and nothing changed, so no refresh.
    QCOMPARE(m_refreshes, 0);
}

void TestDriveCommands::ejectLeavesTheMediumFirst()
{
    const std::string folder = m_env.root() + "/mnt-eject";
    char letter = 0;
    QString skip;
    const auto mount = scratchDrive(ScratchMount::Kind::Tmpfs, folder, letter, skip);
    if (!mount)
        QSKIP(qPrintable(skip));
    QVERIFY(makeFolder(folder + "/deep"));
    // Shows a folder deep inside the medium, so the command must leave it before ejecting.
    ShowFolder(folder + "/deep");

    RecordingDriveControl control;
    ScriptedInteraction ui;
    // A lower-case letter is accepted as well.
    ui.typeText(QString(QLatin1Char(letter)).toLower());
    MiscB::EjectDrive(m_refresh);
    // The eject is made on the drive's mount point.
    QCOMPARE(control.calls, QStringList{QStringLiteral("eject ") + QString::fromStdString(folder)});
    // Off the medium before it goes: the shown folder and the process's own.
    QCOMPARE(control.shownAtCall, m_env.root());
    QCOMPARE(MainB::CurrentFolder(), m_env.root());
    // Leaving the medium refreshes the list once.
    QCOMPARE(m_refreshes, 1);
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestDriveCommands::ejectCancelledOrFailing()
{
    RecordingDriveControl control;
    ScriptedInteraction ui;
    ui.cancelInput();
    MiscB::EjectDrive(m_refresh);
    // A cancelled prompt reaches no drive action.
    QVERIFY(control.calls.isEmpty());

    // A drive elsewhere: the shown folder stays; the failure is told with its reason.
    const Drive drive = Drives::mountOf(m_root);
    char other = 0;
    // Picks a drive that is neither the test folder's own, nor "/", nor a mount point above
    // m_root. rfind(..., 0) == 0 tests for a prefix, and the last match found is used.
    for (const Drive &d : Drives::list())
        if (d.mountPoint != drive.mountPoint && d.mountPoint != "/" && m_root.rfind(d.mountPoint + "/", 0) != 0)
            other = d.letter;
    if (!other)
        QSKIP("no second drive to eject");
    // The failure code and reason that the drive control returns for the eject.
    control.answer = {70, QStringLiteral("Not authorized")};
    ui.typeText(QString(QLatin1Char(other)));
    MiscB::EjectDrive(m_refresh);
    QCOMPARE(control.calls.size(), 1);
    QCOMPARE(MainB::Files().currentFolder, m_root);
    QCOMPARE(m_refreshes, 0);
    // The reason follows message 70 after a blank line.
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(70) + QStringLiteral("\n\nNot authorized")});
}

void TestDriveCommands::connectShowsTheMountedFolder()
{
    RecordingDriveControl control;
    control.connectedPath = m_root + "/sub";
    ScriptedInteraction ui;
    // The blanks around the location are trimmed before it is passed to connect.
    ui.typeText(QStringLiteral("  smb://server/share  "));
    MiscB::ConnectNetworkDrive(m_refresh);
    QCOMPARE(control.calls, QStringList{QStringLiteral("connect smb://server/share")});
    // The folder the connect mounted becomes the shown one, with one refresh.
    QCOMPARE(MainB::Files().currentFolder, m_root + "/sub");
    QCOMPARE(m_refreshes, 1);

    // A blank-only answer and a cancel each end the command without a call, so the count stays at
    // 1.
    ui.typeText(QStringLiteral("   "));
    ui.cancelInput();
    MiscB::ConnectNetworkDrive(m_refresh);
    MiscB::ConnectNetworkDrive(m_refresh);
    QCOMPARE(control.calls.size(), 1);
    QVERIFY(ui.scriptUsedUp());
}

void TestDriveCommands::connectFailureIsShown()
{
    RecordingDriveControl control;
    control.connectedPath = m_root + "/sub";
    control.answer = {76, QStringLiteral("Host not found")};
    ScriptedInteraction ui;
    ui.typeText(QStringLiteral("smb://nowhere/share"));
    MiscB::ConnectNetworkDrive(m_refresh);
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(76) + QStringLiteral("\n\nHost not found")});
    QCOMPARE(MainB::Files().currentFolder, m_root);
    QCOMPARE(m_refreshes, 0);
    // A failed connect must not leave the interaction busy.
    QVERIFY(!ui.busy());
}

void TestDriveCommands::disconnect_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("shownInside");
    QTest::newRow("the second one") << 1 << false;
    // Choosing the mount that holds the shown folder makes the command move to the home folder
    // before disconnecting.
    QTest::newRow("the shown one: home first") << 0 << true;
    QTest::newRow("closed without a choice") << -1 << true;
}

void TestDriveCommands::disconnect()
{
    QFETCH(int, choice);
    QFETCH(bool, shownInside);
    RecordingDriveControl control;
    // Each mount is a name, a URI and its local folder; the first one holds m_root/sub.
    control.mounts = {{QStringLiteral("share on server"), "smb://server/share/", m_root + "/sub"},
                      {QStringLiteral("home on host"), "sftp://host/home/", m_root + "/other"}};
    if (shownInside)
        ShowFolder(m_root + "/sub");
    const std::string shownBefore = MainB::Files().currentFolder;
    ScriptedInteraction ui;
    ui.choose(choice);
    MiscB::DisconnectNetworkDrive(m_refresh);

    // Each choice is listed as its index, a dot, the name, two spaces and the URI.
    QCOMPARE(ui.lastList(), (QStringList{QStringLiteral("0.share on server  smb://server/share/"),
                                         QStringLiteral("1.home on host  sftp://host/home/")}));
    if (choice < 0) {
        QVERIFY(control.calls.isEmpty());
        QCOMPARE(MainB::Files().currentFolder, shownBefore);
        return;
    }
    // The disconnect names the chosen mount's URI.
    QCOMPARE(control.calls, QStringList{QStringLiteral("disconnect ") + QString::fromStdString(control.mounts[size_t(choice)].uri)});
    // The home folder is shown before the call only when the shown folder was inside the chosen
    // mount.
    QCOMPARE(control.shownAtCall, shownInside ? RegB::HomeFolder() : shownBefore);
    // Only that move to home causes a refresh.
    QCOMPARE(m_refreshes, shownInside ? 1 : 0);
}

void TestDriveCommands::disconnectWithNoMounts()
{
    RecordingDriveControl control;
    ScriptedInteraction ui;
    // With no mounts, a single notice is shown and nothing is offered for choice.
    MiscB::DisconnectNetworkDrive(m_refresh);
    QCOMPARE(ui.asked().size(), size_t(1));
    QCOMPARE(ui.asked().front().kind, QStringLiteral("notice"));
    QVERIFY(control.calls.isEmpty());
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestDriveCommands)
#include "tst_drivecommands.moc"
