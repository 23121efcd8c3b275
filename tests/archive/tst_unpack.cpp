// The unpack command on the cursor file and the ISH restore of clipboard text, run
// as a user would: the answers come from a script, the files land on disk.
#include "ArchiveTestSupport.h"
#include "Components.h"
#include "FileList.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "Unpack.h"
#include "ish/Ish32.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Both refusal texts are checked with contains() against the critical texts, so the shown message
// may carry more text around them.
const QString kNotAnArchive = QStringLiteral("書庫ﾌｧｲﾙではありません。");
const QString kNotIsh = QStringLiteral("ISHﾌｧｲﾙではありません。");

// The single zero byte goes after the last storedMember in every hand-built LZH stream below: the
// hostile, replace and Shift-JIS cases.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

// The same five components are loaded each time; refused() calls this again after setting
// NX7_ABSENT and again after clearing it, so a component held back for one row is back for the
// rows after it.
void loadComponents()
{
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL"})
        MainB::LoadDll(name);
}

// Hidden and system entries are listed as well, with only "." and ".." left out, so a leftover
// dot-file in the temporary folder still makes the list non-empty.
QStringList namesIn(const std::string &folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestUnpack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void unpackIntoAskedFolder_data();
    void unpackIntoAskedFolder();
    void fixedFolderIsNotAsked();
    void emptyAnswerIsTheShownFolder();
    void refused_data();
    void refused();
    void refusedMemberIsShownWithTheFailure();
    void replaceAnsweredNoKeepsTheFile();
    void shiftJisNames_data();
    void shiftJisNames();
    void clipboard_data();
    void clipboard();

private:
    // A fresh shown folder holding the named files, read, with the cursor on cursorName.
    std::string showFolder(const std::map<std::string, QByteArray> &files, const std::string &cursorName);

    // The root of every folder the slots create (source, tmp, shownN, fixedN); it lives for the
    // whole run, so rows never share a shown folder but do share the source folder.
    QTemporaryDir m_dir;
    // Counts showFolder calls and names each shown folder; fixedFolderIsNotAsked reuses it for its
    // fixed folder and refused() adds one to predict the next name.
    int m_round = 0;
    // The ISH text of a.txt, made once and reused as the a.ish archive and as the clipboard text.
    QByteArray m_ishText;
};

void TestUnpack::initTestCase()
{
    prepareEnvironment(m_dir);
    // Cleared before the first load; refused() sets it to one component name for a single row and
    // clears it again.
    qunsetenv("NX7_ABSENT");
    loadComponents();
    const std::string source = path(m_dir, "source");
    writeFile(source + "/a.txt", "alpha\n");
    char output[1024];
    // IshEx must return 0 and leave a.ish beside a.txt in the source folder; the next lines read
    // it, and an empty result stops the whole run.
    QCOMPARE(IshEx("/s " + source + "/a.txt /f=" + source + "/", output, sizeof output), 0);
    m_ishText = readFile(source + "/a.ish");
    QVERIFY(!m_ishText.isEmpty());
}

void TestUnpack::init()
{
    // Emptied before every slot, so only fixedFolderIsNotAsked, which sets it, runs without the
    // folder question.
    RegB::Settings().oUnPack.clear();
    // TMPDIR points at m_dir/tmp, created here, so clipboard() can check afterwards that nothing
    // was left in it.
    qputenv("TMPDIR", QByteArray::fromStdString(path(m_dir, "tmp")));
    QDir().mkpath(QString::fromStdString(path(m_dir, "tmp")));
}

std::string TestUnpack::showFolder(const std::map<std::string, QByteArray> &files, const std::string &cursorName)
{
    // The pre-increment makes the first folder shown1; refused() computes m_round + 1 before
    // calling, to place sub and pipe in the folder this call will use.
    const std::string shown = path(m_dir, "shown" + std::to_string(++m_round));
    QDir().mkpath(QString::fromStdString(shown));
    for (const auto &[name, bytes] : files)
        writeFile(shown + "/" + name, bytes);
    // The folder is made current and read before the cursor is set, since the cursor is an index
    // into the entries ReadFolder fills; if no entry has cursorName the cursor keeps the value the
    // read gave it.
    MainB::ChangeFolder(shown);
    FileList &list = MainB::Files();
    list.ReadFolder(shown);
    for (int i = 0; i < list.count(); ++i)
        if (list.entry(i).name == cursorName)
            list.cursor = i;
    return shown;
}

