/*
 * Filters every application event while a folder read runs. Events aimed at widgets of the held
 * window are swallowed, and events for any other window pass untouched. Each key press is recorded
 * in order and checked with the leaves callback. The filter is installed at construction and
 * removed at destruction, so the hold lasts exactly as long as the object.
 */
#include "ReadingInputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ReadingInputHold::ReadingInputHold(QWidget *window, std::function<bool(const KeyStroke &)> leaves,
                                   std::function<void()> stop)
    : m_window(window), m_leaves(std::move(leaves)), m_stop(std::move(stop))
{
    qApp->installEventFilter(this);
}

ReadingInputHold::~ReadingInputHold()
{
    qApp->removeEventFilter(this);
}

bool ReadingInputHold::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken as an ordinary key, so no menu shortcut runs mid-read.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const KeyStroke stroke = MainB::KeyStrokeOf(key->key(), key->modifiers());
        if (stroke.keyCode == 0)
            return true;
        m_heldKeys.push_back(stroke);
        // The stroke is recorded before the check, so a leaving key is also among heldKeys.
        if (m_leaves(stroke))
            m_stop();
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
