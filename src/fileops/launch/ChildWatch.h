#pragma once
// Watches a started child without blocking the event loop, reaps it when it ends and
// then reports ended(). After release() nobody hears of the end any more, but the
// child is still reaped, so none is left as a zombie.
#include <QObject>
#include <sys/types.h>

class QSocketNotifier;
class QTimer;

class ChildWatch : public QObject
{
    Q_OBJECT
public:
    explicit ChildWatch(pid_t pid, QObject *parent = nullptr);
    ~ChildWatch() override;

    pid_t pid() const { return m_pid; }
    // Stops reporting; the watch lives on by itself until the child has been reaped.
    void release();

signals:
    void ended(int status);

private:
    void check();

    pid_t m_pid;
    int m_pidFd = -1;
    bool m_reaped = false;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_poll = nullptr; // where pidfd_open is not available
};
