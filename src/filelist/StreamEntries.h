#pragma once
// The entries of a directory stream as they are read, in segments that never move once
// made: one thread appends while others work on the entries already there.
#include "FileEntry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <vector>

class StreamEntries
{
public:
    size_t size() const { return m_size; }

    // Only the appending thread; an entry already there keeps its address.
    FileEntry &append()
    {
        const Place p = placeOf(m_size);
        std::vector<FileEntry> &segment = m_segments[p.segment];
        if (segment.capacity() == 0) {
            segment.reserve(kFirstSegment << p.segment);
            m_data[p.segment] = segment.data();
        }
        ++m_size;
        return segment.emplace_back();
    }

    // Any thread, for an entry whose appending it has seen.
    FileEntry &operator[](size_t i) const
    {
        const Place p = placeOf(i);
        return m_data[p.segment][p.offset];
    }

    // The entries after leading, moved out in stream order. Each segment is given back
    // once moved out, so the table is never held twice over.
    std::vector<FileEntry> takeAll(std::vector<FileEntry> leading)
    {
        leading.reserve(leading.size() + m_size);
        for (size_t s = 0; s < m_segments.size() && !m_segments[s].empty(); ++s) {
            std::move(m_segments[s].begin(), m_segments[s].end(), std::back_inserter(leading));
            std::vector<FileEntry>().swap(m_segments[s]);
            m_data[s] = nullptr;
        }
        m_size = 0;
        return leading;
    }

private:
    static constexpr size_t kFirstSegment = 256;
    struct Place {
        size_t segment;
        size_t offset;
    };
    // Segment k holds kFirstSegment << k entries, so a few dozen hold any folder.
    static Place placeOf(size_t i)
    {
        const size_t segment = std::bit_width(i / kFirstSegment + 1) - 1;
        return {segment, i - kFirstSegment * ((size_t(1) << segment) - 1)};
    }

    std::array<std::vector<FileEntry>, 48> m_segments;
    std::array<FileEntry *, 48> m_data{};
    size_t m_size = 0;
};
