// The launching component: command words, what a program is and where it is found,
// starting without a shell, watching a child to its end, shortcut files, the
// desktop's applications for a file and the process list.
#include "ChildWatch.h"
#include "CommandWords.h"
#include "DesktopApps.h"
#include "DesktopShortcut.h"
#include "DisplayModes.h"
#include "LaunchProbe.h"
#include "ProgramIcon.h"
#include "ProgramStart.h"
#include "RunningPrograms.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Words = std::vector<std::string>;
// Registers Words with the meta-type system so it can be a QTest data column and go through
// QFETCH.
Q_DECLARE_METATYPE(Words)

namespace {

// True while pid exists in any state, a zombie included.
bool processExists(pid_t pid)
{
    // Signal 0 only checks; EPERM means the process exists but belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void splitCommandLine_data();
    void splitCommandLine();
    void joinTurnsBack_data();
    void joinTurnsBack();
    void isProgram_data();
    void isProgram();
    void bareNamesComeFromPathFirst();
    void startPassesBytesAndFolder();
    void startFailureGivesErrno_data();
    void startFailureGivesErrno();
    void startedProgramGetsNoOtherDescriptors();
    void ownedChildIsWatchedAndReaped();
    void releasedChildIsStillReaped();
    void childEndingAtOnceIsSeen();
    void desktopExec_data();
    void desktopExec();
    void shortcutFile();
    void shortcutNeverReplacesOrTakesBadText();
    void shortcutReadBack_data();
    void shortcutReadBack();
    void iconOfAProgramComesFromItsEntry();
    void execLine_data();
    void execLine();
    void appsForAFile();
    void folderIsADirectory();
    void runningPrograms();
    void xrandrModes();

private:
    TestEnvironment m_env;
    std::string m_dir;
};

void TestLaunch::init()
{
    // A random folder per test, made with any missing parents; the tests write probes and files
    // into it.
    m_dir = m_env.root() + "/w" + std::to_string(std::rand());
    QVERIFY(QDir().mkpath(QString::fromStdString(m_dir)));
}

void TestLaunch::splitCommandLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Words>("words");
    QTest::newRow("blanks and tabs") << QByteArray("a  b\tc ") << Words{"a", "b", "c"};
    QTest::newRow("quotes group") << QByteArray("x \"my file.txt\" y") << Words{"x", "my file.txt", "y"};
    // Quotes may open inside a word and close before more text, all of it joining one word.
    QTest::newRow("quotes inside a word") << QByteArray("--out=\"a b\"c") << Words{"--out=a bc"};
    // A backslash before a quote makes the quote literal.
    QTest::newRow("escaped quote") << QByteArray("say \\\"hi\\\"") << Words{"say", "\"hi\""};
    // Backslashes that do not precede a quote are kept as they are.
    QTest::newRow("backslashes kept") << QByteArray("C:\\dir\\a b") << Words{"C:\\dir\\a", "b"};
    // Two backslashes before a quote give one backslash, and the quote then closes the group.
    QTest::newRow("two backslashes and a quote") << QByteArray("\"a\\\\\" b") << Words{"a\\", "b"};
    // Empty quotes still make an empty word.
    QTest::newRow("empty quotes") << QByteArray("a \"\" b") << Words{"a", "", "b"};
    // An unclosed quote runs to the end of the line.
    QTest::newRow("unclosed quote") << QByteArray("a \"b c") << Words{"a", "b c"};
    // Raw bytes pass through unchanged, split only at the blank.
    QTest::newRow("Shift-JIS bytes") << QByteArray("\x95\x5c \x83\x65") << Words{"\x95\x5c", "\x83\x65"};
    QTest::newRow("nothing") << QByteArray("   ") << Words{};
}

void TestLaunch::splitCommandLine()
{
    QFETCH(QByteArray, line);
    QFETCH(Words, words);
    QCOMPARE(Launch::SplitCommandLine(line.toStdString()), words);
}

