#pragma once
// MS-DOS packed date and time (local time; year-1980 << 25 | month << 21 | day << 16
// | hour << 11 | minute << 5 | second / 2), as LZH and ISH store it.
#include <cstdint>
#include <string>

namespace DosTime {

int64_t toUnix(uint32_t dosDateTime);
// The time of a sender whose local time is UTC minus utcOffset seconds.
int64_t toUnix(uint32_t dosDateTime, int32_t utcOffset);
uint32_t fromUnix(int64_t unixTime);
// "YYYY/MM/DD hh:mm:ss", as the listings show it.
std::string text(uint32_t dosDateTime);

} // namespace DosTime