void TestUnpack::unpackIntoAskedFolder_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("typedRelative"); // a typed name is taken in the shown folder
    QTest::newRow("lzh") << "a.lzh" << "LHA" << false;
    QTest::newRow("zip") << "a.zip" << "ZIP" << true;
    QTest::newRow("cab") << "a.cab" << "CAB" << false;
    QTest::newRow("ish") << "a.ish" << "ISH" << true;
}

void TestUnpack::unpackIntoAskedFolder()
{
    QFETCH(QString, archive);
    QFETCH(QString, title);
    QFETCH(bool, typedRelative);
    const std::string source = path(m_dir, "source");
    const std::string name = archive.toStdString();
    QByteArray bytes;
    // Only the lzh row packs a.txt with unlha; zip and cab are built by helpers and the ish row
    // reuses m_ishText.
    if (archive == QLatin1String("a.lzh")) {
        QCOMPARE(unlha("a " + source + "/a.lzh " + source + "/ " + source + "/a.txt"), 0);
        bytes = readFile(source + "/a.lzh");
    } else if (archive == QLatin1String("a.zip")) {
        writeZip(source + "/a.zip", {{"a.txt", "alpha\n", {}}});
        bytes = readFile(source + "/a.zip");
    } else if (archive == QLatin1String("a.cab")) {
        bytes = makeCabinet({{"a.txt", "alpha\n"}});
    } else {
        bytes = m_ishText;
    }
    // The archive's name holds a blank: the command line must still find it.
    const std::string shown = showFolder({{"my " + name, bytes}}, "my " + name);
    ScriptedInteraction user;
    // Both forms name shown/out dir, the relative one resolved in the shown folder, so the same
    // checks below fit every row.
    user.typeText(typedRelative ? QStringLiteral("out dir") : QString::fromStdString(shown + "/out dir"));
    user.answer(Interaction::Answer::Yes); // make the folder

    QVERIFY2(ArcB::UnpackCursorFile(), "a new folder in the shown one asks for a re-read");
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(readFile(shown + "/out dir/a.txt"), QByteArray("alpha\n"));
    // The first prompt is the folder question and the last is the output window, titled per format
    // (e.g. "ZIP" for the zip row) and listing a.txt.
    QCOMPARE(user.asked().front().kind, QStringLiteral("folder"));
    QCOMPARE(user.asked().back().kind, QStringLiteral("output"));
    QCOMPARE(user.asked().back().title, title);
    QVERIFY(user.asked().back().text.contains(QStringLiteral("a.txt")));
    // No error was shown and the busy pointer was reset when the command ended.
    QVERIFY(user.criticalTexts().isEmpty());
    QVERIFY(!user.busy());
}

void TestUnpack::fixedFolderIsNotAsked()
{
    const std::string source = path(m_dir, "source");
    QCOMPARE(unlha("a " + source + "/fixed.lzh " + source + "/ " + source + "/a.txt"), 0);
    showFolder({{"a.lzh", readFile(source + "/fixed.lzh")}}, "a.lzh");
    // Built after showFolder, so it carries the same number as the folder just shown and does not
    // exist yet.
    const std::string fixed = path(m_dir, "fixed" + std::to_string(m_round));
    // With a fixed folder set no folder is asked: the one scripted Yes answers the question to
    // create it, which is why the first prompt is a "question".
    RegB::Settings().oUnPack = fixed;
    ScriptedInteraction user;
    user.answer(Interaction::Answer::Yes); // make the fixed folder

    // False here, since the files went outside the shown folder and the list needs no re-read.
    QVERIFY2(!ArcB::UnpackCursorFile(), "the shown folder did not change");
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(user.asked().front().kind, QStringLiteral("question"));
    QCOMPARE(readFile(fixed + "/a.txt"), QByteArray("alpha\n"));
}

void TestUnpack::emptyAnswerIsTheShownFolder()
{
    // The empty a.zip only puts an entry in the list; writeZip then fills the same file before the
    // command reads it.
    const std::string shown = showFolder({{"a.zip", {}}}, "a.zip");
    writeZip(shown + "/a.zip", {{"inner.txt", "inner\n", {}}});
    ScriptedInteraction user;
    // An empty answer unpacks into the shown folder itself, so inner.txt lands beside a.zip and no
    // create-folder answer is scripted.
    user.typeText(QString());

    QVERIFY(ArcB::UnpackCursorFile());
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(readFile(shown + "/inner.txt"), QByteArray("inner\n"));
}

