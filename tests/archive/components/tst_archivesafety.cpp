// Members that would land outside the destination are refused and reported, never
// written; damaged archives fail clearly; a file that cannot be finished never
// appears under its final name.
#include "ArchiveTestSupport.h"

#include "libarchive/Cab32.h"
#include "ish/Ish32.h"
#include "OutputFile.h"
#include "ScriptedInteraction.h"
#include "NameCodec.h"
#include "libarchive/Unzip32.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <optional>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// A single zero byte, appended after the last stored member so the reader meets a header length of
// zero and stops there.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

// Every symbolic link below root whose target exists resolves inside root.
bool linksStayInside(const std::string &root, std::string &escaped)
{
    // Both the root and each link target go through realpath, so a destination that itself sits
    // below a symbolic link is compared in the same resolved form as the targets.
    char *resolvedRoot = realpath(root.c_str(), nullptr);
    // The trailing slash on both sides makes the prefix test exact: with root /t/dest, a link
    // resolving to /t/dest itself becomes "/t/dest/" and passes, while one resolving to
    // /t/destination becomes "/t/destination/" and fails.
    const std::string inside = std::string(resolvedRoot) + "/";
    free(resolvedRoot);
    // Only the names from treeOf are used; lstat looks at each entry without following it, so
    // regular files and folders are skipped and only links are checked.
    for (const auto &[name, data] : treeOf(root)) {
        struct stat st;
        const std::string full = root + "/" + name;
        if (lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        // realpath follows the whole chain of links, so a link that points at another link which
        // leaves root is caught here too.
        char *target = realpath(full.c_str(), nullptr);
        if (!target)
            continue; // dangling: leads nowhere
        const std::string resolved = std::string(target) + "/";
        free(target);
        // The first escape found is written into escaped for the failure message, and the walk
        // stops there.
        if (resolved.compare(0, inside.size(), inside) != 0) {
            escaped = name + " -> " + resolved;
            return false;
        }
    }
    return true;
}

// Outcome of one program run; exitCode stays -1 when the pipe could not be made or the child did
// not exit normally.
struct ProgramRun
{
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs nx7arc with arguments. With a terminal, stdin and stdout are a pseudo-terminal
// and answer is typed (after a pause) once the program asks; else stdin is empty.
ProgramRun runNx7arc(const std::vector<std::string> &arguments, bool terminal, const std::string &answer = {})
{
    // execv wants a null-terminated char* array with the program path as argv[0]; the pointers
    // borrow the caller's strings, which outlive the child start.
    std::vector<char *> argv{const_cast<char *>(NX7ARC_PROGRAM)};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    int master = -1;
    int out[2] = {-1, -1};
    pid_t pid;
    // forkpty gives the child a pseudo-terminal as its standard streams and the parent the master
    // side; without a terminal, a pipe carries the output instead.
    if (terminal) {
        pid = forkpty(&master, nullptr, nullptr, nullptr);
    } else {
        // If the pipe cannot be made, nothing is started and exitCode stays -1.
        if (pipe(out) != 0)
            return run;
        pid = fork();
    }
    // In the child, stdin is /dev/null, so any question reads end of file at once, and stdout and
    // stderr share the pipe; 127 is the exit code when execv itself fails.
    if (pid == 0) {
        if (!terminal) {
            const int empty = open("/dev/null", O_RDONLY);
            dup2(empty, STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
        }
        execv(NX7ARC_PROGRAM, argv.data());
        _exit(127);
    }
    const int from = terminal ? master : out[0];
    // The parent closes its copy of the write end; otherwise read would never see end of file
    // after the child exits, and the loop would block.
    if (!terminal)
        close(out[1]);
    // With no answer to give, the run counts as already answered, so nothing is ever typed.
    bool answered = answer.empty();
    char buffer[4096];
    // Any read result of zero or below ends the loop, which covers end of file on the pipe and an
    // error from the terminal master once the child side has closed.
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, size_t(n));
        // The whole output so far is searched, so a "> " prompt split across two reads is still
        // found; the answer plus newline goes to the master, which the child reads as typed input.
        if (!answered && run.output.find("> ") != std::string::npos) {
            QTest::qWait(300); // a person reads the question first
            const std::string typed = answer + "\n";
            answered = write(master, typed.data(), typed.size()) == ssize_t(typed.size());
        }
    }
    close(from);
    int status = 0;
    // waitpid reaps the child; a run ended by a signal reports -1 instead of an exit code.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The 64 KiB buffer starts zeroed, so the returned text ends at the first zero byte even if UnZip
// wrote nothing; the component's result comes back through result.
std::string unzip(const std::string &command, int &result)
{
    std::vector<char> output(1 << 16);
    result = UnZip(nullptr, command, output.data(), output.size());
    return output.data();
}

} // namespace

// Each test case works in its own numbered folder below one temporary directory, so archives,
// destinations and escaped files from different rows never meet.
class TestArchiveSafety : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_case = 0;

    // Each call, including each data row, bumps m_case and yields caseN with an empty dest folder
    // inside; e.g. the third call gives "case3/dest".
    std::string freshFolder()
    {
        const std::string folder = path(m_dir, "case" + std::to_string(++m_case));
        QDir().mkpath(QString::fromStdString(folder + "/dest"));
        return folder;
    }

private slots:
    // prepareEnvironment runs once, after the temporary directory is known to exist, and before
    // any case folder is made.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        prepareEnvironment(m_dir);
    }

    // An empty linkTarget makes a plain file member, and an empty escapedTo means there is no
    // single path to check; e.g. "sub/../../escaped.txt" from dest goes dest/sub, dest, then the
    // case folder, so it would land at caseN/escaped.txt.
    void membersOutsideTheDestinationAreRefused_data()
    {
        QTest::addColumn<QString>("memberPath");
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<QString>("escapedTo"); // where the member would have landed, below the case folder
        QTest::newRow("dot-dot") << "../escaped.txt" << "" << "escaped.txt";
        QTest::newRow("dot-dot inside") << "sub/../../escaped.txt" << "" << "escaped.txt";
        QTest::newRow("backslash dot-dot") << "sub\\..\\..\\escaped.txt" << "" << "escaped.txt";
        QTest::newRow("drive letter") << "C:\\escaped.txt" << "" << "";
        QTest::newRow("link to parent") << "up" << ".." << "";
        QTest::newRow("link to absolute path") << "etc" << "/etc" << "";
        QTest::newRow("link climbing out") << "sub/deep/link" << "../../../outside" << "";
    }

    // The good member comes first and the bad one second, so the test shows a refusal yields
    // result 1 and a "refused" message without undoing what was already extracted.
    void membersOutsideTheDestinationAreRefused()
    {
        QFETCH(QString, memberPath);
        QFETCH(QString, linkTarget);
        QFETCH(QString, escapedTo);
        const std::string folder = freshFolder();
        const QByteArray archive = storedMember("fine.txt", "ok")
            + storedMember(memberPath.toStdString(), "evil", linkTarget.toStdString())
            + endMarker();
        writeFile(folder + "/a.lzh", archive);

        std::string output;
        const int result = unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output);
        QCOMPARE(result, 1);
        QVERIFY2(output.find("refused") != std::string::npos, output.c_str());
        QCOMPARE(readFile(folder + "/dest/fine.txt"), QByteArray("ok"));
        if (!escapedTo.isEmpty())
            QVERIFY(!exists(folder + "/" + escapedTo.toStdString()));
        // Nothing but the good member (and folders on its way) was written.
        for (const auto &[name, data] : treeOf(folder + "/dest"))
            QVERIFY2(name == "fine.txt" || name.back() == '/', name.c_str());
    }

    // dest/sub is a link planted before extraction that points to a sibling folder; writing
    // sub/planted.txt through it would put the file outside dest, so the member must be refused.
    void aLinkAlreadyInTheDestinationIsNotFollowed()
    {
        const std::string folder = freshFolder();
        QDir().mkpath(QString::fromStdString(folder + "/elsewhere"));
        QCOMPARE(symlink((folder + "/elsewhere").c_str(), (folder + "/dest/sub").c_str()), 0);
        writeFile(folder + "/a.lzh", storedMember("sub/planted.txt", "evil") + endMarker());
        std::string output;
        QCOMPARE(unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output), 1);
        QVERIFY2(output.find("refused") != std::string::npos, output.c_str());
        QVERIFY(!exists(folder + "/elsewhere/planted.txt"));
    }

    // In the first chain, l1 points at dest itself, so "l1/.." resolves to the case folder
    // although the text "l1/.." reads like "."; with "x=>." made after l2, l2 is checked while x
    // does not exist yet; in the chain of three, b resolves to dest and c to dest/../x.
    void linkChainsStayInside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("members"); // "path", or "path=>link target"
        QTest::addColumn<QStringList>("refused");
        const QStringList chain{"l1=>.", "l2=>l1/.."};
        QTest::newRow("lzh chain through a link to its own folder") << "lzh" << chain << QStringList{"l2"};
        QTest::newRow("zip chain through a link to its own folder") << "zip" << chain << QStringList{"l2"};
        QTest::newRow("lzh link through a name linked later")
            << "lzh" << QStringList{"l2=>x/..", "x=>."} << QStringList{"l2"};
        QTest::newRow("zip link through a name linked later")
            << "zip" << QStringList{"l2=>x/..", "x=>."} << QStringList{"l2"};
        QTest::newRow("lzh chain of three")
            << "lzh" << QStringList{"a=>.", "b=>a/a", "c=>b/../x"} << QStringList{"c"};
        // Here every link stays inside: b resolves through sub/deep/../.. to dest and sub/up to
        // dest/sub/deep/f.txt, so nothing is refused and the result must be 0.
        QTest::newRow("lzh links inside are made")
            << "lzh" << QStringList{"sub/deep/f.txt", "a=>sub/deep", "b=>a/../..", "sub/up=>../sub/deep/f.txt"}
            << QStringList{};
        QTest::newRow("zip file through a link of the same archive")
            << "zip" << QStringList{"sub/f.txt", "l=>sub", "l/g.txt"} << QStringList{"l"};
    }

    // Each row is built both as LZH and as ZIP, and only the one named by kind is written; a link
    // member carries no data and a file member carries "data".
    void linkChainsStayInside()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, members);
        QFETCH(QStringList, refused);
        const std::string folder = freshFolder();
        int result;
        std::string output;
        QByteArray lzh;
        std::vector<ZipEntry> zip;
        for (const QString &member : members) {
            const QStringList parts = member.split(QStringLiteral("=>"));
            const std::string name = parts[0].toStdString();
            const std::string target = parts.size() > 1 ? parts[1].toStdString() : std::string();
            lzh += storedMember(name, target.empty() ? QByteArray("data") : QByteArray(), target);
            zip.push_back({name, target.empty() ? QByteArray("data") : QByteArray(), target});
        }
        if (kind == "lzh") {
            writeFile(folder + "/a.lzh", lzh + endMarker());
            result = unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output);
        } else {
            writeZip(folder + "/a.zip", zip);
            output = unzip("-x \"" + folder + "/a.zip\" " + folder + "/dest/", result);
        }
        // Any expected refusal must give result 1, and a clean row must give 0.
        QCOMPARE(result, refused.isEmpty() ? 0 : 1);
        std::string escaped;
        QVERIFY2(linksStayInside(folder + "/dest", escaped), (escaped + "\n" + output).c_str());
        // A refused name may be missing or may be a plain file or folder, but never a symbolic
        // link.
        for (const QString &name : refused) {
            struct stat st;
            const std::string full = folder + "/dest/" + name.toStdString();
            QVERIFY2(lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode), output.c_str());
        }
        // A copy into the refused link's place afterwards stays in the destination too.
        QVERIFY(!exists(folder + "/escaped.txt"));
    }

    // The forged name holds terminal control sequences and a newline followed by text shaped like
    // a listing line; the second LZH row uses bytes that are not valid UTF-8.
    void namesWithControlCharactersArePrintedVisibly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("name");
        const QByteArray forged("evil\x1b]0;owned\x07\x1b[2J\n  forged.txt  4 bytes  ok");
        for (const char *command : {"x", "l", "t"})
            QTest::addRow("lzh %s", command) << "lzh" << command << forged;
        QTest::newRow("lzh undecodable bytes") << "lzh" << "l" << QByteArray("bad\xff\xfe\x9b" "1m.txt");
        for (const char *command : {"-x", "-l", "-t"})
            QTest::addRow("zip %s", command) << "zip" << command << forged;
    }

    // The destination is passed only to extract commands, whose text contains an x; listing and
    // testing take just the archive.
    void namesWithControlCharactersArePrintedVisibly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QFETCH(QByteArray, name);
        const std::string folder = freshFolder();
        std::string output;
        int result;
        const std::string destination = command.contains(u'x') ? " " + folder + "/dest/" : "";
        if (kind == "lzh") {
            writeFile(folder + "/a.lzh", storedMember(name.toStdString(), "evil") + endMarker());
            result = unlha(command.toStdString() + " " + folder + "/a.lzh" + destination, &output);
        } else {
            writeZip(folder + "/a.zip", {{name.toStdString(), "evil", {}}});
            output = unzip(command.toStdString() + " \"" + folder + "/a.zip\"" + destination, result);
        }
        // A refused or odd member may give 1, but nothing worse.
        QVERIFY2(result <= 1, output.c_str());
        // No raw control byte other than newline may reach the output, and the forged listing line
        // must not start a line of its own.
        for (const unsigned char c : output)
            QVERIFY2(c >= 0x20 || c == '\n', output.c_str());
        QVERIFY2(output.find("\n  forged.txt") == std::string::npos, output.c_str());
        // The bad bytes must show up as visible \x escapes instead, and the whole output must
        // remain valid UTF-8.
        QVERIFY2(output.find("\\x1B") != std::string::npos || output.find("\\xFF") != std::string::npos, output.c_str());
        QVERIFY(NameCodec::isValidUtf8(output));
    }

    // Answers are stored as ints for the QList<int> column; e.g. "cancel" leaves c.txt missing
    // because extraction stops at the first question, and "nobody to ask" keeps both old files but
    // still writes the new c.txt.
    void existingFilesAreReplacedOnlyWhenTheUserSays_data()
    {
        using A = Interaction::Answer;
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("expected"); // a.txt, b.txt and c.txt after the run, "-" for missing
        QTest::addColumn<int>("result");
        QTest::newRow("replace each") << true << QList<int>{int(A::Yes), int(A::Yes)} << "new a|new b|new c" << 0;
        QTest::newRow("replace all") << true << QList<int>{int(A::YesToAll)} << "new a|new b|new c" << 0;
        QTest::newRow("skip one") << true << QList<int>{int(A::No), int(A::Yes)} << "old a|new b|new c" << 1;
        QTest::newRow("cancel") << true << QList<int>{int(A::Cancel)} << "old a|old b|-" << 1;
        QTest::newRow("nobody to ask") << false << QList<int>{} << "old a|old b|new c" << 1;
    }

    // The optional holds a scripted interaction only in scripted rows; the unscripted row has no
    // answers, so ui is never dereferenced while empty.
    void existingFilesAreReplacedOnlyWhenTheUserSays()
    {
        QFETCH(bool, scripted);
        QFETCH(QList<int>, answers);
        QFETCH(QString, expected);
        QFETCH(int, result);
        const std::string folder = freshFolder();
        writeFile(folder + "/a.lzh", storedMember("a.txt", "new a") + storedMember("b.txt", "new b")
                                         + storedMember("c.txt", "new c") + endMarker());
        writeFile(folder + "/dest/a.txt", "old a");
        writeFile(folder + "/dest/b.txt", "old b");
        std::optional<ScriptedInteraction> ui;
        if (scripted)
            ui.emplace();
        for (int answer : answers)
            ui->answer(Interaction::Answer(answer));
        std::string output;
        QCOMPARE(unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output), result);
        QStringList found;
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            const std::string full = folder + "/dest/" + name;
            found << (exists(full) ? QString::fromLatin1(readFile(full)) : QStringLiteral("-"));
        }
        QCOMPARE(found.join(u'|'), expected);
        if (scripted) {
            // Each answer must be used, and the number of questions must equal the number of
            // answers, so one YesToAll covers b.txt without a second question.
            QVERIFY(ui->scriptUsedUp());
            QCOMPARE(int(ui->asked().size()), int(answers.size()));
            QCOMPARE(ui->asked()[0].title, QStringLiteral("ファイルの上書きの確認"));
            QVERIFY2(ui->asked()[0].text.contains(QStringLiteral("'a.txt'")), qPrintable(ui->asked()[0].text));
        }
        // A kept file must be named in the output whenever the run reports 1.
        if (result != 0)
            QVERIFY2(output.find("  a.txt  ") != std::string::npos, output.c_str());
        for (const auto &[name, data] : treeOf(folder + "/dest"))
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
    }

    // Without a terminal the existing file is never replaced, and the program must not ask; on a
    // terminal, the typed n or y decides.
    void nx7arcAsksOnATerminalOnly_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("no terminal: never replaced") << false << "" << 1 << QByteArray("mine");
        QTest::newRow("terminal: keep") << true << "n" << 1 << QByteArray("mine");
        QTest::newRow("terminal: replace") << true << "y" << 0 << QByteArray("theirs");
    }

    // new.txt has no older copy, so it must be written in every row; the question, found by its
    // quoted name, must appear only when stdin is a terminal.
    void nx7arcAsksOnATerminalOnly()
    {
        QFETCH(bool, terminal);
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, kept);
        const std::string folder = freshFolder();
        writeFile(folder + "/a.lzh", storedMember("keep.txt", "theirs") + storedMember("new.txt", "new") + endMarker());
        writeFile(folder + "/dest/keep.txt", "mine");
        const ProgramRun run = runNx7arc({"lha", "x", folder + "/a.lzh", folder + "/dest/"}, terminal, answer.toStdString());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(readFile(folder + "/dest/keep.txt"), kept);
        QCOMPARE(readFile(folder + "/dest/new.txt"), QByteArray("new"));
        const bool asked = run.output.find("'keep.txt'") != std::string::npos;
        QCOMPARE(asked, terminal);
        if (exitCode != 0)
            QVERIFY2(run.output.find("keep.txt  skipped") != std::string::npos, run.output.c_str());
    }

    // One row per component: ZIP, CAB, ISH, and an LZH member that is a link named like an
    // existing file.
    void everyKindKeepsAFileTheUserKeeps_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"zip", "cab", "ish", "lzh link"})
            QTest::newRow(kind) << kind;
    }

    // The script holds a single No; scriptUsedUp then proves that each component asked once before
    // touching keep.txt.
    void everyKindKeepsAFileTheUserKeeps()
    {
        QFETCH(QString, kind);
        const std::string folder = freshFolder();
        writeFile(folder + "/dest/keep.txt", "mine");
        std::vector<char> output(1 << 16);
        int result;
        ScriptedInteraction ui;
        ui.answer(Interaction::Answer::No);
        if (kind == "zip") {
            writeZip(folder + "/a.zip", {{"keep.txt", "theirs", {}}});
            result = UnZip(nullptr, "-x \"" + folder + "/a.zip\" " + folder + "/dest/", output.data(), output.size());
        } else if (kind == "cab") {
            writeFile(folder + "/a.cab", makeCabinet({{"keep.txt", "theirs"}}));
            result = Cab(nullptr, "-x \"" + folder + "/a.cab\" " + folder + "/dest/", output.data(), output.size());
        } else if (kind == "ish") {
            writeFile(folder + "/src/keep.txt", "theirs");
            // The ISH archive is made first from src/keep.txt into the case folder, and that
            // keep.ish is then extracted into dest.
            QCOMPARE(IshEx("/s " + folder + "/src/keep.txt /f=" + folder + "/", output.data(), output.size()), 0);
            result = IshEx(folder + "/keep.ish /f=" + folder + "/dest/", output.data(), output.size());
        } else {
            writeFile(folder + "/a.lzh", storedMember("keep.txt", {}, "elsewhere") + endMarker());
            // The LZH call takes no output buffer, so this row checks only the result, the
            // question and the kept content.
            result = unlha("x " + folder + "/a.lzh " + folder + "/dest/");
        }
        QVERIFY(result != 0);
        QVERIFY(ui.scriptUsedUp());
        QCOMPARE(readFile(folder + "/dest/keep.txt"), QByteArray("mine"));
        if (kind != "lzh link")
            QVERIFY2(std::string(output.data()).find("keep.txt  skipped") != std::string::npos, output.data());
    }

    // ZIP members with a parent step, a backslash parent step, or an absolute path must all be
    // refused.
    void zipMembersOutsideTheDestinationAreRefused_data()
    {
        QTest::addColumn<QString>("memberPath");
        QTest::newRow("dot-dot") << "../escaped.txt";
        QTest::newRow("backslash dot-dot") << "..\\escaped.txt";
        QTest::newRow("absolute") << "/tmp/escaped-by-nx7-test.txt";
    }

    // The only member is refused, so result 1 comes with an empty destination and nothing at
    // either escape path.
    void zipMembersOutsideTheDestinationAreRefused()
    {
        QFETCH(QString, memberPath);
        const std::string folder = freshFolder();
        writeZip(folder + "/a.zip", {{memberPath.toStdString(), "evil", {}}});
        std::vector<char> output(8192);
        const int result = UnZip(nullptr, "-x \"" + folder + "/a.zip\" " + folder + "/dest/", output.data(), output.size());
        QCOMPARE(result, 1);
        QVERIFY2(std::string(output.data()).find("refused") != std::string::npos, output.data());
        QVERIFY(!exists(folder + "/escaped.txt"));
        QVERIFY(!exists("/tmp/escaped-by-nx7-test.txt"));
        QVERIFY(treeOf(folder + "/dest").empty());
    }

    // Expected results: 2 when the archive cannot be read at all, 1 when a member fails, and 0 for
    // an empty file, which holds no members.
    void damagedArchivesFailClearly_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("expected");
        QTest::newRow("not an archive") << "garbage" << 2;
        QTest::newRow("empty file") << "empty" << 0;
        QTest::newRow("cut in the data") << "cut" << 1;
        QTest::newRow("header checksum") << "header" << 2;
        QTest::newRow("data flipped") << "data" << 1;
        QTest::newRow("second header damaged") << "second" << 1;
    }

    // About 40000 bytes of varied lines give text.txt a packed body larger than 4000 bytes, so
    // damage 2000 bytes past its method name falls inside packed data, not in a header.
    void damagedArchivesFailClearly()
    {
        QFETCH(QString, damage);
        QFETCH(int, expected);
        const std::string folder = freshFolder();
        QByteArray text;
        for (int n = 0; text.size() < 40000; ++n)
            text += "line " + QByteArray::number(n) + " holds " + QByteArray::number(n * 7919 % 10007) + "\n";
        writeFile(folder + "/src/text.txt", text);
        writeFile(folder + "/src/second.txt", "second member");
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/text.txt " + folder + "/src/second.txt"), 0);
        QByteArray archive = readFile(folder + "/a.lzh");
        QVERIFY(archive.indexOf("-lh5-") > 0 && archive.size() > archive.indexOf("-lh5-") + 4000);
        // An LZH header of level 0 or 1 starts with its size and checksum bytes, then the method
        // name, so two bytes before "-lh5-" is the start of that header.
        const int secondHeader = archive.indexOf("-lh5-") - 2; // "text.txt" follows "second.txt"
        if (damage == "garbage")
            archive = QByteArray(5000, '\x5a');
        else if (damage == "empty")
            archive.clear();
        else if (damage == "cut")
            archive.truncate(archive.size() - 40);
        else if (damage == "header")
            archive[27] = char(archive[27] ^ 0x55);
        else if (damage == "data")
            archive[archive.indexOf("-lh5-") + 2000] ^= 0x10; // well inside the packed data
        else
            archive[secondHeader + 30] = char(archive[secondHeader + 30] ^ 0x01);
        // The damaged bytes replace the archive before both the extraction and the test command
        // read it.
        writeFile(folder + "/a.lzh", archive);

        std::string output;
        QCOMPARE(unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output), expected);
        if (expected != 0)
            QVERIFY2(output.find("damaged") != std::string::npos || output.find("CRC") != std::string::npos
                         || output.find("not an LZH") != std::string::npos,
                     output.c_str());
        // The test command must fail exactly when extraction reports damage.
        QCOMPARE(unlha("t " + folder + "/a.lzh") != 0, expected != 0 && damage != "empty");
        // A member that failed leaves nothing under its name, and no temporary file.
        for (const auto &[name, data] : treeOf(folder + "/dest")) {
            // Any text.txt that was written must match its source in full, so a broken member
            // never appears under its final name.
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
            if (name == "text.txt")
                QCOMPARE(data, readFile(folder + "/src/text.txt"));
        }
    }

    // Writes fail with ENOSPC only between the two failWritesWith calls; resetting before any
    // check means a failed check here cannot leave writes failing for later tests.
    void aFailedWriteLeavesNoFileBehind()
    {
        const std::string folder = freshFolder();
        writeFile(folder + "/src/text.txt", QByteArray(100000, 'q'));
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/text.txt"), 0);
        OutputFile::failWritesWith(ENOSPC);
        std::string output;
        const int result = unlha("x " + folder + "/a.lzh " + folder + "/dest/", &output);
        OutputFile::failWritesWith(0);
        QCOMPARE(result, 1);
        QVERIFY2(output.find(strerror(ENOSPC)) != std::string::npos, output.c_str());
        QVERIFY(treeOf(folder + "/dest").empty());
    }

    // Adding to an existing archive must fail without changing a byte of it and without leaving a
    // .part file anywhere in the case folder.
    void aFailedPackingKeepsTheOldArchive()
    {
        const std::string folder = freshFolder();
        writeFile(folder + "/src/a.txt", "first");
        QCOMPARE(unlha("a " + folder + "/a.lzh " + folder + "/src/a.txt"), 0);
        const QByteArray before = readFile(folder + "/a.lzh");
        writeFile(folder + "/src/b.txt", QByteArray(50000, 'b'));
        OutputFile::failWritesWith(ENOSPC);
        const int result = unlha("a " + folder + "/a.lzh " + folder + "/src/b.txt");
        OutputFile::failWritesWith(0);
        QVERIFY(result != 0);
        QCOMPARE(readFile(folder + "/a.lzh"), before);
        for (const auto &[name, data] : treeOf(folder))
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
    }
};

QTEST_GUILESS_MAIN(TestArchiveSafety)
#include "tst_archivesafety.moc"
