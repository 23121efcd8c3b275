/*
 * Formats bytes as a hexadecimal dump, sixteen bytes a line: an eight-digit offset, the bytes in
 * hex with a dash before the ninth, and the printable characters. Each line is built in a
 * std::string and the whole is converted once at the end.
 */
#include "HexDump.h"

namespace Viewers {

QString HexDump(std::string_view bytes, uint64_t firstOffset)
{
    static const char hex[] = "0123456789ABCDEF";
    constexpr size_t kPerLine = 16;
    std::string out;
    // Each full line takes 76 characters with its newline; 78 a line leaves a little more room.
    out.reserve((bytes.size() / kPerLine + 1) * 78);
    for (size_t line = 0; line < bytes.size(); line += kPerLine) {
        const uint64_t offset = firstOffset + line;
        // Eight hex digits from shift 28 down to 0 show the offset's low 32 bits.
        for (int shift = 28; shift >= 0; shift -= 4)
            out += hex[(offset >> shift) & 15];
        out += ' ';
        std::string text;
        for (size_t i = 0; i < kPerLine; ++i) {
            // The dash goes before the ninth byte only when that byte exists; a short last line
            // has a space there.
            out += i == 8 && line + i < bytes.size() ? '-' : ' ';
            if (line + i >= bytes.size()) {
                // Missing bytes are padded with spaces so the text column of a short last line
                // lines up with the lines above.
                out += "  ";
                continue;
            }
            const auto c = static_cast<unsigned char>(bytes[line + i]);
            out += hex[c >> 4];
            out += hex[c & 15];
            text += c >= 0x20 && c < 0x7F ? char(c) : '.';
        }
        out += "  ";
        out += text;
        out += '\n';
    }
    // Every character written is ASCII, so the Latin-1 conversion keeps them as they are.
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace Viewers
