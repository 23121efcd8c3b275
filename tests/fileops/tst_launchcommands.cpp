// The launching commands on the shown folder: favourite tools with their macros on
// awkward names, the typed command line, start by type, the editor, shortcuts and
// what the user is told when a start fails.
#include "DisplayCommand.h"
#include "FileList.h"
#include "LaunchCommands.h"
#include "LaunchProbe.h"
#include "MessageTable.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using Words = std::vector<std::string>;
// Registers the argument lists as a metatype so QFETCH can hand them to askedCommandLine.
Q_DECLARE_METATYPE(Words)

namespace {

constexpr int kCtrlA = 'A'; // slot 10
constexpr int kKeypad3 = 99; // slot 3

void cursorTo(const std::string &name)
{
    // Points the cursor of the shown list at the named entry, which the commands then act on; the
    // tests call it after ShowFolder.
    MainB::Files().cursor = IndexOf(name);
}

// The template of the check: macros of both forms, quotes, blanks, "$$" and text
// around the macros.
const char *const kTemplate = "--in \"$P$C\" -o \"out dir/$X.$E\" $C %NX7_ONLY%x $$ \"\"";

} // namespace

class TestLaunchCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void toolGetsEachNameAsOneArgument_data();
    void toolGetsEachNameAsOneArgument();
    void askedCommandLine_data();
    void askedCommandLine();
    void emptyToolSlotDoesNothing();
    void chooseTool();
    void startWithOptions();
    void startFailureShowsItsNumber_data();
    void startFailureShowsItsNumber();
    void startByType();
    void editFile();
    void shortcut();
    void displayWithoutModesChangesNothing();

private:
    TestEnvironment m_env;
    std::string m_dir;
    std::unique_ptr<LaunchProbe> m_probe;
};

void TestLaunchCommands::init()
{
    m_dir = m_env.root() + "/shown";
    // A fresh shown folder for each test; cleanup removes it again.
    QVERIFY(QDir().mkpath(QString::fromStdString(m_dir)));
    // Our applications first; the system's folder stays for the MIME database.
    const std::string data = m_env.root() + "/data";
    QVERIFY(QDir().mkpath(QString::fromStdString(data + "/applications")));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data) + ":/usr/share");
    // The probe is the program the commands start; it leaves tool.record under the root, whose
    // absence later shows that nothing ran.
    m_probe = std::make_unique<LaunchProbe>(m_env.root(), "tool");
    // Settings are reset so the tool slots and editor of one test do not reach the next.
    RegB::Settings() = SettingsStore{};
}

void TestLaunchCommands::cleanup()
{
    QDir(QString::fromStdString(m_dir)).removeRecursively();
    // Names that are not UTF-8 are beyond QDir.
    ::unlink((m_dir + "/\x83\x65\x83\x58\x83\x67.txt").c_str());
    ::rmdir(m_dir.c_str());
}

void TestLaunchCommands::toolGetsEachNameAsOneArgument_data()
{
    QTest::addColumn<QByteArray>("name");
    // nameOnly is the name without its extension, as the $X and %NX7_ONLY% macros are expected to
    // give it.
    QTest::addColumn<QByteArray>("nameOnly");
    QTest::addColumn<QByteArray>("asWord"); // the name as a whole argument
    QTest::newRow("blanks") << QByteArray("my  file.txt") << QByteArray("my  file") << QByteArray("my  file.txt");
    QTest::newRow("quotes") << QByteArray("say \"hi\".txt") << QByteArray("say \"hi\"") << QByteArray("say \"hi\".txt");
    // A leading dash gains ./ where the name begins an argument, so the tool cannot take it for an
    // option; after a path or other text it stays as it is.
    QTest::newRow("leading dash") << QByteArray("-rf.txt") << QByteArray("-rf") << QByteArray("./-rf.txt");
    QTest::newRow("shell metacharacters") << QByteArray("$(touch pwned);`id`|&>x.txt")
                                          << QByteArray("$(touch pwned);`id`|&>x")
                                          << QByteArray("$(touch pwned);`id`|&>x.txt");
    QTest::newRow("Shift-JIS bytes") << QByteArray("\x83\x65\x83\x58\x83\x67.txt")
                                     << QByteArray("\x83\x65\x83\x58\x83\x67")
                                     << QByteArray("\x83\x65\x83\x58\x83\x67.txt");
}

