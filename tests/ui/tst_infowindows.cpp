// The information window (Nx7VF) through its controls: the percentage bar, copying,
// dragging search results out, the view styles and sorting, the all-drives click.
#include "InfoModel.h"
#include "KeyInfo.h"
#include "Nx7VF.h"
#include "PercentBar.h"
#include "UriList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>

namespace {

// Drives the information window Nx7VF and its PercentBar directly, without modal loops. Each test
// fills a window from an InfoTable, either Info::KeyInfo or a table built here, then inspects
// named child widgets, the sorted proxy model, the clipboard or a rendered image. child finds a
// named descendant, bluePixels counts pure-blue pixels over a column range, and searchResult
// builds a one-column FindInfo table with one row per path. The bar is judged by its text and by
// how much of its rendered area is blue on each side of the expected edge.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

int bluePixels(const QImage &image, int fromX, int toX)
{
    // Only exact qRgb(0, 0, 255) pixels count, so blended shades at glyph edges are not counted.
    // The range is fromX up to but not including toX, over the full height.
    int blue = 0;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < image.height(); ++y)
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
    return blue;
}

InfoTable searchResult(const std::vector<std::string> &paths)
{
    InfoTable table;
    table.mode = InfoMode::FindInfo;
    table.addColumn(QStringLiteral("名前"));
    for (const std::string &path : paths)
        table.rows.push_back(InfoRow{{QString::fromStdString(path)}, 1, path});
    return table;
}

} // namespace

class TestInfoWindows : public QObject
{
    Q_OBJECT
private slots:
    void percentBar_data();
    void percentBar();
    void copyGivesHeadersEmptyLineAndRows();
    void searchRowsDragAsExactPaths();
    void otherModesDoNotDrag();
    void viewStylesAndSorting();
    void driveRowClickFillsTheBar();
    void ownIconShowsAndEnablesTheIconList();
};

void TestInfoWindows::percentBar_data()
{
    QTest::addColumn<qulonglong>("part");
    QTest::addColumn<qulonglong>("whole");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("blueShare"); // of the left part, up to the ratio
    // For a whole of 0 the expected text is " 0%", so the bar must not divide by zero.
    QTest::newRow("0 of 0") << 0ull << 0ull << " 0%" << 0.0;
    QTest::newRow("half") << 50ull << 100ull << " 50%" << 0.5;
    QTest::newRow("all") << 7ull << 7ull << " 100%" << 1.0;
    // 2^40 of 2^42 gives 25% and checks that values wider than 32 bits are not truncated.
    QTest::newRow("beyond 32 bits") << (1ull << 40) << (1ull << 42) << " 25%" << 0.25;
}

void TestInfoWindows::percentBar()
{
    QFETCH(qulonglong, part);
    QFETCH(qulonglong, whole);
    QFETCH(QString, text);
    QFETCH(double, blueShare);
    PercentBar bar;
    bar.vbDspPer(part, whole);
    QCOMPARE(bar.text(), text);
    const QImage image = bar.render(QSize(200, 20));
    // For example, a blueShare of 0.5 puts the edge at pixel 100 of the 200-pixel width.
    const int edge = int(blueShare * 200);
    // Blue covers the part (the text there shows inverted, white); beyond it only the
    // blue glyphs of the text.
    if (edge > 0)
        QVERIFY(bluePixels(image, 0, edge) > edge * 20 * 8 / 10);
    // The right side must be under a quarter blue, which leaves room for the glyphs. For an edge
    // of 100 that means fewer than 100 * 20 / 4 = 500 pixels, while the left side needed more than
    // 100 * 20 * 8 / 10 = 1600.
    if (edge < 200)
        QVERIFY(bluePixels(image, edge, 200) < (200 - edge) * 20 / 4);
    // A pure white image has every byte 0xFF, so any other byte proves that something was drawn.
    if (edge == 0) // the text itself, blue on white
        QVERIFY(std::any_of(image.constBits(), image.constBits() + image.sizeInBytes(), [](uchar c) { return c != 0xFF; }));
}

