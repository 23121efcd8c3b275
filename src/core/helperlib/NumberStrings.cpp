/*
 * Converts between 32-bit values and their hexadecimal, binary and decimal texts. Each parser sets
 * ok false before it checks anything and returns 0 on every rejected text, so only ok tells
 * success apart.
 */
#include "NumberStrings.h"

namespace HelperLib {

int32_t KelHexToNum(const QString &text, bool &ok)
{
    const QString digits = text.trimmed();
    ok = false;
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    uint32_t value = 0;
    for (const QChar c : digits) {
        // Only ASCII digits count; isDigit alone would also pass digits of other scripts, and
        // subtracting '0' from those would give wrong values.
        const int digit = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - '0'
            : c.unicode() >= 'a' && c.unicode() <= 'f'     ? c.unicode() - 'a' + 10
            : c.unicode() >= 'A' && c.unicode() <= 'F'     ? c.unicode() - 'A' + 10
                                                           : -1;
        if (digit < 0)
            return 0;
        // At most eight digits means at most 32 bits are shifted in, so none is lost: "FFFFFFFF"
        // ends as 0xFFFFFFFF and casts to -1.
        value = value << 4 | uint32_t(digit);
    }
    ok = true;
    return int32_t(value);
}

std::string KelNumToBitStr(uint32_t value, int digits)
{
    std::string bits;
    for (int bit = digits - 1; bit >= 0; --bit)
        bits += bit < 32 && (value >> bit & 1) ? '1' : '0';
    return bits;
}

uint32_t DecimalToNum(const QString &text, bool &ok)
{
    const QString number = text.trimmed();
    qsizetype start = 0;
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative || number.startsWith(QLatin1Char('+')))
        start = 1;
    ok = false;
    // An empty text or a lone sign has no digits and is rejected here.
    if (start == number.size())
        return 0;
    uint64_t magnitude = 0;
    for (qsizetype i = start; i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        if (c < '0' || c > '9')
            return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 0xFFFFFFFFull)
            return 0; // stops the sum before it could wrap
    }
    // "-2147483648" is the lowest value taken: its magnitude 0x80000000 negates to 0x80000000.
    // "-1" gives 0xFFFFFFFF.
    if (negative && magnitude > 0x80000000ull)
        return 0;
    ok = true;
    return negative ? uint32_t(-int64_t(magnitude)) : uint32_t(magnitude);
}

QString NumToHex(uint32_t value)
{
    return QString::number(value, 16).toUpper();
}

} // namespace HelperLib