void TestLaunchCommands::toolGetsEachNameAsOneArgument()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, nameOnly);
    QFETCH(QByteArray, asWord);
    QVERIFY(writeFile(m_dir + "/" + name.toStdString(), "x"));
    ShowFolder(m_dir);
    cursorTo(name.toStdString());
    // Slot 10 holds the program, the argument template and a short name.
    RegB::Settings().tools[10] = {m_probe->program(), kTemplate, "t"};
    ScriptedInteraction ui;

    MiscB::StartTool(kCtrlA);

    QVERIFY(m_probe->ran());
    const std::string folder = m_dir + "/";
    // Traced through the template: $P$C in quotes gives the full path as one argument, $X.$E gives
    // the name without extension plus .txt, a bare $C gives asWord, %NX7_ONLY%x gives the name
    // without extension then x, $$ gives one $ and the empty quotes an empty argument.
    const Words expected{"--in", folder + name.toStdString(), "-o", "out dir/" + nameOnly.toStdString() + ".txt",
                         asWord.toStdString(), (nameOnly.startsWith('-') ? "./" : "") + nameOnly.toStdString() + "x",
                         "$", ""};
    QCOMPARE(m_probe->arguments(), expected);
    QCOMPARE(m_probe->workingFolder(), m_dir);
    // The template has no $R, so no question is asked.
    QVERIFY(ui.asked().empty());
    // A shell that ran the name would create pwned in the working folder; neither the shown folder
    // nor the root may hold it.
    QVERIFY(::access((m_dir + "/pwned").c_str(), F_OK) != 0);
    QVERIFY(::access((m_env.root() + "/pwned").c_str(), F_OK) != 0);
}

void TestLaunchCommands::askedCommandLine_data()
{
    // cmd is the template; the question is expected to start with the program followed by offered.
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("offered"); // after the program
    QTest::addColumn<QString>("typed");   // after the program; empty: left as offered
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<Words>("argv");      // after the program; nothing starts when cancelled
    // The name is neither UTF-8 nor CP932: the box shows its byte as "\x83".
    QTest::newRow("left as offered keeps the bytes") << "$R \"$C\" -n" << " \"a b\\x83.txt\" -n" << "" << false
                                                     << Words{"a b\x83.txt", "-n"};
    // The first $R asks the question and disappears; the second reaches the offered line as
    // %NX7_BOOT% and passes on as a plain argument.
    QTest::newRow("only the first is removed") << "$R$C $R" << " \"a b\\x83.txt\" %NX7_BOOT%" << "" << false
                                               << Words{"a b\x83.txt", "%NX7_BOOT%"};
    // The answer replaces the offered line and is split by its own quotes and blanks, with the
    // leading and trailing blanks making no argument.
    QTest::newRow("the answer is the whole line") << "$R $C" << " \"a b\\x83.txt\"" << " -v \"x y\"  " << false
                                                  << Words{"-v", "x y"};
    QTest::newRow("cancel") << "$R $C" << " \"a b\\x83.txt\"" << "" << true << Words{};
}

void TestLaunchCommands::askedCommandLine()
{
    QFETCH(QString, cmd);
    QFETCH(QString, offered);
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(Words, argv);
    const std::string name = "a b\x83.txt";
    QVERIFY(writeFile(m_dir + "/" + name, "x"));
    ShowFolder(m_dir);
    cursorTo(name);
    RegB::Settings().tools[3] = {m_probe->program(), cmd.toStdString(), "t"};
    const QString program = QString::fromStdString(m_probe->program());
    ScriptedInteraction ui;
    // The scripted answer is the program plus either the typed text or, when typed is empty, the
    // offered text unchanged.
    if (cancel)
        ui.cancelInput();
    else
        ui.typeText(program + (typed.isEmpty() ? offered : typed));

    MiscB::StartTool(kKeypad3);

    // Exactly one question, whatever the answer.
    QCOMPARE(ui.asked().size(), size_t(1));
    QCOMPARE(ui.asked()[0].title, QStringLiteral("起動ｵﾌﾟｼｮﾝ"));
    QCOMPARE(ui.asked()[0].text, QStringLiteral("起動ｵﾌﾟｼｮﾝを"));
    QCOMPARE(ui.asked()[0].initial, program + offered);
    if (cancel) {
        // Nothing may start on a cancel; the wait gives a wrongly started probe time to write its
        // record.
        QTest::qWait(300);
        QVERIFY(::access((m_env.root() + "/tool.record").c_str(), F_OK) != 0);
    } else {
        QVERIFY(m_probe->ran());
        // The arguments come from the answer, not from the template.
        QCOMPARE(m_probe->arguments(), argv);
    }
    ::unlink((m_dir + "/" + name).c_str());
}

void TestLaunchCommands::emptyToolSlotDoesNothing()
{
    ShowFolder(m_dir);
    // A slot with a short name but no program.
    RegB::Settings().tools[10] = {"", "$C", "nick only"};
    ScriptedInteraction ui;
    MiscB::StartTool(kCtrlA);
    MiscB::StartTool(112); // F1 is no tool key
    // Neither the empty slot nor a key outside the tool keys asks anything.
    QVERIFY(ui.asked().empty());
}

