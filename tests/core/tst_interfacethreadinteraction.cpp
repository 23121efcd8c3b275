// Questions asked on a worker thread reach the interaction of the interface thread,
// and the answer travels back.
#include "InterfaceThreadInteraction.h"
#include "ScriptedInteraction.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Records the thread each call arrived on, answering from a script.
class ThreadRecorder final : public Interaction
{
public:
    // Installs the recorder as the current interaction for its lifetime and clears it with nullptr
    // on destruction. It has to exist before the InterfaceThreadInteraction is built, because the
    // carrier puts back whatever interaction was current when it was made (see
    // installsAndRestores).
    ThreadRecorder() { setInteraction(this); }
    ~ThreadRecorder() override { setInteraction(nullptr); }
    void critical(const QString &, const QString &) override { record(); }
    void notice(const QString &, const QString &) override { record(); }
    Answer question(const QString &, const QString &, Buttons) override
    {
        record();
        // YesToAll differs from the test's starting value of Cancel, so the worker only sees it if
        // the recorder's answer actually travelled back.
        return Answer::YesToAll;
    }
    bool getText(const QString &, const QString &, const QString &, QString &answer, bool) override
    {
        record();
        // The text is written through the reference, so the test can check that out-parameters,
        // and not just return values, come back to the worker.
        answer = QStringLiteral("typed");
        return true;
    }
    bool getFolder(const QString &, const QString &, const std::string &, std::string &) override { return false; }
    QString getDrive() override { return {}; }
    bool getFind(bool, FindAnswer &) override { return false; }
    bool getCopyDestination(int, bool, std::string &, bool &) override { return false; }
    void beep() override {}
    void setBusy(bool) override {}
    void statusText(const QString &) override {}

    // Holds one entry per recorded call. The test expects three: question, the question that
    // replaceFile asks by default, and getText.
    std::vector<QThread *> threads;

private:
    // QThread::currentThread reports the thread the call ran on, which is the thing under test.
    void record() { threads.push_back(QThread::currentThread()); }
};

} // namespace

class TestInterfaceThreadInteraction : public QObject
{
    Q_OBJECT
private slots:
    void callsFromAWorkerReachTheInterfaceThread();
    void installsAndRestores();
};

void TestInterfaceThreadInteraction::callsFromAWorkerReachTheInterfaceThread()
{
    ThreadRecorder recorder;
    // Declared after the recorder, so it is destroyed first and puts the recorder back before the
    // recorder removes itself.
    InterfaceThreadInteraction carried;
    std::atomic<bool> done{false};
    // Each result starts as a value the recorder never gives, so only a call that really came back
    // can change it.
    Interaction::Answer answer = Interaction::Answer::Cancel;
    QString typed;
    bool ok = false;
    // The worker goes through the global interaction, which is now the carrier. Each call returns
    // its answer directly, so the worker waits on each one in turn.
    std::thread worker([&] {
        answer = interaction().question({}, {}, Interaction::Buttons::YesAllNoCancel);
        struct stat st = {};
        interaction().replaceFile("/x", st, st); // the default asks through question()
        ok = interaction().getText({}, {}, {}, typed);
        done = true;
    });
    // The calls are answered on this thread, so it keeps processing events until the worker
    // finishes. It joins only once done is set, because joining straight away would stop it from
    // serving the worker's calls.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    QCOMPARE(answer, Interaction::Answer::YesToAll);
    QVERIFY(ok);
    QCOMPARE(typed, QStringLiteral("typed"));
    // Three calls means replaceFile reached the recorder through question and was not answered on
    // the worker.
    QCOMPARE(recorder.threads.size(), size_t(3));
    // Every call must have run on the test's own thread, the interface thread, even though every
    // one was made on the worker.
    for (QThread *thread : recorder.threads)
        QCOMPARE(thread, QThread::currentThread());
}

void TestInterfaceThreadInteraction::installsAndRestores()
{
    // The scripted interaction is current before the carrier is built, so it is what the carrier
    // must restore and what a call made on the interface thread reaches.
    ScriptedInteraction user;
    {
        InterfaceThreadInteraction carried;
        // Building the carrier makes it the current interaction.
        QCOMPARE(&interaction(), static_cast<Interaction *>(&carried));
        interaction().beep(); // on the interface thread: straight through
    }
    // When the carrier's scope ends, the interaction that was current before it comes back.
    QCOMPARE(&interaction(), static_cast<Interaction *>(&user));
    // The beep reached the scripted interaction exactly once, with no copy left queued for later.
    QCOMPARE(user.beeps(), 1);
}

QTEST_GUILESS_MAIN(TestInterfaceThreadInteraction)
#include "tst_interfacethreadinteraction.moc"
