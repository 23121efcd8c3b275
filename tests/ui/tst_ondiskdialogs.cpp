// The attribute/time-stamp, sort and backup windows through their controls.
#include "Controls.h"
#include "FileList.h"
#include "Nx7AF.h"
#include "Nx7BF.h"
#include "Nx7SF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

QString field(QWidget *dialog, int index)
{
    // Reads the line edit txtDate<index>; each group constant is followed by six such fields, in
    // the order the typed text's six parts take.
    return child<QLineEdit>(dialog, QStringLiteral("txtDate%1").arg(index))->text();
}

struct stat statOf(const std::string &path)
{
    // lstat reads the entry itself rather than following a symbolic link.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

int rowOf(const std::string &name)
{
    // Linear search of the current file list by name; the result is -1 when the name is not
    // listed.
    for (int i = 0; i < MainB::Files().count(); ++i) {
        if (MainB::Files().entry(i).name == name)
            return i;
    }
    return -1;
}

} // namespace

class TestOnDiskDialogs : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // Recreated for every test, so each test starts with only a.txt, b.txt and sub.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_here;

    void showWithCursorOn(const std::string &name)
    {
        // The folder is read again before the cursor is set, so the row index comes from the
        // listing that the dialog will see.
        MainB::ChangeFolder(m_here, true);
        MainB::Files().Refresh(true);
        MainB::Files().cursor = rowOf(name);
    }

