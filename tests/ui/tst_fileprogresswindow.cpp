// The progress window: what it shows of a running operation, its speed and time
// left, Cancel; and the engine's questions asked with the program's real windows,
// answered by a user who takes longer than the progress window's delay.
#include "FaultyFileIo.h"
#include "FileCommands.h"
#include "FileList.h"
#include "FileProgressWindow.h"
#include "OperationRunner.h"
#include "SettingsStore.h"
#include "ShownFolder.h"
#include "TestEnvironment.h"
#include "TransferRate.h"
#include "WidgetInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>

namespace {

// A user at the keyboard: waits for each expected window, looks at it for a while,
// then answers it with keys sent through the window system (so a window blocked by
// another modal window does not get them). Once a window never becomes answerable,
// the fault is noted and every modal window from then on is closed by force, so the
// test fails instead of hanging.
class PatientUser : public QObject
{
public:
    struct Step
    {
        const char *windowClass;
        int pauseMs;
        std::function<void(QWidget *)> answer;
    };

    explicit PatientUser(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        connect(&m_poll, &QTimer::timeout, this, &PatientUser::look);
        m_poll.start(20);
    }

    size_t answered() const { return m_next; }
    QStringList faults;

private:
    void look()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (faults.isEmpty() && m_clock.elapsed() > 8000)
            faults << QStringLiteral("stuck at step %1 under %2").arg(m_next).arg(top ? top->metaObject()->className() : "nothing");
        if (!faults.isEmpty()) {
            while (QWidget *w = QApplication::activeModalWidget())
                if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->done(QDialog::Rejected);
                else
                    w->close();
            return;
        }
        if (m_next >= m_steps.size() || !top || !top->isVisible())
            return;
        const Step &step = m_steps[m_next];
        if (!top->inherits(step.windowClass)) {
            m_seen = nullptr;
            return;
        }
        if (m_seen != top) {
            m_seen = top;
            m_seenAt.start();
            return;
        }
        if (m_seenAt.elapsed() < step.pauseMs)
            return;
        // Still the window on top after the pause: no progress window came over it.
        ++m_next;
        m_seen = nullptr;
        step.answer(top);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_poll;
    QElapsedTimer m_clock;
    QWidget *m_seen = nullptr;
    QElapsedTimer m_seenAt;
};

void pressEnter(QWidget *window)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
}

// The destination dialog: the folder typed, then Enter.
std::function<void(QWidget *)> typeDestination(const std::string &folder)
{
    return [folder](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("cboDest"))->setEditText(QString::fromStdString(folder));
        pressEnter(dialog);
    };
}

// Real calls with every data chunk slowed down: a copy that lasts a while.
class SlowIo : public FaultyFileIo
{
public:
    SlowIo() : FaultyFileIo(Plan{.slowPath = true}) {}
    ssize_t write(int fd, const void *buffer, size_t size) override
    {
        QThread::msleep(60);
        return FaultyFileIo::write(fd, buffer, size);
    }
};

