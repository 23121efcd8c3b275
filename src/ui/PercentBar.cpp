/*
 * Keeps a part-of-whole ratio set by vbDspPer and paints it by rendering a whole image on each
 * paint; render also returns that image outside a paint.
 */
#include "PercentBar.h"

#include <QImage>
#include <QPainter>

PercentBar::PercentBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picPer"));
    setMinimumSize(120, 20);
}

void PercentBar::vbDspPer(uint64_t part, uint64_t whole)
{
    // A whole of 0 gives a ratio of 0, which avoids a division by zero.
    m_ratio = whole == 0 ? 0.0 : double(part) / double(whole);
    m_empty = part < 1;
    update();
}

QString PercentBar::text() const
{
    // The int cast truncates, so 999 of 1000 shows " 99%".
    return QStringLiteral(" %1%").arg(int(m_ratio * 100));
}

QImage PercentBar::render(const QSize &size) const
{
    const QColor blue(0x00, 0x00, 0xFF), white(0xFF, 0xFF, 0xFF);
    QImage image(size, QImage::Format_RGB32);
    image.fill(white);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(blue);
    const QFontMetrics metrics(font());
    const QString shown = text();
    const int x = (size.width() - metrics.horizontalAdvance(shown)) / 2;
    const int y = (size.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(x, y, shown);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (m_empty) // nothing used: a white box over the whole width leaves the text as it is
        painter.fillRect(QRect(0, 0, size.width(), size.height()), white);
    else
        painter.fillRect(QRect(0, 0, int(m_ratio * size.width()), size.height()), blue);
    return image;
}

void PercentBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, render(size()));
}
