// The registry copy window and the file-type association dialog through their
// controls, on a store and desktop folders of their own.
#include "AssociationDialog.h"
#include "Controls.h"
#include "KeyValueStore.h"
#include "MimeDefaults.h"
#include "Nx7PimF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <sys/stat.h>

namespace {

// File name of the desktop entry initTestCase writes; the default-application checks compare
// against it.
constexpr const char *kAppId = "nx7-test-viewer.desktop";

} // namespace

class TestRegistryWindows : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;

    // Reads the per-user default-applications file that association changes are written to.
    QString mimeAppsList() const
    {
        return QString::fromStdString(readFile(m_env.configHome() + "/mimeapps.list"));
    }

private slots:
    void initTestCase()
    {
        // The TAVS folder under the config home has to be new for this test.
        QVERIFY(::mkdir((m_env.configHome() + "/TAVS").c_str(), 0700) == 0);
        const std::string applications = m_env.root() + "/data/applications";
        // data may already exist in the test root, so EEXIST is accepted; applications must be
        // new.
        QVERIFY(::mkdir((m_env.root() + "/data").c_str(), 0700) == 0 || errno == EEXIST);
        QVERIFY(::mkdir(applications.c_str(), 0700) == 0);
        // A desktop entry that declares text/plain, so it is offered for .txt and can become that
        // type's default.
        QVERIFY(writeFile(applications + "/" + kAppId, "[Desktop Entry]\nType=Application\nName=NX7 Test Viewer\n"
                                                       "Exec=true %f\nMimeType=text/plain;\n"));
    }
    void init()
    {
        // Clears the settings and rewrites the store with one key, TAVS\BAK holding CurDir, as
        // copy source, so a copy made by the previous row is gone.
        RegB::Settings() = SettingsStore{};
        QVERIFY(writeFile(m_env.storeFile(), "[TAVS\\BAK]\n\"CurDir\"=\"/old\"\n"));
    }

    void copyWindowLayout()
    {
        Nx7PimF dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾚｼﾞｽﾄﾘ ｺﾋﾟｰ"));
        for (const char *name : {"cboKey0", "cboKey1"}) {
            auto *roots = child<QComboBox>(&dialog, name);
            QCOMPARE(roots->count(), 7);
            QCOMPARE(roots->itemText(0), QStringLiteral("HKEY_CLASSES_ROOT"));
            QCOMPARE(roots->itemText(6), QStringLiteral("HKEY_DYN_DATA"));
            // Both root lists start on the current-user root.
            QCOMPARE(roots->currentText(), QStringLiteral("HKEY_CURRENT_USER"));
        }
    }

    void copyResults_data()
    {
        QTest::addColumn<int>("destinationRoot");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("beeps");
        // Root index 1 with the source key present: success in blue, no beep.
        QTest::newRow("copied") << 1 << "Software\\TAVS\\BAK" << "Software\\TAVS\\NEW" << "成功" << QColor(Qt::blue) << 0;
        // A missing source is a failure in red but gives no beep.
        QTest::newRow("missing source") << 1 << "Software\\TAVS\\GONE" << "Software\\TAVS\\NEW" << "失敗"
                                        << QColor(Qt::red) << 0;
        // The same sub-key under a different root is refused as an invalid key, with one beep.
        QTest::newRow("same sub-key under another root")
            << 2 << "Software\\TAVS\\BAK" << "Software\\TAVS\\BAK" << "ｷｰが無効" << QColor(Qt::red) << 1;
        // The destination differs from the source only in case and lies below it; it is still
        // refused, so the check ignores case.
        QTest::newRow("below the source") << 1 << "Software\\TAVS" << "software\\tavs\\x" << "ｷｰが無効"
                                          << QColor(Qt::red) << 1;
        QTest::newRow("empty destination") << 1 << "Software\\TAVS\\BAK" << "" << "ｷｰが無効" << QColor(Qt::red) << 1;
    }
    void copyResults()
    {
        QFETCH(int, destinationRoot);
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        QFETCH(QColor, color);
        QFETCH(int, beeps);
        ScriptedInteraction ui;
        Nx7PimF dialog;
        dialog.show();
        // The window has to be active for the later setFocus to deliver a focus-in event to the
        // key field.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<QComboBox>(&dialog, "cboKey1")->setCurrentIndex(destinationRoot);
        child<QLineEdit>(&dialog, "txtSub0")->setText(source);
        child<QLineEdit>(&dialog, "txtSub1")->setText(destination);
        child<QPushButton>(&dialog, "cmdDo")->click();

        auto *result = child<QLabel>(&dialog, "lblMes");
        QCOMPARE(result->text(), message);
        QCOMPARE(result->palette().color(QPalette::WindowText), color);
        QCOMPARE(ui.beeps(), beeps);
        QVERIFY(dialog.isVisible()); // stays open for further copies
        KeyValueStore store;
        store.load(m_env.storeFile());
        std::string copied;
        // getString reports whether TAVS\NEW was found, which must hold only in the successful
        // row.
        QCOMPARE(store.getString("TAVS\\NEW", "CurDir", copied), message == QStringLiteral("成功"));

        child<QLineEdit>(&dialog, "txtSub1")->setFocus();
        // QTRY keeps processing events until the comparison passes, because the clearing follows
        // the focus-in event.
        QTRY_COMPARE(result->text(), QString()); // focusing a key field clears the result
    }

    void associationSetsTheDefaultApplication()
    {
        AssociationDialog dialog(nullptr, QStringLiteral(".txt"));
        // The .txt extension resolves to text/plain.
        QCOMPARE(dialog.mimeType(), QStringLiteral("text/plain"));
        auto *apps = child<QListWidget>(&dialog, "lstApp");
        const QList<QListWidgetItem *> found = apps->findItems(QStringLiteral("NX7 Test Viewer"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(apps->row(found.front()), 0); // the applications for the type come first
        apps->setCurrentItem(found.front());
        child<QPushButton>(&dialog, "cmdOK")->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(DesktopApps::defaultAppOf(QStringLiteral("text/plain")), QLatin1String(kAppId));
        // The file must hold the text/plain line for the entry; on failure its content is printed.
        QVERIFY2(mimeAppsList().contains(QStringLiteral("text/plain=") + QLatin1String(kAppId)), qPrintable(mimeAppsList()));
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (!gio.isEmpty()) { // what the desktop's own tool reports, where it is installed
            QProcess query;
            query.start(gio, {QStringLiteral("mime"), QStringLiteral("text/plain")});
            QVERIFY(query.waitForFinished());
            QVERIFY(QString::fromUtf8(query.readAllStandardOutput()).contains(QLatin1String(kAppId)));
        }

        // The upper-case extension gives the same type, and the list preselects the current
        // default application.
        AssociationDialog again(nullptr, QStringLiteral(".TXT"));
        QCOMPARE(child<QListWidget>(&again, "lstApp")->currentItem()->text(), QStringLiteral("NX7 Test Viewer"));
    }

    void noTypeNoAssociation_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("no extension") << QString();
        QTest::newRow("a blank in the extension") << QStringLiteral(".a b");
        // Quotes and markup in the extension must not yield a type.
        QTest::newRow("markup in the extension") << QStringLiteral(".x\"/><glob pattern=\"*");
        QTest::newRow("a path in the extension") << QStringLiteral("./../x");
    }
    void noTypeNoAssociation()
    {
        QFETCH(QString, extension);
        AssociationDialog dialog(nullptr, extension);
        QCOMPARE(dialog.mimeType(), QString());
        // With no type, OK and the application list are both disabled, so nothing can be set.
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        QVERIFY(!child<QListWidget>(&dialog, "lstApp")->isEnabled());
    }

    void anExtensionNoTypeClaimsGetsATypeOfItsOwn()
    {
        ScriptedInteraction ui;
        AssociationDialog dialog(nullptr, QStringLiteral(".Nx7zz"));
        // An extension that no type claims gets a type built from it in lower case: Nx7zz becomes
        // nx7zz.
        QCOMPARE(dialog.mimeType(), QStringLiteral("application/x-extension-nx7zz"));
        auto *apps = child<QListWidget>(&dialog, "lstApp");
        const QList<QListWidgetItem *> found = apps->findItems(QStringLiteral("NX7 Test Viewer"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        apps->setCurrentItem(found.front());
        child<QPushButton>(&dialog, "cmdOK")->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // No error message may appear while the new type is registered.
        QVERIFY(ui.criticalTexts().isEmpty());
        QCOMPARE(DesktopApps::defaultAppOf(dialog.mimeType()), QLatin1String(kAppId));
        // The new type is registered with a lower-case glob line in the test's own MIME data
        // folder.
        const QString globs = QString::fromStdString(readFile(m_env.root() + "/data/mime/globs2"));
        QVERIFY2(globs.contains(QStringLiteral("application/x-extension-nx7zz:*.nx7zz")), qPrintable(globs));
    }

    void catchAllTypeIsNeverChanged()
    {
        // Removing the file first means any octet-stream entry found below comes from this call.
        QFile::remove(QString::fromStdString(m_env.configHome() + "/mimeapps.list"));
        // setDefaultApp refuses application/octet-stream and returns false.
        QVERIFY(!DesktopApps::setDefaultApp(QStringLiteral("application/octet-stream"), QLatin1String(kAppId)));
        QVERIFY(!mimeAppsList().contains(QStringLiteral("octet-stream")));
        QVERIFY(DesktopApps::defaultAppOf(QStringLiteral("application/octet-stream")) != QLatin1String(kAppId));
    }
};

QTEST_MAIN(TestRegistryWindows)
#include "tst_registrywindows.moc"
