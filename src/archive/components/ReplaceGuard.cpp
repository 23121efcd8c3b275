/*
 * Decides member by member whether a write may go ahead. The user is asked only when something
 * other than a folder already has the name. A "yes to all" or a cancel is remembered for every
 * later call on this guard.
 */
#include "ReplaceGuard.h"

#include "Interaction.h"

ReplaceGuard::Decision ReplaceGuard::decide(const MemberWriter &writer, const std::vector<std::string> &components,
                                            uint64_t size, std::optional<int64_t> modified, std::string &reason)
{
    if (m_cancelled) {
        reason = "not extracted: cancelled";
        return Decision::Cancel;
    }
    struct stat existing;
    if (m_replaceAll || !writer.existing(components, existing) || S_ISDIR(existing.st_mode))
        return Decision::Write;
    // The incoming side is a stat with only its size and time filled in; a member with no time
    // shows 0.
    struct stat incoming = {};
    incoming.st_size = off_t(size);
    incoming.st_mtim.tv_sec = time_t(modified.value_or(0));
    switch (interaction().replaceFile(MemberPath::join(components), existing, incoming)) {
    case Interaction::Answer::YesToAll:
        m_replaceAll = true;
        return Decision::Write;
    case Interaction::Answer::Yes:
        return Decision::Write;
    case Interaction::Answer::No:
        reason = "skipped: a file of that name is already there and was kept";
        return Decision::Skip;
    case Interaction::Answer::Cancel:
    // Any other answer is treated as Cancel.
    default:
        m_cancelled = true;
        reason = "not extracted: cancelled, a file of that name is already there and was kept";
        return Decision::Cancel;
    }
}
