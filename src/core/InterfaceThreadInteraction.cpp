/*
 * Forwards every Interaction call to the interaction that was in force at construction, running it
 * on the thread that built the object. Construction installs the wrapper and destruction
 * reinstalls the wrapped one, so nested instances unwind correctly only in reverse order. Each
 * method wraps its call in a lambda and hands it to onInterfaceThread, which either runs it
 * directly or posts it and blocks until it has run.
 */
#include "InterfaceThreadInteraction.h"

#include <QThread>

// m_inner is taken before setInteraction, so it holds the previous implementation, not this one.
InterfaceThreadInteraction::InterfaceThreadInteraction() : m_inner(interaction())
{
    setInteraction(this);
}

InterfaceThreadInteraction::~InterfaceThreadInteraction()
{
    setInteraction(&m_inner);
}

void InterfaceThreadInteraction::onInterfaceThread(const std::function<void()> &call)
{
    // m_context was made on the constructing thread, so its thread() is the interface thread; a
    // blocking queued call to one's own thread would never return, hence the direct path.
    if (QThread::currentThread() == m_context.thread())
        call();
    else
        QMetaObject::invokeMethod(&m_context, call, Qt::BlockingQueuedConnection);
}

void InterfaceThreadInteraction::critical(const QString &title, const QString &text)
{
    // The lambdas capture by reference, which holds because the caller waits until the call has
    // run on the other thread.
    onInterfaceThread([&] { m_inner.critical(title, text); });
}

void InterfaceThreadInteraction::notice(const QString &title, const QString &text)
{
    onInterfaceThread([&] { m_inner.notice(title, text); });
}

void InterfaceThreadInteraction::warning(const QString &title, const QString &text)
{
    onInterfaceThread([&] { m_inner.warning(title, text); });
}

Interaction::Answer InterfaceThreadInteraction::question(const QString &title, const QString &text, Buttons buttons)
{
    // The result is written inside the lambda and read only after onInterfaceThread returns, once
    // the inner call has finished.
    Answer answer = Answer::Cancel;
    onInterfaceThread([&] { answer = m_inner.question(title, text, buttons); });
    return answer;
}

bool InterfaceThreadInteraction::getText(const QString &prompt, const QString &title, const QString &initial,
                                         QString &answer, bool caseButtons)
{
    bool ok = false;
    onInterfaceThread([&] { ok = m_inner.getText(prompt, title, initial, answer, caseButtons); });
    return ok;
}

bool InterfaceThreadInteraction::getFolder(const QString &prompt, const QString &title, const std::string &initial,
                                           std::string &answer)
{
    bool ok = false;
    onInterfaceThread([&] { ok = m_inner.getFolder(prompt, title, initial, answer); });
    return ok;
}

QString InterfaceThreadInteraction::getDrive()
{
    QString drive;
    onInterfaceThread([&] { drive = m_inner.getDrive(); });
    return drive;
}

bool InterfaceThreadInteraction::getFind(bool withPlace, FindAnswer &answer)
{
    bool ok = false;
    onInterfaceThread([&] { ok = m_inner.getFind(withPlace, answer); });
    return ok;
}

bool InterfaceThreadInteraction::getCopyDestination(int entryKind, bool move, std::string &folder,
                                                    bool &noConfirmation)
{
    bool ok = false;
    onInterfaceThread([&] { ok = m_inner.getCopyDestination(entryKind, move, folder, noConfirmation); });
    return ok;
}

int InterfaceThreadInteraction::chooseFromList(const QString &title, const QStringList &items, int current)
{
    int chosen = -1;
    onInterfaceThread([&] { chosen = m_inner.chooseFromList(title, items, current); });
    return chosen;
}

Interaction::Answer InterfaceThreadInteraction::replaceFile(const std::string &target, const struct stat &existing,
                                                            const struct stat &incoming)
{
    Answer answer = Answer::Cancel;
    // The inner implementation's own replaceFile is used, so its default yes/all/no/cancel
    // question or a scripted answer applies as it would without the wrapper.
    onInterfaceThread([&] { answer = m_inner.replaceFile(target, existing, incoming); });
    return answer;
}

void InterfaceThreadInteraction::showText(const QString &title, const QString &text)
{
    onInterfaceThread([&] { m_inner.showText(title, text); });
}

void InterfaceThreadInteraction::beep()
{
    onInterfaceThread([&] { m_inner.beep(); });
}

void InterfaceThreadInteraction::setBusy(bool busy)
{
    onInterfaceThread([&] { m_inner.setBusy(busy); });
}

void InterfaceThreadInteraction::statusText(const QString &text)
{
    onInterfaceThread([&] { m_inner.statusText(text); });
}
