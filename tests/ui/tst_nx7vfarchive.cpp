// The information window's archive listings through their controls: the LZH listing
// beside a waiting owner, the column sort, extract and view from the menu and by
// double-click, the CAB listing.
#include "ArchiveTestSupport.h"
#include "Components.h"
#include "Nx7EF.h"
#include "Nx7VF.h"
#include "ScriptedInteraction.h"
#include "SettingsStore.h"
#include "WhenModal.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace TestSupport;

namespace {

// An LZH archive ends with a single zero header-size byte, so writing it after the third stored
// member makes the listing stop at exactly three rows.
QByteArray endMarker()
{
    return QByteArray(1, '\0');
}

// The column's texts from top to bottom as the list shows them.
QStringList columnTexts(Nx7VF &window, int column)
{
    QStringList texts;
    // Rows are read through sortedRows(), the model the view shows, so the order returned follows
    // any header clicks rather than the order of the members in the archive.
    const QAbstractItemModel *rows = window.sortedRows();
    for (int row = 0; row < rows->rowCount(); ++row)
        texts << rows->index(row, column).data().toString();
    return texts;
}

// Clicks the middle of the column's header section in the header's viewport, so the view's own
// click handling does the sorting as it would for a user. For example, a section at x=100 that is
// 80 wide is clicked at x=140, halfway down the header.
void clickHeader(Nx7VF &window, int column)
{
    QHeaderView *header = window.lvInfo()->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void selectRowNamed(Nx7VF &window, const QString &name)
{
    // The name is matched in the sorted model, and ClearAndSelect with Rows replaces any earlier
    // selection by that whole row. If no row has the name, the test fails.
    const QAbstractItemModel *rows = window.sortedRows();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->index(row, 0).data().toString() == name) {
            window.lvInfo()->selectionModel()->select(rows->index(row, 0), QItemSelectionModel::ClearAndSelect
                                                                                | QItemSelectionModel::Rows);
            return;
        }
    QFAIL(qPrintable("no row " + name));
}

// Opens and closes the pop-up menu mP, which decides whether mUnPack is offered.
void popUpMenu(Nx7VF &window)
{
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&window, &menu);
    // Once the window has handled the event, the menu named mP is closed. Callers then read
    // mUnPack's enabled state as the handler left it.
    window.findChild<QMenu *>(QStringLiteral("mP"))->close();
}

Nx7EF *openViewer()
{
    // Only a visible Nx7EF counts, so a viewer that is closed but not yet deleted is not found.
    // The result is null when no viewer is open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<Nx7EF *>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

} // namespace

class TestNx7VFArchive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lhaListingBesideWaitingOwner();
    void columnClickFlipsOneOrder();
    void extractAndView_data();
    void extractAndView();
    void nothingSelectedIsMessage22();
    void outsideViewerKeepsTheFolderUntilItEnds();
    void cabListingIsModalAndLeavesOwnerEnabled();

private:
    QStringList privateFolders() const;
    // Holds the archive and the runtime folder for the whole run; the archive is written once in
    // initTestCase.
    QTemporaryDir m_dir;
    std::string m_archive;
    // A fresh owner is created for each test, and deleting it in cleanup also removes the windows
    // opened over it.
    QWidget *m_owner = nullptr;
};

void TestNx7VFArchive::initTestCase()
{
    prepareEnvironment(m_dir);
    MainB::LoadDll("UnLha32.DLL");
    MainB::LoadDll("CAB32.DLL");
    m_archive = path(m_dir, "docs.lzh");
    // Members are stored, so packed size equals original size: 7 bytes ("from A\n") + 15 ("from B,
    // longer\n") + 1 ("c") = 23, the total the summary label must show.
    writeFile(m_archive, storedMember("A/README.TXT", "from A\n") + storedMember("B/README.TXT", "from B, longer\n")
                             + storedMember("C/small.txt", "c") + endMarker());
}

void TestNx7VFArchive::init()
{
    // The runtime folder is emptied and recreated before each test, and XDG_RUNTIME_DIR points at
    // it, so privateFolders() sees only folders made by the current test.
    QDir(QString::fromStdString(path(m_dir, "runtime"))).removeRecursively();
    QDir().mkpath(QString::fromStdString(path(m_dir, "runtime")));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path(m_dir, "runtime")));
    // With no outside viewer command set, extraction opens the built-in Nx7EF viewer; only
    // outsideViewerKeepsTheFolderUntilItEnds sets one.
    RegB::Settings().oView.clear();
    m_owner = new QWidget;
    m_owner->show();
}

