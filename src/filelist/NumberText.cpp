/*
 * Formats numbers with thousands commas and times as local "YYYY/MM/DD HH:MM:SS".
 */
#include "NumberText.h"

#include <cstdio>
#include <ctime>

namespace MainB {

QString GroupedNumber(uint64_t value)
{
    QString digits = QString::number(value);
    // Commas go in from the right, so earlier positions stay put: "1234567" gets one at 4, then at
    // 1, giving "1,234,567".
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString PaddedNumber(uint64_t value)
{
    return GroupedNumber(value).rightJustified(13, QLatin1Char(' '));
}

QString LocalTimeText(int64_t posixSeconds)
{
    const time_t seconds = time_t(posixSeconds);
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(buffer);
}

QString FileTimeText(int64_t fileTime)
{
    // Ticks divided by 10^7 are seconds since 1601; the subtraction moves them to 1970.
    return fileTime <= 0 ? QString() : LocalTimeText(fileTime / 10000000 - 11644473600LL);
}

} // namespace MainB
