// The drives' platform side: labels on a real file system through the kernel's call,
// the label fields, and failures of the disk service and of GIO reported as failures.
#include "DriveControl.h"
#include "Drives.h"
#include "KernelLabel.h"
#include "NetworkMounts.h"
#include "ScratchMount.h"
#include "TestEnvironment.h"
#include "UDisks.h"

#include <QTest>
#include <cerrno>
#include <sys/stat.h>

class TestDriveControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void labelFits_data();
    void labelFits();
    void kernelWritesTheLabel_data();
    void kernelWritesTheLabel();
    void tooLongLabelKeepsTheOldOne_data();
    void tooLongLabelKeepsTheOldOne();
    void unreachableDiskServiceIsAFailure();
    void unreachableNetworkLocationIsAFailure();

private:
    TestEnvironment m_env;
};

// Both bus addresses name sockets that do not exist, so every D-Bus call fails at connect; the
// failure tests below rely on this.
void TestDriveControl::initTestCase()
{
    // No test may reach the machine's own disk service or the desktop's gvfs.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/nx7-test-system-bus");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nx7-test-session-bus");
    qputenv("GIO_USE_VFS", "local");
    qputenv("GIO_USE_VOLUME_MONITOR", "unix");
}

void TestDriveControl::labelFits_data()
{
    // Labels reach KernelLabel::fits as UTF-8 through toStdString, so the limits are counted in
    // bytes unless a row says otherwise.
    QTest::addColumn<QByteArray>("fsType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("fits");
    QTest::newRow("vfat 11 bytes") << QByteArray("vfat") << QStringLiteral("ABCDEFGHIJK") << true;
    QTest::newRow("vfat 12 bytes") << QByteArray("vfat") << QStringLiteral("ABCDEFGHIJKL") << false;
    // Five half-width characters are 15 UTF-8 bytes, over vfat's 11 although only five characters
    // long.
    QTest::newRow("vfat counts bytes, not characters") << QByteArray("vfat") << QStringLiteral("ﾗﾍﾞﾙﾗ") << false;
    QTest::newRow("ext4 16 bytes") << QByteArray("ext4") << QStringLiteral("0123456789ABCDEF") << true;
    QTest::newRow("ext4 17 bytes") << QByteArray("ext4") << QStringLiteral("0123456789ABCDEFG") << false;
    QTest::newRow("ext4 six kana are 18 bytes") << QByteArray("ext4") << QStringLiteral("ラベルラベル") << false;
    // Eleven half-width characters are eleven UTF-16 units, which fits; the next row adds a
    // twelfth and fails.
    QTest::newRow("exfat counts UTF-16 units") << QByteArray("exfat") << QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻ") << true;
    QTest::newRow("exfat 12 units") << QByteArray("exfat") << QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼ") << false;
    QTest::newRow("xfs 13 bytes") << QByteArray("xfs") << QStringLiteral("ABCDEFGHIJKLM") << false;
    // An unknown type is bounded only by length: 200 bytes fits while 256 does not.
    QTest::newRow("unknown type: left to the writer") << QByteArray("zfs") << QString(200, QLatin1Char('a')) << true;
    QTest::newRow("beyond the kernel's buffer") << QByteArray("zfs") << QString(256, QLatin1Char('a')) << false;
}

void TestDriveControl::labelFits()
{
    QFETCH(QByteArray, fsType);
    QFETCH(QString, label);
    QFETCH(bool, fits);
    QCOMPARE(KernelLabel::fits(fsType.toStdString(), label.toStdString()), fits);
}

void TestDriveControl::kernelWritesTheLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("ascii") << QStringLiteral("NEWLBL");
    QTest::newRow("the whole ext4 field") << QStringLiteral("0123456789ABCDEF");
    QTest::newRow("kana") << QStringLiteral("ラベル");
}

void TestDriveControl::kernelWritesTheLabel()
{
    QFETCH(QString, label);
    const std::string folder = m_env.root() + "/mnt-write";
    // mkdir may find the folder from an earlier data row, since every row uses the same mount
    // point.
    QVERIFY(::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST);
    // Each row makes a fresh image labelled OLDLBL; mkfs.ext4 -F writes over the image file the
    // previous row left.
    ScratchMount mount(ScratchMount::Kind::Ext4, folder, m_env.root() + "/write.img", QStringLiteral("OLDLBL"));
    // Without root or loop devices the row is skipped with the reason ScratchMount stored.
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    const Drive drive = Drives::mountOf(folder);
    QCOMPARE(Drives::volumeLabel(drive), std::string("OLDLBL"));

    const DriveResult result = driveControl().setLabel(drive, label.toStdString());
    QVERIFY2(result.ok(), qPrintable(result.reason));
    // First what the mounted file system reports, read back through Drives.
    QCOMPARE(QString::fromStdString(Drives::volumeLabel(drive)), label);
    // On the device itself, not only in the kernel's memory.
    QCOMPARE(mount.labelOnDisk(), label);
}

void TestDriveControl::tooLongLabelKeepsTheOldOne_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("17 bytes") << QStringLiteral("0123456789ABCDEFG");
    QTest::newRow("six kana") << QStringLiteral("ラベルラベル");
}

void TestDriveControl::tooLongLabelKeepsTheOldOne()
{
    QFETCH(QString, label);
    const std::string folder = m_env.root() + "/mnt-long";
    QVERIFY(::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST);
    ScratchMount mount(ScratchMount::Kind::Ext4, folder, m_env.root() + "/long.img", QStringLiteral("OLDLBL"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    const Drive drive = Drives::mountOf(folder);

    const DriveResult result = driveControl().setLabel(drive, label.toStdString());
    // setLabel must fail with exactly this code and give a reason text.
    QCOMPARE(result.error, -4);
    QVERIFY(!result.reason.isEmpty());
    // Neither cut short nor half written, by the check or by the kernel itself.
    QCOMPARE(KernelLabel::write(folder, label.toStdString()), EINVAL);
    // Both the kernel's view and the image on disk keep the old label.
    QCOMPARE(Drives::volumeLabel(drive), std::string("OLDLBL"));
    QCOMPARE(mount.labelOnDisk(), QStringLiteral("OLDLBL"));
}

void TestDriveControl::unreachableDiskServiceIsAFailure()
{
    // Both calls go to the system bus that initTestCase pointed at a missing socket, so each must
    // return the same failure code with a reason.
    for (const DriveResult &result : {UDisks::setLabel("/dev/nx7-no-such-device", QStringLiteral("X")),
                                      UDisks::eject("/dev/nx7-no-such-device")}) {
        QCOMPARE(result.error, 68);
        QVERIFY(!result.reason.isEmpty());
    }
}

void TestDriveControl::unreachableNetworkLocationIsAFailure()
{
    // Preset so the test can see that connect leaves the out parameter alone when it fails.
    std::string path = "untouched";
    const DriveResult result = NetworkMounts::connect(QStringLiteral("smb://nx7-no-such-server/share"), path);
    QVERIFY(!result.ok());
    QVERIFY(result.error > 0);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(path, std::string("untouched"));
}

QTEST_GUILESS_MAIN(TestDriveControl)
#include "tst_drivecontrol.moc"
