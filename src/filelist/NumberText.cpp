#include "NumberText.h"

namespace MainB {

QString GroupedNumber(uint64_t value)
{
    QString digits = QString::number(value);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace MainB
