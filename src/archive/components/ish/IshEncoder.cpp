/*
 * Turns a file into ISH text. The payload is the data followed by its CRC, cut into rows of D = L
 * − 3 bytes, each preceded by a sequence byte, and grouped D rows to a block. Each block is
 * written as its data lines and then its vertical and diagonal parity lines from IshBlock, with a
 * separator line after every 49 lines and at the end. The header record is built little-endian and
 * is always encoded as a jis7 line, whatever variant carries the data.
 */
#include "IshEncoder.h"

#include "DosTime.h"
#include "IshBlock.h"
#include "NameCodec.h"

#include <ctime>

namespace Ish {
namespace {

constexpr uint8_t kOsUnix = 0x30;

// At most max bytes of text, not ending in the first half of a Shift-JIS pair.
std::string cutShiftJis(const std::string &text, size_t max)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t width = NameCodec::isCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > max)
            break;
        i += width;
    }
    // min caps i when the text ends in a lone lead byte, where i + 2 can pass the end.
    return text.substr(0, std::min(i, text.size()));
}

// Seconds to add to local time to get UTC.
int32_t utcOffsetOf(int64_t unixTime)
{
    const time_t t = time_t(unixTime);
    struct tm local = {};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, so at UTC+9 it is 32400 and the result is −32400.
    return int32_t(-local.tm_gmtoff);
}

// Appends the CRC of bytes, high byte first.
void appendCrc(std::string &bytes)
{
    const uint16_t crc = crc16(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    bytes.push_back(char(crc >> 8));
    bytes.push_back(char(crc & 0xFF));
}

std::string headerRecord(size_t size, const IshSource &source, const VariantInfo &info, const std::string &shortName)
{
    // This is the jis7 record length, which the header line always uses.
    std::string record(61, '\0'); // 63 bytes once the CRC is appended
    auto put = [&](size_t at, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
    };
    put(2, size, 4);
    put(6, uint64_t(info.recordLength), 2);
    put(8, uint64_t(info.recordLength - 1), 2);
    record[10] = char(info.byte10);
    record[11] = char(info.mode);
    record.replace(12, 11, shortName);
    record[24] = char(kOsUnix);
    record[25] = 1;
    // Bit 0x02 tells the decoder that the offset at byte 31 is present; only its low 24 bits are
    // stored, so −32400 becomes 0xFF8170.
    record[26] = 0x03;
    put(27, DosTime::fromUnix(source.modified), 4);
    put(31, uint32_t(utcOffsetOf(source.modified)) & 0xFFFFFF, 3);
    appendCrc(record);
    return record;
}

std::string withCrc(std::string cells, int recordLength)
{
    cells.resize(size_t(recordLength - 2), '\0');
    appendCrc(cells);
    return cells;
}

} // namespace

std::string shortNameField(const std::string &name)
{
    const size_t firstDot = name.find('.');
    const size_t lastDot = name.rfind('.');
    std::string base = cutShiftJis(name.substr(0, firstDot), 8);
    // Example: "archive.tar.gz" gives base "archive" and extension "gz", while a name with no dot
    // keeps all of it as the base, cut to 8 bytes.
    std::string extension = lastDot == std::string::npos || lastDot == 0 ? "" : cutShiftJis(name.substr(lastDot + 1), 3);
    base.resize(8, ' ');
    extension.resize(3, ' ');
    return base + extension;
}

std::string encodeIsh(const uint8_t *data, size_t size, const IshSource &source, Variant variant)
{
    const VariantInfo &info = infoOf(variant);
    const int recordLength = info.recordLength;
    const size_t rowsPerBlock = size_t(recordLength - 3); // D
    std::string payload(reinterpret_cast<const char *>(data), size);
    appendCrc(payload);
    const size_t records = (payload.size() + rowsPerBlock - 1) / rowsPerBlock;
    const size_t blocks = (records + rowsPerBlock - 1) / rowsPerBlock;
    // Four lines cover the title and the three header lines, and each block adds two parity lines.
    // total adds one separator per 49 lines plus the final one. With jis7 and 100 bytes: 2
    // records, 1 block, 8 lines, 9 in total.
    const size_t lines = records + 2 * blocks + 4;
    const size_t total = lines + lines / 49 + 1;

    std::string shortName = shortNameField(source.name);
    std::string text = "<<< " + source.name + " for UNIX ( use " + info.name + " ish ) [ " + std::to_string(total)
        + " lines ] >>>\n";
    const std::string header = encodeLine(Variant::Jis7,
                                          reinterpret_cast<const uint8_t *>(headerRecord(size, source, info, shortName).data()));
    for (int i = 0; i < 3; ++i)
        text += header + "\n";

    size_t lineNumber = 4; // the title and the three header lines
    bool lastWasSeparator = false;
    auto putLine = [&](const std::string &cells) {
        const std::string record = withCrc(cells, recordLength);
        text += encodeLine(variant, reinterpret_cast<const uint8_t *>(record.data())) + "\n";
        ++lineNumber;
        lastWasSeparator = false;
        if ((lineNumber + 1) % 50 == 0) {
            ++lineNumber;
            text += "--- " + source.name + " (" + std::to_string(lineNumber) + "/" + std::to_string(total) + ") ---\n";
            lastWasSeparator = true;
        }
    };

    size_t offset = 0;
    for (size_t block = 0; block < blocks; ++block) {
        const size_t used = std::min(rowsPerBlock, records - block * rowsPerBlock);
        IshBlock square(recordLength, int(used));
        for (size_t row = 1; row <= used; ++row) {
            // The last row may be short. setRow and withCrc pad it with zero bytes, and rows past
            // used stay zero in the square, matching what the decoder rebuilds.
            std::string cells(1, char(uint8_t(row)));
            cells += payload.substr(offset, rowsPerBlock);
            offset += rowsPerBlock;
            square.setRow(int(row), cells);
            putLine(cells);
        }
        const std::string vertical = square.verticalRecord();
        // Row W must hold the vertical record before the diagonal record is computed, because the
        // diagonal sums include it.
        square.setRow(recordLength - 2, vertical);
        putLine(vertical);
        putLine(square.diagonalRecord());
    }
    if (!lastWasSeparator)
        text += "--- " + source.name + " (" + std::to_string(lineNumber + 1) + "/" + std::to_string(total) + ") ---\n";
    return text;
}

} // namespace Ish
