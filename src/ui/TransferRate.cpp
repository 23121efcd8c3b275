/*
 * Keeps timestamped byte counts in a deque, derives the speed and the remaining time from the
 * oldest and newest kept samples, and formats both for display.
 */
#include "TransferRate.h"

#include <cmath>

namespace {

constexpr int64_t kWindowMs = 3000;    // the speed is the average over this span
constexpr int64_t kMinimumSpanMs = 500; // less says nothing yet

} // namespace

void TransferRate::sample(int64_t ms, uint64_t bytesDone)
{
    m_samples.push_back({ms, bytesDone});
    // Drops the oldest sample while the second one is already 3 s old. The oldest kept sample is
    // thus the last one at or before the window start, and at least two always stay.
    while (m_samples.size() > 2 && ms - m_samples[1].ms >= kWindowMs)
        m_samples.pop_front();
}

std::optional<double> TransferRate::bytesPerSecond() const
{
    if (m_samples.size() < 2)
        return std::nullopt;
    const Sample &first = m_samples.front();
    const Sample &last = m_samples.back();
    const int64_t span = last.ms - first.ms;
    // A falling byte count gives nullopt rather than a negative speed.
    if (span < kMinimumSpanMs || last.bytes < first.bytes)
        return std::nullopt;
    return double(last.bytes - first.bytes) * 1000.0 / double(span);
}

std::optional<int64_t> TransferRate::secondsLeft(uint64_t bytesTotal) const
{
    const std::optional<double> speed = bytesPerSecond();
    if (!speed || *speed <= 0 || m_samples.empty())
        return std::nullopt;
    const uint64_t done = m_samples.back().bytes;
    const uint64_t left = bytesTotal > done ? bytesTotal - done : 0;
    // Rounded up: 1,000 bytes left at 300 B/s gives 4 s.
    return int64_t(std::ceil(double(left) / *speed));
}

QString TransferRate::speedText(std::optional<double> bytesPerSecond)
{
    if (!bytesPerSecond)
        return QStringLiteral("-");
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = *bytesPerSecond;
    int unit = 0;
    // 1,500 B gives "1.5 KB": the divisor is 1024 but the unit switches at 1000, and plain bytes
    // show no decimals.
    while (value >= 1000.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2/秒").arg(value, 0, 'f', unit == 0 ? 0 : 1).arg(QLatin1String(units[unit]));
}

QString TransferRate::timeText(std::optional<int64_t> seconds)
{
    if (!seconds)
        return QStringLiteral("-");
    const int64_t s = *seconds % 60;
    const int64_t m = *seconds / 60 % 60;
    const int64_t h = *seconds / 3600;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}