void TestLaunch::joinTurnsBack_data()
{
    QTest::addColumn<Words>("words");
    QTest::newRow("plain") << Words{"prog", "-v", "a.txt"};
    QTest::newRow("blank") << Words{"/opt/my app/run", "my file.txt"};
    QTest::newRow("quotes") << Words{"a\"b", "\"", "x\\\"y"};
    QTest::newRow("backslash at the end") << Words{"a b\\", "c\\"};
    QTest::newRow("empty") << Words{"p", ""};
    // Shell metacharacters must come back as one plain word.
    QTest::newRow("metacharacters") << Words{"p", "$(rm -rf x);`id`|&<>*"};
}

void TestLaunch::joinTurnsBack()
{
    QFETCH(Words, words);
    // Split must give back exactly the words Join made, for every row.
    QCOMPARE(Launch::SplitCommandLine(Launch::JoinCommandLine(words)), words);
}

void TestLaunch::isProgram_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("program");
    // IsProgram needs both an execute bit and a head it recognises: a "#!" line or the ELF magic.
    QTest::newRow("script") << QByteArray("#!/bin/sh\n") << 0755 << true;
    QTest::newRow("ELF") << QByteArray("\x7f" "ELF\x02\x01") << 0755 << true;
    // An execute bit alone, as on file systems that mark every file executable, is not enough.
    QTest::newRow("photo marked executable, as on FAT") << QByteArray("\xff\xd8\xff\xe0") << 0755 << false;
    QTest::newRow("text marked executable") << QByteArray("echo hi\n") << 0755 << false;
    QTest::newRow("script without execute permission") << QByteArray("#!/bin/sh\n") << 0644 << false;
    QTest::newRow("empty") << QByteArray() << 0755 << false;
}

void TestLaunch::isProgram()
{
    QFETCH(QByteArray, head);
    QFETCH(int, mode);
    const std::string path = m_dir + "/f";
    QVERIFY(writeFile(path, head.toStdString()));
    QCOMPARE(::chmod(path.c_str(), mode_t(mode)), 0);
    QTEST(Launch::IsProgram(path), "program");
    // A folder is never a program, though it carries execute bits.
    QVERIFY(!Launch::IsProgram(m_dir)); // a folder
}

void TestLaunch::bareNamesComeFromPathFirst()
{
    // A "sh" in the shown folder does not take over the system's.
    LaunchProbe local(m_dir, "sh");
    // Checks only that the found path ends in "/sh"; the next line checks it is not the local
    // probe.
    QCOMPARE(Launch::FindProgram("sh", m_dir).rfind("/sh"), Launch::FindProgram("sh", m_dir).size() - 3);
    QVERIFY(Launch::FindProgram("sh", m_dir) != local.program());
    // A name found nowhere on PATH is taken from the shown folder.
    LaunchProbe only(m_dir, "nx7-only-here");
    QCOMPARE(Launch::FindProgram("nx7-only-here", m_dir), only.program());
    // A word with "/" is a path relative to the folder.
    QCOMPARE(Launch::FindProgram("./nx7-only-here", m_dir), m_dir + "/./nx7-only-here");
    // A name found neither on PATH nor in the folder gives an empty string.
    QCOMPARE(Launch::FindProgram("nx7-nowhere", m_dir), std::string());
}

void TestLaunch::startPassesBytesAndFolder()
{
    LaunchProbe probe(m_dir);
    // A folder name with non-UTF-8 bytes, a blank and shell syntax, all of which must reach the
    // child unchanged.
    const std::string folder = m_dir + "/\x83\x65 $(x)";
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    // argv[0] is the probe itself; the rest cover a leading dash, blanks, quotes, a command
    // separator, raw bytes and an empty argument.
    const Words argv{probe.program(), "-rf", "a b", "\"q\"", ";echo hacked>x", "\x95\x5c", ""};
    QCOMPARE(Launch::StartProgram(argv, folder).error, 0);
    QVERIFY(probe.ran());
    // The probe records only what follows argv[0].
    QCOMPARE(probe.arguments(), Words(argv.begin() + 1, argv.end()));
    QCOMPARE(probe.workingFolder(), folder);
    QVERIFY(::access((folder + "/x").c_str(), F_OK) != 0); // nothing ran through a shell
    ::rmdir(folder.c_str()); // QTemporaryDir cannot remove a name that is not UTF-8
}

