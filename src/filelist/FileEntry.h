#pragma once
// One row of the list: an entry of the shown folder as the file system reported it.
#include <cstdint>
#include <string>

// Attribute bits as the list and the commands know them.
enum FileAttribute : uint32_t {
    AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrVolume = 8, AttrFolder = 16, AttrArchive = 32
};

struct FileEntry {
    uint32_t attributes = 0;
    int64_t creationTime = 0;   // file times: 100-ns ticks since 1601-01-01 UTC; 0 when unknown
    int64_t lastAccessTime = 0;
    int64_t lastWriteTime = 0;
    uint64_t size = 0;
    int16_t mark = 0;           // -1 marked, 0 not marked
    std::string name;           // the bytes the file system gives

    uint32_t sizeHigh() const { return uint32_t(size >> 32); }
    bool isFolder() const { return attributes & AttrFolder; }
    bool marked() const { return mark != 0; }
};

// File time of a POSIX time.
constexpr int64_t FileTimeOf(int64_t seconds, int64_t nanoseconds)
{
    return (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
}