void TestUnpack::refused_data()
{
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QString>("message"); // empty: nothing said
    // The marks row marks the cursor file; the folder row expects no prompt at all, which an empty
    // message stands for; every other row expects exactly one critical text.
    QTest::newRow("marks") << "a.lzh" << true << "" << "複数のﾌｧｲﾙが選択されています。";
    QTest::newRow("not an archive") << "plain.txt" << false << "" << kNotAnArchive;
    QTest::newRow("fifo") << "pipe" << false << "" << kNotAnArchive;
    QTest::newRow("component absent") << "a.lzh" << false << "UnLha32.DLL" << kNotAnArchive;
    QTest::newRow("double quote in the name") << "say\"hi\".lzh" << false << "" << "ファイル名または番号が不正です。";
    QTest::newRow("folder: silent") << "sub" << false << "" << "";
}

void TestUnpack::refused()
{
    QFETCH(QString, cursor);
    QFETCH(bool, marked);
    QFETCH(QString, absent);
    QFETCH(QString, message);
    const std::string source = path(m_dir, "source");
    QCOMPARE(unlha("a " + source + "/r.lzh " + source + "/ " + source + "/a.txt"), 0);
    const QByteArray lzh = readFile(source + "/r.lzh");
    // The name showFolder will use next, so sub and pipe exist before the folder is read.
    const std::string shown = path(m_dir, "shown" + std::to_string(m_round + 1));
    QDir().mkpath(QString::fromStdString(shown + "/sub"));
    // Each row makes its pipe in a fresh folder, so mkfifo never meets an existing name.
    QCOMPARE(mkfifo((shown + "/pipe").c_str(), 0600), 0);
    showFolder({{"a.lzh", lzh}, {"say\"hi\".lzh", lzh}, {"plain.txt", "text\n"}}, cursor.toStdString());
    if (marked)
        MainB::Files().setMark(MainB::Files().cursor, true);
    // Rows with an empty absent column set the variable to an empty value; the reload applies it
    // before the command runs.
    qputenv("NX7_ABSENT", absent.toUtf8());
    loadComponents();
    ScriptedInteraction user;

    const bool reRead = ArcB::UnpackCursorFile();
    // The environment is restored and the components reloaded before any check can return early,
    // so a failing row does not leave a component held back for later rows.
    qunsetenv("NX7_ABSENT");
    loadComponents();
    QVERIFY(!reRead);
    if (message.isEmpty()) {
        QVERIFY(user.asked().empty());
    } else {
        QCOMPARE(user.asked().size(), size_t(1));
        // On failure every critical text is printed, joined with '|'.
        QVERIFY2(user.criticalTexts().value(0).contains(message), qPrintable(user.criticalTexts().join('|')));
    }
    // No row may have unpacked a.txt into the shown folder.
    QVERIFY(!exists(shown + "/a.txt"));
}

void TestUnpack::refusedMemberIsShownWithTheFailure()
{
    // One plain member, one climbing out with "../" and one absolute; only fine.txt may be
    // written.
    const QByteArray hostile = storedMember("fine.txt", "ok") + storedMember("../evil.txt", "evil")
                               + storedMember("/abs/evil2.txt", "evil") + endMarker();
    const std::string shown = showFolder({{"a.lzh", hostile}}, "a.lzh");
    ScriptedInteraction user;
    user.typeText(QString::fromStdString(shown + "/dest"));
    user.answer(Interaction::Answer::Yes);

    // The return value is not checked; the slot looks only at the files and the output window.
    ArcB::UnpackCursorFile();
    QCOMPARE(readFile(shown + "/dest/fine.txt"), QByteArray("ok"));
    QVERIFY(!exists(shown + "/evil.txt"));
    QVERIFY(!exists("/abs/evil2.txt"));
    QCOMPARE(user.asked().back().kind, QStringLiteral("output"));
    const QString shownText = user.asked().back().text;
    // The output window must name the refused member and say "refused" with it.
    QVERIFY2(shownText.contains(QStringLiteral("evil.txt")) && shownText.contains(QStringLiteral("refused")),
             qPrintable(shownText));
}