void TestLaunch::startFailureGivesErrno_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("error");
    QTest::newRow("not found") << QByteArray("nx7-no-such-program") << QByteArray() << ENOENT;
    QTest::newRow("missing path") << QByteArray("./missing") << QByteArray() << ENOENT;
    // A text file with execute permission but no "#!" line fails with ENOEXEC rather than being
    // run by a shell.
    QTest::newRow("not a program") << QByteArray("./text") << QByteArray("just text\n") << ENOEXEC;
}

void TestLaunch::startFailureGivesErrno()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
        QVERIFY(writeFile(m_dir + "/text", content.toStdString()));
        ::chmod((m_dir + "/text").c_str(), 0755);
    }
    // On failure pid is -1 and error holds the errno value the rows expect, such as ENOENT or
    // ENOEXEC.
    const Launch::Started started = Launch::StartProgram({program.toStdString()}, m_dir, Launch::Ownership::Owned);
    QTEST(started.error, "error");
    QCOMPARE(started.pid, -1);
}

void TestLaunch::startedProgramGetsNoOtherDescriptors()
{
    const int leaked = 50; // opened without close-on-exec
    // dup2 puts an open descriptor at 50; the started program must not see it.
    const int fd = ::open("/dev/null", O_RDONLY);
    QCOMPARE(::dup2(fd, leaked), leaked);
    ::close(fd);
    const std::string list = m_dir + "/fds";
    // The script writes its list aside and renames it, so the poll below never reads a
    // half-written list.
    QVERIFY(writeFile(m_dir + "/fdlist", "#!/bin/sh\nls /proc/self/fd > '" + list + ".part'; mv '" + list + ".part' '"
                                             + list + "'\n"));
    ::chmod((m_dir + "/fdlist").c_str(), 0755);
    QCOMPARE(Launch::StartProgram({"./fdlist"}, m_dir).error, 0);
    QVERIFY(QTest::qWaitFor([&] { return ::access(list.c_str(), F_OK) == 0; }, 5000));
    ::close(leaked);
    const QStringList fds = QString::fromStdString(readFile(list)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 0-2, and the one ls reads /proc with.
    QVERIFY2(!fds.contains(QString::number(leaked)) && fds.size() <= 4, qPrintable(fds.join(QLatin1Char(' '))));
}

void TestLaunch::ownedChildIsWatchedAndReaped()
{
    // sleep keeps the child alive long enough for the watch to be set up before it ends.
    const Launch::Started started = Launch::StartProgram({"sleep", "0.2"}, m_dir, Launch::Ownership::Owned);
    QCOMPARE(started.error, 0);
    QVERIFY(started.pid > 0);
    ChildWatch watch(started.pid);
    QSignalSpy ended(&watch, &ChildWatch::ended);
    QVERIFY(ended.wait(5000));
    // After ended the process must be gone entirely, since processExists counts zombies:
    // ChildWatch must have reaped it.
    QVERIFY(!processExists(started.pid)); // reaped: not even a zombie
}

void TestLaunch::releasedChildIsStillReaped()
{
    const Launch::Started started = Launch::StartProgram({"sleep", "0.3"}, m_dir, Launch::Ownership::Owned);
    QCOMPARE(started.error, 0);
    // On the heap because after release() the watch is expected to delete itself; the QPointer
    // turns null when that happens.
    auto *watch = new ChildWatch(started.pid);
    QPointer<ChildWatch> alive(watch);
    QSignalSpy ended(watch, &ChildWatch::ended);
    watch->release();
    QVERIFY(processExists(started.pid)); // release does not end the program
    // The child disappears only once something reaps it, here the released watch.
    QVERIFY(QTest::qWaitFor([&] { return !processExists(started.pid); }, 5000));
    QCOMPARE(ended.count(), 0); // nobody hears of it
    QTRY_VERIFY(alive.isNull()); // the watch goes once it has reaped
}

void TestLaunch::childEndingAtOnceIsSeen()
{
    const Launch::Started started = Launch::StartProgram({"true"}, m_dir, Launch::Ownership::Owned);
    QCOMPARE(started.error, 0);
    QTest::qWait(200); // ended before anyone watches
    // The watch starts on a child that is already a zombie and must still emit ended.
    ChildWatch watch(started.pid);
    QSignalSpy ended(&watch, &ChildWatch::ended);
    QVERIFY(ended.wait(5000));
    QVERIFY(!processExists(started.pid));
}

void TestLaunch::desktopExec_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("exec");
    // DesktopExecOf always quotes the whole program path.
    QTest::newRow("plain") << QByteArray("/usr/bin/tool") << QByteArray("\"/usr/bin/tool\"");
    QTest::newRow("blank") << QByteArray("/opt/my tool") << QByteArray("\"/opt/my tool\"");
    // Inside a quoted Exec argument the quote, dollar and backtick take a backslash, and every
    // backslash is then doubled for the key's string escaping, so each ends up behind two
    // backslashes in the file.
    QTest::newRow("quote dollar backtick") << QByteArray("/t/a\"$`b") << QByteArray("\"/t/a\\\\\"\\\\$\\\\`b\"");
    // One backslash in the path becomes four in the file.
    QTest::newRow("backslash") << QByteArray("/t/a\\b") << QByteArray("\"/t/a\\\\\\\\b\"");
    // A percent sign is doubled so it is not read as a field code.
    QTest::newRow("percent") << QByteArray("/t/100%") << QByteArray("\"/t/100%%\"");
}

