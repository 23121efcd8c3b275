#pragma once
// File times (100-ns ticks since 1601-01-01 UTC, as the list keeps them) and the six
// parts the time-stamp window shows, in local time.
#include <cstdint>

namespace HelperLib {

struct SystemTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The local time of a file time.
SystemTime KelStampToSystem(int64_t stamp);
// The file time of a local time. False when the parts name no real moment (month 13,
// 30 February, hour 25, a year outside 1601-9999): such a time is refused, never
// shifted into another date.
bool KelSystemToStamp(const SystemTime &parts, int64_t &stamp);

// A file time counts 100-ns ticks from 1601; POSIX times count seconds from 1970.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochSeconds1601To1970 = 11644473600LL;

} // namespace HelperLib
