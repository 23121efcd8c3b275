/*
 * Runs a tree walk on a worker beside the event loop and drives the optional progress window. A
 * 100 ms timer on the calling thread creates the view through the installed factory once
 * kProgressDelayMs has passed. After that it shows the folder the walk last reported. The walk's
 * onFolder callback and the timer share folderAtWork under one mutex.
 */
#include "WalkRunner.h"

#include "NameCodec.h"
#include "OperationRunner.h"

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <mutex>

namespace Info {
namespace {

WalkProgressFactory &progressFactory()
{
    // An empty factory, the state before SetWalkProgressFactory, means no view is ever made.
    static WalkProgressFactory factory;
    return factory;
}

} // namespace

void SetWalkProgressFactory(WalkProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

InfoSystem::WalkReport RunWalk(const std::function<InfoSystem::WalkReport(const InfoSystem::WalkOptions &)> &work)
{
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::string folderAtWork;
    InfoSystem::WalkOptions options;
    options.cancel = &cancel;
    options.onFolder = [&](const std::string &folder) {
        std::lock_guard lock(mutex);
        folderAtWork = folder;
    };

    std::unique_ptr<WalkProgressView> view;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const WalkProgressFactory &factory = progressFactory();
        if (!view && factory && clock.elapsed() >= FileOps::kProgressDelayMs)
            view = factory([&cancel] { cancel.store(true); });
        if (view) {
            std::lock_guard lock(mutex);
            view->update(NameCodec::display(folderAtWork));
        }
    });
    tick.start();

    InfoSystem::WalkReport report;
    // Keys and clicks wait until the progress window (modal) is there to take them.
    FileOps::RunBesideEventLoop([&] { report = work(options); }, [&] { return view != nullptr; });
    return report;
}

} // namespace Info
