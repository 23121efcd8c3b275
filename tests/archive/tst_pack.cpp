// The packing commands on the shown folder: what the user is asked, which archive
// appears where with which members, and what is refused.
#include "ArchiveTestSupport.h"
#include "Components.h"
#include "FileList.h"
#include "Pack.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "ish/Ish32.h"

#include <QTemporaryDir>
#include <QtTest>
#include <archive.h>
#include <archive_entry.h>

using namespace TestSupport;
using Answer = Interaction::Answer;

namespace {

// Whether a file a command makes replaces one of its name: none there, agreed, refused.
void addReplaceRows()
{
    // The columns are shared by selfExtracting and makeIshAsksBeforeReplacing. An answer is
    // scripted only when a file is already there, and "made" is the expected return value.
    QTest::addColumn<bool>("there");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("made");
    QTest::newRow("nothing there") << false << Answer::Yes << true;
    QTest::newRow("replace agreed") << true << Answer::Yes << true;
    QTest::newRow("replace refused") << true << Answer::No << false;
}

// The member names of a ZIP archive as libarchive reads them.
QStringList zipMembers(const std::string &archive)
{
    // Only headers are read. If opening fails the list is empty, and names are sorted so the order
    // inside the archive does not matter.
    QStringList names;
    struct archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, archive.c_str(), 65536) == ARCHIVE_OK) {
        struct archive_entry *entry;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK)
            names << QString::fromUtf8(archive_entry_pathname(entry));
    }
    archive_read_free(a);
    names.sort();
    return names;
}

// The error text is not looked at; only the member names are compared.
QStringList lzhMembers(const std::string &archive)
{
    QString error;
    QStringList names;
    for (const auto &[name, data] : libarchiveLzhContents(archive, &error))
        names << QString::fromStdString(name);
    return names;
}

// A packing case: what is marked, the cursor entry, the name typed, the archive made
// (relative to the shown folder) and its members.
void addPackColumns()
{
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("members");
}

// Marks the entries and places the cursor as the current case says.
void chooseEntriesOfRow()
{
    // QFETCH works here because this runs inside a test function while that function's row is
    // current. Each name is marked on its own, with a one-element list.
    QFETCH(QStringList, marks);
    QFETCH(QString, cursor);
    for (const QString &name : marks)
        Mark({name.toStdString()});
    CursorTo(cursor.toStdString());
}

// The kinds of every prompt in the order asked, such as "text" then "output".
QStringList kinds(const ScriptedInteraction &ui)
{
    QStringList list;
    for (const auto &asked : ui.asked())
        list << asked.kind;
    return list;
}

} // namespace

class TestPack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void quoteIfNeeded_data();
    void quoteIfNeeded();
    void packLzh_data();
    void packLzh();
    void packLzhFolderMadeFirst();
    void selfExtracting_data();
    void selfExtracting();
    void packLzhFailureShowsReason();
    void quoteInNameRefused_data();
    void quoteInNameRefused();
    void makeIshAsksBeforeReplacing_data();
    void makeIshAsksBeforeReplacing();
    void packZip_data();
    void packZip();
    void nothingOnDotEntries();

private:
    QTemporaryDir m_dir;
    // A new folder for each test and row, set in init.
    std::string m_shown;
};

void TestPack::initTestCase()
{
    prepareEnvironment(m_dir);
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL"})
        MainB::LoadDll(name);
}

// The static counter gives every test and row its own shown folder, so an archive made by an
// earlier row is never already there. The settings are reset so PackLzh builds a plain archive.
void TestPack::init()
{
    static int round = 0;
    m_shown = path(m_dir, "shown" + std::to_string(++round));
    writeFile(m_shown + "/a.txt", "alpha\n");
    writeFile(m_shown + "/with blank.txt", "blank\n");
    writeFile(m_shown + "/sub/inner.txt", "inner\n");
    writeFile(m_shown + "/sub/deeper/last.txt", "last\n");
    RegB::Settings().oUnPack.clear();
    RegB::Settings().oSfx = false;
    ShowFolder(m_shown);
}