void TestUnpack::replaceAnsweredNoKeepsTheFile()
{
    // keep.txt already exists in the shown folder with other content, so unpacking there with the
    // empty answer raises a replace question.
    const QByteArray lzh = storedMember("keep.txt", "theirs") + storedMember("new.txt", "new") + endMarker();
    const std::string shown = showFolder({{"a.lzh", lzh}, {"keep.txt", "MY PRECIOUS"}}, "a.lzh");
    ScriptedInteraction user;
    user.typeText(QString());
    // No answers the replace question for keep.txt; new.txt has no clash and still lands.
    user.answer(Interaction::Answer::No);

    QVERIFY(ArcB::UnpackCursorFile());
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(readFile(shown + "/keep.txt"), QByteArray("MY PRECIOUS"));
    QCOMPARE(readFile(shown + "/new.txt"), QByteArray("new"));
    // Index 1 is the replace question, since index 0 is the folder prompt.
    QCOMPARE(user.asked()[1].kind, QStringLiteral("question"));
    QCOMPARE(user.asked()[1].buttons, Interaction::Buttons::YesAllNoCancel);
    // The skip makes the run a failure, and the output says which file was kept.
    QCOMPARE(user.asked().back().kind, QStringLiteral("output"));
    QVERIFY2(user.asked().back().text.contains(QStringLiteral("keep.txt")), qPrintable(user.asked().back().text));
}

void TestUnpack::shiftJisNames_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("onDisk");
    // 0x5C is the second byte of "表", not a folder separator.
    QTest::newRow("Shift-JIS with a 0x5C trail byte") << QByteArray("\x95\x5c.txt") << QByteArray("表.txt");
    // The last row holds bytes neither UTF-8 nor Shift-JIS can read, and the file lands under
    // those same bytes.
    QTest::newRow("half-width katakana") << QByteArray("\xb6\xc5.txt") << QByteArray("ｶﾅ.txt");
    QTest::newRow("neither UTF-8 nor Shift-JIS: the bytes") << QByteArray("\x80\xfe.txt") << QByteArray("\x80\xfe.txt");
}

void TestUnpack::shiftJisNames()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, onDisk);
    // One member stored under the raw bytes of the row; the empty answer unpacks it into the shown
    // folder.
    const std::string shown = showFolder({{"a.lzh", storedMember(stored.toStdString(), "data") + endMarker()}}, "a.lzh");
    ScriptedInteraction user;
    user.typeText(QString());

    QVERIFY(ArcB::UnpackCursorFile());
    const std::string landed = shown + "/" + onDisk.toStdString();
    QCOMPARE(readFile(landed), QByteArray("data"));
    ::unlink(landed.c_str()); // QTemporaryDir cannot remove a name that is not UTF-8
}

void TestUnpack::clipboard_data()
{
    QTest::addColumn<bool>("ish");
    QTest::newRow("ISH text restored") << true;
    QTest::newRow("other text refused") << false;
}

void TestUnpack::clipboard()
{
    QFETCH(bool, ish);
    // An empty shown folder, with ".." as cursor since there is nothing else; the restored file
    // lands here.
    const std::string shown = showFolder({}, "..");
    ScriptedInteraction user;
    // Only the ISH row scripts an answer, the empty text meaning the shown folder; the other row
    // must be refused before asking anything, or the script check fails.
    if (ish)
        user.typeText(QString());

    // The result equals the row's flag: true when a file was restored into the shown folder, false
    // on refusal.
    const bool reRead = ArcB::RestoreIshFromClipboard(ish ? QString::fromLatin1(m_ishText) : QStringLiteral("hello"));
    QCOMPARE(reRead, ish);
    QVERIFY(user.scriptUsedUp());
    if (ish) {
        QCOMPARE(readFile(shown + "/a.txt"), QByteArray("alpha\n"));
        QCOMPARE(user.asked()[0].title, QStringLiteral("ISH作成先のﾌｫﾙﾀﾞの指定"));
    } else {
        QCOMPARE(user.criticalTexts().size(), 1);
        QVERIFY(user.criticalTexts()[0].contains(kNotIsh));
    }
    // Both rows must leave the TMPDIR folder empty, whether the restore succeeded or was refused.
    QCOMPARE(namesIn(path(m_dir, "tmp")), QStringList());
}

QTEST_GUILESS_MAIN(TestUnpack)
#include "tst_unpack.moc"
