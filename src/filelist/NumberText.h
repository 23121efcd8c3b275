#pragma once
// Numbers as the lists and labels show them.
#include <QString>
#include <cstdint>

namespace MainB {

// The pattern "#,###,###,##0": 0 -> "0", 1234567 -> "1,234,567".
QString GroupedNumber(uint64_t value);

} // namespace MainB
