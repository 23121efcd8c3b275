/*
 * Watches one child process from the event loop. A pidfd becomes readable when the child ends;
 * where it cannot be opened, a 200 ms timer polls instead. Both, plus a zero-delay first call, run
 * check, which reaps with a non-blocking waitpid and emits ended once. release cuts the watch off
 * from its listeners and parent and lets it delete itself once the child has been reaped.
 */
#include "ChildWatch.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

ChildWatch::ChildWatch(pid_t pid, QObject *parent)
    : QObject(parent)
    , m_pid(pid)
{
    // Called directly: glibc 2.36 declares pidfd_open without C linkage for C++.
    m_pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidFd >= 0) {
        m_notifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ChildWatch::check);
    } else {
        m_poll = new QTimer(this);
        m_poll->setInterval(200);
        connect(m_poll, &QTimer::timeout, this, &ChildWatch::check);
        m_poll->start();
    }
    // A child that ended before the watch began is seen at the next turn of the loop.
    QTimer::singleShot(0, this, &ChildWatch::check);
}

ChildWatch::~ChildWatch()
{
    if (!m_reaped)
        ::waitpid(m_pid, nullptr, WNOHANG);
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

void ChildWatch::release()
{
    disconnect(this, &ChildWatch::ended, nullptr, nullptr);
    // Without a parent the watch is no longer deleted with it, so it can wait for the child on its
    // own.
    setParent(nullptr);
    if (m_reaped)
        deleteLater();
    else
        connect(this, &ChildWatch::ended, this, &QObject::deleteLater);
}

void ChildWatch::check()
{
    if (m_reaped)
        return;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(m_pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return; // still running
    m_reaped = true;
    // The pidfd stays readable after the end, so the notifier is switched off to keep it from
    // firing again.
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_poll)
        m_poll->stop();
    emit ended(status);
}