void TestNx7VFArchive::cleanup()
{
    delete m_owner; // and every window it owns
    m_owner = nullptr;
}

QStringList TestNx7VFArchive::privateFolders() const
{
    // Lists everything in the runtime folder except . and ..; an empty list means the folders used
    // for extraction have been removed.
    return QDir(QString::fromStdString(path(m_dir, "runtime"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TestNx7VFArchive::lhaListingBesideWaitingOwner()
{
    // A QPointer turns null once the window is deleted, which is how the check after close()
    // detects that closing destroys the window.
    QPointer<Nx7VF> window = Nx7VF::VB4LhaInfo(m_archive, m_owner);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    // The window is not modal, yet its owner stays disabled while it is open and is enabled again
    // only after the window goes away.
    QVERIFY(!m_owner->isEnabled());
    QVERIFY(window->isEnabled());
    QCOMPARE(window->windowTitle(), QStringLiteral("LHA 情報 - docs.lzh"));
    QStringList headers;
    for (int c = 0; c < window->sortedRows()->columnCount(); ++c)
        headers << window->sortedRows()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Name", "Original", "Packed", "Ratio", "Date", "Time", "Attr", "Type", "CRC", "OS"}));
    QCOMPARE(columnTexts(*window, 0), QStringList({"A/README.TXT", "B/README.TXT", "C/small.txt"}));
    auto *lblSum = window->findChild<QLabel *>(QStringLiteral("lblSum"));
    QVERIFY(lblSum->isVisible());
    // Each number is right-aligned in 13 characters: eleven spaces and then "23".
    QCOMPARE(lblSum->text(), QStringLiteral("Total(Packed):           23 (           23)"));
    // The size columns are as wide as "#,###,###,##0", the date columns as "####/##/##".
    const QFontMetrics metrics(window->lvInfo()->font());
    QCOMPARE(window->lvInfo()->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("#,###,###,##0")));
    QCOMPARE(window->lvInfo()->columnWidth(4), metrics.horizontalAdvance(QStringLiteral("####/##/##")));

    window->close();
    // Deletion is deferred, so the check is repeated until the pointer becomes null.
    QTRY_VERIFY(!window);
    QVERIFY(m_owner->isEnabled());
}

void TestNx7VFArchive::columnClickFlipsOneOrder()
{
    Nx7VF *window = Nx7VF::VB4LhaInfo(m_archive, m_owner);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Sizes are padded to 13 characters, so plain text order of these strings matches numeric
    // order.
    const QStringList smallToLarge{"            1", "            7", "           15"};
    const QStringList largeToSmall{"           15", "            7", "            1"};
    clickHeader(*window, 1); // the first click sorts descending
    QCOMPARE(columnTexts(*window, 1), largeToSmall);
    clickHeader(*window, 1);
    QCOMPARE(columnTexts(*window, 1), smallToLarge);
    // The sort direction is kept across columns. The second click on column 1 left it ascending,
    // so the first click on column 0 turns it descending.
    clickHeader(*window, 0); // another column flips the one order again
    QCOMPARE(columnTexts(*window, 0), QStringList({"C/small.txt", "B/README.TXT", "A/README.TXT"}));
    clickHeader(*window, 0);
    QCOMPARE(columnTexts(*window, 0), QStringList({"A/README.TXT", "B/README.TXT", "C/small.txt"}));
}

void TestNx7VFArchive::extractAndView_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("menu item") << false;
    QTest::newRow("double-click") << true;
}

void TestNx7VFArchive::extractAndView()
{
    QFETCH(bool, byDoubleClick);
    ScriptedInteraction user;
    Nx7VF *window = Nx7VF::VB4LhaInfo(m_archive, m_owner);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // After this click A/README.TXT is the last sorted row but the first source row, so extracting
    // the wrong member would show other text than "from A\n".
    clickHeader(*window, 0); // descending: B's row comes before A's
    selectRowNamed(*window, QStringLiteral("A/README.TXT"));
    if (byDoubleClick) {
        // visualRect gives the selected row's first cell in viewport coordinates; its centre is
        // where both mouse calls land.
        const QModelIndex row = window->lvInfo()->selectionModel()->selectedRows().first();
        const QRect cell = window->lvInfo()->visualRect(row);
        // As a mouse gives it: a click, then the second press that makes the double-click.
        QTest::mouseClick(window->lvInfo()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window->lvInfo()->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        // The pop-up menu offers the item once a row is selected.
        popUpMenu(*window);
        auto *unpack = window->findChild<QAction *>(QStringLiteral("mUnPack"));
        QCOMPARE(unpack->text(), QStringLiteral("復元して表示(&U)"));
        QVERIFY(unpack->isEnabled());
        unpack->trigger();
    }
    // No question or message may appear on either route, whether the menu item or the
    // double-click.
    QVERIFY(user.asked().empty());
    Nx7EF *viewer = openViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->Rt()->toPlainText(), QStringLiteral("from A\n"));
    // The built-in viewer has read the file: the private folder is gone.
    QVERIFY(privateFolders().isEmpty());
    viewer->close();
}

void TestNx7VFArchive::nothingSelectedIsMessage22()
{
    ScriptedInteraction user;
    Nx7VF *window = Nx7VF::VB4LhaInfo(m_archive, m_owner);
    // With nothing selected, SelectedItemText() is empty. The menu then disables mUnPack, but
    // calling the slot directly still has to refuse.
    QCOMPARE(window->SelectedItemText(), QString());
    popUpMenu(*window);
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("mUnPack"))->isEnabled());
    window->mUnPack_Click(); // as the double-click on no row
    // The refusal is a single critical message; no viewer opens and no private folder is left
    // behind.
    QCOMPARE(user.criticalTexts(), QStringList{QStringLiteral("選択されていません。")});
    QVERIFY(!openViewer());
    QVERIFY(privateFolders().isEmpty());
}

