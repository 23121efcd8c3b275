#pragma once
// CRC-16/ARC (polynomial 0x8005 reflected, initial value 0): the data and header
// check of LZH archives.
#include <cstddef>
#include <cstdint>

namespace Lzh {

class Crc16
{
public:
    void update(const uint8_t *data, size_t size);
    uint16_t value() const { return m_crc; }

    static uint16_t of(const uint8_t *data, size_t size);

private:
    uint16_t m_crc = 0;
};

} // namespace Lzh
