// The input and find dialogs through their controls and the message box of ShowMessage.
#include "Drives.h"
#include "MessageTable.h"
#include "Nx7FF.h"
#include "Nx7IF.h"
#include "QtJapanese.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "WhenModal.h"
#include "WidgetInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Finds a dialog control by its object name; returns null when no child of that type has the name,
// so a misnamed control crashes the check that uses it.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

} // namespace

// QtTest runs the slots in declaration order, and each slot ending in _data supplies the rows that
// its namesake runs once per row.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void textInput_data();
    void textInput();
    void caseButtons();
    void escapeIsACancel();
    void folderInput_data();
    void folderInput();
    void folderInputShowsTheHistory_data();
    void folderInputShowsTheHistory();
    void typedFolderIsTakenAsTyped_data();
    void typedFolderIsTakenAsTyped();
    void driveInput_data();
    void driveInput();
    void messageBox();
    void okCancelIsAnExclamationBox_data();
    void okCancelIsAnExclamationBox();
    void standardButtonsAreJapanese();
    void findDialogRefusesAnEmptyName();
    void findDialogAnswers_data();
    void findDialogAnswers();

private:
    // Built with the test object, so the four variables point into the temporary folder before any
    // slot runs.
    TestEnvironment m_env;
};

void TestDialogs::textInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("answer");
    // The prompt passed below is a prefix, and the label shows it completed to a full sentence.
    QTest::newRow("OK") << "新しい名前" << true << true << "新しい名前";
    QTest::newRow("OK with an empty text") << "" << true << true << "";
    // Cancel discards whatever was typed, and the answer comes back empty.
    QTest::newRow("cancel") << "typed" << false << false << "";
}

void TestDialogs::textInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(bool, result);
    QFETCH(QString, answer);
    // The lambda runs inside the modal loop that VB4GetTxt starts below. A failing check returns
    // from the lambda before the button click, which leaves the dialog open.
    whenModal([typed, ok](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ﾌｫﾙﾀﾞ作成"));
        QCOMPARE(child<QLabel>(dialog, "lblMsg")->text(), QStringLiteral("新規ﾌｫﾙﾀﾞ名を入力してください。"));
        QLineEdit *txt = child<QLineEdit>(dialog, "txtInp");
        QVERIFY(txt->isVisible());
        QCOMPARE(txt->text(), QStringLiteral("初期"));
        QVERIFY(!child<QComboBox>(dialog, "cboInp")->isVisible());
        QVERIFY(!child<QListWidget>(dialog, "Drv")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "cmdBrose")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "cmdSmall")->isVisible());
        QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        txt->setText(typed);
        child<QPushButton>(dialog, ok ? "cmdOK" : "cmdCancel")->click();
    });
    // The answer starts as a non-empty value, so each row proves the out-parameter is overwritten,
    // including the cleared value on cancel.
    QString got = QStringLiteral("stale");
    QCOMPARE(Nx7IF::VB4GetTxt(QStringLiteral("新規ﾌｫﾙﾀﾞ名を"), QStringLiteral("ﾌｫﾙﾀﾞ作成"), QStringLiteral("初期"), got),
             result);
    QCOMPARE(got, answer);
}

