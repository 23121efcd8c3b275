#pragma once
// Small helpers shared by the viewer tests.
#include "RunError.h"

#include <QBuffer>
#include <QImage>
#include <functional>
#include <string>

// The run-time error number run throws, 0 when it throws none.
inline int errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const RunError &error) {
        return error.number();
    }
    return 0;
}

// A picture of one colour encoded in format ("BMP", "PNG", "JPEG", "ICO").
inline std::string pictureBytes(QSize size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}
