#include "OperationRunner.h"

#include "FileIo.h"
#include "FileOperation.h"
#include "Interaction.h"
#include "OperationTexts.h"
#include "ProgressView.h"
#include "SourceList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>

namespace FileOps {
namespace {

bool onInterfaceThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

ProgressViewFactory &progressViewFactory()
{
    static ProgressViewFactory factory;
    return factory;
}

// The time the engine has worked, without the time its questions waited for the
// user: the progress window is modal and would take the input of a question it
// opened over, so the window waits for work, not for the user. Interface thread only.
class WorkClock
{
public:
    WorkClock() { m_running.start(); }
    void pause()
    {
        m_worked += m_running.elapsed();
        m_paused = true;
    }
    void resume()
    {
        m_running.restart();
        m_paused = false;
    }
    bool paused() const { return m_paused; }
    qint64 elapsed() const { return m_worked + (m_paused ? 0 : m_running.elapsed()); }

private:
    QElapsedTimer m_running;
    qint64 m_worked = 0;
    bool m_paused = false;
};

// Puts the engine's questions to the user through the interaction seam, carried to
// the user-interface thread when the engine runs on a worker, and keeps the latest
// progress for the window.
class InteractiveCallbacks final : public OperationCallbacks
{
public:
    // uiContext: an object of the interface thread, or nullptr when the engine runs
    // there; clock, when given, stops while the user is asked.
    explicit InteractiveCallbacks(QObject *uiContext, WorkClock *clock = nullptr) : m_ui(uiContext), m_clock(clock) {}

    bool confirmDelete(const std::vector<std::string> &items, bool toTrash) override
    {
        return ask(DeleteTitle(toTrash), DeleteText(items, toTrash), Interaction::Buttons::YesNo)
            == Interaction::Answer::Yes;
    }

    bool confirmMakeFolder(const std::string &folder) override
    {
        return ask(MakeFolderTitle(), MakeFolderText(folder), Interaction::Buttons::YesNo)
            == Interaction::Answer::Yes;
    }

    Interaction::Answer askOverwrite(const std::string &target, const struct stat &existing,
                                     const struct stat &incoming) override
    {
        return ask(OverwriteTitle(), OverwriteText(target, existing, incoming),
                   Interaction::Buttons::YesAllNoCancel);
    }

    bool skipAfterFailure(const Failure &failure, bool moreToDo) override
    {
        if (moreToDo)
            return ask(FailureTitle(), FailureText(failure, true), Interaction::Buttons::YesNo)
                == Interaction::Answer::Yes;
        onUi([&] { whileAsking([&] { interaction().critical(FailureTitle(), FailureText(failure, false)); }); });
        return true; // nothing is left to cancel
    }

    void progress(const Progress &state) override
    {
        const std::lock_guard lock(m_mutex);
        m_state = state;
    }

    bool cancelRequested() override { return m_cancel.load(); }

    void cancel() { m_cancel.store(true); }

    Progress snapshot()
    {
        const std::lock_guard lock(m_mutex);
        return m_state;
    }

private:
    Interaction::Answer ask(const QString &title, const QString &text, Interaction::Buttons buttons)
    {
        Interaction::Answer answer = Interaction::Answer::Cancel;
        onUi([&] { whileAsking([&] { answer = interaction().question(title, text, buttons); }); });
        return answer;
    }

    template <typename Fn>
    void whileAsking(Fn &&fn)
    {
        if (m_clock)
            m_clock->pause();
        fn();
        if (m_clock)
            m_clock->resume();
    }

    template <typename Fn>
    void onUi(Fn &&fn)
    {
        if (m_ui)
            QMetaObject::invokeMethod(m_ui, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
        else
            fn();
    }

    QObject *m_ui;
    WorkClock *m_clock;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    Progress m_state;
};

Result runOnWorker(const Request &request, FileIo &io)
{
    QObject context;
    WorkClock clock;
    InteractiveCallbacks callbacks(&context, &clock);
    std::unique_ptr<ProgressView> view;
    QTimer tick;
    tick.setInterval(kProgressUpdateMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const ProgressViewFactory &factory = progressViewFactory();
        if (!view && factory && !(request.flags & Silent) && !clock.paused() && clock.elapsed() >= kProgressDelayMs)
            view = factory(request, [&callbacks] { callbacks.cancel(); });
        if (view)
            view->update(callbacks.snapshot());
    });
    tick.start();
    Result result;
    // Keys and clicks wait until the progress window (modal) is there to take them.
    RunBesideEventLoop([&] { result = FileOperation(io, callbacks).run(request); }, [&] { return view != nullptr; });
    return result;
}

} // namespace

void RunBesideEventLoop(const std::function<void()> &work, const std::function<bool()> &inputAllowed)
{
    if (!onInterfaceThread()) {
        work();
        return;
    }
    QObject context;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished.store(true);
        QMetaObject::invokeMethod(&context, [] {}, Qt::QueuedConnection); // wakes the loop below
    });
    while (!finished.load()) {
        // Without user input no second command can start while this one works.
        const bool input = inputAllowed && inputAllowed();
        QCoreApplication::processEvents((input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents)
                                        | QEventLoop::WaitForMoreEvents);
    }
    worker.join();
}

void SetProgressViewFactory(ProgressViewFactory factory)
{
    progressViewFactory() = std::move(factory);
}

int RunFileOperation(const Request &request, Result *details)
{
    return RunFileOperation(request, systemFileIo(), details);
}

int RunFileOperation(const Request &request, FileIo &io, Result *details)
{
    Result result;
    if (onInterfaceThread()) {
        result = runOnWorker(request, io);
    } else {
        InteractiveCallbacks callbacks(nullptr);
        result = FileOperation(io, callbacks).run(request);
    }
    if (details)
        *details = result;
    return result.code();
}

int SHFileOperation(Operation operation, const std::string &sourceList, const std::string &destination,
                    unsigned flags)
{
    return RunFileOperation({operation, SplitSourceList(sourceList), destination, flags});
}

} // namespace FileOps
