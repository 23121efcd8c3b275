// The copy, move and delete commands on the shown folder: what the user is asked,
// what lands where, the copy-destination history, the re-read flag and the messages.
#include "DeleteList.h"
#include "FileCommands.h"
#include "FileList.h"
#include "FileOperate.h"
#include "MessageTable.h"
#include "ScriptedInteraction.h"
#include "ShownFolder.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <unistd.h>
#include <sys/stat.h>

using namespace MiscB;
using Answer = Interaction::Answer;

namespace {

// The questions asked after the destination dialog, which a copy or move asks first.
std::vector<ScriptedInteraction::Asked> askedAfterDestination(const ScriptedInteraction &ui)
{
    // An empty record, or one not opened by a destination dialog, is returned whole, so only a
    // leading destination dialog is ever dropped.
    const auto &asked = ui.asked();
    if (asked.empty() || asked.front().kind != u"destination")
        return asked;
    // Copies every entry after the first; for example, [destination, new-name, new-name] gives the
    // two new-name prompts.
    return {asked.begin() + 1, asked.end()};
}

// The critical text the tests expect when a file operation ends without doing its work, as after
// an overwrite or delete answered "no". It is compared character for character, so its half-width
// characters must match exactly.
const QString kOperationFailed = QStringLiteral("ﾌｧｲﾙ･ｵﾍﾟﾚｰｼｮﾝに失敗しました。");

} // namespace