void TestLaunch::desktopExec()
{
    QFETCH(QByteArray, program);
    QTEST(QByteArray::fromStdString(Launch::DesktopExecOf(program.toStdString())), "exec");
}

void TestLaunch::shortcutFile()
{
    LaunchProbe probe(m_dir, "my tool");
    // The entry goes into the folder passed first, named after the title plus ".desktop".
    QVERIFY(Launch::KelMakeShortCut(m_dir, probe.program(), "my tool"));
    const std::string entry = m_dir + "/my tool.desktop";
    QCOMPARE(readFile(entry), "[Desktop Entry]\nType=Application\nName=my tool\nExec=\"" + probe.program() + "\"\n");
    struct stat st {};
    QCOMPARE(::stat(entry.c_str(), &st), 0);
    // The entry must be executable, mode 0755 exactly.
    QCOMPARE(int(st.st_mode & 0777), 0755);
    QProcess validate;
    // desktop-file-validate must accept the file with no output at all, warnings included.
    validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry)});
    QVERIFY2(validate.waitForFinished(10000), "desktop-file-validate (desktop-file-utils) is needed");
    QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(), qPrintable(validate.readAll()));
    // The program and its entry: no temporary left beside them.
    QCOMPARE(QDir(QString::fromStdString(m_dir)).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestLaunch::shortcutNeverReplacesOrTakesBadText()
{
    const std::string existing = m_dir + "/tool.desktop";
    QVERIFY(writeFile(existing, "mine"));
    // A shortcut whose entry already exists is refused and the file kept as it was.
    QVERIFY(!Launch::KelMakeShortCut(m_dir, "/usr/bin/tool", "tool"));
    QCOMPARE(readFile(existing), std::string("mine"));
    QVERIFY(!Launch::KelMakeShortCut(m_dir, "/t/\x83\x65", "x"));       // not UTF-8
    QVERIFY(!Launch::KelMakeShortCut(m_dir, "/t/a\nExec=evil", "y"));   // a second line
    // A folder that does not exist fails too.
    QVERIFY(!Launch::KelMakeShortCut(m_dir + "/missing", "/usr/bin/tool", "z"));
    // After all the refusals only the entry written first remains: nothing half-written or
    // temporary.
    QCOMPARE(QDir(QString::fromStdString(m_dir)).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("tool.desktop")});
}

