#pragma once
// Read-only, hidden, system and archive as a file keeps them on Linux. Read-only is
// the permission bits (set: every write bit removed; cleared: the owner may write
// again, as Samba maps it). Hidden, system and archive are the FAT attribute byte on
// FAT mounts, else the extended attribute "user.DOSATTRIB" in the layout Samba reads
// and writes; where a file has neither, the list's own rules stand (a name starting
// with "." is hidden, a device, FIFO or socket is system, a regular file is archive).
// The bit values are the file system's: ATTR_RO 1, ATTR_HIDDEN 2, ATTR_SYS 4,
// ATTR_DIR 16, ATTR_ARCH 32 (linux/msdos_fs.h).
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace OnDisk {

// The bits of path, whose lstat is st.
uint32_t ReadDosAttributes(const std::string &path, const struct stat &st);
// Gives path read-only, hidden, system and archive as in bits (other bits are
// ignored): 0, or an errno value. Nothing is written where nothing changes; a name
// starting with "." cannot lose hidden (EPERM), a file system that keeps neither the
// FAT byte nor extended attributes cannot take a change of hidden, system or archive
// (EOPNOTSUPP). A symbolic link has no attributes of its own (EPERM).
int WriteDosAttributes(const std::string &path, const struct stat &st, uint32_t bits);

// "user.DOSATTRIB" as Samba's NDR form, version 3 with only the attribute valid.
std::string EncodeDosAttrib(uint32_t attributes);
// Any version Samba wrote: each starts with the attributes as a "0x.." text.
bool DecodeDosAttrib(const std::string &blob, uint32_t &attributes);

} // namespace OnDisk