// Text with a blank or comma is quoted. Text quoted at both ends stays as it is, and so does text
// with a quote at one end only. The Shift-JIS row contains a blank, so it is quoted with its bytes
// untouched.
void TestPack::quoteIfNeeded_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("plain") << QByteArray("/a/b.txt") << QByteArray("/a/b.txt");
    QTest::newRow("blank") << QByteArray("/a/b c.txt") << QByteArray("\"/a/b c.txt\"");
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quoted already") << QByteArray("\"a b\"") << QByteArray("\"a b\"");
    QTest::newRow("quote at one end") << QByteArray("a b\"") << QByteArray("a b\"");
    QTest::newRow("Shift-JIS bytes") << QByteArray("\x95\x5C \x83\x41") << QByteArray("\"\x95\x5C \x83\x41\"");
}

void TestPack::quoteIfNeeded()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(ArcB::QuoteIfNeeded(text.toStdString())), expected);
}

// A typed name without an extension gets ".lzh". "-r2.lzh" must end up as the archive's name, not
// as a switch. A cursor folder is packed with its whole tree and paths.
void TestPack::packLzh_data()
{
    addPackColumns();
    QTest::newRow("marks, one with a blank") << QStringList{"a.txt", "with blank.txt"} << "a.txt" << "marked"
                                             << "marked.lzh" << QStringList{"a.txt", "with blank.txt"};
    QTest::newRow("cursor folder: its tree with paths")
        << QStringList{} << "sub" << "tree.lzh" << "tree.lzh"
        << QStringList{"sub/", "sub/deeper/", "sub/deeper/last.txt", "sub/inner.txt"};
    QTest::newRow("cursor file") << QStringList{} << "with blank.txt" << "one" << "one.lzh"
                                 << QStringList{"with blank.txt"};
    QTest::newRow("name like a switch stays a name")
        << QStringList{} << "a.txt" << "-r2.lzh" << "-r2.lzh" << QStringList{"a.txt"};
}

// Exactly one name prompt and then one output window; the archive appears under the shown folder.
void TestPack::packLzh()
{
    chooseEntriesOfRow();
    QFETCH(QString, typed);
    QFETCH(QString, archive);
    QFETCH(QStringList, members);
    ScriptedInteraction ui;
    ui.typeText(typed);

    QVERIFY(ArcB::PackLzh());
    QCOMPARE(ui.asked().front().text, QStringLiteral("LHZ書庫ﾌｧｲﾙ名を"));
    QCOMPARE(ui.asked().front().title, QStringLiteral("LHZ書庫ﾌｧｲﾙ名"));
    QCOMPARE(kinds(ui), (QStringList{"text", "output"}));
    QCOMPARE(lzhMembers(m_shown + "/" + archive.toStdString()), members);
}

// A typed path whose folders are missing brings a question naming new/deep as the second prompt.
// Yes makes the folders; No makes nothing and asks nothing more.
void TestPack::packLzhFolderMadeFirst()
{
    CursorTo("a.txt");
    ScriptedInteraction ui;
    ui.typeText("new/deep/packed");
    ui.answer(Answer::Yes); // make the folder
    QVERIFY(!ArcB::PackLzh()); // the archive is not in the shown folder
    QCOMPARE(ui.asked()[1].kind, QStringLiteral("question"));
    QVERIFY(ui.asked()[1].text.contains(QStringLiteral("new/deep")));
    QCOMPARE(lzhMembers(m_shown + "/new/deep/packed.lzh"), QStringList{"a.txt"});

    ScriptedInteraction refused;
    refused.typeText("other/packed");
    refused.answer(Answer::No);
    QVERIFY(!ArcB::PackLzh());
    QVERIFY(!exists(m_shown + "/other"));
    QVERIFY(refused.scriptUsedUp());
}

void TestPack::selfExtracting_data()
{
    addReplaceRows();
}

