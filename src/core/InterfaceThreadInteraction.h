#pragma once
// While work runs on a worker thread, the questions it asks (a file to replace) must
// still reach the user, whose windows live on the interface thread. Installed for the
// time of such work, this interaction carries every call made on another thread over
// to the interface thread and waits for the answer; calls made on the interface
// thread go straight through.
#include "Interaction.h"

#include <QObject>
#include <functional>

class InterfaceThreadInteraction final : public Interaction
{
public:
    // Wraps the interaction in force and installs itself; the destructor puts the
    // wrapped one back. Construct it on the interface thread.
    InterfaceThreadInteraction();
    ~InterfaceThreadInteraction() override;
    InterfaceThreadInteraction(const InterfaceThreadInteraction &) = delete;
    InterfaceThreadInteraction &operator=(const InterfaceThreadInteraction &) = delete;

    void critical(const QString &title, const QString &text) override;
    void notice(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, Buttons buttons) override;
    bool getText(const QString &prompt, const QString &title, const QString &initial, QString &answer,
                 bool caseButtons) override;
    bool getFolder(const QString &prompt, const QString &title, const std::string &initial,
                   std::string &answer) override;
    QString getDrive() override;
    bool getFind(bool withPlace, FindAnswer &answer) override;
    bool getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation) override;
    int chooseFromList(const QString &title, const QStringList &items, int current) override;
    Answer replaceFile(const std::string &target, const struct stat &existing, const struct stat &incoming) override;
    void showText(const QString &title, const QString &text) override;
    void beep() override;
    void setBusy(bool busy) override;
    void statusText(const QString &text) override;

private:
    void onInterfaceThread(const std::function<void()> &call);

    Interaction &m_inner;
    QObject m_context; // lives on the interface thread
};
