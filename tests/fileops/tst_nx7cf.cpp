// The copy and move destination dialog: its controls and captions, what it shows for
// the list, its buttons, and the results of VB4SetCopy.
#include "Controls.h"
#include "FileList.h"
#include "Nx7CF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

// Works the modal dialog once it is open.
void whenOpen(const std::function<void(Nx7CF *)> &work)
{
    // A zero-delay timer runs the work once the event loop turns, which happens inside the modal
    // dialog's own loop, so the work finds the dialog open; a failing QVERIFY leaves only the
    // lambda.
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<Nx7CF *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        work(dialog);
    });
}

} // namespace

class TestNx7CF : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    // A scratch folder holding a.txt and sub, shown as the current folder in each test.
    std::unique_ptr<ScratchFolder> m_scratch;
    std::string m_here;

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        // Fresh environment and settings per test, so lists filled by one test are empty in the
        // next.
        RegB::Settings() = SettingsStore();
        m_scratch = std::make_unique<ScratchFolder>();
        m_here = m_scratch->path();
        WriteFile(m_here + "/a.txt", "a");
        mkdir((m_here + "/sub").c_str(), 0755);
        ShowFolder(m_here);
    }
    void cleanup()
    {
        // The shown folder leaves the scratch folder before that folder is removed.
        MainB::ChangeFolder("/", true);
        m_scratch.reset();
        m_env.reset();
    }

    void controlsAndCaptions()
    {
        // Each label and button must carry its caption; the remaining controls are only looked up
        // by name and type.
        Nx7CF dialog;
        const std::pair<const char *, QString> labels[] = {
            {"Label1", QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ:")}, {"Label3", QStringLiteral("元(&S):")},
            {"lblDest", QStringLiteral("先(&D):")}, {"Label2", QStringLiteral("履歴(&H):")},
            {"Label5", QStringLiteral("好み(&L):")}};
        for (const auto &[name, caption] : labels)
            QCOMPARE(child<QLabel>(&dialog, name)->text(), caption);
        const std::pair<const char *, QString> buttons[] = {
            {"cmdOld", QStringLiteral("ひとつ前のﾌｫﾙﾀﾞをｾｯﾄ(&O)")}, {"cmdBrose", QStringLiteral("参照(&B)...")},
            {"cmdOK", QStringLiteral("OK")}, {"cmdCancel", QStringLiteral("ｷｬﾝｾﾙ")}};
        for (const auto &[name, caption] : buttons)
            QCOMPARE(child<QPushButton>(&dialog, name)->text(), caption);
        QCOMPARE(child<QCheckBox>(&dialog, "chkConf")->text(), QStringLiteral("問い合わせをしない(&N)"));
        QVERIFY(child<QComboBox>(&dialog, "cboDest")->isEditable());
        for (const char *name : {"lblDir", "imgMode0", "imgMode1", "imgMode2"})
            child<QLabel>(&dialog, name);
        child<QLineEdit>(&dialog, "txtSour");
        child<QComboBox>(&dialog, "cboHist");
        child<QComboBox>(&dialog, "cboLike");
    }

    void showsTheSourceAndTheLists_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("source");
        // image is the one imgMode label expected visible: 0 for marked files, 1 for a file, 2 for
        // a folder.
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("caption");
        QTest::newRow("copy a file") << "a.txt" << false << false << "a.txt" << 1 << QStringLiteral("ｺﾋﾟｰ");
        QTest::newRow("move a folder") << "sub" << false << true << "sub" << 2 << QStringLiteral("移動");
        // With a mark set, the source reads as marked files whatever the cursor is on.
        QTest::newRow("marked") << "sub" << true << false << QStringLiteral("ﾏｰｸされたﾌｧｲﾙ") << 0 << QStringLiteral("ｺﾋﾟｰ");
    }
    void showsTheSourceAndTheLists()
    {
        QFETCH(QString, cursor);
        QFETCH(bool, marked);
        QFETCH(bool, move);
        QFETCH(QString, source);
        QFETCH(int, image);
        QFETCH(QString, caption);
        SettingsStore &settings = RegB::Settings();
        // Copy slots 0 and 5 filled, the others empty: the list is expected to hold just the two,
        // /c5 second, so empty slots are skipped.
        settings.dirCopy[0] = "/c0";
        settings.dirCopy[5] = "/c5";
        settings.dirHist[0] = "/h0";
        settings.dirLike[35] = "/l35";
        settings.oConf = true;
        MainB::Files().cursor = IndexOf(cursor.toStdString());
        if (marked)
            MainB::Files().setMark(IndexOf("a.txt"), true);

        Nx7CF dialog;
        // prepare takes the kind of the entry under the cursor and whether this is a move.
        dialog.prepare(MainB::EntryKind(MainB::Files().cursor), move);

        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(child<QLineEdit>(&dialog, "txtSour")->text(), source);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(!child<QLabel>(&dialog, qPrintable(QStringLiteral("imgMode%1").arg(i)))->isHidden(), i == image);
        // lblDir shows the current folder.
        QCOMPARE(child<QLabel>(&dialog, "lblDir")->text(), QString::fromStdString(m_here));
        auto *dest = child<QComboBox>(&dialog, "cboDest");
        QCOMPARE(dest->count(), 2);
        QCOMPARE(dest->itemText(1), QStringLiteral("/c5"));
        // The destination text starts empty even with a filled list.
        QVERIFY(dest->currentText().isEmpty());
        QCOMPARE(child<QComboBox>(&dialog, "cboHist")->count(), 1);
        QCOMPARE(child<QComboBox>(&dialog, "cboLike")->itemText(0), QStringLiteral("/l35"));
        // The check box follows the oConf setting.
        QVERIFY(child<QCheckBox>(&dialog, "chkConf")->isChecked());
    }

    // OK with nothing typed: a single file copy goes to the shown folder; anything
    // else beeps and the dialog stays.
    void emptyDestination_data()
    {
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("copy one file") << "a.txt" << false << true;
        QTest::newRow("move one file") << "a.txt" << true << false;
        QTest::newRow("copy a folder") << "sub" << false << false;
    }
    void emptyDestination()
    {
        QFETCH(QString, cursor);
        QFETCH(bool, move);
        QFETCH(bool, accepted);
        ScriptedInteraction ui;
        MainB::Files().cursor = IndexOf(cursor.toStdString());
        Nx7CF dialog;
        dialog.prepare(MainB::EntryKind(MainB::Files().cursor), move);
        // Three blanks stand for nothing typed.
        child<QComboBox>(&dialog, "cboDest")->setEditText(QStringLiteral("   "));

        // The handler is called directly; the dialog is never shown.
        dialog.cmdOK_Click();

        QCOMPARE(dialog.accepted(), accepted);
        // A refusal beeps once and leaves the dialog unaccepted; an accepted empty destination
        // becomes the shown folder.
        QCOMPARE(ui.beeps(), accepted ? 0 : 1);
        if (accepted)
            QCOMPARE(dialog.destination(), m_here);
    }

    void historyButtons()
    {
        SettingsStore &settings = RegB::Settings();
        settings.dirHist[0] = "/now";
        settings.dirHist[1] = "/before";
        settings.dirLike[0] = "/liked";
        Nx7CF dialog;
        dialog.prepare(0, false);
        auto *dest = child<QComboBox>(&dialog, "cboDest");

        // cmdOld takes history slot 1, the folder before the current one; cboLike_Click and
        // cboHist_Click take the slot at the given index.
        dialog.cmdOld_Click();
        QCOMPARE(dest->currentText(), QStringLiteral("/before"));
        dialog.cboLike_Click(0);
        QCOMPARE(dest->currentText(), QStringLiteral("/liked"));
        dialog.cboHist_Click(0);
        QCOMPARE(dest->currentText(), QStringLiteral("/now"));

        settings.dirHist[1].clear();
        // A second prepare empties the text again, and cmdOld on an empty slot 1 leaves it empty.
        dialog.prepare(0, false);
        dialog.cmdOld_Click();
        QVERIFY(dest->currentText().isEmpty());
    }

    // A history folder whose name is not UTF-8 comes back as its own bytes.
    void listedFolderKeepsItsBytes()
    {
        RegB::Settings().dirCopy[0] = "/tmp/\x95\x5c\xff";
        Nx7CF dialog;
        dialog.prepare(0, false);
        auto *dest = child<QComboBox>(&dialog, "cboDest");
        // The listed text is put in the edit field as the user would pick it.
        dest->setEditText(dest->itemText(0));
        dialog.cmdOK_Click();
        // The raw bytes survive the round trip through the combo box.
        QCOMPARE(dialog.destination(), std::string("/tmp/\x95\x5c\xff"));
    }

    // A copy destination in another case is a suggestion only: the typed text stands.
    void typedDestinationIsTakenAsTyped()
    {
        RegB::Settings().dirCopy[0] = "/x/dst/Foo";
        Nx7CF dialog;
        dialog.prepare(0, false);
        // Shown, so keys reach the edit field and any popup opens for real.
        dialog.show();
        auto *dest = child<QComboBox>(&dialog, "cboDest");
        QTest::keyClicks(dest->lineEdit(), QStringLiteral("/x/dst/foo"));
        // At most two Returns: an open popup takes the first, the edit field the next; the loop
        // stops once the dialog hides.
        for (int i = 0; i < 2 && dialog.isVisible(); ++i) {
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : static_cast<QWidget *>(dest->lineEdit()), Qt::Key_Return);
        }
        QVERIFY(dialog.accepted());
        // The listed folder that differs only in case did not replace the typed text.
        QCOMPARE(dialog.destination(), std::string("/x/dst/foo"));
    }

    void results_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("noQuestions");
        QTest::addColumn<int>("result");
        // VB4SetCopy returns 0 for OK, 1 for OK with the no-questions box checked, -1 for cancel.
        QTest::newRow("OK") << true << false << 0;
        QTest::newRow("OK, no questions") << true << true << 1;
        QTest::newRow("cancel") << false << false << -1;
    }
    void results()
    {
        QFETCH(bool, ok);
        QFETCH(bool, noQuestions);
        QFETCH(int, result);
        ScriptedInteraction ui;
        // Scheduled before VB4SetCopy, which blocks in the modal dialog until a button closes it.
        whenOpen([&](Nx7CF *dialog) {
            child<QComboBox>(dialog, "cboDest")->setEditText(QStringLiteral("/dest  "));
            child<QCheckBox>(dialog, "chkConf")->setChecked(noQuestions);
            QTest::mouseClick(child<QPushButton>(dialog, ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
        });
        std::string chosen = "untouched";

        QCOMPARE(Nx7CF::VB4SetCopy(0, false, chosen), result);
        // The trailing blanks of /dest are trimmed; a cancel leaves the string untouched.
        QCOMPARE(chosen, ok ? std::string("/dest") : std::string("untouched"));
    }
};

QTEST_MAIN(TestNx7CF)
#include "tst_nx7cf.moc"
