// Making folders with their missing parents, and the make-folder command.
#include "FileList.h"
#include "MakeFolder.h"
#include "MessageTable.h"
#include "ScriptedInteraction.h"
#include "TestEnvironment.h"

#include <QRandomGenerator>
#include <QTest>
#include <sys/stat.h>

namespace {

// stat follows links, so a link to a folder also counts as a folder.
bool isFolder(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

class TestMakeFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void makeFolder_data();
    void makeFolder();
    void askedAndDeclined_data();
    void askedAndDeclined();
    void commandMakesRelativeNameAndRefreshes();
    void commandShowsTheErrorAfterTheRefresh_data();
    void commandShowsTheErrorAfterTheRefresh();
    void commandCancelledOrEmptyDoesNothing_data();
    void commandCancelledOrEmptyDoesNothing();
    void commandElsewhereDoesNotRefresh();

private:
    TestEnvironment m_env;
    std::string m_root;
};

void TestMakeFolder::init()
{
    // A random suffix gives each test a fresh work folder, so folders made by one test never meet
    // the next.
    m_root = m_env.root() + "/work" + QByteArray::number(QRandomGenerator::global()->generate()).toStdString();
    QVERIFY(::mkdir(m_root.c_str(), 0700) == 0);
    QVERIFY(writeFile(m_root + "/file", "x"));
    QVERIFY(::mkdir((m_root + "/present").c_str(), 0700) == 0);
    // NewFolder resolves typed relative names against this folder.
    MainB::Files().currentFolder = m_root;
}

void TestMakeFolder::makeFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("made");
    QTest::newRow("one level") << QByteArray("new") << 0 << QByteArray("new");
    QTest::newRow("missing parents are made") << QByteArray("A/B/C") << 0 << QByteArray("A/B/C");
    // A trailing slash is accepted; the folder is made without it.
    QTest::newRow("trailing slash") << QByteArray("D/E/") << 0 << QByteArray("D/E");
    // MakeFolder treats an existing folder as success, unlike the command further down, which
    // reports the same name as an error.
    QTest::newRow("an existing folder is no error") << QByteArray("present") << 0 << QByteArray("present");
    // The name of an existing file is refused and nothing is made.
    QTest::newRow("name of a file: already exists") << QByteArray("file") << 58 << QByteArray();
    QTest::newRow("below a file: path not found") << QByteArray("file/sub") << 76 << QByteArray();
    // Raw bytes as a folder name, with a sub-folder made below it.
    QTest::newRow("shift-jis bytes") << QByteArray("\x83\x65\x83\x58\x83\x67/x") << 0
                                     << QByteArray("\x83\x65\x83\x58\x83\x67/x");
}

void TestMakeFolder::makeFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(int, result);
    QFETCH(QByteArray, made);
    QCOMPARE(MiscB::MakeFolder(m_root + "/" + name.toStdString(), false), result);
    // Error rows leave made empty, so only the result is checked for them.
    if (!made.isEmpty())
        QVERIFY(isFolder(m_root + "/" + made.toStdString()));
}

void TestMakeFolder::askedAndDeclined_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    // The answer travels as an int because the data column holds int; No and Cancel both give -1
    // and leave nothing made.
    QTest::newRow("yes") << int(Interaction::Answer::Yes) << 0;
    QTest::newRow("no") << int(Interaction::Answer::No) << -1;
    QTest::newRow("cancel") << int(Interaction::Answer::Cancel) << -1;
}

void TestMakeFolder::askedAndDeclined()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    ScriptedInteraction ui;
    // The scripted answer goes to the confirmation MakeFolder asks for when its second argument is
    // true.
    ui.answer(Interaction::Answer(answer));
    const std::string path = m_root + "/asked";
    QCOMPARE(MiscB::MakeFolder(path, true), result);
    QCOMPARE(isFolder(path), result == 0);
    QCOMPARE(ui.asked().at(0).title, QStringLiteral("ﾌｫﾙﾀﾞ作成の確認"));
    QCOMPARE(ui.asked().at(0).text, QStringLiteral("ﾌｫﾙﾀﾞ '") + QString::fromStdString(path)
                                        + QStringLiteral("' を新規作成しますか?"));
}

void TestMakeFolder::commandMakesRelativeNameAndRefreshes()
{
    ScriptedInteraction ui;
    ui.typeText(QStringLiteral("新しい/下"));
    int refreshes = 0;
    // The lambda is the list refresh; counting its calls shows whether and how often NewFolder
    // refreshed.
    MiscB::NewFolder([&] { ++refreshes; });
    QCOMPARE(ui.asked().at(0).kind, QStringLiteral("text"));
    QCOMPARE(ui.asked().at(0).text, QStringLiteral("新規ﾌｫﾙﾀﾞ名を"));
    QCOMPARE(ui.asked().at(0).title, QStringLiteral("ﾌｫﾙﾀﾞ作成"));
    // The name prompt starts empty.
    QCOMPARE(ui.asked().at(0).initial, QString());
    // A relative two-level name is made below the current folder, parents included.
    QVERIFY(isFolder(m_root + "/新しい/下"));
    QCOMPARE(refreshes, 1);
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestMakeFolder::commandShowsTheErrorAfterTheRefresh_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("error");
    QTest::newRow("name of a file") << "file" << 58;
    // Here an existing folder is an error with the same code as a file of that name, trailing
    // slash or not.
    QTest::newRow("name of a folder") << "present" << 58;
    QTest::newRow("name of a folder, trailing slash") << "present/" << 58;
    QTest::newRow("below a file") << "file/sub" << 76;
}

void TestMakeFolder::commandShowsTheErrorAfterTheRefresh()
{
    QFETCH(QString, typed);
    QFETCH(int, error);
    ScriptedInteraction ui;
    ui.typeText(typed);
    int criticalsAtRefresh = -1;
    // Records how many error messages were already shown when the refresh ran; 0 then and one
    // message afterwards means the error follows the refresh.
    MiscB::NewFolder([&] { criticalsAtRefresh = int(ui.criticalTexts().size()); });
    QCOMPARE(criticalsAtRefresh, 0);
    QCOMPARE(ui.criticalTexts(), QStringList{MainB::RunTimeErrorText(error)});
}

void TestMakeFolder::commandCancelledOrEmptyDoesNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancel") << true;
    QTest::newRow("empty answer") << false;
}

void TestMakeFolder::commandCancelledOrEmptyDoesNothing()
{
    QFETCH(bool, cancel);
    ScriptedInteraction ui;
    // Cancelling the prompt and giving an empty name both end the command with no refresh and no
    // message.
    if (cancel)
        ui.cancelInput();
    else
        ui.typeText(QString());
    int refreshes = 0;
    MiscB::NewFolder([&] { ++refreshes; });
    QCOMPARE(refreshes, 0);
    QVERIFY(ui.criticalTexts().isEmpty());
}

void TestMakeFolder::commandElsewhereDoesNotRefresh()
{
    ScriptedInteraction ui;
    // An absolute path outside the shown folder: it is made with its missing parent, but the list
    // is not refreshed.
    const std::string elsewhere = m_env.root() + "/elsewhere/x";
    ui.typeText(QString::fromStdString(elsewhere));
    int refreshes = 0;
    MiscB::NewFolder([&] { ++refreshes; });
    QVERIFY(isFolder(elsewhere));
    QCOMPARE(refreshes, 0);
}

QTEST_GUILESS_MAIN(TestMakeFolder)
#include "tst_makefolder.moc"