void TestLaunch::shortcutReadBack_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("fields"); // title, target, folder, command line, icon; empty: no shortcut
    QTest::newRow("application") << QByteArray("[Desktop Entry]\nType=Application\nName=Env\nExec=/usr/bin/env FOO=1 %f\n"
                                               "Path=/tmp\nIcon=utilities-terminal\n")
                                 << QStringList{"Env", "/usr/bin/env", "/tmp", "/usr/bin/env FOO=1 %f", "utilities-terminal"};
    QTest::newRow("quoted program with a blank")
        << QByteArray("[Desktop Entry]\nType=Application\nName=My App\nExec=\"/opt/my app/run\" --x\n")
        << QStringList{"My App", "/opt/my app/run", "", "\"/opt/my app/run\" --x", ""};
    // Only the [Desktop Entry] group is read; an action's Exec in another group is ignored.
    QTest::newRow("other groups ignored")
        << QByteArray("[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nType=Application\nName=A\nExec=env\n")
        << QStringList{"A", "<env on PATH>", "", "env", ""};
    // A Link entry gives its URL as the target and no command line.
    QTest::newRow("link") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n")
                          << QStringList{"Site", "https://example.org/", "", "", ""};
    QTest::newRow("folder entry is no shortcut") << QByteArray("[Desktop Entry]\nType=Directory\nName=D\n") << QStringList{};
    QTest::newRow("plain text") << QByteArray("hello\n") << QStringList{};
}

void TestLaunch::shortcutReadBack()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, fields);
    const std::string entry = m_dir + "/\x83\x65\x83\x58\x83\x67.desktop"; // a Shift-JIS name
    QVERIFY(writeFile(entry, body.toStdString()));
    const std::optional<Launch::ShortCut> shortcut = Launch::KelGetShortCut(entry);
    ::unlink(entry.c_str()); // QTemporaryDir cannot remove a name that is not UTF-8
    QCOMPARE(shortcut.has_value(), !fields.isEmpty());
    if (!shortcut)
        return;
    // The expected lookup is made at run time, since env's location depends on the system.
    fields.replaceInStrings(QStringLiteral("<env on PATH>"), QStandardPaths::findExecutable(QStringLiteral("env")));
    QCOMPARE((QStringList{shortcut->title, QString::fromStdString(shortcut->target), shortcut->folder,
                          shortcut->commandLine, shortcut->iconFile}),
             fields);
}

void TestLaunch::iconOfAProgramComesFromItsEntry()
{
    // A desktop of our own: one entry starts the probe and names a theme icon; a
    // shortcut names an icon of the pixmaps folder.
    const std::string data = m_env.root() + "/icondata";
    const std::string png = data + "/icons/hicolor/48x48/apps/nx7probe.png";
    const std::string xpm = data + "/pixmaps/nx7other.xpm";
    QVERIFY(QDir().mkpath(QString::fromStdString(data + "/applications")));
    QVERIFY(QDir().mkpath(QString::fromStdString(data + "/icons/hicolor/48x48/apps")));
    QVERIFY(QDir().mkpath(QString::fromStdString(data + "/pixmaps")));
    QVERIFY(writeFile(png, "png") && writeFile(xpm, "xpm"));
    LaunchProbe probe(m_dir);
    QVERIFY(writeFile(data + "/applications/probe.desktop",
                      "[Desktop Entry]\nType=Application\nName=Probe\nExec=" + Launch::DesktopExecOf(probe.program())
                          + " %f\nIcon=nx7probe\n"));
    const std::string shortcut = m_dir + "/other.desktop";
    QVERIFY(writeFile(shortcut, "[Desktop Entry]\nType=Application\nName=O\nExec=env\nIcon=nx7other\n"));
    const std::string unknownIcon = m_dir + "/unknown.desktop";
    QVERIFY(writeFile(unknownIcon, "[Desktop Entry]\nType=Application\nName=U\nExec=env\nIcon=/nonexistent.png\n"));
    const std::string text = m_dir + "/notes.txt";
    QVERIFY(writeFile(text, "text"));
    // The desktop lookups are pointed at the fixture through the two XDG data variables; their old
    // values are put back at the end.
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME"), savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data));

    // The program is matched to the entry whose Exec starts it, and that entry's Icon name is
    // found in the hicolor theme under the data folder.
    QCOMPARE(Launch::ProgramIconFile(probe.program()), png);
    // A .desktop file is read for its own Icon, found here in the pixmaps folder.
    QCOMPARE(Launch::ProgramIconFile(shortcut), xpm);
    // An Icon path that does not exist gives no icon.
    QCOMPARE(Launch::ProgramIconFile(unknownIcon), std::string());
    QCOMPARE(Launch::ProgramIconFile(text), std::string());       // no program
    QCOMPARE(Launch::ProgramIconFile("/bin/sh"), std::string());  // a program no entry here starts
    QCOMPARE(Launch::IconFileOf(QString::fromStdString(png)), png); // a path as it is

    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);
}

