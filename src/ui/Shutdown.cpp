/*
 * Ends the program in one place and routes termination signals into the event loop. ExitProgram
 * saves the settings (reporting a failed save), releases the components and quits; a static flag
 * makes a second call do nothing. ShutdownSignals uses a self-pipe: the signal handler writes one
 * byte to a non-blocking pipe, and a socket notifier on the read end drains it and calls the
 * stored handler in the event loop.
 */
#include "Shutdown.h"

#include "Components.h"
#include "Interaction.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace MainB {

void ExitProgram()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!RegB::SaveSettings(RegB::Settings()))
        interaction().critical(QStringLiteral("NX7"), QStringLiteral("設定を保存できませんでした: ")
                                                          + QString::fromStdString(RegB::StoreFilePath()));
    ReleaseComponents();
    QCoreApplication::quit();
}

} // namespace MainB

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> handler, QObject *parent)
    : QObject(parent)
    , m_onSignal(std::move(handler))
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // Drains every pending byte, so several signals arriving together lead to one handler
        // call.
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {}
        m_onSignal();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

ShutdownSignals::~ShutdownSignals()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
}
