#pragma once
// The member record the archive listings are filled with: 558 bytes, little-endian,
// in the layout the archive windows read.
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct ArchiveMemberInfo
{
    uint32_t originalSize;
    uint32_t packedSize;
    uint32_t crc;
    uint32_t flag;
    uint32_t osType;
    uint16_t ratio; // packed / original in tenths of a percent
    uint16_t date;  // MS-DOS date
    uint16_t time;  // MS-DOS time
    char fileName[513];
    char reserved[3];
    char attribute[8];
    char mode[8];
};
#pragma pack(pop)
static_assert(sizeof(ArchiveMemberInfo) == 558, "ArchiveMemberInfo must keep its 558-byte layout");

struct MemberFacts
{
    std::string path; // shown path, UTF-8
    uint64_t originalSize = 0;
    uint64_t packedSize = 0;
    uint32_t crc = 0;
    uint32_t osType = 0;
    uint32_t dosDateTime = 0;
    std::string attribute;
    std::string method;
};

// Fills the record; sizes above 4 GiB show as 0xFFFFFFFF, texts are cut at their field.
ArchiveMemberInfo makeMemberInfo(const MemberFacts &facts);