// QTest runs each private slot as one test, wrapped in init and cleanup. A slot with a matching
// _data slot runs once per row it adds.
class TestCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env; // one for the run: GLib keeps the first Trash it sees
    // Made afresh by init for every test and destroyed by cleanup, together with everything
    // written under it.
    std::unique_ptr<ScratchFolder> m_scratch;
    // m_here is the shown folder (a.txt, b.txt, c.txt and sub/x); m_out starts empty and serves as
    // the usual destination.
    std::string m_here, m_out;

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }
    // Dropped only after the last test, so every test shares the one environment and its Trash.
    void cleanupTestCase() { m_env.reset(); }

    void init()
    {
        // Default-constructed settings before each test, so oSame, oConf, oUndo, oList and the
        // copy history never carry over. The dirCopy[0] checks rely on the history starting empty.
        RegB::Settings() = SettingsStore();
        m_scratch = std::make_unique<ScratchFolder>();
        m_here = m_scratch->path() + "/here";
        m_out = m_scratch->path() + "/out";
        mkdir(m_here.c_str(), 0755);
        mkdir(m_out.c_str(), 0755);
        // Each file holds "content of " plus its own name, which is the text the copy and move
        // checks compare against.
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            WriteFile(m_here + "/" + name, std::string("content of ") + name);
        mkdir((m_here + "/sub").c_str(), 0755);
        WriteFile(m_here + "/sub/x", "x");
        // Commands act on the shown folder's list, cursor and marks, so it must be shown before
        // any test moves the cursor or marks.
        ShowFolder(m_here);
    }
    void cleanup()
    {
        ShowFolder(m_scratch->path()); // leave the folder before it goes
        // Removes the whole scratch tree, including any files a test left in here or out.
        m_scratch.reset();
    }

    void copyMarkedFiles()
    {
        ScriptedInteraction ui;
        ui.chooseDestination(m_out);
        Mark({"a.txt", "c.txt"});

        CopyCommand();

        // A copy into another folder with no name clash asks one thing only: the destination
        // dialog.
        QCOMPARE(ui.asked().size(), size_t(1));
        QCOMPARE(ui.asked()[0].kind, QStringLiteral("destination"));
        QCOMPARE(ui.asked()[0].title, QStringLiteral("ｺﾋﾟｰ"));
        const TreeSnapshot out = SnapshotTree(m_out);
        QCOMPARE(out.files.size(), size_t(2));
        QCOMPARE(out.files.at("a.txt"), readFile(m_here + "/a.txt"));
        QCOMPARE(out.files.at("c.txt"), readFile(m_here + "/c.txt"));
        // A successful copy records its destination as the newest history entry.
        QCOMPARE(RegB::Settings().dirCopy[0], m_out);
        QCOMPARE(ui.beeps(), 1);
        // Copying elsewhere leaves the shown folder unchanged, so no re-read is requested.
        QVERIFY(!ReRead());
        // The status line is set while the operation runs and is cleared to an empty string
        // afterwards.
        QCOMPARE(ui.statusTexts(), QStringList({QStringLiteral("File Operating..."), QString()}));
        QCOMPARE(MainB::Files().markCount(), 2); // a copy leaves the list as it was
    }

    void copyNeedsAFileAFolderOrMarks_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<int>("calls");
        // With the cursor on ".." and nothing marked, neither command opens its dialog. A file or
        // a folder under the cursor makes each command ask once.
        QTest::newRow("..") << ".." << 0;
        QTest::newRow("file") << "a.txt" << 1;
        QTest::newRow("folder") << "sub" << 1;
    }
    void copyNeedsAFileAFolderOrMarks()
    {
        QFETCH(QString, cursor);
        QFETCH(int, calls);
        ScriptedInteraction ui;
        // Two cancels per expected dialog count: one for CopyCommand and one for MoveCommand. For
        // example, the "file" row queues 2 and the ".." row queues none.
        for (int i = 0; i < 2 * calls; ++i)
            ui.cancelInput();
        CursorTo(cursor.toStdString());

        CopyCommand();
        MoveCommand();

        // For the "file" row, copy and move each ask once, so 2 entries are expected.
        QCOMPARE(int(ui.asked().size()), 2 * calls);
        for (const ScriptedInteraction::Asked &asked : ui.asked())
            QCOMPARE(asked.kind, QStringLiteral("destination"));
        // Confirms that every queued cancel was consumed, that is, each command really did open
        // its dialog.
        QVERIFY(ui.scriptUsedUp());
    }

    // With "OSame" a copied folder's contents land directly in the destination.
    void copyFolderWithOSame_data()
    {
        QTest::addColumn<bool>("oSame");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("lands");
        QTest::newRow("copy, OSame off") << false << false << "sub/x";
        QTest::newRow("copy, OSame on") << true << false << "x";
        // OSame flattens only a copy: a move of the folder still brings sub along as a folder.
        QTest::newRow("move, OSame on") << true << true << "sub/x";
    }
    void copyFolderWithOSame()
    {
        QFETCH(bool, oSame);
        QFETCH(bool, move);
        QFETCH(QString, lands);
        ScriptedInteraction ui;
        ui.chooseDestination(m_out);
        RegB::Settings().oSame = oSame;
        CursorTo("sub");

        // Runs the command the row selects, with the cursor on the folder sub.
        move ? MoveCommand() : CopyCommand();

        // The destination dialog is expected to receive entryKind 3 when the cursor is on a
        // folder.
        QCOMPARE(ui.asked().front().entryKind, 3);
        // For example, the "copy, OSame on" row reads m_out + "/x", while the other two rows read
        // m_out + "/sub/x".
        QCOMPARE(readFile(m_out + "/" + lands.toStdString()), std::string("x"));
        // A copy leaves sub in place; a move takes it away.
        QCOMPARE(Exists(m_here + "/sub"), !move);
        // The shown folder is re-read only after a move, because only a move changes it.
        QCOMPARE(ReRead(), move);
    }

    void moveMarkedFiles()
    {
        ScriptedInteraction ui;
        ui.chooseDestination(m_out);
        Mark({"a.txt", "b.txt"});

        MoveCommand();

        // The destination dialog carries the move title rather than the copy title.
        QCOMPARE(ui.asked().front().title, QStringLiteral("移動"));
        QVERIFY(!Exists(m_here + "/a.txt") && !Exists(m_here + "/b.txt"));
        QCOMPARE(readFile(m_out + "/a.txt"), std::string("content of a.txt"));
        // Moving files out changes the shown folder, so a re-read is requested.
        QVERIFY(ReRead());
        QVERIFY(RegB::Settings().dirCopy[0].empty()); // a move adds nothing to the history
    }

    // chkConf ticked overwrites without a question; otherwise the user is asked, and a
    // "no" makes the operation fail with message -2.
    void overwriteAndNoQuestions_data()
    {
        QTest::addColumn<bool>("noConfirmation");
        QTest::addColumn<bool>("answerNo");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no questions") << true << false << true;
        QTest::newRow("asked, no") << false << true << false;
    }
    void overwriteAndNoQuestions()
    {
        QFETCH(bool, noConfirmation);
        QFETCH(bool, answerNo);
        QFETCH(bool, replaced);
        ScriptedInteraction ui;
        // The second argument sets the dialog's chkConf tick, which turns off the overwrite
        // question.
        ui.chooseDestination(m_out, noConfirmation);
        // The "no" is queued for the overwrite question, which only the unticked row asks.
        if (answerNo)
            ui.answer(Answer::No);
        // A clash at the destination, so the overwrite rule decides the outcome.
        WriteFile(m_out + "/a.txt", "old");
        CursorTo("a.txt");

        CopyCommand();

        QCOMPARE(readFile(m_out + "/a.txt"), replaced ? std::string("content of a.txt") : std::string("old"));
        // A declined overwrite surfaces as the single failure message; a silent overwrite shows
        // nothing.
        QCOMPARE(ui.criticalTexts(), replaced ? QStringList() : QStringList{kOperationFailed});
        // The history is updated only when the copy went through.
        QCOMPARE(RegB::Settings().dirCopy[0].empty(), !replaced);
        // In the "asked, no" row, this proves the overwrite question was actually asked and
        // answered.
        QVERIFY(ui.scriptUsedUp());
    }

    // Marked files copied into the shown folder (spelled with a trailing "/"): one
    // new-name prompt each, in list order; every answered prompt makes a copy; then
    // the folder is re-read.
    void duplicateMarkedInShownFolder()
    {
        ScriptedInteraction ui;
        // The trailing slash still names the shown folder, so the copy becomes a duplicate inside
        // it.
        ui.chooseDestination(m_here + "/");
        // The first new-name prompt is answered and the second is cancelled, so exactly one
        // duplicate is made.
        ui.typeText(QStringLiteral("first-copy"));
        ui.cancelInput();
        Mark({"a.txt", "c.txt"});
        // The first prompt follows list order, which the test reads from the list instead of
        // assuming a sort order.
        const std::string first = IndexOf("a.txt") < IndexOf("c.txt") ? "a.txt" : "c.txt";

        CopyCommand();

        const auto asked = askedAfterDestination(ui);
        // The cancelled second prompt still counts as asked, so there are two prompts after the
        // destination dialog.
        QCOMPARE(asked.size(), size_t(2));
        QCOMPARE(asked[0].title, QStringLiteral("新しいﾌｧｲﾙ名の入力"));
        QCOMPARE(asked[0].text, QStringLiteral("このﾌｫﾙﾀﾞには既に '%1' ﾌｧｲﾙが存在します。\n\n新しいﾌｧｲﾙ名を")
                                    .arg(QString::fromStdString(first)));
        // The prompt offers the clashing name itself as the starting text.
        QCOMPARE(asked[0].initial, QString::fromStdString(first));
        QCOMPARE(readFile(m_here + "/first-copy"), "content of " + first);
        QVERIFY(ReRead());
        // The test expects no history entry here, unlike the cursor-file duplicate below, where a
        // made copy records m_here.
        QVERIFY(RegB::Settings().dirCopy[0].empty());
    }

    // Another folder whose name differs only in case is another folder on Linux.
    void folderInAnotherCaseIsAnotherFolder()
    {
        ScriptedInteraction ui;
        // A sibling named in upper case, different from m_here by case alone.
        const std::string other = m_scratch->path() + "/HERE";
        mkdir(other.c_str(), 0755);
        ui.chooseDestination(other);
        CursorTo("a.txt");

        CopyCommand();

        // No new-name prompt follows, so the destination is treated as a separate folder and the
        // file is copied under its own name.
        QVERIFY(askedAfterDestination(ui).empty());
        QCOMPARE(readFile(other + "/a.txt"), std::string("content of a.txt"));
    }

    void duplicateOfCursorFile_data()
    {
        QTest::addColumn<QString>("typed");
        // -1 means no overwrite answer is scripted, because no overwrite question is expected.
        QTest::addColumn<int>("overwriteAnswer"); // -1: not asked
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("critical");
        QTest::newRow("new name") << "new.txt" << -1 << true << QString();
        // A name that differs from the source only by case is refused with run-time error text 58,
        // and nothing is written.
        QTest::newRow("same name, other case") << "A.TXT" << -1 << false << MainB::RunTimeErrorText(58);
        // Naming an existing file asks whether to overwrite it; OK replaces b.txt with a.txt's
        // content, and Cancel leaves b.txt as it was.
        QTest::newRow("existing, OK") << "b.txt" << int(Answer::Ok) << true << QString();
        QTest::newRow("existing, cancel") << "b.txt" << int(Answer::Cancel) << false << QString();
    }
    void duplicateOfCursorFile()
    {
        QFETCH(QString, typed);
        QFETCH(int, overwriteAnswer);
        QFETCH(bool, made);
        QFETCH(QString, critical);
        ScriptedInteraction ui;
        ui.chooseDestination(m_here);
        ui.typeText(typed);
        // The answer is queued only when a question is expected; scriptUsedUp below then shows
        // that the question came.
        if (overwriteAnswer >= 0)
            ui.answer(Answer(overwriteAnswer));
        CursorTo("a.txt");

        CopyCommand();

        const std::string target = m_here + "/" + typed.toStdString();
        // Made rows must hold a.txt's content. A declined b.txt row must keep b.txt's own content.
        // The "A.TXT" row checks nothing on disk.
        if (made)
            QCOMPARE(readFile(target), std::string("content of a.txt"));
        else if (typed == u"b.txt")
            QCOMPARE(readFile(target), std::string("content of b.txt"));
        QCOMPARE(ui.criticalTexts(), critical.isEmpty() ? QStringList() : QStringList{critical});
        // A made duplicate records the shown folder as the newest copy destination; an unmade one
        // leaves the history empty.
        QCOMPARE(RegB::Settings().dirCopy[0], made ? m_here : std::string());
        QCOMPARE(ReRead(), made);
        QVERIFY(ui.scriptUsedUp());
    }

    void markedPathList()
    {
        // With nothing marked, the list is just its closing NUL.
        QCOMPARE(MarkedPathList(), std::string(1, '\0'));
        // Marked in reverse order on purpose: the expected list is built in list order, so mark
        // order must not matter.
        Mark({"c.txt", "a.txt"});
        std::string expected;
        // Builds "<here>/<name>\0" for each marked entry in list order. For example:
        // "<here>/a.txt\0<here>/c.txt\0".
        for (int i = 0; i < MainB::Files().count(); ++i) {
            if (MainB::Files().entry(i).marked())
                expected += m_here + "/" + MainB::Files().entry(i).name + '\0';
        }
        // One more NUL closes the list, so it ends in two NULs.
        QCOMPARE(MarkedPathList(), expected + '\0');
        // Guards the expected value itself: exactly the two marked entries went into it.
        QCOMPARE(std::count(expected.begin(), expected.end(), '\0'), 2);
    }

    // D, Shift+D, "OConf" and "OUndo": asked or not, Trash or gone for good.
    void deleteFlags_data()
    {
        QTest::addColumn<bool>("oConf");
        QTest::addColumn<bool>("oUndo");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("trashed");
        // D asks and deletes for good, OConf drops the question, OUndo sends the file to the
        // Trash, and Shift+D with OConf also trashes.
        QTest::newRow("D") << false << false << false << true << false;
        QTest::newRow("D, OConf") << true << false << false << false << false;
        QTest::newRow("D, OUndo") << false << true << false << true << true;
        QTest::newRow("Shift+D, OConf") << true << false << true << false << true;
    }
    void deleteFlags()
    {
        QFETCH(bool, oConf);
        QFETCH(bool, oUndo);
        QFETCH(bool, shift);
        QFETCH(bool, asked);
        QFETCH(bool, trashed);
        ScriptedInteraction ui;
        // The Yes is queued only for rows that ask; scriptUsedUp at the end proves it was
        // consumed.
        if (asked)
            ui.answer(Answer::Yes);
        RegB::Settings().oConf = oConf;
        RegB::Settings().oUndo = oUndo;
        const std::string name = QTest::currentDataTag(); // one name per row: the Trash keeps them all
        // The file name is the row tag, such as "D, OConf", so the comma, space and plus sign are
        // part of the name.
        WriteFile(m_here + "/" + name, "gone");
        // The new file must appear in the list before CursorTo can find it.
        MainB::Files().Refresh(false);
        CursorTo(name);

        DeleteCommand(shift);

        QVERIFY(!Exists(m_here + "/" + name));
        // Trashed files appear under the test environment's Trash files folder with their own
        // name.
        QCOMPARE(Exists(m_env->root() + "/data/Trash/files/" + name), trashed);
        // The shown folder is re-read whether the file went to the Trash or was deleted for good.
        QVERIFY(ReRead());
        QVERIFY(ui.scriptUsedUp());
    }

    void deleteDeclinedLeavesEverything()
    {
        ScriptedInteraction ui;
        ui.answer(Answer::No);
        Mark({"a.txt", "b.txt"});

        DeleteCommand(false);

        // The question counts the marked items, here 2.
        QCOMPARE(ui.asked().at(0).text, QStringLiteral("これらの 2 個の項目を削除しますか?"));
        QVERIFY(Exists(m_here + "/a.txt") && Exists(m_here + "/b.txt"));
        // Declining the question ends the operation with the failure message.
        QCOMPARE(ui.criticalTexts(), QStringList{kOperationFailed});
        // Nothing was deleted, so no re-read is requested.
        QVERIFY(!ReRead());
    }

    void deleteTree_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::newRow("folder, OK") << "sub" << true << true;
        QTest::newRow("folder, cancel") << "sub" << true << false;
        QTest::newRow("plain file") << "a.txt" << false << false;
    }
    void deleteTree()
    {
        QFETCH(QString, cursor);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        ScriptedInteraction ui;
        if (asked)
            ui.answer(yes ? Answer::Ok : Answer::Cancel);
        RegB::Settings().oConf = true; // asked whatever "OConf" says
        CursorTo(cursor.toStdString());

        DeleteTreeCommand();

        // Only a folder under the cursor raises the question; a plain file makes the command do
        // nothing and ask nothing.
        QCOMPARE(ui.asked().size(), size_t(asked));
        if (asked) {
            QCOMPARE(ui.asked()[0].title, QStringLiteral("ﾌｫﾙﾀﾞの削除確認"));
            QVERIFY(ui.asked()[0].buttons == Interaction::Buttons::OkCancel);
            // The question names the folder by its full path.
            QCOMPARE(ui.asked()[0].text, QStringLiteral("ﾌｫﾙﾀﾞ '%1/sub' を削除します。").arg(QString::fromStdString(m_here)));
        }
        // sub goes only on OK; in the cancel and plain-file rows it stays.
        QCOMPARE(Exists(m_here + "/sub"), !yes);
        // a.txt survives every row, including the one where the cursor is on it.
        QVERIFY(Exists(m_here + "/a.txt"));
        // A re-read follows only a folder that was actually removed.
        QCOMPARE(ReRead(), yes);
    }

    void deleteListLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("patterns");
        // A line starting with ' is a comment and an empty line is skipped, but a line of blanks
        // yields an empty pattern.
        QTest::newRow("comment and empty skipped, blank counts")
            << QByteArray("'comment\n\n   \ntxt\n") << QStringList{QString(), QStringLiteral("txt")};
        // Surrounding blanks and the CR are trimmed and a leading dot is dropped, so " .bak " and
        // "bak" read the same.
        QTest::newRow("leading dot and blanks") << QByteArray(" .bak \r\nbak\n") << QStringList{"bak", "bak"};
        // The asterisk is kept as written.
        QTest::newRow("asterisk") << QByteArray("*\n") << QStringList{"*"};
    }
    void deleteListLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, patterns);
        WriteFile(m_out + "/list", text.toStdString());
        const std::vector<QString> read = ReadDeleteList(m_out + "/list");
        // The returned vector is turned into a QStringList so QCOMPARE can show both lists on a
        // mismatch.
        QCOMPARE(QStringList(read.begin(), read.end()), patterns);
    }

    void deleteListTakesTheFirst250()
    {
        std::string text;
        // Writes 300 lines, e0 to e299.
        for (int i = 0; i < 300; ++i)
            text += "e" + std::to_string(i) + "\n";
        WriteFile(m_out + "/list", text);
        const std::vector<QString> read = ReadDeleteList(m_out + "/list");
        QCOMPARE(read.size(), size_t(250));
        // The last entry kept is e249, so the first 250 lines are taken, in file order.
        QCOMPARE(read.back(), QStringLiteral("e249"));
    }

    void deleteListNamingAFifoHoldsNothing()
    {
        const std::string fifo = m_out + "/list-fifo";
        ::unlink(fifo.c_str());
        // mkfifo returns 0 on success; without a FIFO, the test would not exercise the case it
        // names.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        alarm(20); // a read that waits on the FIFO ends the test program instead of hanging it
        const std::vector<QString> read = ReadDeleteList(fifo);
        // Cancels the pending alarm once the read has returned.
        alarm(0);
        QVERIFY(read.empty());
    }

    // Only normal files of the cursor folder go: not hidden ones, not folders, not
    // read-only files, nothing below it.
    void deleteByList_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("removed");
        // "TXT" matches a.txt regardless of case, and the blank line matches names with no
        // extension: noext and sub/x from init.
        QTest::newRow("txt and no extension")
            << QByteArray("TXT\n   \n") << QStringList{"a.txt", "noext", "x"};
        // "*" takes every normal file, b.log included. The hidden file, the read-only file and
        // inner/c.txt still stay.
        QTest::newRow("everything") << QByteArray("*\n") << QStringList{"a.txt", "b.log", "noext", "x"};
    }
    void deleteByList()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, removed);
        ScriptedInteraction ui;
        // The OK answers the one confirmation question checked below.
        ui.answer(Answer::Ok);
        const std::string folder = m_here + "/sub";
        for (const char *name : {"a.txt", "b.log", "noext", ".hidden.txt", "readonly.txt", "inner/c.txt"}) {
            // The inner folder is made just before its file is written into it.
            if (std::string(name) == "inner/c.txt")
                mkdir((folder + "/inner").c_str(), 0755);
            // readonly.txt is written with mode 0444; every other file gets 0644.
            WriteFile(folder + "/" + name, "f", std::string(name) == "readonly.txt" ? 0444 : 0644);
        }
        // The command reads its list from the file this setting names.
        RegB::Settings().oList = m_out + "/NX7.LST";
        WriteFile(RegB::Settings().oList, list.toStdString());
        // The command works on the folder under the cursor, not on the shown folder itself.
        CursorTo("sub");

        DeleteByList();

        // "x" is sub/x, the file init put in sub.
        for (const char *name : {"a.txt", "b.log", "noext", ".hidden.txt", "readonly.txt", "inner/c.txt", "x"})
            QCOMPARE(Exists(folder + "/" + name), !removed.contains(QLatin1String(name)));
        QCOMPARE(ui.asked().at(0).title, QStringLiteral("ﾌｧｲﾙの削除確認"));
        QVERIFY(ui.asked().at(0).buttons == Interaction::Buttons::OkCancel);
        QCOMPARE(ui.statusTexts(), QStringList({QStringLiteral("Files Killing..."), QString()}));
        // Only sub's files change, not the shown folder's list, so no re-read is requested.
        QVERIFY(!ReRead());
    }

    void deleteByListRefusals_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("listExists");
        QTest::addColumn<int>("message");
        // Each refusal is checked against its own message: -15 when the cursor is on a file, -21
        // when the list file is missing.
        QTest::newRow("not a folder") << "a.txt" << true << -15;
        QTest::newRow("no list file") << "sub" << false << -21;
    }
    void deleteByListRefusals()
    {
        QFETCH(QString, cursor);
        QFETCH(bool, listExists);
        QFETCH(int, message);
        ScriptedInteraction ui;
        if (message == -21)
            ui.answer(Answer::Ok);
        RegB::Settings().oList = m_out + "/NX7.LST";
        if (listExists)
            WriteFile(RegB::Settings().oList, "*\n");
        CursorTo(cursor.toStdString());

        DeleteByList();

        // Exactly one critical message is expected, the one for the row.
        QCOMPARE(ui.criticalTexts(), QStringList{MainB::MessageText(message)});
        // A refusal deletes nothing, either in sub or in the shown folder.
        QVERIFY(Exists(m_here + "/sub/x") && Exists(m_here + "/a.txt"));
    }

    // Dropped files are copied into the shown folder without a question, replacing.
    void dropCopiesWithoutQuestions()
    {
        ScriptedInteraction ui;
        // a.txt clashes with the shown folder's a.txt; new.txt does not.
        WriteFile(m_out + "/a.txt", "dropped a");
        WriteFile(m_out + "/new.txt", "dropped new");

        DropFiles({m_out + "/a.txt", m_out + "/new.txt"});

        // The clashing file is replaced without a question.
        QCOMPARE(readFile(m_here + "/a.txt"), std::string("dropped a"));
        QCOMPARE(readFile(m_here + "/new.txt"), std::string("dropped new"));
        // The dropped sources remain, so a drop copies rather than moves.
        QVERIFY(Exists(m_out + "/a.txt"));
        QVERIFY(ui.asked().empty());
        // The shown folder gained and changed files, so it is re-read.
        QVERIFY(ReRead());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
