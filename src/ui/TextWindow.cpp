/*
 * Builds a top-level, read-only plain-text window owned by another widget; KelText creates, fills
 * and shows one, and the window deletes itself when closed.
 */
#include "TextWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TextWindow *TextWindow::KelText(QWidget *owner, const QString &title, const QString &text)
{
    auto *window = new TextWindow(owner);
    window->setWindowTitle(title);
    window->m_txtText->setPlainText(text);
    window->show();
    return window;
}

// Qt::Window makes it a separate window although it has a parent, so it is destroyed with owner.
TextWindow::TextWindow(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("KelText"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_txtText = new QPlainTextEdit(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_txtText);
    resize(360, 420);
}

QString TextWindow::text() const
{
    return m_txtText->toPlainText();
}
