// The steps every archive command shares: which component takes a file, where the
// files go, making that folder, and showing an archiver's output.
#include "ArchiveSteps.h"
#include "ArchiveTestSupport.h"
#include "ArchiveType.h"
#include "Components.h"
#include "FileList.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ish/Ish32.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TestSupport;
using ArcB::ArchiveType;

// Lets ArchiveType serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(ArchiveType)

class TestArchiveSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void archiveType_data();
    void archiveType();
    void absentComponentIsNoArchive();
    void destinationFixedOrAsked_data();
    void destinationFixedOrAsked();
    void ensureFolder_data();
    void ensureFolder();
    void archiverOutput_data();
    void archiverOutput();

private:
    // Loads every component again. A second call has to pick up a changed NX7_ABSENT, which
    // absentComponentIsNoArchive relies on.
    void loadComponents();
    QTemporaryDir m_dir;
};

void TestArchiveSteps::loadComponents()
{
    for (const char *name : {"Kel32.DLL", "UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL"})
        MainB::LoadDll(name);
}

// NX7_ABSENT is cleared first so every component loads. The fixtures are one archive of each kind:
// kinds.lzh, kinds.zip via the TestSupport writeZip overload, kinds.cab, and the ISH that IshEx
// writes into m_dir (the archiveType rows expect it as a.ish). plain.txt is the non-archive.
void TestArchiveSteps::initTestCase()
{
    prepareEnvironment(m_dir);
    qunsetenv("NX7_ABSENT");
    loadComponents();
    const std::string folder = path(m_dir, "src");
    writeFile(folder + "/a.txt", "alpha\n");
    QCOMPARE(unlha("a " + path(m_dir, "kinds.lzh") + " " + folder + "/ " + folder + "/a.txt"), 0);
    writeZip(path(m_dir, "kinds.zip"), {{"a.txt", "alpha\n", {}}});
    writeFile(path(m_dir, "kinds.cab"), makeCabinet({{"a.txt", "alpha\n"}}));
    char output[1024];
    QCOMPARE(IshEx("/s " + folder + "/a.txt /f=" + path(m_dir, "") + "/", output, sizeof output), 0);
    writeFile(path(m_dir, "plain.txt"), "not an archive\n");
}

// Before each test the fixed unpack folder is cleared, so the folder is asked for. The shown
// folder is set to "shown", which is what an empty answer resolves to.
void TestArchiveSteps::init()
{
    RegB::Settings().oUnPack.clear();
    MainB::Files().currentFolder = path(m_dir, "shown");
}

// A file that is not an archive and a file that does not exist both give None with an empty title.
void TestArchiveSteps::archiveType_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ArchiveType>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("lzh") << "kinds.lzh" << ArchiveType::Lzh << "LHA";
    QTest::newRow("zip") << "kinds.zip" << ArchiveType::Zip << "ZIP";
    QTest::newRow("ish") << "a.ish" << ArchiveType::Ish << "ISH";
    QTest::newRow("cab") << "kinds.cab" << ArchiveType::Cab << "CAB";
    QTest::newRow("text") << "plain.txt" << ArchiveType::None << "";
    QTest::newRow("missing") << "gone.lzh" << ArchiveType::None << "";
}

void TestArchiveSteps::archiveType()
{
    QFETCH(QString, file);
    QFETCH(ArchiveType, type);
    QFETCH(QString, title);
    QCOMPARE(ArcB::GetArchiveType(path(m_dir, file.toStdString())), type);
    QCOMPARE(ArcB::ArchiveTitle(type), title);
}

// NX7_ABSENT is unset and the components reloaded before either comparison. That way a failed
// check cannot leave UnLha32 missing for later tests, and the second GetArchiveType shows the type
// returns once the component is back.
void TestArchiveSteps::absentComponentIsNoArchive()
{
    qputenv("NX7_ABSENT", "UnLha32.DLL");
    loadComponents();
    const ArchiveType type = ArcB::GetArchiveType(path(m_dir, "kinds.lzh"));
    qunsetenv("NX7_ABSENT");
    loadComponents();
    QCOMPARE(type, ArchiveType::None);
    QCOMPARE(ArcB::GetArchiveType(path(m_dir, "kinds.lzh")), ArchiveType::Lzh);
}

void TestArchiveSteps::destinationFixedOrAsked_data()
{
    QTest::addColumn<QString>("fixed");
    // With oUnPack set nothing is asked; otherwise exactly one folder prompt appears.
    QTest::addColumn<int>("answer"); // 0 none asked, 1 typed, 2 empty OK, 3 cancel
    QTest::addColumn<QString>("expected");
    QTest::newRow("fixed folder, nothing asked") << "/fixed/out" << 0 << "/fixed/out";
    QTest::newRow("typed folder") << "" << 1 << "/typed/out";
    QTest::newRow("empty answer is the shown folder") << "" << 2 << "<shown>";
    QTest::newRow("cancel") << "" << 3 << "";
}

