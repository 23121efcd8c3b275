#pragma once
// Numbers and times as the lists and labels show them.
#include <QString>
#include <cstdint>

namespace MainB {

// The pattern "#,###,###,##0": 0 -> "0", 1234567 -> "1,234,567".
QString GroupedNumber(uint64_t value);
// The size format of the lists: GroupedNumber right-aligned with blanks to 13 characters.
QString PaddedNumber(uint64_t value);
// A POSIX time in local time, "YYYY/MM/DD HH:MM:SS".
QString LocalTimeText(int64_t posixSeconds);
// A file time (100-ns ticks since 1601 UTC) the same way; empty when unknown (0).
QString FileTimeText(int64_t fileTime);

} // namespace MainB