void TestLaunch::execLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("argv");
    const QString file = QStringLiteral("/t/a b");
    // %F passes the file as one argument, its blank kept.
    QTest::newRow("file") << "gedit %F" << QStringList{"gedit", file};
    // %u gives a file URL, the blank percent-encoded.
    QTest::newRow("uri") << "app --new %u" << QStringList{"app", "--new", "file:///t/a%20b"};
    // %i adds no argument here.
    QTest::newRow("icon dropped") << "app %i %f" << QStringList{"app", file};
    QTest::newRow("quoted program") << "\"/opt/my app/run\" %f" << QStringList{"/opt/my app/run", file};
    // Quoted arguments are unescaped, a backslash-quote giving a literal quote.
    QTest::newRow("escaped quote") << "sh -c \"echo \\\"x\\\"\"" << QStringList{"sh", "-c", "echo \"x\""};
    QTest::newRow("percent") << "app 100%%" << QStringList{"app", "100%"};
    QTest::newRow("no field code") << "app" << QStringList{"app"};
}

void TestLaunch::execLine()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, argv);
    // commandFor expands the Exec line for the file "/t/a b"; each row gives the arguments it must
    // produce.
    const DesktopApp app{QStringLiteral("a.desktop"), QStringLiteral("A"), exec, {}};
    QStringList got;
    for (const std::string &arg : DesktopApps::commandFor(app, "/t/a b"))
        got << QString::fromStdString(arg);
    QCOMPARE(got, argv);
}