// With the cursor on an .LZH archive, PackLzh asks for no name and builds Packed.run from it. An
// existing Packed.run brings a question first, and refusing keeps the old file.
void TestPack::selfExtracting()
{
    QFETCH(bool, there);
    QFETCH(Answer, answer);
    QFETCH(bool, made);
    // The archive is created before ShowFolder so the listing includes it.
    QCOMPARE(unlha("a " + m_shown + "/Packed.LZH " + m_shown + "/a.txt"), 0);
    if (there)
        writeFile(m_shown + "/Packed.run", "old program");
    ShowFolder(m_shown);
    CursorTo("Packed.LZH");
    ScriptedInteraction ui;
    if (there)
        ui.answer(answer);

    QCOMPARE(ArcB::PackLzh(), made);
    QVERIFY(ui.scriptUsedUp()); // no name asked
    QCOMPARE(kinds(ui).contains(QStringLiteral("text")), false);
    const QByteArray program = readFile(m_shown + "/Packed.run");
    QCOMPARE(program == "old program", !made);
    if (made) {
        // The program is run in the shown folder with "out" as its argument; a.txt must appear in
        // out with its original text.
        const ToolRun run = runTool(QString::fromStdString(m_shown + "/Packed.run"), {"out"}, m_shown);
        QVERIFY2(run.exitCode == 0, run.output.constData());
        QCOMPARE(readFile(m_shown + "/out/a.txt"), QByteArray("alpha\n"));
    }
}

// The typed name points at an existing file that is not an archive. The failure must reach the
// output window with "Cannot add", and the file must keep its bytes. The return value is not
// checked.
void TestPack::packLzhFailureShowsReason()
{
    writeFile(m_shown + "/notlzh.lzh", "this is not an archive");
    ShowFolder(m_shown);
    CursorTo("a.txt");
    ScriptedInteraction ui;
    ui.typeText("notlzh.lzh");
    ArcB::PackLzh();
    QCOMPARE(kinds(ui), (QStringList{"text", "output"}));
    QVERIFY2(ui.asked().back().text.contains(QStringLiteral("Cannot add")), qPrintable(ui.asked().back().text));
    QCOMPARE(readFile(m_shown + "/notlzh.lzh"), QByteArray("this is not an archive"));
}

void TestPack::quoteInNameRefused_data()
{
    // An empty typed value means the quote is in a marked name or the cursor name rather than in a
    // typed archive name.
    QTest::addColumn<int>("command"); // 0 LZH, 1 ISH
    QTest::addColumn<QString>("typed");
    QTest::newRow("LZH, marked name") << 0 << "";
    QTest::newRow("LZH, typed archive") << 0 << "say\"hi\".lzh";
    QTest::newRow("ISH, cursor name") << 1 << "";
}

// Every row must end in a critical message that names the bad file, return false, and create
// nothing in the folder.
void TestPack::quoteInNameRefused()
{
    QFETCH(int, command);
    QFETCH(QString, typed);
    writeFile(m_shown + "/say\"hi\".txt", "quoted\n");
    ShowFolder(m_shown);
    if (typed.isEmpty() && command == 0)
        Mark({"a.txt", "say\"hi\".txt"});
    CursorTo(typed.isEmpty() ? "say\"hi\".txt" : "a.txt");
    ScriptedInteraction ui;
    if (!typed.isEmpty())
        ui.typeText(typed);

    const bool reread = command == 0 ? ArcB::PackLzh() : ArcB::MakeIsh();
    QVERIFY(!reread);
    QCOMPARE(ui.asked().back().kind, QStringLiteral("critical"));
    QVERIFY(ui.asked().back().text.startsWith(QStringLiteral("ファイル名または番号が不正です。")));
    QVERIFY(ui.asked().back().text.contains(QStringLiteral("say\"hi\"")));
    ShowFolder(m_shown);
    QCOMPARE(MainB::Files().count(), 6); // ".", "..", a.txt, with blank.txt, sub, say"hi".txt: nothing made
}

