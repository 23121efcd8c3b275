#pragma once
// The speed of a running operation and the time it still needs, from the bytes done
// at the moments the progress window is brought up to date. The speed is taken over
// the last few seconds, so it follows a change (a slow disk, a pause) soon.
#include <QString>
#include <cstdint>
#include <deque>
#include <optional>

class TransferRate
{
public:
    // bytesDone at ms milliseconds after the start.
    void sample(int64_t ms, uint64_t bytesDone);
    // Bytes a second; nullopt until enough time has passed to say.
    std::optional<double> bytesPerSecond() const;
    // Whole seconds until bytesTotal is reached at the present speed.
    std::optional<int64_t> secondsLeft(uint64_t bytesTotal) const;

    // "12.3 MB/秒"; "-" when unknown.
    static QString speedText(std::optional<double> bytesPerSecond);
    // "0:42", "1:05:09"; "-" when unknown.
    static QString timeText(std::optional<int64_t> seconds);

private:
    struct Sample
    {
        int64_t ms;
        uint64_t bytes;
    };
    std::deque<Sample> m_samples;
};