void TestLaunch::appsForAFile()
{
    // A desktop of our own: three applications, one the default for plain text.
    const QString data = QString::fromStdString(m_env.root()) + QStringLiteral("/xdgdata");
    QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
    // XDG_DATA_HOME and XDG_CONFIG_DIRS point at the fixture, so its applications folder is
    // searched.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    // The system's folder stays for the MIME database; its applications may add rows.
    qputenv("XDG_DATA_DIRS", (data + QStringLiteral(":/usr/share")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", data.toUtf8());
    const auto desktopFile = [&](const char *id, const char *body) {
        QVERIFY(writeFile((data + QStringLiteral("/applications/") + QLatin1String(id)).toStdString(), body));
    };
    desktopFile("editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\nMimeType=text/plain;\n");
    desktopFile("viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nExec=viewer %u\n"
                                  "MimeType=text/plain;image/png;\n");
    desktopFile("paint.desktop", "[Desktop Entry]\nType=Application\nName=Paint\nExec=paint %f\nMimeType=image/png;\n");
    desktopFile("hidden.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=gone\nHidden=true\nMimeType=text/plain;\n");
    // The default for text/plain is set in mimeapps.list under the test environment's config
    // folder.
    QVERIFY(writeFile(m_env.configHome() + "/mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop;\n"));
    const std::string file = m_env.root() + "/\x83\x65\x83\x58\x83\x67.c"; // C source derives from plain text
    QVERIFY(writeFile(file, "int main() { return 0; }\n"));

    QCOMPARE(DesktopApps::mimeTypeOf(file), QStringLiteral("text/x-csrc"));
    QStringList ids;
    for (const DesktopApp &app : DesktopApps::appsFor(file))
        ids << app.id;
    QVERIFY(!ids.isEmpty());
    // The mimeapps.list default leads the list, ahead of editor.desktop.
    QCOMPARE(ids.first(), QStringLiteral("viewer.desktop")); // the default first
    QVERIFY(ids.contains(QStringLiteral("editor.desktop")));
    // Paint handles only image/png; Gone is Hidden and so left out.
    QVERIFY(!ids.contains(QStringLiteral("paint.desktop")));
    QVERIFY(!ids.contains(QStringLiteral("hidden.desktop")));

    // The menu: shown applications by main category in menu order, the others last.
    desktopFile("game.desktop", "[Desktop Entry]\nType=Application\nName=Chess\nExec=chess\nCategories=Game;\n");
    desktopFile("nomenu.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nExec=helper\nNoDisplay=true\n"
                                  "Categories=Game;\n");
    desktopFile("tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nCategories=Qt;Utility;\n");
    // Dropping /usr/share here keeps the system's applications out of the menu compared below.
    qputenv("XDG_DATA_DIRS", data.toUtf8()); // only ours
    QStringList menu;
    for (const auto &[category, app] : DesktopApps::menuApps())
        menu << category + QLatin1Char('/') + app.name;
    // Chess sits under Game, Tool under Utility with Qt not taken as a main category, Helper is
    // left out for NoDisplay, and the applications without Categories follow with an empty
    // category, ordered by name.
    QCOMPARE(menu, (QStringList{"Game/Chess", "Utility/Tool", "/Editor", "/Paint", "/Viewer"}));
    // Puts back the search path used earlier in this test.
    qputenv("XDG_DATA_DIRS", (data + QStringLiteral(":/usr/share")).toUtf8());
}

void TestLaunch::folderIsADirectory()
{
    // The file manager for a folder is looked up by this type, whatever the name says.
    const std::string folder = m_dir + "/photo.jpg";
    // A folder named like an image file.
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    QCOMPARE(DesktopApps::mimeTypeOf(folder), QStringLiteral("inode/directory"));
}

void TestLaunch::runningPrograms()
{
    const QStringList names = Launch::RunningProgramsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(names.contains(QStringLiteral("tst_launch"))); // argv[0]'s file name, not cut like comm
    QVERIFY(!names.contains(QStringLiteral("kthreadd")));  // kernel threads are left out
}

void TestLaunch::xrandrModes()
{
    const QString text = QStringLiteral(
        "Screen 0: minimum 320 x 200, current 1920 x 1080, maximum 16384 x 16384\n"
        "eDP-1 disconnected (normal left inverted right x axis y axis)\n"
        "HDMI-1 connected primary 1920x1080+0+0 (normal left inverted right x axis y axis) 527mm x 296mm\n"
        "   1920x1080     60.00*+  50.00    59.94  \n"
        "   1280x1024     60.02  \n"
        "   1280x720      60.00    50.00  \n"
        "   1280x720i     60.00  \n"
        "   800x600       60.32  \n"
        "DP-1 connected 1024x768+1920+0 (normal) 0mm x 0mm\n"
        "   1024x768      60.00* \n");
    // Starts at -2 so the test sees that the parser writes current.
    int current = -2;
    QString output;
    // The given 24 becomes every mode's bit depth; only the modes under HDMI-1 are taken, and the
    // interlaced 1280x720i is left out.
    const std::vector<DisplayMode> modes = Launch::ParseXrandrModes(text, 24, current, output);
    QCOMPARE(output, QStringLiteral("HDMI-1"));
    QStringList got;
    for (const DisplayMode &m : modes)
        got << QStringLiteral("%1 x %2 x %3").arg(m.width).arg(m.height).arg(m.bits);
    QCOMPARE(got, (QStringList{"1920 x 1080 x 24", "1280 x 1024 x 24", "1280 x 720 x 24", "800 x 600 x 24"}));
    // current is the index in modes of the size marked with *, here 1920x1080 at 0.
    QCOMPARE(current, 0);

    Launch::ParseXrandrModes(QStringLiteral("Can't open display\n"), 24, current, output);
    // Text without any output lines sets current to -1 and clears output.
    QCOMPARE(current, -1);
    QVERIFY(output.isEmpty());
}

QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
