#pragma once
// The attribute and time-stamp changes of the attribute window: every item the scope
// reaches is changed, a failed item is counted and the rest go on.
#include <cstdint>
#include <string>

namespace HelperLib {

// paths: one full path, or the NUL-separated list of the marked entries. flags: the
// ScopeFlag bits (ScopeWalk.h). bits: ATTR_RO, ATTR_HIDDEN, ATTR_SYS, ATTR_ARCH.
// 0 when every item was changed, else 1; KelGetErrCount says how many failed and
// KelGetLastErr why the last one did. A symbolic link met by a walk has no
// attributes of its own and is passed over.
int KelSetFileAttr(const std::string &paths, unsigned flags, uint32_t bits);
// The same for the time stamps (file times, HelperLib::KelSystemToStamp). Last access
// and last write are set; a symbolic link met by a walk gets its own times. Linux
// cannot set a creation time: it is passed over, not counted as a failure.
int KelSetFileTime(const std::string &paths, unsigned flags, int64_t creation, int64_t access, int64_t write);
// Items the last of the two operations failed on.
int32_t KelGetErrCount();
// The path of the last item that failed (empty when none).
std::string LastFailedItem();

} // namespace HelperLib
