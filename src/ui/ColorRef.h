#pragma once
// Colour references as the settings keep them (red in the lowest byte) and Qt colours.
#include <QColor>
#include <cstdint>

inline QColor colorOfRef(uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

inline uint32_t refOfColor(const QColor &color)
{
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}
