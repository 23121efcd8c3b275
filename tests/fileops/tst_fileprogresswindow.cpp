// The progress window: what it shows of a running operation, and Cancel.
#include "FileProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class TestFileProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsItemCountsAndBytes()
    {
        // The cancel callback is empty here; only what a single update puts on screen is checked.
        FileProgressWindow window(FileOps::Operation::Copy, [] {});
        FileOps::Progress state;
        state.currentItem = "/src/\x83\x65\x83\x58\x83\x67.txt"; // Shift-JIS
        state.itemsDone = 3;
        state.itemsTotal = 12;
        state.bytesDone = 1500000;
        state.bytesTotal = 6000000;

        window.update(state);

        // No show() is called, so the update itself is expected to make the window visible.
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("ｺﾋﾟｰしています..."));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItem"))->text(), QStringLiteral("/src/テスト.txt"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblCount"))->text(),
                 QStringLiteral("3 / 12 個    1,500,000 / 6,000,000 ﾊﾞｲﾄ"));
        // The expected 250 is a quarter of 1000, which 3 of 12 items and 1,500,000 of 6,000,000
        // bytes both give.
        QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("barBytes"))->value(), 250);
    }

    void cancelButtonEscapeAndCloseAskForACancel_data()
    {
        // The number picks how the cancel is asked for: 0 clicks the button, 1 presses Escape on
        // the window, 2 closes it.
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    void cancelButtonEscapeAndCloseAskForACancel()
    {
        QFETCH(int, how);
        int cancels = 0;
        // The callback only counts, so the test can see that each way asks exactly once.
        FileProgressWindow window(FileOps::Operation::Delete, [&] { ++cancels; });
        auto *cancel = window.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));

        if (how == 0)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();

        QCOMPARE(cancels, 1);
        // A disabled button keeps a second click from reaching the callback.
        QVERIFY(!cancel->isEnabled());
        QVERIFY(window.isVisible()); // the runner closes it when the work has stopped
    }
};

QTEST_MAIN(TestFileProgressWindow)
#include "tst_fileprogresswindow.moc"
