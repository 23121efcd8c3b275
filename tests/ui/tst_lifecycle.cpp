// The program as a process: it starts on the folder given, and every normal end
// (closing, SIGTERM, SIGINT, SIGHUP) saves the store, while a killed program leaves
// the store exactly as it was.
#include "KeyValueStore.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

namespace {

// Starts nx7 on folder with the test's own store; waits until the first folder shows.
bool startProgram(QProcess &p, const TestEnvironment &env, const QString &folder, const QByteArray &report = "1")
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("HOME", QString::fromStdString(env.root() + "/home"));
    e.insert("XDG_CONFIG_HOME", QString::fromStdString(env.configHome()));
    e.insert("XDG_RUNTIME_DIR", QString::fromStdString(env.root() + "/run"));
    e.insert("NX7_REPORT_SHOWN", QString::fromLatin1(report));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(NX7_PROGRAM), folder.isEmpty() ? QStringList() : QStringList{folder});
    if (!p.waitForStarted(10000))
        return false;
    while (!p.canReadLine())
        if (!p.waitForReadyRead(15000))
            return false;
    return p.readLine().trimmed() == "shown";
}

std::string storedCurDir(const TestEnvironment &env)
{
    KeyValueStore store;
    std::string value;
    if (store.load(env.storeFile()) == KeyValueStore::LoadResult::Loaded)
        store.getString(RegB::kMainKey, "CurDir", value);
    return value;
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT
private slots:
    void normalEndSavesTheFolderShown();
    void firstStartShowsTheHomeFolder();
    void signalsTakeTheNormalPath_data();
    void signalsTakeTheNormalPath();
    void killedProgramLeavesTheStoreAlone();
    void damagedStoreStartsWithDefaultsAndIsKept();
    void secondInstanceOpensCentred();
    void interruptedSaveIsClearedByTheNextLoneStart();
};

void TestLifecycle::normalEndSavesTheFolderShown()
{
    TestEnvironment env;
    QTemporaryDir folder;
    QProcess p;
    QVERIFY(startProgram(p, env, folder.path(), "quit"));
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromStdString(storedCurDir(env)), folder.path());
}

// A fresh account, no folder given: the home folder is shown and then remembered.
void TestLifecycle::firstStartShowsTheHomeFolder()
{
    TestEnvironment env;
    QProcess p;
    QVERIFY(startProgram(p, env, QString(), "quit"));
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(storedCurDir(env), env.root() + "/home");
}

void TestLifecycle::signalsTakeTheNormalPath_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestLifecycle::signalsTakeTheNormalPath()
{
    QFETCH(int, signal);
    TestEnvironment env;
    QTemporaryDir folder;
    QProcess p;
    QVERIFY(startProgram(p, env, folder.path()));
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromStdString(storedCurDir(env)), folder.path());
}

void TestLifecycle::killedProgramLeavesTheStoreAlone()
{
    TestEnvironment env;
    SettingsStore before;
    before.curDir = "/before";
    QVERIFY(RegB::SaveSettings(before));
    const std::string original = readFile(env.storeFile());
    QTemporaryDir folder;
    QProcess p;
    QVERIFY(startProgram(p, env, folder.path()));
    p.kill();
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(readFile(env.storeFile()), original);
}

void TestLifecycle::damagedStoreStartsWithDefaultsAndIsKept()
{
    TestEnvironment env;
    ::mkdir((env.configHome() + "/TAVS").c_str(), 0700);
    const std::string damaged = "[TAVS\\NX7]\n\"CurDir\"=\"/cut off";
    QVERIFY(writeFile(env.storeFile(), damaged));
    QTemporaryDir folder;
    QProcess p;
    QVERIFY(startProgram(p, env, folder.path()));
    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(15000));
    // The damaged file is kept beside the new store, byte for byte.
    QDir dir(QString::fromStdString(env.configHome() + "/TAVS"));
    const QStringList aside = dir.entryList({"NX7.conf.damaged-*"});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(dir.filePath(aside[0]).toStdString()), damaged);
    QCOMPARE(QString::fromStdString(storedCurDir(env)), folder.path());
}

void TestLifecycle::secondInstanceOpensCentred()
{
    TestEnvironment env;
    SettingsStore remembered;
    remembered.placements[PosMain] = {10 * 15, 10 * 15, 640 * 15, 480 * 15};
    QVERIFY(RegB::SaveSettings(remembered));
    QTemporaryDir folder;
    QProcess first, second;
    QVERIFY(startProgram(first, env, folder.path()));
    QVERIFY(startProgram(second, env, folder.path(), "quit"));
    QVERIFY(second.waitForFinished(15000));
    first.kill(); // ends without saving: the store holds what the second one saved
    QVERIFY(first.waitForFinished(15000));
    KeyValueStore store;
    QCOMPARE(store.load(env.storeFile()), KeyValueStore::LoadResult::Loaded);
    SettingsStore saved;
    RegB::ReadStore(store, saved);
    const WindowPlacement &p = saved.placements[PosMain];
    QCOMPARE(p.width, 640 * 15);
    // Centred on the screen, not at the remembered 10, 10.
    QVERIFY2(p.left > 10 * 15 && p.top > 10 * 15, qPrintable(QString("%1,%2").arg(p.left).arg(p.top)));
}

void TestLifecycle::interruptedSaveIsClearedByTheNextLoneStart()
{
    TestEnvironment env;
    SettingsStore before;
    before.curDir = "/before";
    QVERIFY(RegB::SaveSettings(before));
    const std::string original = readFile(env.storeFile());
    // A save killed after mkstemp, during the write, or before the rename.
    const std::string leftovers[] = {env.storeFile() + ".Ab12Cd", env.storeFile() + ".xY34zW"};
    QVERIFY(writeFile(leftovers[0], ""));
    QVERIFY(writeFile(leftovers[1], original.substr(0, original.size() / 2)));
    QTemporaryDir folder;
    QProcess first, second;
    QVERIFY(startProgram(first, env, folder.path()));
    QCOMPARE(readFile(env.storeFile()), original);
    struct stat st;
    for (const std::string &leftover : leftovers)
        QVERIFY(::stat(leftover.c_str(), &st) != 0);

    // While one NX7 runs, a second one leaves such names alone: they may be the first one's save.
    const std::string saving = env.storeFile() + ".Qr56St";
    QVERIFY(writeFile(saving, ""));
    QVERIFY(startProgram(second, env, folder.path(), "quit"));
    QVERIFY(second.waitForFinished(15000));
    QVERIFY(::stat(saving.c_str(), &st) == 0);
    first.kill();
    QVERIFY(first.waitForFinished(15000));
}

QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