bool exists(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

class TestFileProgressWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    WidgetInteraction m_interaction;
    std::string m_here;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        setInteraction(&m_interaction);
        InstallFileOperationWindows(nullptr);
    }
    void cleanupTestCase()
    {
        FileOps::SetProgressViewFactory({});
        setInteraction(nullptr);
        m_env.reset();
    }

    void showsItemTargetCountsAndBytes()
    {
        FileProgressWindow window({FileOps::Operation::Copy, {}, "/dst/\x83\x66\x81\x5B\x83\x5E", 0}, [] {});
        FileOps::Progress state;
        state.currentItem = "/src/\x83\x65\x83\x58\x83\x67.txt"; // Shift-JIS
        state.itemsDone = 3;
        state.itemsTotal = 12;
        state.bytesDone = 1500000;
        state.bytesTotal = 6000000;

        window.update(state);

        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("ｺﾋﾟｰしています..."));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItem"))->text(), QStringLiteral("/src/テスト.txt"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblTarget"))->text(), QStringLiteral("先: /dst/データ"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblCount"))->text(),
                 QStringLiteral("3 / 12 個    1,500,000 / 6,000,000 ﾊﾞｲﾄ"));
        QCOMPARE(window.findChild<QProgressBar *>(QStringLiteral("barBytes"))->value(), 250);
        // One look says nothing about the speed yet.
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblSpeed"))->text(), QStringLiteral("速度: -    残り時間: -"));
    }

    void deleteShowsNoTargetAndNoSpeed()
    {
        FileProgressWindow window({FileOps::Operation::Delete, {}, {}, 0}, [] {});
        FileOps::Progress state;
        state.itemsDone = 1;
        state.itemsTotal = 4;
        window.update(state);
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblTarget"))->isHidden());
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblSpeed"))->isHidden());
    }

    // The speed over the last seconds, and the time the rest takes at that speed.
    void speedAndTimeLeft_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("left");
        QTest::newRow("too early to say") << QList<qint64>{0, 250} << QList<qint64>{0, 1000000} << qint64(4000000)
                                          << "-" << "-";
        QTest::newRow("steady 1 MiB/s") << QList<qint64>{0, 500, 1000} << QList<qint64>{0, 524288, 1048576}
                                        << qint64(1048576 * 91) << "1.0 MB/秒" << "1:30";
        QTest::newRow("slowed down: old samples drop out")
            << QList<qint64>{0, 1000, 5000, 6000, 8000}
            << QList<qint64>{0, 100000000, 101000000, 102000000, 104000000}
            << qint64(104000000 + 3600 * 1000000LL) << "976.6 KB/秒" << "1:00:00";
        QTest::newRow("nothing moves") << QList<qint64>{0, 1000} << QList<qint64>{5, 5} << qint64(10) << "0 B/秒"
                                       << "-";
    }
    void speedAndTimeLeft()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<qint64>, bytes);
        QFETCH(qint64, total);
        QFETCH(QString, speed);
        QFETCH(QString, left);
        TransferRate rate;
        for (int i = 0; i < times.size(); ++i)
            rate.sample(times[i], uint64_t(bytes[i]));
        QCOMPARE(TransferRate::speedText(rate.bytesPerSecond()), speed);
        QCOMPARE(TransferRate::timeText(rate.secondsLeft(uint64_t(total))), left);
    }

    void cancelButtonEscapeAndCloseAskForACancel_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    void cancelButtonEscapeAndCloseAskForACancel()
    {
        QFETCH(int, how);
        int cancels = 0;
        FileProgressWindow window({FileOps::Operation::Delete, {}, {}, 0}, [&] { ++cancels; });
        auto *cancel = window.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));

        if (how == 0)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();

        QCOMPARE(cancels, 1);
        QVERIFY(!cancel->isEnabled());
        QVERIFY(window.isVisible()); // the runner closes it when the work has stopped
    }

    // Each question of the engine stays answerable however long the user looks at it:
    // the progress window never opens over it. The user waits well past the
    // progress window's delay before answering.
    void questionsAnsweredAfterAPause_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("D: delete the file") << "delete";
        QTest::newRow("C: into a folder that does not exist") << "copy";
        QTest::newRow("M: onto an existing file") << "move";
    }
    void questionsAnsweredAfterAPause()
    {
        QFETCH(QString, command);
        const int pause = 2 * FileOps::kProgressDelayMs;
        RegB::Settings() = SettingsStore();
        QTemporaryDir scratch;
        m_here = scratch.path().toStdString() + "/here";
        const std::string out = scratch.path().toStdString() + "/out";
        ::mkdir(m_here.c_str(), 0755);
        ::mkdir(out.c_str(), 0755);
        QVERIFY(writeFile(m_here + "/a.txt", "new"));
        ShowFolder(m_here);
        MainB::Files().cursor = IndexOf("a.txt");

        std::vector<PatientUser::Step> steps;
        if (command == u"delete") {
            steps = {{"QMessageBox", pause, pressEnter}};
        } else if (command == u"copy") {
            steps = {{"Nx7CF", 200, typeDestination(out + "/new/deeper")}, {"QMessageBox", pause, pressEnter}};
        } else {
            QVERIFY(writeFile(out + "/a.txt", "old"));
            steps = {{"Nx7CF", 200, typeDestination(out)}, {"QMessageBox", pause, pressEnter}};
        }
        PatientUser user(steps);

        if (command == u"delete")
            MiscB::DeleteCommand(false);
        else if (command == u"copy")
            MiscB::CopyCommand();
        else
            MiscB::MoveCommand();

        QVERIFY2(user.faults.isEmpty(), qPrintable(user.faults.join(u'\n')));
        QCOMPARE(user.answered(), steps.size());
        if (command == u"delete") {
            QVERIFY(!exists(m_here + "/a.txt"));
        } else if (command == u"copy") {
            QCOMPARE(readFile(out + "/new/deeper/a.txt"), std::string("new"));
            QVERIFY(exists(m_here + "/a.txt"));
        } else {
            QCOMPARE(readFile(out + "/a.txt"), std::string("new"));
            QVERIFY(!exists(m_here + "/a.txt"));
        }
        QVERIFY(!QApplication::activeModalWidget()); // the progress window is gone too
        ShowFolder(scratch.path().toStdString());
    }

    // A question that comes while the progress window is up (the second file of a
    // long copy exists) opens above it and is answered there.
    void questionWhileTheProgressWindowIsUp()
    {
        QTemporaryDir scratch;
        const std::string src = scratch.path().toStdString() + "/src";
        const std::string out = scratch.path().toStdString() + "/out";
        ::mkdir(src.c_str(), 0755);
        ::mkdir(out.c_str(), 0755);
        QVERIFY(writeFile(src + "/a-big", std::string(4u << 20, 'a'))); // 16 slow chunks
        QVERIFY(writeFile(src + "/b", "new"));
        QVERIFY(writeFile(out + "/b", "old"));
        bool progressShown = false;
        PatientUser user({{"QMessageBox", 2 * FileOps::kProgressDelayMs, [&](QWidget *box) {
                               progressShown = box->parentWidget() && box->parentWidget()->inherits("FileProgressWindow");
                               pressEnter(box);
                           }}});
        SlowIo io;

        const int code = FileOps::RunFileOperation({FileOps::Operation::Copy, {src + "/a-big", src + "/b"}, out, 0}, io);

        QVERIFY2(user.faults.isEmpty(), qPrintable(user.faults.join(u'\n')));
        QCOMPARE(code, 0);
        QVERIFY(progressShown);
        QCOMPARE(readFile(out + "/b"), std::string("new"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestFileProgressWindow)
#include "tst_fileprogresswindow.moc"
