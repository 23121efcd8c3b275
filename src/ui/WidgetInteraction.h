/*
 * Holds the Qt implementation of Interaction together with the state it needs: the main window
 * that parents its dialogs, the sink for status text, and whether the wait cursor is set. Until
 * the two setters are called, dialogs have no parent and status text is dropped.
 */
#pragma once
// The program's side of the interaction seam: real dialogs, the beep, the busy
// pointer and the status bar of the main window.
#include "Interaction.h"

#include <functional>

class QWidget;

class WidgetInteraction final : public Interaction
{
public:
    void setParentWindow(QWidget *window) { m_parent = window; }
    // The sink replaces any earlier one.
    void setStatusSink(std::function<void(const QString &)> sink) { m_statusSink = std::move(sink); }

    void critical(const QString &title, const QString &text) override;
    void notice(const QString &title, const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, Buttons buttons) override;
    bool getText(const QString &prompt, const QString &title, const QString &initial, QString &answer,
                 bool caseButtons) override;
    bool getFolder(const QString &prompt, const QString &title, const std::string &initial,
                   std::string &answer) override;
    QString getDrive() override;
    bool browseFolder(const std::string &start, std::string &answer) override;
    bool getPassword(const QString &prompt, const QString &title, QString &answer) override;
    bool getFind(bool withPlace, FindAnswer &answer) override;
    bool getCopyDestination(int entryKind, bool move, std::string &folder, bool &noConfirmation) override;
    int chooseFromList(const QString &title, const QStringList &items, int current) override;
    void showText(const QString &title, const QString &text) override;
    void beep() override;
    void setBusy(bool busy) override;
    void statusText(const QString &text) override;

private:
    // The active modal widget if any, else m_parent.
    QWidget *boxParent() const;

    QWidget *m_parent = nullptr;
    std::function<void(const QString &)> m_statusSink;
    // Tracks whether this object set the override cursor, so setBusy never stacks it twice.
    bool m_busy = false;
};
