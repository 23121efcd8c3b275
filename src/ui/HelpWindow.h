#pragma once
// The program's help: its own HTML pages in a browser window, the topic numbers being
// anchors in them. One window per owner; it goes when the owner goes.
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the help file's topic (0: the contents) in owner's help window.
    static HelpWindow *ShowTopic(QWidget *owner, const QString &helpFile, int topic);

    explicit HelpWindow(QWidget *owner);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser = nullptr;
};
