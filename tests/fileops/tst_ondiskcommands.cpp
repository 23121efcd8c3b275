// The rename, arrange, case, attribute, sort and backup commands on the shown folder:
// what the user is asked and told, what the disk holds afterwards, the re-read flag.
#include "AttributeCommands.h"
#include "BatchChange.h"
#include "FileIo.h"
#include "FileList.h"
#include "FileOperate.h"
#include "FolderBackup.h"
#include "RenameCommands.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "SortCommand.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"
#include "helperlib/HelperLib.h"

#include <QTest>
#include <algorithm>
#include <linux/msdos_fs.h>
#include <sys/stat.h>

using namespace MiscB;
using Answer = Interaction::Answer;

namespace {

// The contents of the files of a tree, whatever their names: nothing lost, nothing doubled.
std::multiset<std::string> contents(const std::string &root)
{
    // Each file's content goes into a multiset, so duplicates are counted; comparing the result
    // before and after a command shows that no file was lost, doubled or overwritten, whatever the
    // new names are.
    std::multiset<std::string> found;
    for (const auto &[path, content] : SnapshotTree(root).files)
        found.insert(content);
    return found;
}

// Walks the shown list from index 0 and keeps only the entries whose EntryKind is 0, so the names
// come out in the same order the list holds them.
std::vector<std::string> filesInListOrder()
{
    std::vector<std::string> names;
    for (int i = 0; i < MainB::Files().count(); ++i) {
        if (MainB::EntryKind(i) == 0)
            names.push_back(MainB::Files().entry(i).name);
    }
    return names;
}

// lstat examines a link itself rather than its target; on failure `st` stays zero-initialised, so
// a mode check then sees no permission bits at all.
struct stat statOf(const std::string &path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

} // namespace

// Each test starts from `init`, which creates a fresh scratch folder holding "here" and the empty
// folder "here/sub"; `show` fills "here" with files and makes it the shown folder.
class TestOnDiskCommands : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // Owned by the fixture and reset in `cleanup` only after the shown folder has moved off it.
    std::unique_ptr<ScratchFolder> m_scratch;
    std::string m_here;

    // Every file gets the content "content of <name>", so a later content check can tell which
    // original file a renamed one came from; ShowFolder runs after the writes so the list includes
    // them.
    void show(std::initializer_list<const char *> files)
    {
        for (const char *name : files)
            WriteFile(m_here + "/" + name, std::string("content of ") + name);
        ShowFolder(m_here);
    }

private slots:
    void init()
    {
        // Settings go back to defaults for every test, so values such as oConf or oBackup set by
        // one test do not carry over into the next.
        RegB::Settings() = SettingsStore();
        m_scratch = std::make_unique<ScratchFolder>();
        m_here = m_scratch->path() + "/here";
        ::mkdir(m_here.c_str(), 0755);
        ::mkdir((m_here + "/sub").c_str(), 0755);
    }
    void cleanup()
    {
        // The scratch root is shown before `m_scratch` is reset, so the shown folder never points
        // at a tree that has just been deleted.
        ShowFolder(m_scratch->path());
        m_scratch.reset();
    }