void TestPack::makeIshAsksBeforeReplacing_data()
{
    addReplaceRows();
}

// An empty typed text means the shown folder. When a.ish exists, the second prompt names it, and
// refusing keeps "old ish".
void TestPack::makeIshAsksBeforeReplacing()
{
    QFETCH(bool, there);
    QFETCH(Answer, answer);
    QFETCH(bool, made);
    if (there)
        writeFile(m_shown + "/a.ish", "old ish");
    ShowFolder(m_shown);
    CursorTo("a.txt");
    ScriptedInteraction ui;
    ui.typeText(""); // the shown folder
    if (there)
        ui.answer(answer);

    QCOMPARE(ArcB::MakeIsh(), made);
    QVERIFY(ui.scriptUsedUp());
    QCOMPARE(ui.asked().front().title, QStringLiteral("ISH作成先のﾌｫﾙﾀﾞの指定"));
    if (there)
        QVERIFY(ui.asked()[1].text.contains(QStringLiteral("a.ish")));
    const QByteArray ish = readFile(m_shown + "/a.ish");
    QCOMPARE(ish == "old ish", !made);
    if (made) {
        char output[4096];
        // IshFileList returning 0 shows the new a.ish can be read back as ISH.
        QCOMPARE(IshFileList(m_shown + "/a.ish", output, sizeof output), 0);
    }
}

// "both" gets ".zip" added; a marked folder is packed with its tree. A '/' in the typed name puts
// the archive in a subfolder.
void TestPack::packZip_data()
{
    addPackColumns();
    QTest::newRow("marks, extension added") << QStringList{"a.txt", "sub"} << "a.txt" << "both" << "both.zip"
                                            << QStringList{"a.txt", "sub/", "sub/deeper/", "sub/deeper/last.txt",
                                                           "sub/inner.txt"};
    QTest::newRow("cursor folder") << QStringList{} << "sub" << "s.zip" << "s.zip"
                                   << QStringList{"sub/", "sub/deeper/", "sub/deeper/last.txt", "sub/inner.txt"};
    // ZIP needs no command line: a '"' in a name is no problem.
    QTest::newRow("quote in the name") << QStringList{} << "a.txt" << "say\"hi\"" << "say\"hi\".zip"
                                       << QStringList{"a.txt"};
    QTest::newRow("cursor file into a subfolder") << QStringList{} << "with blank.txt" << "sub/w.zip"
                                                  << "sub/w.zip" << QStringList{"with blank.txt"};
}

// PackZip returns true only when the archive lands in the shown folder, so the expected value is
// whether the name has no '/'. Packing again under the same name must ask, and No must return
// false.
void TestPack::packZip()
{
    chooseEntriesOfRow();
    QFETCH(QString, typed);
    QFETCH(QString, archive);
    QFETCH(QStringList, members);
    ScriptedInteraction ui;
    ui.typeText(typed);

    QCOMPARE(ArcB::PackZip(), !archive.contains(u'/'));
    QCOMPARE(zipMembers(m_shown + "/" + archive.toStdString()), members);
    QCOMPARE(ui.asked().back().kind, QStringLiteral("output"));

    // Packing again under the same name asks before replacing it.
    ScriptedInteraction again;
    again.typeText(archive);
    again.answer(Answer::No);
    QVERIFY(!ArcB::PackZip());
    QVERIFY(again.scriptUsedUp());
    QCOMPARE(again.asked().back().kind, QStringLiteral("question"));
}

// With the cursor on "..", none of the three commands asks anything or makes anything.
void TestPack::nothingOnDotEntries()
{
    CursorTo("..");
    ScriptedInteraction ui;
    QVERIFY(!ArcB::PackLzh());
    QVERIFY(!ArcB::PackZip());
    QVERIFY(!ArcB::MakeIsh());
    QVERIFY(ui.asked().empty());
}

// Builds main around a QCoreApplication and runs every private slot.
QTEST_GUILESS_MAIN(TestPack)
#include "tst_pack.moc"