// The fifth argument of VB4GetTxt shows the case buttons; cmdBrose serves as the upper-case button
// here.
void TestDialogs::caseButtons()
{
    whenModal([](QWidget *dialog) {
        QPushButton *upper = child<QPushButton>(dialog, "cmdBrose");
        QPushButton *lower = child<QPushButton>(dialog, "cmdSmall");
        QVERIFY(upper->isVisible() && lower->isVisible());
        QCOMPARE(upper->text(), QStringLiteral("大文字(&L)"));
        QCOMPARE(lower->text(), QStringLiteral("小文字(&S)"));
        // An empty prompt leaves the label empty rather than adding the completing sentence.
        QCOMPARE(child<QLabel>(dialog, "lblMsg")->text(), QString());
        // Upper-casing "Mixed.Txt" gives "MIXED.TXT", and the lower-case click then yields the
        // "mixed.txt" returned after OK.
        upper->click();
        QCOMPARE(child<QLineEdit>(dialog, "txtInp")->text(), QStringLiteral("MIXED.TXT"));
        lower->click();
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    QString got;
    QVERIFY(Nx7IF::VB4GetTxt(QString(), QStringLiteral("t"), QStringLiteral("Mixed.Txt"), got, true));
    QCOMPARE(got, QStringLiteral("mixed.txt"));
}

void TestDialogs::escapeIsACancel()
{
    // Escape is sent to the dialog itself; it must act like Cancel, returning false and clearing
    // the answer.
    whenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QString got = QStringLiteral("stale");
    QVERIFY(!Nx7IF::VB4GetTxt(QStringLiteral("x"), QStringLiteral("t"), QStringLiteral("typed"), got));
    QCOMPARE(got, QString());
}

void TestDialogs::folderInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("caption");
    // An empty title gives the caption "NX7" in the rows below; a non-empty title is used as
    // given.
    QTest::newRow("a letter becomes a drive") << "D" << "ﾌｫﾙﾀﾞの変更" << true << true << "D:" << "ﾌｫﾙﾀﾞの変更";
    QTest::newRow("a drive root loses its separator") << "C:\\" << "" << true << true << "C:" << "NX7";
    // Only one trailing separator goes, so "C:\TEMP\" becomes "C:\TEMP"; a bare drive root "C:\"
    // becomes "C:".
    QTest::newRow("one trailing backslash removed") << "C:\\TEMP\\" << "" << true << true << "C:\\TEMP" << "NX7";
    QTest::newRow("one trailing slash removed") << "/tmp/x/" << "" << true << true << "/tmp/x" << "NX7";
    // "/" is both the root and a lone separator, and it is kept.
    QTest::newRow("the root stays") << "/" << "" << true << true << "/" << "NX7";
    // OK with an empty box still returns true and an empty folder.
    QTest::newRow("empty") << "" << "" << true << true << "" << "NX7";
    QTest::newRow("cancel") << "/tmp" << "" << false << false << "" << "NX7";
}

void TestDialogs::folderInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(bool, ok);
    QFETCH(bool, result);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    whenModal([typed, ok, caption](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), caption);
        QComboBox *cbo = child<QComboBox>(dialog, "cboInp");
        QVERIFY(cbo->isVisible());
        QVERIFY(!child<QLineEdit>(dialog, "txtInp")->isVisible());
        QCOMPARE(child<QPushButton>(dialog, "cmdBrose")->text(), QStringLiteral("参照(&B)..."));
        QVERIFY(child<QPushButton>(dialog, "cmdBrose")->isVisible());
        // The initial folder "/start" is shown as the combo's edit text before the test types over
        // it.
        QCOMPARE(cbo->currentText(), QStringLiteral("/start"));
        cbo->setCurrentText(typed);
        child<QPushButton>(dialog, ok ? "cmdOK" : "cmdCancel")->click();
    });
    // Starts non-empty so the cancel row shows the folder is cleared, not left alone.
    std::string got = "stale";
    QCOMPARE(Nx7IF::VB4GetDir(QStringLiteral("変更するﾌｫﾙﾀﾞ名を入力してください。"), title, "/start", got), result);
    QCOMPARE(QString::fromStdString(got), answer);
}

void TestDialogs::folderInputShowsTheHistory_data()
{
    QTest::addColumn<int>("choice");       // history row picked, or -1 to leave the default
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("a history entry") << 0 << QByteArray("/recent");
    // Row 1 of the combo is dirHist[2], because the empty dirHist[1] is not listed.
    QTest::newRow("a Shift-JIS entry keeps its bytes") << 1 << QByteArray("/older/\x83\x65\x83\x58\x83\x67");
    // The default ends in byte 0x5C inside a double-byte character; it must not be taken for a
    // trailing backslash and stripped.
    QTest::newRow("the default left as shown keeps its bytes") << -1 << QByteArray("/start/\x95\x5c");
}

