#pragma once
// The two pieces the PMarc methods share: byte values in most-recently-used order
// (a literal is coded as its place in this list), and values coded as a range
// start plus a number of raw bits.
#include "BitReader.h"

#include <array>
#include <cstdint>

namespace Lzh {

class RecentBytes
{
public:
    // The starting order puts printable ASCII first, then control codes, then the
    // upper half in groups (0xA0-0xDF, 0x80-0x9F, 0xE0-0xFF).
    RecentBytes()
    {
        for (int i = 0; i < 256; ++i) {
            m_older[size_t(i)] = uint8_t(i + 1);
            m_newer[size_t(i)] = uint8_t(i - 1);
        }
        link(0x7F, 0x00);
        link(0x1F, 0xA0);
        link(0xDF, 0x80);
        link(0x9F, 0xE0);
        link(0xFF, 0x20);
    }

    // The byte at place (0 = the most recent), walking whichever way is shorter
    // around the circular list.
    uint8_t at(uint8_t place) const
    {
        uint8_t byte = m_newest;
        if (place < 128) {
            for (int i = 0; i < place; ++i)
                byte = m_older[byte];
        } else {
            for (int i = 0; i < 256 - place; ++i)
                byte = m_newer[byte];
        }
        return byte;
    }

    void use(uint8_t byte)
    {
        if (byte == m_newest)
            return;
        m_newer[m_older[byte]] = m_newer[byte];
        m_older[m_newer[byte]] = m_older[byte];
        const uint8_t previous = m_newest;
        m_older[byte] = previous;
        m_newer[byte] = m_newer[previous];
        m_older[m_newer[previous]] = byte;
        m_newer[previous] = byte;
        m_newest = byte;
    }

private:
    void link(uint8_t newer, uint8_t older)
    {
        m_older[newer] = older;
        m_newer[older] = newer;
    }

    std::array<uint8_t, 256> m_older{};
    std::array<uint8_t, 256> m_newer{};
    uint8_t m_newest = 0x20;
};

struct ValueRange
{
    uint16_t start;
    uint8_t bits;

    uint32_t read(BitReader &reader) const { return start + reader.read(bits); }
};

} // namespace Lzh
