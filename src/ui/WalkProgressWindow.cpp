/*
 * A cancellable window showing the folder a walk is in. InstallWalkProgressWindow registers a
 * factory, so each walk that asks for one gets a new window, parented to the main window, that
 * shows itself on construction.
 */
#include "WalkProgressWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WalkProgressWindow::WalkProgressWindow(std::function<void()> cancel, QWidget *parent)
    : CancelWindow(std::move(cancel), parent)
{
    setObjectName(QStringLiteral("WalkProgressWindow"));
    setWindowTitle(QStringLiteral("NX7"));
    auto *layout = new QVBoxLayout(this);
    m_lblFolder = new QLabel(this);
    m_lblFolder->setObjectName(QStringLiteral("lblFolder"));
    m_lblFolder->setMinimumWidth(420);
    layout->addWidget(m_lblFolder);
    layout->addWidget(cmdCancel(), 0, Qt::AlignRight);
    show();
}

void WalkProgressWindow::update(const QString &folder)
{
    m_lblFolder->setText(folder);
}

void InstallWalkProgressWindow(QWidget *mainWindow)
{
    Info::SetWalkProgressFactory([mainWindow](std::function<void()> cancel) {
        return std::make_unique<WalkProgressWindow>(std::move(cancel), mainWindow);
    });
}