// Replies are scripted before the call, and scriptUsedUp confirms each one was consumed. Cancel
// yields an empty string; an empty typed answer yields the shown folder.
void TestArchiveSteps::destinationFixedOrAsked()
{
    QFETCH(QString, fixed);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    ScriptedInteraction user;
    RegB::Settings().oUnPack = fixed.toStdString();
    if (answer == 1)
        user.typeText(QStringLiteral("/typed/out"));
    else if (answer == 2)
        user.typeText(QString());
    else if (answer == 3)
        user.cancelInput();

    // The argument is the action word placed into the prompt; its title and text are compared
    // exactly below.
    const std::string folder = ArcB::AskDestFolder(QStringLiteral("復元"));
    QCOMPARE(QString::fromStdString(folder),
             expected == QLatin1String("<shown>") ? QString::fromStdString(path(m_dir, "shown")) : expected);
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(user.asked().size(), size_t(answer == 0 ? 0 : 1));
    if (answer != 0) {
        QCOMPARE(user.asked()[0].kind, QStringLiteral("folder"));
        QCOMPARE(user.asked()[0].title, QStringLiteral("復元先のﾌｫﾙﾀﾞの指定"));
        QCOMPARE(user.asked()[0].text, QStringLiteral("復元先のﾌｫﾙﾀﾞ名を入力してください\r\n\r\n"
                                                      "※空白でOKボタンを押すとｶﾚﾝﾄﾌｫﾙﾀﾞに作成されます"));
    }
}

// -1 scripts no answer, because an existing folder must not prompt at all.
void TestArchiveSteps::ensureFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("answer"); // -1 none asked
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("messages");
    QTest::newRow("exists: nothing asked") << "src" << -1 << true << true << 0;
    QTest::newRow("missing, yes: made with its parents") << "new/deep" << int(Interaction::Answer::Yes) << true << true << 0;
    QTest::newRow("missing, no: silent") << "declined" << int(Interaction::Answer::No) << false << false << 0;
    QTest::newRow("below a file: the error is shown") << "plain.txt/sub" << int(Interaction::Answer::Yes) << false << false << 1;
}

// For "plain.txt/sub" the answer is yes but creation fails beneath a file, so the error is shown
// once and EnsureFolder returns false. For "declined" the refusal itself is silent.
void TestArchiveSteps::ensureFolder()
{
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(bool, ok);
    QFETCH(bool, made);
    QFETCH(int, messages);
    ScriptedInteraction user;
    if (answer >= 0)
        user.answer(Interaction::Answer(answer));
    const std::string target = path(m_dir, folder.toStdString());
    QCOMPARE(ArcB::EnsureFolder(target), ok);
    QCOMPARE(MainB::PathExists(target, 16), made);
    QVERIFY(user.scriptUsedUp());
    QCOMPARE(user.criticalTexts().size(), messages);
}

// The explicit length 31 keeps the embedded NUL and the bytes after it in the QByteArray; the
// char-pointer constructor would stop at the NUL. The Shift-JIS row checks that bytes are decoded,
// not shown raw.
void TestArchiveSteps::archiverOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("shown"); // empty: no window
    QTest::newRow("cut at the first NUL, trailing blanks dropped")
        << QByteArray("  a.txt  6 bytes  ok\n   \0garbage", 31) << "  a.txt  6 bytes  ok";
    QTest::newRow("only blanks: no window") << QByteArray("   \n  ") << "";
    QTest::newRow("empty: no window") << QByteArray() << "";
    QTest::newRow("Shift-JIS name") << QByteArray("\x95\x5c.txt  ok") << QString::fromUtf8("表.txt  ok");
}

void TestArchiveSteps::archiverOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, shown);
    ScriptedInteraction user;
    // The view is built with an explicit size, so the embedded NUL reaches ShowArchiverOutput.
    ArcB::ShowArchiverOutput(std::string_view(output.constData(), size_t(output.size())), QStringLiteral("LHA"));
    if (shown.isEmpty()) {
        QVERIFY(user.asked().empty());
        return;
    }
    QCOMPARE(user.asked().size(), size_t(1));
    QCOMPARE(user.asked()[0].kind, QStringLiteral("output"));
    QCOMPARE(user.asked()[0].title, QStringLiteral("LHA"));
    QCOMPARE(user.asked()[0].text, shown);
}

QTEST_GUILESS_MAIN(TestArchiveSteps)
#include "tst_archivesteps.moc"
