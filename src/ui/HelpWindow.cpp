/*
 * A top-level window holds a text browser. ShowTopic reuses the owner's direct child named
 * "HelpWindow", or creates one, so repeated calls bring back the same window.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow *HelpWindow::ShowTopic(QWidget *owner, const QString &helpFile, int topic)
{
    auto *window = owner ? owner->findChild<HelpWindow *>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly)
                         : nullptr;
    if (!window)
        window = new HelpWindow(owner);
    if (QFileInfo::exists(helpFile)) {
        QUrl url = QUrl::fromLocalFile(helpFile);
        // Topic 7 becomes the fragment "#7" of the file's URL, and a topic of 0 or less opens the
        // file at its top.
        if (topic > 0)
            url.setFragment(QString::number(topic));
        window->m_browser->setSource(url);
    } else {
        // When the file is missing, the window still opens and shows the message with the path.
        window->m_browser->setPlainText(QStringLiteral("ﾍﾙﾌﾟ ﾌｧｲﾙが見つかりません。\n") + helpFile);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("NX7 ﾍﾙﾌﾟ"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}
