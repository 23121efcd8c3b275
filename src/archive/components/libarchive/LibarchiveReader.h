#pragma once
// Reading ZIP and CAB archives through libarchive, member by member. Names stored
// without a UTF-8 mark are read as Shift-JIS ("hdrcharset=CP932"); libarchive
// converts them only under a UTF-8 locale (the programs set LC_CTYPE to C.UTF-8).
#include "ExtractionRun.h"

#include <string>

struct archive;

enum class LibarchiveFormat { Zip, Cab };

class LibarchiveReader
{
public:
    explicit LibarchiveReader(LibarchiveFormat format) : m_format(format) {}
    LibarchiveReader(const LibarchiveReader &) = delete;
    LibarchiveReader &operator=(const LibarchiveReader &) = delete;
    ~LibarchiveReader();

    bool open(const std::string &path, std::string &error);
    // The next member; false at the end, or on damage with the reason in error.
    bool next(MemberEntry &entry, std::string &method, std::string &error);
    // The current member's bytes; empty text or the reason it failed.
    std::string readData(const MemberWriter::Sink &sink);

private:
    LibarchiveFormat m_format;
    struct archive *m_archive = nullptr;
    int m_fd = -1;
};
