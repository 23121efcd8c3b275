/*
 * Builds modeless read-only text windows over an owner window, and two helpers that open them:
 * plain wrapped text, or the hex dump of some bytes in a fixed-pitch font without wrapping. The
 * helpers differ only in object name, font and the text passed. Each window shows itself from its
 * constructor and is deleted when closed.
 */
#include "HelperWindows.h"

#include "HexDump.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TextWindow::TextWindow(QWidget *owner, const QString &name, const QString &title, const QString &text,
                       bool fixedPitch)
    : QWidget(owner, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    m_txtText = new QPlainTextEdit(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setReadOnly(true);
    m_txtText->setLineWrapMode(fixedPitch ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    if (fixedPitch)
        m_txtText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_txtText->setPlainText(text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_txtText);
    // Eighty zeros in the fixed font are wider than a dump line, which is 75 characters, so a dump
    // line fits without scrolling.
    const int width = fixedPitch ? m_txtText->fontMetrics().horizontalAdvance(QString(80, u'0')) : 560;
    resize(width + 40, 420);
    if (owner) // over the window it belongs to
        move(owner->window()->frameGeometry().center() - rect().center());
    show();
}

QString TextWindow::text() const
{
    return m_txtText->toPlainText();
}

void TextWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window, and WA_DeleteOnClose then frees it.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

namespace HelperLib {

TextWindow *KelText(QWidget *owner, const QString &title, const QString &text)
{
    return new TextWindow(owner, QStringLiteral("KelText"), title, text, false);
}

TextWindow *KelDump(QWidget *owner, std::string_view bytes, const QString &title)
{
    return new TextWindow(owner, QStringLiteral("KelDump"), title, Viewers::HexDump(bytes), true);
}

} // namespace HelperLib