    // `after` lists paths relative to "here", with folders marked by a trailing "/", sorted so it
    // can be compared with the tree found on disk.
    void rename_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("typed"); // empty: the input is cancelled
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reRead");
        // The tree as it stands when no rename takes place.
        const QStringList untouched{"a.txt", "b.txt", "sub/"};
        QTest::newRow("new name") << "a.txt" << "new.txt" << QStringList{"b.txt", "new.txt", "sub/"} << "" << true;
        QTest::newRow("folder") << "sub" << "sub2" << QStringList{"a.txt", "b.txt", "sub2/"} << "" << true;
        // A typed name that contains a slash moves the file into "sub" instead of renaming it in
        // place.
        QTest::newRow("into a folder") << "a.txt" << "sub/a.txt" << QStringList{"b.txt", "sub/", "sub/a.txt"} << "" << true;
        // A name already in use produces a critical message quoting the cursor's name, leaves both
        // files as they were and asks for no re-read.
        QTest::newRow("name taken") << "a.txt" << "b.txt" << untouched
                                    << QString::fromUtf8("既に同名のファイルが存在しています。\n\n'a.txt'") << false;
        // Typing the name the file already has changes nothing, shows no message and asks for no
        // re-read.
        QTest::newRow("same name") << "a.txt" << "a.txt" << untouched << "" << false;
        QTest::newRow("cancelled") << "a.txt" << "" << untouched << "" << false;
    }
    void rename()
    {
        QFETCH(QString, cursor);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        QFETCH(bool, reRead);
        show({"a.txt", "b.txt"});
        // The cursor is placed by name through IndexOf, so the test does not depend on the sort
        // order of the list.
        MainB::Files().cursor = IndexOf(cursor.toStdString());
        // Answers are scripted before the command runs; the command consumes them as it asks.
        ScriptedInteraction ui;
        if (typed.isEmpty())
            ui.cancelInput();
        else
            ui.typeText(typed);

        RenameCommand();

        // The first question is the input box, with the current name filled in as its initial
        // text.
        QCOMPARE(ui.asked().at(0).title, QStringLiteral("ﾘﾈｰﾑ"));
        QCOMPARE(ui.asked().at(0).initial, cursor);
        // Files and folders are merged into one sorted list, with folders given a trailing "/", so
        // a single comparison covers both kinds.
        const TreeSnapshot tree = SnapshotTree(m_here);
        QStringList found;
        for (const auto &[path, content] : tree.files)
            found << QString::fromStdString(path);
        for (const std::string &folder : tree.folders)
            found << QString::fromStdString(folder) + "/";
        found.sort();
        QCOMPARE(found, after);
        // The two original contents are still present exactly once, so the rename neither dropped
        // nor replaced a file.
        QCOMPARE(contents(m_here), (std::multiset<std::string>{"content of a.txt", "content of b.txt"}));
        QCOMPARE(ui.criticalTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // ReRead reports whether the command asked for the shown list to be read again.
        QCOMPARE(ReRead(), reRead);
    }

    void renameAsksNothingOnDotDot()
    {
        show({"a.txt"});
        // On ".." the command must return before it asks for anything.
        MainB::Files().cursor = IndexOf("..");
        ScriptedInteraction ui;
        RenameCommand();
        QVERIFY(ui.asked().empty());
    }

    void arrangeNumbersFilesInListOrder()
    {
        show({"b.txt", "a.jpg", "plain"});
        // The order is captured before the command runs, because numbering follows the list order
        // and the renames change the list.
        const std::vector<std::string> order = filesInListOrder();
        ScriptedInteraction ui;
        ui.typeText("IMG");

        QVERIFY(ArrangeWithPrefix());

        QVERIFY(ReRead());
        // The status text is set while the command works and is cleared with an empty string at
        // the end.
        QCOMPARE(ui.statusTexts(), QStringList({QStringLiteral("File Arranging..."), QString()}));
        QVERIFY(ui.criticalTexts().isEmpty());
        // The expected name is the prefix, "00", the index and the original extension: if order[1]
        // is "a.jpg" it becomes "IMG001.jpg", and "plain" has no extension, so it becomes "IMG00"
        // followed by its index with no dot. The literal "00" only fits indexes below 10, which
        // holds for three files.
        for (size_t i = 0; i < order.size(); ++i) {
            std::string base, ext;
            SplitNameExt(order[i], base, ext);
            const std::string renamed = "IMG00" + std::to_string(i) + (ext.empty() ? "" : "." + ext);
            QCOMPARE(readFile(m_here + "/" + renamed), "content of " + order[i]);
        }
        QVERIFY(Exists(m_here + "/sub")); // folders keep their names
    }

    // From the 1001st file on the number wraps: those renames would land on taken
    // names and are skipped, never replacing a file, and the user is told how many.
    void arrangeWrapNeverReplaces()
    {
        // 1002 files named f0 to f1001, each holding its own number as content, so every file's
        // content is distinct.
        for (int i = 0; i < 1002; ++i)
            WriteFile(m_here + "/f" + std::to_string(i), std::to_string(i));
        ShowFolder(m_here);
        const std::multiset<std::string> before = contents(m_here);
        ScriptedInteraction ui;
        ui.typeText("P");

        // The command still returns true although some renames were skipped.
        QVERIFY(ArrangeWithPrefix());

        // An equal multiset proves that no skipped rename overwrote a numbered file.
        QCOMPARE(contents(m_here), before);
        QCOMPARE(ui.criticalTexts().size(), 1);
        // Only 1000 numbers are available, P000 to P999, so with 1002 files exactly 2 renames are
        // skipped; the single message opens with that count.
        QVERIFY(ui.criticalTexts().at(0).startsWith(QString::fromUtf8("2 個失敗しました。  Last Error = 17")));
        // The 1000th file took the last available number.
        QVERIFY(Exists(m_here + "/P999"));
    }

    void arrangeCancelled()
    {
        show({"a.txt"});
        ScriptedInteraction ui;
        ui.cancelInput();
        // A cancelled prefix input returns false, renames nothing and asks for no re-read.
        QVERIFY(!ArrangeWithPrefix());
        QVERIFY(Exists(m_here + "/a.txt"));
        QVERIFY(!ReRead());
    }

    // Names are raw bytes rather than QString, so bytes that are not UTF-8 reach the disk
    // unchanged.
    void changeCase_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QByteArrayList>("after");
        QTest::addColumn<QString>("message");
        // In the upper row the two leading non-ASCII bytes of the third name stay as they are, and
        // only the ASCII letters after them change case.
        QTest::newRow("upper") << true << QByteArrayList{"Mixed.Txt", "UP.TXT", "\x83\x41" "a.txt"}
                               << QByteArrayList{"MIXED.TXT", "UP.TXT", "\x83\x41" "A.TXT", "sub"} << "";
        QTest::newRow("lower") << false << QByteArrayList{"Mixed.Txt", "low.txt"}
                               << QByteArrayList{"low.txt", "mixed.txt", "sub"} << "";
        // Lowering "A.TXT" would land on the existing "a.txt", so both names stay and the message
        // quotes the one that could not change.
        QTest::newRow("the other spelling exists") << false << QByteArrayList{"a.txt", "A.TXT"}
                                                   << QByteArrayList{"A.TXT", "a.txt", "sub"}
                                                   << QString::fromUtf8("既に同名のファイルが存在しています。\n\n'A.TXT'");
    }
    void changeCase()
    {
        QFETCH(bool, upper);
        QFETCH(QByteArrayList, names);
        QFETCH(QByteArrayList, after);
        QFETCH(QString, message);
        // Each file holds its own name as content, so `contents` can tell the files apart.
        for (const QByteArray &name : names)
            WriteFile(m_here + "/" + name.toStdString(), name.toStdString());
        ShowFolder(m_here);
        const std::multiset<std::string> before = contents(m_here);
        ScriptedInteraction ui;

        ChangeCase(upper);

        std::vector<std::string> listed;
        // The directory is listed directly through systemFileIo so the names are compared byte for
        // byte, "sub" included; both lists are sorted because the listing order is not fixed.
        systemFileIo().listDirectory(m_here, listed);
        std::sort(listed.begin(), listed.end());
        std::vector<std::string> expected;
        for (const QByteArray &name : after)
            expected.push_back(name.toStdString());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed, expected);
        QCOMPARE(contents(m_here), before);
        QCOMPARE(ui.criticalTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(ui.statusTexts(), QStringList({QStringLiteral("FileName Changing..."), QString()}));
        QVERIFY(ReRead()); // also after a run that stopped midway
    }

    void scopeFlags_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("under");
        QTest::addColumn<bool>("noAttr");
        QTest::addColumn<unsigned>("flags");
        // Each row pins the exact number ScopeFlags returns for one combination of the four
        // booleans, so any change to its bit layout shows up here.
        QTest::newRow("one entry") << false << false << false << false << 0x50u;
        QTest::newRow("one entry, every item") << false << false << false << true << 0x70u;
        QTest::newRow("files of a folder") << false << true << false << false << 0x90u;
        QTest::newRow("the tree") << false << true << true << false << 0x10u;
        QTest::newRow("marked") << true << false << false << false << 0x11u;
        QTest::newRow("marked, every item") << true << true << true << true << 0x31u;
    }
    void scopeFlags()
    {
        QFETCH(bool, marked);
        QFETCH(bool, all);
        QFETCH(bool, under);
        QFETCH(bool, noAttr);
        QFETCH(unsigned, flags);
        QCOMPARE(ScopeFlags(marked, all, under, noAttr), flags);
    }

    void attributesOnMarkedFilesAndTheReport()
    {
        show({"a.txt", "b.txt", "c.txt"});
        // a.txt and c.txt are marked; b.txt is left unmarked as the control.
        MainB::Files().setMark(IndexOf("a.txt"), true);
        MainB::Files().setMark(IndexOf("c.txt"), true);
        const std::vector<std::string> files = filesInListOrder();
        // Since b.txt is the only unmarked file, the first name that is not b.txt is the first
        // marked one in list order.
        QCOMPARE(ShownEntry()->name, *std::find_if(files.begin(), files.end(), [](const std::string &name) {
            return name != "b.txt";
        })); // the first marked entry in list order
        ScriptedInteraction ui;

        // Applies read-only plus archive to the marked files only; a result of 0 is expected.
        const int result = ApplyAttributes(ScopeFlags(true, false, false, false), ATTR_RO | ATTR_ARCH);

        QCOMPARE(result, 0);
        // A zero result reports success, asks for a re-read and beeps once.
        QVERIFY(ReportBatchResult(result));
        QCOMPARE(ui.beeps(), 1);
        // Read-only clears every write bit (0222) on the marked files, while the unmarked b.txt
        // keeps its owner write bit.
        QVERIFY(!(statOf(m_here + "/a.txt").st_mode & 0222));
        QVERIFY(statOf(m_here + "/b.txt").st_mode & S_IWUSR);
        QVERIFY(!(statOf(m_here + "/c.txt").st_mode & 0222));
    }

    // `result` is handed to ReportBatchResult; `errCount` chooses whether the failure keeps its
    // item count.
    void failedChangeIsReported_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("errCount");
        QTest::addColumn<bool>("reRead");
        QTest::addColumn<QString>("message");
        // This result shows no message, asks for no re-read and does not beep.
        QTest::newRow("broken off") << 2001 << 0 << false << "";
        // The "%1" is replaced with the test folder's path at run time, because the folder's path
        // is not known when the table is built.
        QTest::newRow("a missing file") << 1 << 1 << true
                                        << QString::fromUtf8("1 個失敗しました。  Last Error = 2\n\n'%1/gone.txt'");
        // No item counted but a failure all the same: never shown as a success.
        QTest::newRow("nothing counted") << 1 << 0 << true << QString::fromUtf8("  Last Error = 2");
    }
    void failedChangeIsReported()
    {
        QFETCH(int, result);
        QFETCH(int, errCount);
        QFETCH(bool, reRead);
        QFETCH(QString, message);
        show({"gone.txt"});
        // The file is listed first and only then removed from disk, so the time-stamp run meets an
        // entry that no longer exists and returns 1.
        MainB::Files().cursor = IndexOf("gone.txt");
        ::unlink((m_here + "/gone.txt").c_str());
        ScriptedInteraction ui;
        QCOMPARE(ApplyTimeStamps(ScopeFlags(false, false, false, false), 0, 0, 0), 1);
        if (errCount == 0)
            HelperLib::KelSetFileTime(std::string(), 0, 0, 0, 0); // a run that counted nothing

        QCOMPARE(ReportBatchResult(result), reRead);

        // Only messages that quote a path carry the placeholder; the others are compared as
        // written.
        if (message.contains(QStringLiteral("%1")))
            message = message.arg(QString::fromStdString(m_here));
        QCOMPARE(ui.criticalTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A beep comes with a message and only then.
        QCOMPARE(ui.beeps(), message.isEmpty() ? 0 : 1);
    }

    // The folder here cannot store an order; oConf decides whether the user is asked before
    // sorting anyway.
    void sortWhereNoOrderIsStored_data()
    {
        QTest::addColumn<bool>("oConf");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("reRead");
        QTest::addColumn<QStringList>("messages");
        // Answering Yes goes ahead, asks for a re-read and reports the failure with the folder's
        // path.
        QTest::newRow("asked, yes") << false << QList<Answer>{Answer::Yes} << true << QStringList{"  Last Error = 95"};
        // Answering No stops before anything is done: no message and no re-read.
        QTest::newRow("asked, no") << false << QList<Answer>{Answer::No} << false << QStringList{};
        // With oConf set no question is asked, and the outcome is the same as for Yes.
        QTest::newRow("no questions") << true << QList<Answer>{} << true << QStringList{"  Last Error = 95"};
    }
    void sortWhereNoOrderIsStored()
    {
        QFETCH(bool, oConf);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, reRead);
        QFETCH(QStringList, messages);
        show({"b.txt", "a.txt"});
        RegB::Settings().oConf = oConf;
        ScriptedInteraction ui;
        for (Answer a : answers)
            ui.answer(a);

        // The command is still offered on such a folder; the problem only appears when it runs.
        QVERIFY(CanSortShownFolder());
        QCOMPARE(SortShownFolder(0, false), reRead);

        // Every scripted answer was consumed, so the question came exactly as often as it was
        // scripted.
        QVERIFY(ui.scriptUsedUp());
        // Every expected message ends with the folder's path, quoted after a blank line.
        for (QString &message : messages)
            message += QStringLiteral("\n\n'%1'").arg(QString::fromStdString(m_here));
        QCOMPARE(ui.criticalTexts(), messages);
        // Both files are still on disk after the sort attempt.
        QCOMPARE(SnapshotTree(m_here).files.size(), size_t(2));
    }

    void backupJobFile()
    {
        // Points at a file inside folders that do not exist yet, so the first load has to create
        // the folders as well as the file.
        RegB::Settings().oBackup = m_scratch->path() + "/conf/TAVS/NX7._UP";
        ScriptedInteraction ui;
        std::vector<RegB::BackupJob> jobs;

        // With no file present, the load returns false after creating one and telling the user.
        QVERIFY(!LoadBackupJobs(jobs));

        QCOMPARE(ui.asked().at(0).kind, QStringLiteral("notice"));
        QCOMPARE(ui.asked().at(0).text, QString::fromUtf8("ﾊﾞｯｸｱｯﾌﾟ情報ﾌｧｲﾙ '%1' を新規作成します。\r\n\r\n後で編集してください。")
                                           .arg(QString::fromStdString(RegB::Settings().oBackup)));
        // The new file holds only comment lines, each beginning with a quote mark: a header and a
        // commented-out sample job.
        QCOMPARE(readFile(RegB::Settings().oBackup),
                 std::string("'バックアップ情報\n\n'ﾃﾞｲﾘｰ ﾊﾞｯｸｱｯﾌﾟ HD->MO,/home/user/Work97,/media/user/MO\n"));
        // The load now succeeds, but a file of comments yields no job.
        QVERIFY(LoadBackupJobs(jobs)); // only comments: no job
        QVERIFY(jobs.empty());

        // Shift-JIS from older days; comments, lines without a comma, empty names or rests left out.
        WriteFile(RegB::Settings().oBackup, "'x\r\nWork,/a , /b \r\nNoComma\r\n,/c,/d\r\nName,\r\nOnly,/a\r\n"
                                            "\x83\x6f\x83\x62\x83\x4e,/e,/f\r\n");
        // Of the seven lines, the comment, "NoComma", ",/c,/d" with its empty name and "Name,"
        // with its empty rest are left out, which leaves Work, Only and the last line: 3 jobs.
        QVERIFY(LoadBackupJobs(jobs));
        QCOMPARE(jobs.size(), size_t(3));
        QCOMPARE(jobs[0].name, QStringLiteral("Work"));
        QCOMPARE(jobs[2].name, QString::fromUtf8("バック"));
        QString source, destination;
        // The rest "/a , /b " splits at the comma and both parts are trimmed, giving "/a" and
        // "/b".
        QVERIFY(RegB::SplitBackupRest(jobs[0].rest, source, destination));
        QCOMPARE(source, QStringLiteral("/a"));
        QCOMPARE(destination, QStringLiteral("/b"));
        // "Only,/a" has a rest with no destination, so the split fails and clears both outputs,
        // which still held "/a" and "/b" from the call before.
        QVERIFY(!RegB::SplitBackupRest(jobs[1].rest, source, destination));
        QVERIFY(source.isEmpty() && destination.isEmpty());
    }

    void backupFileThatCannotBeMade()
    {
        WriteFile(m_scratch->path() + "/file", "x");
        // The path runs through a regular file, so the folder cannot be created and the load must
        // fail with a message naming the path.
        RegB::Settings().oBackup = m_scratch->path() + "/file/NX7._UP";
        ScriptedInteraction ui;
        std::vector<RegB::BackupJob> jobs;
        QVERIFY(!LoadBackupJobs(jobs));
        QCOMPARE(ui.criticalTexts(), QStringList{QString::fromUtf8("パスが見つかりません。\n\n'%1'")
                                                     .arg(QString::fromStdString(RegB::Settings().oBackup))});
    }

    // The newer-only job run twice: the second run copies nothing.
    void backupNewerOnlyTwice()
    {
        show({"a.txt"});
        // The source lies outside the shown folder and includes a nested folder, so the copy has
        // to recreate the tree under here/work.
        const std::string source = m_scratch->path() + "/work";
        ::mkdir(source.c_str(), 0755);
        ::mkdir((source + "/deep").c_str(), 0755);
        WriteFile(source + "/one.txt", "one");
        WriteFile(source + "/deep/two.txt", "two");
        ScriptedInteraction ui;

        QVERIFY(RunBackupJob(source, m_here, true, false));
        QVERIFY(ReRead()); // the copy went into the shown folder
        QCOMPARE(readFile(m_here + "/work/deep/two.txt"), std::string("two"));
        // The inode number is recorded; if it is unchanged after the second run, one.txt was
        // neither replaced nor copied again.
        const ino_t first = statOf(m_here + "/work/one.txt").st_ino;
        QVERIFY(RunBackupJob(source, m_here, true, false));
        QCOMPARE(statOf(m_here + "/work/one.txt").st_ino, first);
        QVERIFY(ui.criticalTexts().isEmpty());

        // A source that is gone: the engine offers to skip it, then the reason; the window closes.
        ui.answer(Answer::Yes);
        // With a missing source the job returns false, shows one reason and asks for no re-read,
        // since "out" is not the shown folder.
        QVERIFY(!RunBackupJob(m_scratch->path() + "/missing", m_scratch->path() + "/out", true, false));
        QCOMPARE(ui.criticalTexts(), QStringList{QString::fromUtf8("ファイルが見つかりません。")});
        QVERIFY(!ReRead());
    }
};

QTEST_GUILESS_MAIN(TestOnDiskCommands)
#include "tst_ondiskcommands.moc"
