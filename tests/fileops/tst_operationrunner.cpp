// The engine as callers use it: work on a worker thread while the interface thread
// keeps running, questions and failure reports through the interaction seam, the
// progress window after a moment, Cancel, and the silent flag.
#include "FaultyFileIo.h"
#include "OperationRunner.h"
#include "ProgressView.h"
#include "ScriptedInteraction.h"
#include "TestEnvironment.h"
#include "TreeSnapshot.h"

#include <QTest>
#include <QThread>
#include <QTimer>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace FileOps;
using Answer = Interaction::Answer;

namespace {

// Real calls, each data chunk slowed down, with a record of the threads that made them.
class SlowIo : public FaultyFileIo
{
public:
    // Real file operations through the slow path, so every data chunk goes through the overridden
    // write.
    SlowIo() : FaultyFileIo(Plan{.slowPath = true}) {}
    // Records the calling thread and sleeps before the real write; with `delayMs` at 0 it only
    // records the thread.
    ssize_t write(int fd, const void *buffer, size_t size) override
    {
        threads.insert(std::this_thread::get_id());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        return FaultyFileIo::write(fd, buffer, size);
    }
    int delayMs = 0;
    // The test checks that the interface thread never appears in this set.
    std::set<std::thread::id> threads;
};

// Counts updates and keeps the last progress state; when asked to, it calls the cancel function
// from its very first update.
class FakeView : public ProgressView
{
public:
    explicit FakeView(std::function<void()> cancel, bool cancelAtOnce) : m_cancel(std::move(cancel)), m_cancelAtOnce(cancelAtOnce) {}
    void update(const Progress &state) override
    {
        last = state;
        ++updates;
        if (m_cancelAtOnce)
            m_cancel();
    }
    // These are static so the test can read them after the runner has destroyed the view; `made`
    // and `updates` are reset in `init`, `last` is not.
    static inline int made = 0;
    static inline int updates = 0;
    static inline Progress last;

private:
    std::function<void()> m_cancel;
    bool m_cancelAtOnce;
};

// The scripted user, noting the thread and buttons of every question.
class ThreadNotingInteraction final : public Interaction
{
public:
    // Installs itself as the current interaction on construction and removes itself on
    // destruction, so it must be destroyed before the script it holds a reference to.
    explicit ThreadNotingInteraction(ScriptedInteraction &script) : m_script(script) { setInteraction(this); }
    ~ThreadNotingInteraction() override { setInteraction(nullptr); }

    std::vector<std::pair<Buttons, bool>> questions; // buttons, asked on the interface thread

    void critical(const QString &title, const QString &text) override { m_script.critical(title, text); }
    void notice(const QString &title, const QString &text) override { m_script.notice(title, text); }
    Answer question(const QString &title, const QString &text, Buttons buttons) override
    {
        // Notes whether the question came on the application's main thread, checked by the
        // overwrite test.
        questions.emplace_back(buttons, QThread::currentThread() == QCoreApplication::instance()->thread());
        return m_script.question(title, text, buttons);
    }
    bool getText(const QString &p, const QString &t, const QString &i, QString &a, bool c) override
    {
        return m_script.getText(p, t, i, a, c);
    }
    bool getFolder(const QString &p, const QString &t, const std::string &i, std::string &a) override
    {
        return m_script.getFolder(p, t, i, a);
    }
    QString getDrive() override { return m_script.getDrive(); }
    bool getFind(bool withPlace, FindAnswer &answer) override { return m_script.getFind(withPlace, answer); }
    bool getCopyDestination(int kind, bool move, std::string &folder, bool &noConfirmation) override
    {
        return m_script.getCopyDestination(kind, move, folder, noConfirmation);
    }
    void beep() override { m_script.beep(); }
    void setBusy(bool busy) override { m_script.setBusy(busy); }
    void statusText(const QString &text) override { m_script.statusText(text); }

private:
    ScriptedInteraction &m_script;
};

// `scratch` is declared first so that it is constructed before `src` and `dst`, whose initialisers
// call its path().
struct Fixture
{
    ScratchFolder scratch;
    std::string src = scratch.path() + "/src", dst = scratch.path() + "/dst";
    Fixture()
    {
        mkdir(src.c_str(), 0755);
        mkdir(dst.c_str(), 0755);
    }
};

} // namespace

class TestOperationRunner : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedInteraction> m_script;
    std::unique_ptr<ThreadNotingInteraction> m_ui;

