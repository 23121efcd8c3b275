// The folder chooser: every folder name on disk in the list's order, the choice as
// bytes, its keys, and the browse buttons of the input and copy dialogs.
#include "FileList.h"
#include "FolderChooser.h"
#include "Nx7CF.h"
#include "Nx7FF.h"
#include "Nx7IF.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exercises the folder chooser through its tree widget "tvDir" and the keyboard, then through the
// browse buttons of three other dialogs. initTestCase builds a "stick" folder under the test root
// holding plain, Japanese-named and raw-byte-named subfolders, a regular file and a symlink, and
// the other tests open choosers on paths beneath it. A test that opens a modal dialog registers
// its actions with whenModal before the blocking call, so those actions run inside the dialog's
// own event loop. Paths are compared as QByteArray so the exact bytes of the non-UTF-8 name are
// checked.
const std::string kSjisData = "\xc3\xde\xb0\xc0"; // ﾃﾞｰﾀ in Shift-JIS

// Runs act on the modal dialog named name as soon as it is up.
void whenModal(const char *name, std::function<void(QWidget *)> act)
{
    // The timer is created on the heap and polls every 10 ms because the dialog only appears after
    // the caller's blocking call has started its modal loop; it has no parent and removes itself
    // with deleteLater once it has found the dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // Matching on objectName lets two waits be pending at once: an outer action can register a
        // second whenModal for a chooser that its own button click is about to open.
        if (modal && modal->objectName() == QLatin1String(name)) {
            // Stopping before act means act runs only once, even when act spins a nested modal
            // loop in which this timer would keep firing.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

QTreeWidget *treeOf(QWidget *chooser)
{
    // Returns null if no child carries that name, and the callers dereference the result without
    // checking.
    return chooser->findChild<QTreeWidget *>(QStringLiteral("tvDir"));
}

QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

// Picks the child of the current item shown as text, with the keys a user presses.
void pickWithKeys(QWidget *chooser, const QString &text)
{
    QTreeWidget *tree = treeOf(chooser);
    QTreeWidgetItem *at = tree->currentItem();
    QTest::keyClick(tree, Qt::Key_Right); // open
    // The loop is bounded by the child count, so a name that is absent ends the walk instead of
    // spinning. QCOMPARE then fails and returns from this helper before Return is pressed.
    for (int i = 0; i < at->childCount() && tree->currentItem()->text(0) != text; ++i)
        QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->currentItem()->text(0), text);
    // Return accepts the chooser with the highlighted folder.
    QTest::keyClick(tree, Qt::Key_Return);
}

} // namespace

class TestFolderChooser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsEveryFolderInTheListsOrder();
    void startsAtTheNearestExistingFolder();
    void returnsTheChosenBytes();
    void backspaceGoesUpAndEscapeCancels();
    void inputDialogBrowseKeepsTheBytes();
    void copyDialogBrowseKeepsTheBytes();
    void findDialogBrowseKeepsTheBytes();

private:
    TestEnvironment m_env;
    std::string m_root;
};

void TestFolderChooser::initTestCase()
{
    // The empty suffix creates the root itself first. mkdir does not create parents, so "/plain"
    // must come before "/plain/inner".
    m_root = m_env.root() + "/stick";
    for (const std::string &sub : {std::string(), std::string("/plain"), std::string("/日本語フォルダ"),
                                   "/" + kSjisData, std::string("/plain/inner")})
        QCOMPARE(::mkdir((m_root + sub).c_str(), 0755), 0);
    // A regular file, which the listing test expects to be absent from the tree.
    QVERIFY(writeFile(m_root + "/file.txt", "not a folder"));
    // A relative symlink to "plain"; the listing test expects it among the folders.
    QCOMPARE(::symlink("plain", (m_root + "/link-dir").c_str()), 0);
    MainB::Files().currentFolder = m_root;
}

void TestFolderChooser::listsEveryFolderInTheListsOrder()
{
    FolderChooser chooser;
    chooser.showFolder(m_root);
    const QTreeWidgetItem *stick = treeOf(&chooser)->currentItem();
    QCOMPARE(stick->text(0), QStringLiteral("stick"));
    // The const_cast is needed because the item is held through a const pointer, and setExpanded
    // is called before the children are read.
    const_cast<QTreeWidgetItem *>(stick)->setExpanded(true);
    // The expected children leave out file.txt and include link-dir.
    QCOMPARE(childTexts(stick), (QStringList{"link-dir", "plain", "日本語フォルダ", "ﾃﾞｰﾀ"}));
    // The path down from the root is open, every level in sight.
    QCOMPARE(treeOf(&chooser)->topLevelItem(0)->text(0), QStringLiteral("/"));
    // Walks every ancestor up to the top-level "/" item.
    for (const QTreeWidgetItem *up = stick->parent(); up; up = up->parent())
        QVERIFY(up->isExpanded());
}