void TestDialogs::folderInputShowsTheHistory()
{
    QFETCH(int, choice);
    QFETCH(QByteArray, answer);
    // The history lives in the shared settings, so each test resets it to keep earlier tests'
    // entries out of the combo.
    RegB::Settings().dirHist = {};
    RegB::Settings().dirHist[0] = "/recent";
    RegB::Settings().dirHist[2] = "/older/\x83\x65\x83\x58\x83\x67";
    whenModal([choice](QWidget *dialog) {
        QComboBox *cbo = child<QComboBox>(dialog, "cboInp");
        QCOMPARE(cbo->count(), 2);
        QCOMPARE(cbo->itemText(0), QStringLiteral("/recent"));
        // The entry is shown decoded from its bytes, yet choosing it returns the original bytes,
        // not the shown text re-encoded.
        QCOMPARE(cbo->itemText(1), QStringLiteral("/older/テスト"));
        QCOMPARE(cbo->currentText(), QStringLiteral("/start/表"));
        QCOMPARE(child<QLabel>(dialog, "lblMsg")->text(), QStringLiteral("どこへ"));
        if (choice >= 0)
            cbo->setCurrentIndex(choice);
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    std::string got;
    // An empty title is passed here, and the label shows the prompt "どこへ" exactly as given.
    QVERIFY(Nx7IF::VB4GetDir(QStringLiteral("どこへ"), QString(), "/start/\x95\x5c", got));
    QCOMPARE(QByteArray::fromStdString(got), answer);
}

// A history entry that starts like the typed text, or matches it but for case, is
// offered in the popup only: Enter takes exactly what was typed.
void TestDialogs::typedFolderIsTakenAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a longer entry starts with it") << "/x/backup";
    QTest::newRow("an entry in another case") << "/x/dst/foo";
}

// The history holds "/x/backup2", which starts with "/x/backup", and "/x/dst/Foo", which differs
// from "/x/dst/foo" only in case.
void TestDialogs::typedFolderIsTakenAsTyped()
{
    QFETCH(QString, typed);
    RegB::Settings().dirHist = {};
    RegB::Settings().dirHist[0] = "/x/backup2";
    RegB::Settings().dirHist[1] = "/x/dst/Foo";
    QString shown;
    bool closedByEnter = false;
    whenModal([&](QWidget *dialog) {
        QComboBox *cbo = child<QComboBox>(dialog, "cboInp");
        // Clears the initial "/start" so the keystrokes build exactly the typed text.
        cbo->setCurrentText(QString());
        QTest::keyClicks(cbo->lineEdit(), typed);
        // Read before Enter: completion must not have filled in the longer or differently cased
        // entry.
        shown = cbo->currentText();
        // Enter goes to the popup when one is open, then to the box.
        for (int i = 0; i < 2 && dialog->isVisible(); ++i) {
            // A completion popup takes the first Return, so a second Return is sent to the line
            // edit only if the dialog is still open.
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : static_cast<QWidget *>(cbo->lineEdit()), Qt::Key_Return);
        }
        closedByEnter = !dialog->isVisible();
        // Closing a dialog that Enter left open keeps the test from hanging; the closedByEnter
        // check then fails.
        if (!closedByEnter)
            dialog->close();
    });
    std::string got;
    // The return value is not checked here; the comparisons below judge the outcome.
    Nx7IF::VB4GetDir(QStringLiteral("どこへ"), QString(), "/start", got);
    QCOMPARE(shown, typed);
    QVERIFY(closedByEnter);
    QCOMPARE(QString::fromStdString(got), typed);
}

void TestDialogs::driveInput_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("cancel") << false;
}

void TestDialogs::driveInput()
{
    QFETCH(bool, ok);
    // The drive list is read once, before the dialog opens, so the expected items and letter come
    // from the same list the dialog shows.
    const std::vector<Drive> drives = Drives::list();
    whenModal([ok, drives](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ﾄﾞﾗｲﾌﾞ選択"));
        QCOMPARE(child<QLabel>(dialog, "lblMsg")->text(), QStringLiteral("ﾄﾞﾗｲﾌﾞを選択してください。"));
        QListWidget *drv = child<QListWidget>(dialog, "Drv");
        QVERIFY(drv->isVisible());
        QCOMPARE(drv->count(), int(drives.size()));
        for (int i = 0; i < drv->count(); ++i)
            QVERIFY(drv->item(i)->text().endsWith(QString::fromStdString(drives[size_t(i)].mountPoint)));
        // Picks the last row; with no drives this is row -1, which selects nothing.
        drv->setCurrentRow(drv->count() - 1);
        child<QPushButton>(dialog, ok ? "cmdOK" : "cmdCancel")->click();
    });
    const QString letter = Nx7IF::VB4GetDrv();
    // Cancel, or a dialog with no drives, returns an empty letter; otherwise the result is the
    // last drive's letter.
    if (!ok || drives.empty())
        QCOMPARE(letter, QString());
    else
        QCOMPARE(letter, QString(QChar::fromLatin1(drives.back().letter)));
}

void TestDialogs::messageBox()
{
    WidgetInteraction widgets;
    // ShowMessage asks the global interaction, so a WidgetInteraction is installed to get a real
    // QMessageBox.
    setInteraction(&widgets);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QCOMPARE(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    MainB::ShowMessage(-1003);
    // Reset before the checks, because a failing check returns early and would leave the global
    // pointing at the destroyed local.
    setInteraction(nullptr);
    QCOMPARE(title, QStringLiteral("NX7"));
    QCOMPARE(icon, QMessageBox::Critical);
    // Only the text's start is compared, leaving out whatever follows "Last Error = ".
    QVERIFY(text.startsWith(QStringLiteral("3 個失敗しました。  Last Error = ")));
}

void TestDialogs::okCancelIsAnExclamationBox_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestDialogs::okCancelIsAnExclamationBox()
{
    QFETCH(bool, ok);
    WidgetInteraction widgets;
    setInteraction(&widgets);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    whenModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Guards against a modal that is not a QMessageBox, which is then closed so the call below
        // returns and the checks fail.
        icon = box ? box->icon() : QMessageBox::NoIcon;
        buttons = box ? box->standardButtons() : QMessageBox::StandardButtons();
        if (box)
            box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        else
            modal->close();
    });
    // Asked through the global interaction with OkCancel; the checks expect a Warning icon with
    // exactly OK and Cancel.
    const Interaction::Answer answer =
        interaction().question(QStringLiteral("ﾌｫﾙﾀﾞの削除確認"), QStringLiteral("?"), Interaction::Buttons::OkCancel);
    setInteraction(nullptr);
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(answer == (ok ? Interaction::Answer::Ok : Interaction::Answer::Cancel));
}

