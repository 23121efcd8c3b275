#include "WalkProgressWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WalkProgressWindow::WalkProgressWindow(std::function<void()> cancel, QWidget *parent)
    : QDialog(parent)
    , m_cancel(std::move(cancel))
{
    setObjectName(QStringLiteral("WalkProgressWindow"));
    setWindowTitle(QStringLiteral("NX7"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_lblFolder = new QLabel(this);
    m_lblFolder->setObjectName(QStringLiteral("lblFolder"));
    m_lblFolder->setMinimumWidth(420);
    m_cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(m_lblFolder);
    layout->addWidget(m_cmdCancel, 0, Qt::AlignRight);
    connect(m_cmdCancel, &QPushButton::clicked, this, &WalkProgressWindow::cmdCancel_Click);
    show();
}

void WalkProgressWindow::update(const QString &folder)
{
    m_lblFolder->setText(folder);
}

void WalkProgressWindow::cmdCancel_Click()
{
    m_cmdCancel->setEnabled(false);
    m_cancel();
}

// Closing the window or pressing Escape asks for a cancel; the walk's end closes it.
void WalkProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cmdCancel_Click();
}

void WalkProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cmdCancel_Click();
    else
        QDialog::keyPressEvent(event);
}

void InstallWalkProgressWindow(QWidget *mainWindow)
{
    Info::SetWalkProgressFactory([mainWindow](std::function<void()> cancel) {
        return std::make_unique<WalkProgressWindow>(std::move(cancel), mainWindow);
    });
}
