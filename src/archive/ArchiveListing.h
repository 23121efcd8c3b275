#pragma once
// The archive listings: LZH and CAB archives member by member as tables of the
// information window, ZIP and ISH archives as the text their component writes.
#include "ArchiveMemberInfo.h"
#include "InfoTable.h"

#include <string>

namespace ArcB {

// The ten columns of a member listing: name, original and packed size, ratio, date,
// time, attribute, method, CRC and OS.
void vbSetArcHead(InfoTable &table);
// Adds the row of one member: the fields of its record, with the sizes and the path
// taken from its facts, which the record cuts at 4 GiB and 512 bytes.
void vbSetArcToLV(InfoTable &table, const ArchiveMemberInfo &info, const MemberFacts &facts);

// The listing of an LZH archive (mode 6, "LHA 情報") or a CAB archive (mode 7,
// "CAB 情報"), with the totals of the sizes in the summary. An archive that cannot be
// read gives the columns and zero totals.
InfoTable LhaInfo(const std::string &archivePath);
InfoTable CabInfo(const std::string &archivePath);

// The member listing of a ZIP ("UnZip -l") or ISH archive in the output window,
// whatever the component returned.
void ShowZipListing(const std::string &archivePath);
void ShowIshListing(const std::string &archivePath);

} // namespace ArcB
