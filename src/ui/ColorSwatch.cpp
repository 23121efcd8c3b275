/*
 * A label shows one colour reference through its Window palette role, and a left press emits
 * clicked.
 */
#include "ColorSwatch.h"

#include "ColorRef.h"

#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(48, 20);
    setCursor(Qt::PointingHandCursor);
    // Going through setColorRef also sets the palette, so a new swatch shows black (reference 0)
    // until it is given a colour.
    setColorRef(0);
}

void ColorSwatch::setColorRef(uint32_t ref)
{
    m_ref = ref;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colorOfRef(ref));
    setPalette(palette);
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