private slots:
    void init()
    {
        // Settings are reset to defaults, so oConf or oBackup set by one test cannot affect the
        // next.
        RegB::Settings() = SettingsStore();
        m_dir = std::make_unique<QTemporaryDir>();
        m_here = m_dir->path().toStdString();
        writeFile(m_here + "/a.txt", "a");
        writeFile(m_here + "/b.txt", "b");
        ::mkdir((m_here + "/sub").c_str(), 0755);
    }
    void cleanup()
    {
        // The program leaves the temporary folder before it is deleted, so the file list does not
        // point into a removed folder.
        MainB::ChangeFolder("/", true);
        m_dir.reset();
    }

    void attributePageForAFile()
    {
        showWithCursorOn("a.txt");
        Nx7AF dialog;
        dialog.prepare(0, 0);

        QCOMPARE(dialog.windowTitle(), QStringLiteral("属性 - a.txt"));
        auto *tab = child<QTabWidget>(&dialog, "tabAttr");
        QCOMPARE(tab->currentIndex(), 0);
        QVERIFY(!tab->isTabEnabled(1));
        QVERIFY(!child<QCheckBox>(&dialog, "chkAll")->isEnabled());
        QVERIFY(!child<QCheckBox>(&dialog, "chkUnder")->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "lblMark")->isHidden());
        QVERIFY(!child<QCheckBox>(&dialog, "chkAttr0")->isChecked());
        // An existing comment already explains chkAttr3.
        QVERIFY(child<QCheckBox>(&dialog, "chkAttr3")->isChecked()); // a regular file: archive

        ScriptedInteraction ui;
        child<QCheckBox>(&dialog, "chkAttr0")->setChecked(true);
        // Checking chkAttr0 and pressing OK clears every write bit of a.txt and beeps once. b.txt
        // keeps its owner write bit, so only the file under the cursor changes.
        child<QPushButton>(&dialog, "cmdOK")->click();

        QVERIFY(dialog.result());
        QCOMPARE(ui.beeps(), 1);
        QVERIFY(!(statOf(m_here + "/a.txt").st_mode & 0222));
        QVERIFY(statOf(m_here + "/b.txt").st_mode & S_IWUSR);
    }

    void folderScopeAndMarks()
    {
        showWithCursorOn("sub");
        Nx7AF folder;
        folder.prepare(3, 0);
        auto *all = child<QCheckBox>(&folder, "chkAll");
        QVERIFY(all->isEnabled());
        // chkUnder is enabled only while chkAll is checked; a second click turns it off again.
        all->click();
        QVERIFY(child<QCheckBox>(&folder, "chkUnder")->isEnabled());
        all->click();
        QVERIFY(!child<QCheckBox>(&folder, "chkUnder")->isEnabled());

        MainB::Files().setMark(rowOf("b.txt"), true);
        Nx7AF marked;
        // With b.txt marked, the title names the marked file rather than sub under the cursor. The
        // folder-only boxes are hidden, and the mark label and image are shown.
        marked.prepare(3, 1);
        QVERIFY(marked.windowTitle().endsWith(QStringLiteral(" - b.txt")));
        QVERIFY(child<QCheckBox>(&marked, "chkAll")->isHidden());
        QVERIFY(child<QCheckBox>(&marked, "chkUnder")->isHidden());
        QVERIFY(!child<QLabel>(&marked, "lblMark")->isHidden());
        QVERIFY(!child<QLabel>(&marked, "imgMark")->isHidden());
    }

    void setAllFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("parts"); // empty: refused with a beep
        QTest::newRow("slashes") << "1997/05/01 12:30:00" << QStringList{"1997", "05", "01", "12", "30", "00"};
        // The dash and the T in place of a slash and a space give the same six parts, so only the
        // digits are read.
        QTest::newRow("separators not examined") << "1997-05-01T12:30:00"
                                                 << QStringList{"1997", "05", "01", "12", "30", "00"};
        QTest::newRow("two-digit year") << "97/05/01" << QStringList{};
        // Sixteen characters with no seconds is refused, like the two-digit year.
        QTest::newRow("too short") << "1997/05/01 12:30" << QStringList{};
    }
    void setAllFields()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, parts);
        showWithCursorOn("a.txt");
        Nx7AF dialog;
        dialog.prepare(0, 1);
        auto *cmdAll = child<QPushButton>(&dialog, "cmdAll");
        // cmdAll stays disabled until something is typed into txtAll.
        QVERIFY(!cmdAll->isEnabled());
        QStringList before;
        for (int group : {Nx7AF::kCreation, Nx7AF::kAccess, Nx7AF::kWrite})
            for (int i = 0; i < 6; ++i)
                before << field(&dialog, group + i);
        ScriptedInteraction ui;

        child<QLineEdit>(&dialog, "txtAll")->setText(typed);
        QVERIFY(cmdAll->isEnabled());
        cmdAll->click();

        QStringList after;
        for (int group : {Nx7AF::kCreation, Nx7AF::kAccess, Nx7AF::kWrite})
            for (int i = 0; i < 6; ++i)
                after << field(&dialog, group + i);
        // An accepted text fills all 18 fields, the six parts in each of the three groups. A
        // refused text leaves every field unchanged.
        QCOMPARE(after, parts.isEmpty() ? before : parts + parts + parts);
        QCOMPARE(ui.beeps(), parts.isEmpty() ? 1 : 0);
        child<QLineEdit>(&dialog, "txtAll")->clear();
        // Clearing txtAll again does not disable cmdAll.
        QVERIFY(cmdAll->isEnabled()); // not disabled again by an empty text
    }

    void timeStampsApplied_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: applied
        QTest::newRow("valid") << "2001/02/03 04:05:06" << "";
        QTest::newRow("month 13") << "2001/13/03 04:05:06"
                                  << QString::fromUtf8("プロシージャの呼び出し、または引数が不正です。\n\n'2001/13/03 04:05:06'");
    }
    void timeStampsApplied()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        showWithCursorOn("a.txt");
        const time_t before = statOf(m_here + "/a.txt").st_mtime;
        Nx7AF dialog;
        dialog.prepare(0, 1);
        // Before any change, the year field of the write group shows the year of the file's
        // current modification time, read in local time.
        QCOMPARE(field(&dialog, Nx7AF::kWrite).toInt(), QDateTime::fromSecsSinceEpoch(before).date().year());
        ScriptedInteraction ui;
        child<QLineEdit>(&dialog, "txtAll")->setText(typed);
        child<QPushButton>(&dialog, "cmdAll")->click();

        child<QPushButton>(&dialog, "cmdOK")->click();

        // OK is accepted only when every field is valid. Month 13 is refused with the typed text
        // quoted, and the file keeps its modification time.
        QCOMPARE(dialog.result(), message.isEmpty());
        QCOMPARE(ui.criticalTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        const struct stat st = statOf(m_here + "/a.txt");
        if (message.isEmpty()) {
            const QDateTime written = QDateTime::fromSecsSinceEpoch(st.st_mtime);
            QCOMPARE(written.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), typed);
            // The same typed time is applied to both the modification and the access time.
            QCOMPARE(QDateTime::fromSecsSinceEpoch(st.st_atime), written);
        } else {
            QCOMPARE(st.st_mtime, before);
        }
    }

    void nonNumericField()
    {
        showWithCursorOn("a.txt");
        Nx7AF dialog;
        dialog.prepare(0, 1);
        // A letter in the second field of the access group makes OK fail with a type-mismatch
        // message instead of applying anything.
        child<QLineEdit>(&dialog, QStringLiteral("txtDate%1").arg(Nx7AF::kAccess + 1))->setText(QStringLiteral("x"));
        ScriptedInteraction ui;
        child<QPushButton>(&dialog, "cmdOK")->click();
        QVERIFY(!dialog.result());
        QCOMPARE(ui.criticalTexts(), QStringList{QString::fromUtf8("型が一致しません。")});
    }

    void sortWindow()
    {
        showWithCursorOn("a.txt");
        Nx7SF dialog;
        dialog.prepare();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ｿｰﾄ条件の指定"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtDir")->text(), QString::fromStdString(m_here));
        QVERIFY(child<QRadioButton>(&dialog, "optKind0")->isChecked());
        QVERIFY(child<QRadioButton>(&dialog, "optOrder0")->isChecked());
        ScriptedInteraction ui;

        // Cancel closes with result 0 and asks nothing.
        child<QPushButton>(&dialog, "cmdCancel")->click();
        QVERIFY(!dialog.result());
        QVERIFY(ui.asked().empty());

        // This folder keeps no stored order: the failure with its reason, and a re-read.
        RegB::Settings().oConf = true;
        dialog.prepare();
        child<QRadioButton>(&dialog, "optKind3")->setChecked(true);
        child<QRadioButton>(&dialog, "optOrder1")->setChecked(true);
        child<QPushButton>(&dialog, "cmdOK")->click();
        QVERIFY(dialog.result());
        QCOMPARE(ui.criticalTexts(), QStringList{QStringLiteral("  Last Error = 95\n\n'%1'").arg(QString::fromStdString(m_here))});
        QCOMPARE(ui.statusTexts(), QStringList({QStringLiteral("Files Sort & Saving..."), QString()}));
    }

    void backupWindow()
    {
        RegB::Settings().oBackup = m_here + "/NX7._UP";
        // The line starting with ' is not a job, leaving two. Fields are split at commas and
        // trimmed, so "/a/src " becomes "/a/src".
        writeFile(RegB::Settings().oBackup, "'jobs\nDaily,/a/src , /b/dst\nHalf,/only\n");
        ScriptedInteraction ui;
        Nx7BF dialog;

        QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾌｫﾙﾀﾞ ﾊﾞｯｸｱｯﾌﾟ"));
        auto *jobs = child<QComboBox>(&dialog, "cboCopy");
        QCOMPARE(jobs->count(), 2);
        QCOMPARE(jobs->itemText(0), QStringLiteral("Daily"));
        QCOMPARE(child<QLabel>(&dialog, "lblSour")->text(), QStringLiteral("/a/src"));
        QCOMPARE(child<QLabel>(&dialog, "lblDest")->text(), QStringLiteral("/b/dst"));
        QVERIFY(child<QWidget>(&dialog, "lstCopy")->isHidden());
        auto *kel = child<QCheckBox>(&dialog, "chkKel32");
        auto *noQuestions = child<QCheckBox>(&dialog, "chkDlg");
        // chkDlg is enabled only while chkKel32 is unchecked.
        kel->click();
        QVERIFY(!noQuestions->isEnabled());
        kel->click();
        QVERIFY(noQuestions->isEnabled());

        jobs->setCurrentIndex(1);
        // Half has no destination field, and selecting it leaves lblSour empty.
        QVERIFY(child<QLabel>(&dialog, "lblSour")->text().isEmpty());
        child<QPushButton>(&dialog, "cmdDo")->click(); // nothing to run
        // Rejected is the default result, so this shows that pressing cmdDo with nothing to run
        // did not end the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // not closed by a run
        QVERIFY(ui.asked().empty());
    }

    void backupWindowWithoutJobFile()
    {
        // The conf folder does not exist. Opening the dialog shows one notice, leaves cmdDo
        // disabled, and leaves the job file in place afterwards.
        RegB::Settings().oBackup = m_here + "/conf/NX7._UP";
        ScriptedInteraction ui;
        Nx7BF dialog;
        QVERIFY(!child<QPushButton>(&dialog, "cmdDo")->isEnabled());
        QCOMPARE(ui.asked().at(0).kind, QStringLiteral("notice"));
        QVERIFY(QFileInfo::exists(QString::fromStdString(RegB::Settings().oBackup)));
    }
};

QTEST_MAIN(TestOnDiskDialogs)
#include "tst_ondiskdialogs.moc"
