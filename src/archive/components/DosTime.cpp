/*
 * Converts between the packed MS-DOS date-time and Unix seconds, and formats it for listings.
 * fieldsOf unpacks the bit fields into a struct tm, which both toUnix forms then read: one as this
 * machine's local time, the other as a sender's time at a given offset.
 */
#include "DosTime.h"

#include <cstdio>
#include <ctime>

namespace DosTime {

namespace {

struct tm fieldsOf(uint32_t dos)
{
    struct tm fields = {};
    fields.tm_year = int((dos >> 25) & 0x7F) + 80;
    fields.tm_mon = int((dos >> 21) & 0x0F) - 1;
    fields.tm_mday = int((dos >> 16) & 0x1F);
    fields.tm_hour = int((dos >> 11) & 0x1F);
    fields.tm_min = int((dos >> 5) & 0x3F);
    fields.tm_sec = int(dos & 0x1F) * 2;
    // -1 lets mktime work out whether daylight saving applies to that local time.
    fields.tm_isdst = -1;
    return fields;
}

} // namespace

int64_t toUnix(uint32_t dos)
{
    struct tm fields = fieldsOf(dos);
    return int64_t(mktime(&fields));
}

int64_t toUnix(uint32_t dos, int32_t utcOffset)
{
    struct tm fields = fieldsOf(dos);
    // timegm reads the fields as UTC, and adding utcOffset moves the result to the sender's zone.
    // Example: with offset -32400 (UTC+9), a stored 09:00 gives 09:00 - 9 h = 00:00 UTC.
    return int64_t(timegm(&fields)) + utcOffset;
}

uint32_t fromUnix(int64_t unixTime)
{
    const time_t t = time_t(unixTime);
    struct tm fields = {};
    if (localtime_r(&t, &fields) == nullptr || fields.tm_year < 80)
        return (1u << 21) | (1u << 16); // 1980-01-01 00:00:00, the earliest time it holds
    // The 7-bit year field ends at 2107. Later years are capped there, while month, day and time
    // are kept.
    if (fields.tm_year > 80 + 127)
        fields.tm_year = 80 + 127;
    // Seconds are stored halved, so an odd second rounds down: 13 s is stored as 6 and read back
    // as 12.
    return (uint32_t(fields.tm_year - 80) << 25) | (uint32_t(fields.tm_mon + 1) << 21)
        | (uint32_t(fields.tm_mday) << 16) | (uint32_t(fields.tm_hour) << 11)
        | (uint32_t(fields.tm_min) << 5) | uint32_t(fields.tm_sec / 2);
}

std::string text(uint32_t dos)
{
    char buffer[32];
    // The fields are printed as stored, with no range check, unlike the toUnix conversions.
    std::snprintf(buffer, sizeof buffer, "%04u/%02u/%02u %02u:%02u:%02u", 1980 + (dos >> 25), (dos >> 21) & 15u,
                  (dos >> 16) & 31u, (dos >> 11) & 31u, (dos >> 5) & 63u, (dos & 31u) * 2);
    return buffer;
}

} // namespace DosTime