void TestInfoWindows::copyGivesHeadersEmptyLineAndRows()
{
    Nx7VF window;
    window.fill(Info::KeyInfo());
    // The copy puts a header line, an empty line and then one line per row, with cells separated
    // by tabs, on the clipboard. Here 60 pieces come back after the split, and lines[58] holds the
    // DEL + SHIFT row.
    window.mCopy_Click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 60);
    // After the first header cell, each header cell carries a leading space.
    QCOMPARE(lines[0], QStringLiteral("ｷｰ\t 所属\t 説明"));
    QVERIFY(lines[1].isEmpty());
    QCOMPARE(lines[58], QStringLiteral("DEL + SHIFT\t\tフォルダ高速完全削除"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ｷｰ情報"));
}

void TestInfoWindows::searchRowsDragAsExactPaths()
{
    // Names holding a comma, raw non-UTF-8 bytes and a space must each survive the uri-list
    // encoding.
    const std::vector<std::string> paths{"/tmp/a,b.txt", "/tmp/\x83\x65\x83\x58\x83\x67.TXT", "/tmp/c d.txt"};
    Nx7VF window;
    window.fill(searchResult(paths));
    QSortFilterProxyModel *rows = window.sortedRows();
    QVERIFY(rows->flags(rows->index(0, 0)) & Qt::ItemIsDragEnabled);
    QCOMPARE(rows->supportedDragActions(), Qt::CopyAction);
    // The second and third rows selected (each cell of a row arrives).
    QModelIndexList selected{rows->index(2, 0), rows->index(1, 0), rows->index(2, 0)};
    std::unique_ptr<QMimeData> data(rows->mimeData(selected));
    QVERIFY(data);
    // PathsOfUriList turns the uri list back into byte paths, which are compared with the original
    // strings.
    QCOMPARE(MainB::PathsOfUriList(data->data(QStringLiteral("text/uri-list"))),
             (std::vector<std::string>{paths[1], paths[2]}));
}

void TestInfoWindows::otherModesDoNotDrag()
{
    Nx7VF window;
    window.fill(Info::KeyInfo());
    // The key table is not in FindInfo mode, so its rows must not be drag-enabled.
    QVERIFY(!(window.sortedRows()->flags(window.sortedRows()->index(0, 0)) & Qt::ItemIsDragEnabled));
}

void TestInfoWindows::viewStylesAndSorting()
{
    Nx7VF window;
    window.fill(Info::KeyInfo());
    QMenu *menu = child<QMenu>(&window, "mP");
    // For the key table, view 3 starts checked and the unpack and icon items are disabled.
    QVERIFY(child<QAction>(menu, "mView3")->isChecked());
    QVERIFY(!child<QAction>(menu, "mUnPack")->isEnabled());
    QVERIFY(!child<QAction>(menu, "mIcon")->isEnabled());
    window.mView_Click(0);
    QVERIFY(child<QAction>(menu, "mView0")->isChecked());
    QVERIFY(!child<QAction>(menu, "mView3")->isChecked());
    // View style 0 hides the list view lvInfo, and style 3 shows it again.
    QVERIFY(!window.lvInfo()->isVisibleTo(&window));
    window.mView_Click(3);
    QVERIFY(window.lvInfo()->isVisibleTo(&window));

    // A click on a header sorts by that column; the rows themselves stay as they were.
    window.lvInfo()->sortByColumn(2, Qt::AscendingOrder);
    // The order is read back through the proxy, and column 2 must be non-decreasing when compared
    // case-insensitively.
    QSortFilterProxyModel *rows = window.sortedRows();
    QString previous;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString text = rows->index(row, 2).data().toString();
        QVERIFY2(previous.compare(text, Qt::CaseInsensitive) <= 0, qPrintable(previous + " > " + text));
        previous = text;
    }
    // The table's first row still starts with "A", so sorting reorders only the proxy and not the
    // table.
    QCOMPARE(window.table().rows.front().cells[0], QStringLiteral("A"));
}

void TestInfoWindows::driveRowClickFillsTheBar()
{
    InfoTable table;
    table.mode = InfoMode::AllDrv;
    for (int i = 0; i < 6; ++i)
        table.addColumn(QString::number(i));
    // Six cells, among them 400, 100 and 300. The expected 25% is 100 of 400.
    table.rows.push_back(InfoRow{{"C", "FIXED", "  400", "  100", "  300", "***"}, 6, "/"});
    Nx7VF window;
    window.fill(table);
    // The bar stays hidden until a drive row is clicked.
    QVERIFY(!window.picPer()->isVisibleTo(&window));
    window.show();
    // The window must be exposed so that visualRect gives a real position for the mouse click.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect cell = window.lvInfo()->visualRect(window.sortedRows()->index(0, 0));
    QTest::mouseClick(window.lvInfo()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(window.picPer()->isVisible());
    QCOMPARE(window.picPer()->text(), QStringLiteral(" 25%"));
}

void TestInfoWindows::ownIconShowsAndEnablesTheIconList()
{
    QTemporaryDir dir;
    const std::string png = dir.filePath(QStringLiteral("icon.png")).toStdString();
    QImage red(24, 24, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A red 24x24 PNG in a temporary folder serves as the icon file.
    QVERIFY(red.save(QString::fromStdString(png)));
    // Each pass builds its own table and window, first with an icon and then without one.
    for (const bool withIcon : {true, false}) {
        InfoTable table;
        table.mode = InfoMode::Property;
        table.addColumn(QStringLiteral("Item"));
        table.addInfoRow(QStringLiteral("ﾌｧｲﾙ名"), QStringLiteral("tool.desktop"));
        if (withIcon) {
            table.iconFile = png;
            table.iconCount = QStringLiteral("1 個");
        }
        Nx7VF window;
        window.fill(table);
        QLabel *picExe = child<QLabel>(&window, "picExe");
        QCOMPARE(picExe->isVisibleTo(&window), withIcon);
        QCOMPARE(child<QLabel>(&window, "lblIcon")->isVisibleTo(&window), withIcon);
        // A red pixel at (5, 5) shows that the icon file's image reached picExe.
        if (withIcon)
            QCOMPARE(picExe->pixmap().toImage().pixel(5, 5), qRgb(255, 0, 0));
        // The right button decides whether the icon list can be opened.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&window, &rightClick);
        QMenu *menu = child<QMenu>(&window, "mP");
        QCOMPARE(child<QAction>(menu, "mIcon")->isEnabled(), withIcon);
        // Closes the popup so the next pass starts without an open menu.
        menu->close();
    }
}

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
