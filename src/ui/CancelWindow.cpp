/*
 * Wraps a cancel callback in an application-modal dialog. The button, Escape and a close request
 * all go to cmdCancel_Click, which greys the button and then calls the callback.
 */
#include "CancelWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

CancelWindow::CancelWindow(std::function<void()> cancel, QWidget *parent)
    : QDialog(parent)
    , m_cancel(std::move(cancel))
{
    setWindowModality(Qt::ApplicationModal);
    m_cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdCancel, &QPushButton::clicked, this, &CancelWindow::cmdCancel_Click);
}

void CancelWindow::cmdCancel_Click()
{
    m_cmdCancel->setEnabled(false);
    m_cancel();
}

// Closing the window or pressing Escape asks for a cancel; the work's end closes it.
void CancelWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cmdCancel_Click();
}

void CancelWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is taken here so that QDialog's default handling, which rejects and closes the
    // dialog, never runs.
    if (event->key() == Qt::Key_Escape)
        cmdCancel_Click();
    else
        QDialog::keyPressEvent(event);
}