void TestLaunchCommands::chooseTool()
{
    QVERIFY(writeFile(m_dir + "/a.txt", "x"));
    ShowFolder(m_dir);
    cursorTo("a.txt");
    RegB::Settings().tools[35] = {m_probe->program(), "$C", "Probe"};
    ScriptedInteraction ui;
    ui.choose(0);  // an empty slot: no choice
    ui.choose(-1); // closed
    ui.choose(35);
    // The two calls use up the first two answers, the empty slot and the closed list; the third
    // answer waits for the next call.
    MiscB::ChooseTool();
    MiscB::ChooseTool();
    // One entry per slot, labelled by its key: 36 slots are 0 to 9 then A to Z, so slot 35 is Z
    // and an empty slot shows its key alone.
    QCOMPARE(ui.lastList().size(), 36);
    QCOMPARE(ui.lastList()[0], QStringLiteral("0."));
    QCOMPARE(ui.lastList()[35], QStringLiteral("Z.Probe"));
    QCOMPARE(ui.asked()[0].title, QStringLiteral("お気に入りのﾂｰﾙ"));
    // No record after the wait: neither of the first two calls started the probe.
    QTest::qWait(300);
    QVERIFY(::access((m_env.root() + "/tool.record").c_str(), F_OK) != 0);

    MiscB::ChooseTool(); // slot 35 is key Z
    QVERIFY(m_probe->ran());
    // $C gives the bare name of the file under the cursor.
    QCOMPARE(m_probe->arguments(), Words{"a.txt"});
}

void TestLaunchCommands::startWithOptions()
{
    // A script with a blank in its name that starts the probe with started and its own arguments.
    QVERIFY(writeFile(m_dir + "/my prog", "#!/bin/sh\nexec '" + m_probe->program() + "' started \"$@\"\n"));
    ::chmod((m_dir + "/my prog").c_str(), 0755);
    ShowFolder(m_dir);
    cursorTo("my prog");
    ScriptedInteraction ui;
    ui.typeText(QStringLiteral("\"my prog\""));  // as offered: a name found in the shown folder
    ui.typeText(QStringLiteral("./\"my prog\" -x \"a b\""));
    ui.typeText(QString());                     // empty: nothing
    // Each call takes the next scripted answer, in the order given above.
    MiscB::StartWithOptions();
    QVERIFY(m_probe->ran());
    QCOMPARE(m_probe->arguments(), Words{"started"});
    // The offered line is the cursor's name, quoted because of its blank.
    QCOMPARE(ui.asked()[0].initial, QStringLiteral("\"my prog\""));

    ::unlink((m_env.root() + "/tool.record").c_str());
    MiscB::StartWithOptions();
    QVERIFY(m_probe->ran());
    QCOMPARE(m_probe->arguments(), (Words{"started", "-x", "a b"}));
    MiscB::StartWithOptions();
    // The third call used up the empty answer, and none of the three calls gave a critical
    // message.
    QVERIFY(ui.scriptUsedUp());
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestLaunchCommands::startFailureShowsItsNumber_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("number");
    QTest::newRow("not found") << "nx7-no-such-program" << 53;
    QTest::newRow("no execute permission") << "/etc/passwd" << 70; // even root needs an execute bit
}

void TestLaunchCommands::startFailureShowsItsNumber()
{
    QFETCH(QString, program);
    QFETCH(int, number);
    ShowFolder(m_dir);
    // The slot has a program that cannot start and an empty template.
    RegB::Settings().tools[10] = {program.toStdString(), "", "x"};
    ScriptedInteraction ui;
    MiscB::StartTool(kCtrlA);
    // Exactly one critical message, the text MessageText gives for the row's number, and one beep.
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(number)});
    QCOMPARE(ui.beeps(), 1);
}

