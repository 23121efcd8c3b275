/*
 * Converts between file times and local calendar parts through localtime_r and mktime, refusing
 * parts that mktime would shift.
 */
#include "FileStamps.h"

#include <ctime>

namespace HelperLib {
namespace {

int64_t floorDiv(int64_t a, int64_t b)
{
    // Rounds toward minus infinity: -1 tick gives second -1, not 0, so a time just before 1970
    // shows its own second.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

SystemTime KelStampToSystem(int64_t stamp)
{
    const time_t seconds = time_t(floorDiv(stamp, kTicksPerSecond) - kEpochSeconds1601To1970);
    struct tm local {};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool KelSystemToStamp(const SystemTime &parts, int64_t &stamp)
{
    if (parts.year < 1601 || parts.year > 9999)
        return false;
    struct tm local {};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    // -1 lets mktime work out daylight saving itself.
    local.tm_isdst = -1;
    const time_t seconds = mktime(&local);
    // mktime carries an overflowing field into the next one; a real time comes back as given.
    const SystemTime back{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec};
    // 30 February 2023 comes back from mktime as 2 March and is refused.
    if (back.year != parts.year || back.month != parts.month || back.day != parts.day || back.hour != parts.hour
        || back.minute != parts.minute || back.second != parts.second)
        return false;
    // Seconds 0, the 1970 epoch, give 116444736000000000 ticks.
    stamp = (int64_t(seconds) + kEpochSeconds1601To1970) * kTicksPerSecond;
    return true;
}

} // namespace HelperLib
