/*
 * Turns directory stream entries and statx results into the list's attribute bits, size and file
 * times. The bits guessed from d_type stand until StatEntry succeeds and overwrites them.
 */
#include "EntryStat.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

bool IsDotOrDotDot(const char *name)
{
    // Short-circuiting stops at the terminator, so ".x" is rejected at name[1] without reading
    // further.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

uint32_t HiddenBit(const std::string &name)
{
    return name[0] == '.' && !IsDotOrDotDot(name.c_str()) ? uint32_t(AttrHidden) : 0u;
}

uint32_t AttributesOfType(unsigned char type)
{
    switch (type) {
    case DT_DIR: return AttrFolder;
    case DT_REG: return AttrArchive;
    // Links and unknown types get no bit here; the stat decides them later.
    case DT_LNK: case DT_UNKNOWN: return 0;
    default: return AttrSystem;
    }
}

void StatEntry(int dirFd, FileEntry &e)
{
    struct statx st {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    const char *name = e.name.c_str();
    // A link is followed first. A dangling link falls back to the link itself, and when both calls
    // fail the entry keeps its earlier fields.
    if (statx(dirFd, name, AT_STATX_SYNC_AS_STAT, mask, &st) != 0
        && statx(dirFd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &st) != 0)
        return;
    const mode_t type = st.stx_mode & S_IFMT;
    uint32_t attr = HiddenBit(e.name);
    if (type == S_IFDIR)
        attr |= AttrFolder;
    else if (type == S_IFREG)
        attr |= AttrArchive;
    else if (type != S_IFLNK)
        attr |= AttrSystem;
    // Only the owner's write bit decides read-only, whoever runs the program.
    if (!(st.stx_mode & S_IWUSR))
        attr |= AttrReadOnly;
    e.attributes = attr;
    e.size = type == S_IFDIR ? 0 : st.stx_size;
    e.lastWriteTime = FileTimeOf(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    e.lastAccessTime = FileTimeOf(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
    // Birth time is used only when the file system reported it; otherwise 0 marks it unknown.
    e.creationTime = (st.stx_mask & STATX_BTIME) ? FileTimeOf(st.stx_btime.tv_sec, st.stx_btime.tv_nsec) : 0;
}