void TestLaunchCommands::startByType()
{
    const std::string data = m_env.root() + "/data";
    // A desktop entry that starts the probe with opened and the file for plain text, found through
    // the XDG_DATA_DIRS set in init.
    QVERIFY(writeFile(data + "/applications/probe.desktop", "[Desktop Entry]\nType=Application\nName=P\nExec=" + m_probe->program()
                                                                + " opened %f\nMimeType=text/plain;\n"));
    // Makes that entry the default for plain text in the test's configuration folder.
    QVERIFY(writeFile(m_env.configHome() + "/mimeapps.list", "[Default Applications]\ntext/plain=probe.desktop;\n"));
    QVERIFY(writeFile(m_dir + "/doc.txt", "hello\n"));
    // Four bytes that are not text, so the file has no application to open it.
    QVERIFY(writeFile(m_dir + "/data.bin", std::string("\x00\x01\x02\xff", 4)));
    ::chmod((m_dir + "/data.bin").c_str(), 0755); // as every file on a FAT disk
    QVERIFY(writeFile(m_dir + "/run.sh", "#!/bin/sh\nexec '" + m_probe->program() + "' ran\n"));
    ::chmod((m_dir + "/run.sh").c_str(), 0755);
    ShowFolder(m_dir);
    ScriptedInteraction ui;

    cursorTo("run.sh"); // a program runs
    MiscB::StartByType();
    QVERIFY(m_probe->ran());
    // An executable script is run directly and receives no file argument.
    QCOMPARE(m_probe->arguments(), Words{"ran"});

    ::unlink((m_env.root() + "/tool.record").c_str());
    cursorTo("doc.txt"); // a document opens with its application
    MiscB::StartByType();
    QVERIFY(m_probe->ran());
    // A document is handed to its application as a full path through %f.
    QCOMPARE(m_probe->arguments(), (Words{"opened", m_dir + "/doc.txt"}));

    ::unlink((m_env.root() + "/tool.record").c_str());
    MiscB::OpenAssociated();
    QVERIFY(m_probe->ran());
    QCOMPARE(m_probe->arguments(), (Words{"opened", m_dir + "/doc.txt"}));

    cursorTo("data.bin"); // marked executable, yet no program; no application for it
    MiscB::StartByType();
    // An executable bit without a program and no application give one critical message, the text
    // for -10.
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(-10)});

    cursorTo("..");
    MiscB::StartByType(); // not a file: nothing
    MiscB::OpenAssociated();
    // The entry .. adds no message from either command, so the count stays at 1.
    QCOMPARE(ui.criticalTexts().size(), 1);
}

void TestLaunchCommands::editFile()
{
    QVERIFY(writeFile(m_dir + "/-n.txt", "x"));
    ShowFolder(m_dir);
    cursorTo("-n.txt");
    // The editor is the probe, so its arguments show what the editor receives.
    RegB::Settings().oEdit = m_probe->program();
    ScriptedInteraction ui;
    MiscB::EditFile();
    QVERIFY(m_probe->ran());
    QCOMPARE(m_probe->arguments(), Words{m_dir + "/-n.txt"}); // a full path: never an option
}

void TestLaunchCommands::shortcut()
{
    QVERIFY(writeFile(m_dir + "/tool.sh", "#!/bin/sh\n"));
    ::chmod((m_dir + "/tool.sh").c_str(), 0755);
    QVERIFY(writeFile(m_dir + "/notes.txt", "x"));
    ShowFolder(m_dir);
    ScriptedInteraction ui;

    cursorTo("notes.txt");
    QVERIFY(!MiscB::MakeShortcut()); // no program: nothing
    cursorTo("tool.sh");
    // A shortcut is made for the executable script only.
    QVERIFY(MiscB::MakeShortcut());
    // The shortcut is a desktop file beside the script, named after it without its extension, with
    // the full path quoted in Exec.
    QCOMPARE(readFile(m_dir + "/tool.desktop"),
             "[Desktop Entry]\nType=Application\nName=tool\nExec=\"" + m_dir + "/tool.sh\"\n");
    QVERIFY(ui.criticalTexts().isEmpty());

    QVERIFY(!MiscB::MakeShortcut()); // never replaces the one made
    // The refused second attempt is reported with one critical message.
    QCOMPARE(ui.criticalTexts(), QStringList{QStringLiteral("ｼｮｰﾄｶｯﾄ作成に失敗しました。")});
}

void TestLaunchCommands::displayWithoutModesChangesNothing()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(m_env.root())); // no xrandr: no modes
    ScriptedInteraction ui;
    ui.choose(-1);
    int width = 640, height = 480, bits = 8;
    // The sizes go in by reference; with no modes the offered list is empty and the closed answer
    // is taken.
    MiscB::VB4SetDisplay(width, height, bits, 24);
    QCOMPARE(ui.asked().back().title, QStringLiteral("ﾃﾞｨｽﾌﾟﾚｲ変更"));
    QVERIFY(ui.lastList().isEmpty());
    QCOMPARE(width, 640); // left as they were
    QCOMPARE(height, 480);
    QCOMPARE(bits, 8);
    ui.choose(0); // not a mode
    // ChangeDisplay asks once, taking the scripted 0 from its empty list.
    MiscB::ChangeDisplay(24);
    QCOMPARE(ui.asked().size(), size_t(2)); // no question follows
    // PATH is restored for the tests that follow.
    qputenv("PATH", path);
}

QTEST_GUILESS_MAIN(TestLaunchCommands)
#include "tst_launchcommands.moc"