private slots:
    void init()
    {
        m_script = std::make_unique<ScriptedInteraction>();
        m_ui = std::make_unique<ThreadNotingInteraction>(*m_script);
        FakeView::made = FakeView::updates = 0;
        // An empty factory clears any view factory a previous test installed.
        SetProgressViewFactory({});
    }
    void cleanup()
    {
        // The interaction goes first, because it holds a reference to the script and unregisters
        // itself.
        m_ui.reset();
        m_script.reset();
    }

    void overwriteQuestionComesToTheInterfaceThread()
    {
        Fixture f;
        // The sizes 123456 and 7 must appear in the question formatted as "123,456" and "7".
        WriteFile(f.src + "/a.txt", std::string(123456, 'n'));
        WriteFile(f.dst + "/a.txt", std::string(7, 'o'));
        // No skips the item: the code is non-zero, one item is counted as skipped and the target
        // keeps its old content.
        m_script->answer(Answer::No);
        SlowIo io;
        Result details;

        const int code = RunFileOperation({Operation::Copy, {f.src + "/a.txt"}, f.dst, 0}, io, &details);

        QVERIFY(code != 0);
        QCOMPARE(details.skipped, 1);
        QCOMPARE(m_ui->questions.size(), size_t(1));
        QCOMPARE(m_ui->questions[0].first, Interaction::Buttons::YesAllNoCancel);
        QVERIFY(m_ui->questions[0].second);
        const QString text = m_script->asked().at(0).text;
        QVERIFY2(text.contains(u"'a.txt'") && text.contains(u"123,456 バイト") && text.contains(u"7 バイト"),
                 qPrintable(text));
        QCOMPARE(readFile(f.dst + "/a.txt"), std::string(7, 'o'));
    }

    void deleteQuestionTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("text");
        // A single item is quoted by its name, two are given as a count, and AllowUndo changes the
        // wording to the trash.
        QTest::newRow("one") << 1 << 0u << QStringLiteral("'f0' を削除しますか?");
        QTest::newRow("two") << 2 << 0u << QStringLiteral("これらの 2 個の項目を削除しますか?");
        QTest::newRow("two to the trash") << 2 << unsigned(AllowUndo) << QStringLiteral("これらの 2 個の項目をごみ箱に移動しますか?");
    }
    void deleteQuestionTexts()
    {
        QFETCH(int, count);
        QFETCH(unsigned, flags);
        QFETCH(QString, text);
        Fixture f;
        std::vector<std::string> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(f.src + "/f" + std::to_string(i));
            WriteFile(items.back(), "x");
        }
        // No cancels the delete, so every item must still exist afterwards.
        m_script->answer(Answer::No);

        QVERIFY(RunFileOperation({Operation::Delete, items, {}, flags}) != 0);

        QCOMPARE(m_script->asked().size(), size_t(1));
        QCOMPARE(m_script->asked()[0].text, text);
        for (const std::string &item : items)
            QVERIFY(Exists(item));
    }

    void failureIsReportedWithItsReason()
    {
        Fixture f;
        WriteFile(f.src + "/a", "a");
        // A persistent out-of-space fault from the first call on, so no retry can get past it.
        FaultyFileIo io({.fault = FaultyFileIo::Fault::NoSpace, .atCall = 1, .persistent = true});

        QVERIFY(RunFileOperation({Operation::Copy, {f.src + "/a"}, f.dst, 0}, io) != 0);

        const QStringList criticals = m_script->criticalTexts();
        QCOMPARE(criticals.size(), 1);
        QVERIFY2(criticals[0].contains(u"ディスクの空き容量が不足しています。"), qPrintable(criticals[0]));
        QVERIFY(SnapshotTree(f.dst).files.empty());
        // The failed copy leaves neither a target file nor a temporary behind.
        QVERIFY(SnapshotTree(f.dst).temporaries.empty());
    }

    // The work runs on another thread while the interface thread's events go on; the
    // window comes after a moment and its Cancel stops the work without a partial file.
    void progressWindowAndCancel_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("code");
        // A cancelled run returns 2 and a full run returns 0; the silent row asks for cancel, but
        // with no view made nothing calls it, so it runs to the end.
        QTest::newRow("shown, cancelled") << 0u << true << 2;
        QTest::newRow("shown, runs to the end") << 0u << false << 0;
        QTest::newRow("silent: no window") << unsigned(Silent) << true << 0;
    }
    void progressWindowAndCancel()
    {
        QFETCH(unsigned, flags);
        QFETCH(bool, cancel);
        QFETCH(int, code);
        Fixture f;
        // A fixed seed makes the data the same on every run.
        std::mt19937 rng(2);
        // 4 MiB in 16 chunks is 256 KiB per chunk; at 60 ms per chunk a full copy takes about 960
        // ms.
        const std::string data = RandomBytes(rng, 4u << 20); // 16 chunks
        WriteFile(f.src + "/big", data);
        SlowIo io;
        io.delayMs = 60;
        SetProgressViewFactory([cancel](const Request &, std::function<void()> cancelFn) {
            ++FakeView::made;
            return std::make_unique<FakeView>(std::move(cancelFn), cancel);
        });
        int ticks = 0;
        // The timer fires every 20 ms on the interface thread; more than 10 ticks means its event
        // loop ran for at least 200 ms during the copy.
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);

        QCOMPARE(RunFileOperation({Operation::Copy, {f.src + "/big"}, f.dst, flags}, io), code);

        QVERIFY(ticks > 10);
        // No write came from the test's own thread, so the work ran elsewhere.
        QVERIFY(!io.threads.count(std::this_thread::get_id()));
        const bool silent = flags & Silent;
        QCOMPARE(FakeView::made, silent ? 0 : 1);
        if (!silent) {
            QVERIFY(FakeView::updates > 0);
            // The last update shows one item, the full byte total and some bytes done.
            QCOMPARE(FakeView::last.itemsTotal, uint64_t(1));
            QCOMPARE(FakeView::last.bytesTotal, uint64_t(data.size()));
            QVERIFY(FakeView::last.bytesDone > 0);
        }
        const TreeSnapshot after = SnapshotTree(f.dst);
        QVERIFY(after.temporaries.empty());
        // "big" exists only after a full run; a cancelled one leaves neither it nor a temporary
        // behind.
        QCOMPARE(after.files.count("big"), size_t(code == 0 ? 1 : 0));
    }
};

QTEST_GUILESS_MAIN(TestOperationRunner)
#include "tst_operationrunner.moc"
