/*
 * The CRC is computed one table lookup per byte, so update calls over consecutive pieces give the
 * same value as one call over them all.
 */
#include "Crc16.h"

#include <array>

namespace Lzh {
namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = uint16_t(crc);
    }
    return table;
}

constexpr auto kTable = makeTable();

} // namespace

void Crc16::update(const uint8_t *data, size_t size)
{
    unsigned crc = m_crc;
    for (size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF];
    m_crc = uint16_t(crc);
}

uint16_t Crc16::of(const uint8_t *data, size_t size)
{
    Crc16 crc;
    crc.update(data, size);
    return crc.value();
}

} // namespace Lzh