void TestNx7VFArchive::outsideViewerKeepsTheFolderUntilItEnds()
{
    // The outside viewer copies what it was given, then waits for a go before it ends.
    const std::string copy = path(m_dir, "viewed.txt");
    const std::string go = path(m_dir, "go");
    QFile::remove(QString::fromStdString(copy));
    QFile::remove(QString::fromStdString(go));
    // Inside the sh -c script, $0 is the first word after the script, so the file path the window
    // passes to the command is what cp copies. The loop keeps the viewer running until the go file
    // exists.
    RegB::Settings().oView = "sh -c \"cp \\\"$0\\\" '" + copy + "'; while [ ! -e '" + go + "' ]; do sleep 0.05; done\"";
    ScriptedInteraction user;
    Nx7VF *window = Nx7VF::VB4LhaInfo(m_archive, m_owner);
    selectRowNamed(*window, QStringLiteral("B/README.TXT"));
    window->mUnPack_Click();
    // On failure, the message shows the text of the first question asked.
    QVERIFY2(user.asked().empty(), user.asked().empty() ? "" : qPrintable(user.asked()[0].text));
    // The viewer runs on its own, so the copy is polled until it appears with member B's text.
    QTRY_COMPARE(readFile(copy), QByteArray("from B, longer\n"));
    // While the outside viewer is still running, exactly one private folder remains. It must
    // disappear only after the go file lets the viewer end.
    QCOMPARE(privateFolders().size(), 1); // still there while the viewer runs
    writeFile(go, {});
    QTRY_VERIFY(privateFolders().isEmpty());
}

void TestNx7VFArchive::cabListingIsModalAndLeavesOwnerEnabled()
{
    const std::string archive = path(m_dir, "set.cab");
    writeFile(archive, makeCabinet({{"one.txt", "first file\n"}}));
    QString caption;
    QStringList names;
    bool ownerEnabled = false;
    // Each flag starts at the opposite of the expected value, so the checks below fail if the
    // callback never ran.
    bool unpackOffered = true;
    // The CAB window is modal, so everything about it is read inside this callback, which runs
    // while vbCabInfo is still blocked. The values are stored for the checks made after it
    // returns.
    whenModal([&](QWidget *modal) {
        auto *window = qobject_cast<Nx7VF *>(modal);
        QVERIFY(window);
        caption = window->windowTitle();
        names = columnTexts(*window, 0);
        ownerEnabled = m_owner->isEnabled();
        selectRowNamed(*window, QStringLiteral("one.txt"));
        popUpMenu(*window);
        unpackOffered = window->findChild<QAction *>(QStringLiteral("mUnPack"))->isEnabled();
        window->close();
    });
    Nx7VF::vbCabInfo(archive, m_owner);
    QCOMPARE(caption, QStringLiteral("CAB 情報 - set.cab"));
    QCOMPARE(names, QStringList{"one.txt"});
    QVERIFY(ownerEnabled);
    // Even with a row selected, the CAB listing does not offer mUnPack.
    QVERIFY(!unpackOffered);
    QVERIFY(m_owner->isEnabled());
}

QTEST_MAIN(TestNx7VFArchive)
#include "tst_nx7vfarchive.moc"