void TestDialogs::standardButtonsAreJapanese()
{
    // The box below is never shown; its standard button texts are read directly after the Japanese
    // texts are installed.
    QVERIFY(InstallQtJapanese(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("NX7"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    QStringList texts;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        texts << box.button(b)->text();
    QCOMPARE(texts, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル"),
                                 QStringLiteral("OK")}));
}

void TestDialogs::findDialogRefusesAnEmptyName()
{
    // The constructor installs the script as the global interaction, so the empty-name error is
    // recorded rather than shown, and the find dialog stays the only modal.
    ScriptedInteraction script;
    bool placeHidden = false;
    whenModal([&](QWidget *dialog) {
        // With withPlace false, the place combo, its label, the browse button and the "under" box
        // must all be hidden.
        placeHidden = !child<QComboBox>(dialog, "cboPlace")->isVisible() && !child<QLabel>(dialog, "lblPlace")->isVisible()
                      && !child<QPushButton>(dialog, "cmdBrose")->isVisible()
                      && !child<QCheckBox>(dialog, "chkUnder")->isVisible();
        child<QPushButton>(dialog, "cmdOK")->click(); // empty: -23, the dialog stays
        QVERIFY(dialog->isVisible());
        child<QComboBox>(dialog, "cboFind")->setCurrentText(QStringLiteral("2001"));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    Interaction::FindAnswer answer;
    QVERIFY(Nx7FF::VB4GetFind(false, answer));
    QVERIFY(placeHidden);
    QCOMPARE(answer.name, QStringLiteral("2001"));
    // Exactly one critical message is recorded, from the click with the empty name.
    QCOMPARE(script.criticalTexts(), QStringList{QStringLiteral("検索する名前を入力してください。")});
}

void TestDialogs::findDialogAnswers_data()
{
    QTest::addColumn<QString>("typed");      // into cboPlace; "#1" picks history entry 1
    QTest::addColumn<QByteArray>("place");   // what comes back
    QTest::newRow("history entry keeps its bytes") << "#1" << QByteArray("/data/\x95\x5c");
    QTest::newRow("typed letter gains a colon") << "d" << QByteArray("d:");
    QTest::newRow("root stays the root") << "/" << QByteArray("/");
    QTest::newRow("trailing slash goes") << "/tmp/x/" << QByteArray("/tmp/x");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestDialogs::findDialogAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, place);
    SettingsStore &settings = RegB::Settings();
    // The whole store is reset: one file-name entry gives a single-item name list, and two folder
    // entries fill the place history.
    settings = SettingsStore{};
    settings.findFile[0] = "*.txt";
    settings.findDir[0] = "/first";
    settings.findDir[1] = "/data/\x95\x5c"; // "表" in Shift-JIS: its second byte is 0x5C
    QStringList names;
    whenModal([&](QWidget *dialog) {
        auto *cboFind = child<QComboBox>(dialog, "cboFind");
        for (int i = 0; i < cboFind->count(); ++i)
            names << cboFind->itemText(i);
        cboFind->setCurrentText(QStringLiteral("*.md"));
        auto *cboPlace = child<QComboBox>(dialog, "cboPlace");
        // "#1" selects history row 1, the Shift-JIS folder whose trailing 0x5C byte must survive.
        if (typed.startsWith(u'#'))
            cboPlace->setCurrentIndex(typed.mid(1).toInt());
        else
            cboPlace->setCurrentText(typed);
        // Unchecked, so the answer's under flag must come back false.
        child<QCheckBox>(dialog, "chkUnder")->setChecked(false);
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    Interaction::FindAnswer answer;
    QVERIFY(Nx7FF::VB4GetFind(true, answer));
    QCOMPARE(names, QStringList{"*.txt"});
    QCOMPARE(answer.name, QStringLiteral("*.md"));
    QCOMPARE(QByteArray::fromStdString(answer.place), place);
    QVERIFY(!answer.under);

    // A second call on the same answer shows that Cancel makes VB4GetFind return false.
    whenModal([](QWidget *dialog) { child<QPushButton>(dialog, "cmdCancel")->click(); });
    QVERIFY(!Nx7FF::VB4GetFind(true, answer));
}

// Supplies main, which creates the application and runs the slots; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