void TestFolderChooser::startsAtTheNearestExistingFolder()
{
    FolderChooser chooser;
    // "gone/deeper" does not exist, so the chooser falls back to the deepest ancestor that does,
    // here m_root + "/plain".
    chooser.showFolder(m_root + "/plain/gone/deeper");
    QCOMPARE(chooser.selectedFolder(), m_root + "/plain");
}

void TestFolderChooser::returnsTheChosenBytes()
{
    whenModal("FolderChooser", [](QWidget *chooser) {
        QCOMPARE(chooser->windowTitle(), QStringLiteral("ﾌｫﾙﾀﾞの参照"));
        pickWithKeys(chooser, QStringLiteral("ﾃﾞｰﾀ"));
    });
    // KelGetFolderEx blocks in the chooser's modal loop while the whenModal action picks the
    // child, and returns the chosen path.
    const std::string chosen = HelperLib::KelGetFolderEx(m_root);
    // The result must hold the same raw bytes as kSjisData, not a UTF-8 re-encoding of the text
    // shown in the tree.
    QCOMPARE(QByteArray::fromStdString(chosen), QByteArray::fromStdString(m_root + "/" + kSjisData));
}

void TestFolderChooser::backspaceGoesUpAndEscapeCancels()
{
    whenModal("FolderChooser", [this](QWidget *chooser) {
        QTreeWidget *tree = treeOf(chooser);
        // The chooser opens on /plain/inner, so Backspace should move the selection to its parent.
        QTest::keyClick(tree, Qt::Key_Backspace);
        QCOMPARE(static_cast<FolderChooser *>(chooser)->selectedFolder(), m_root + "/plain");
        QTest::keyClick(tree, Qt::Key_Escape);
    });
    // A cancelled chooser is reported as an empty string.
    QCOMPARE(HelperLib::KelGetFolderEx(m_root + "/plain/inner"), std::string());
}

void TestFolderChooser::inputDialogBrowseKeepsTheBytes()
{
    whenModal("Nx7IF", [](QWidget *dialog) {
        // Registered inside the input dialog's action so that it waits for the chooser the browse
        // click opens. click() returns only after that chooser has closed.
        whenModal("FolderChooser", [](QWidget *chooser) { pickWithKeys(chooser, QStringLiteral("ﾃﾞｰﾀ")); });
        dialog->findChild<QPushButton *>(QStringLiteral("cmdBrose"))->click();
        QVERIFY(dialog->findChild<QComboBox *>(QStringLiteral("cboInp"))->currentText().endsWith(QStringLiteral("/ﾃﾞｰﾀ")));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    std::string got;
    // VB4GetDir returns true when the dialog ends with OK, and writes the folder into got.
    QVERIFY(Nx7IF::VB4GetDir(QStringLiteral("どこへ"), QString(), m_root, got));
    QCOMPARE(QByteArray::fromStdString(got), QByteArray::fromStdString(m_root + "/" + kSjisData));
}

void TestFolderChooser::copyDialogBrowseKeepsTheBytes()
{
    // Fresh settings, so nothing stored by an earlier test decides which folder the copy dialog
    // shows.
    RegB::Settings() = SettingsStore{};
    whenModal("Nx7CF", [](QWidget *dialog) {
        // Nothing typed: the chooser opens on the folder shown.
        whenModal("FolderChooser", [](QWidget *chooser) { pickWithKeys(chooser, QStringLiteral("日本語フォルダ")); });
        dialog->findChild<QPushButton *>(QStringLiteral("cmdBrose"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    std::string destination;
    // The call is expected to return 0 and to fill destination with the folder picked in the
    // chooser.
    QCOMPARE(Nx7CF::VB4SetCopy(0, false, destination), 0);
    QCOMPARE(destination, m_root + "/日本語フォルダ");
}

void TestFolderChooser::findDialogBrowseKeepsTheBytes()
{
    // Fresh settings for the find dialog as well.
    RegB::Settings() = SettingsStore{};
    whenModal("Nx7FF", [](QWidget *dialog) {
        whenModal("FolderChooser", [](QWidget *chooser) { pickWithKeys(chooser, QStringLiteral("ﾃﾞｰﾀ")); });
        dialog->findChild<QPushButton *>(QStringLiteral("cmdBrose"))->click();
        // A pattern is typed after browsing, and the answer's place must still carry the chosen
        // folder's bytes.
        dialog->findChild<QComboBox *>(QStringLiteral("cboFind"))->setCurrentText(QStringLiteral("*.txt"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    Interaction::FindAnswer answer;
    QVERIFY(Nx7FF::VB4GetFind(true, answer, nullptr));
    QCOMPARE(QByteArray::fromStdString(answer.place), QByteArray::fromStdString(m_root + "/" + kSjisData));
}

QTEST_MAIN(TestFolderChooser)
#include "tst_folderchooser.moc"
