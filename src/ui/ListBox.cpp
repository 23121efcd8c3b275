/*
 * A bare widget passes its painting to the m_painter callback with the rectangle to redraw, and
 * with no callback set it draws nothing.
 */
#include "ListBox.h"

#include <QPaintEvent>
#include <QPainter>

ListBox::ListBox(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

void ListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_painter)
        m_painter(this, painter, event->rect());
}
