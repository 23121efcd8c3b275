#pragma once
// ISH: one binary record as one line of text, in the four character sets (jis7,
// jis8, shift_jis, non-kana), and the record CRC (CRC-16/GENIBUS).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ish {

enum class Variant { Jis7, Jis8, ShiftJis, NonKana };

struct VariantInfo
{
    Variant variant;
    const char *name;   // as the title line names it
    uint8_t mode;       // header byte 11
    uint8_t byte10;     // header byte 10
    int recordLength;   // L
    int lineLength;     // characters per line
};

const VariantInfo &infoOf(Variant variant);
// The variant a header's mode byte names.
std::optional<Variant> variantOfMode(uint8_t mode);

// CRC-16/GENIBUS (polynomial 0x1021, initial 0xFFFF, complemented).
uint16_t crc16(const uint8_t *data, size_t size);

// Encodes a record of the variant's length (or 63 bytes in jis7, 69 in jis8 for a header).
std::string encodeLine(Variant variant, const uint8_t *record);
// Decodes a line (control characters already removed) into a record of the
// variant's length; nothing when the characters do not form one.
std::optional<std::string> decodeLine(Variant variant, std::string_view line);
// True when the record's last two bytes are the CRC of the others (high byte first).
bool recordCrcValid(const std::string &record);

} // namespace Ish
