/*
 * Keeps the member records read when an archive was opened, one set per handle, each with a cursor
 * and a wildcard for the FindFirst/FindNext walk. All listings share one map and one handle
 * counter under a single mutex, and every call holds the lock for its whole body. findFirst resets
 * the cursor and the pattern, findNext continues from that cursor, and close drops the records.
 */
#include "ListingHandles.h"

#include "Wildcard.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace ListingHandles {
namespace {

struct Listing
{
    std::vector<ArchiveMemberInfo> members;
    size_t next = 0;
    Wildcard pattern{QStringLiteral("*")};
};

std::mutex g_mutex;
std::map<ArchiveHandle, std::unique_ptr<Listing>> g_listings;
ArchiveHandle g_lastHandle = 0;

Listing *find(ArchiveHandle handle)
{
    const auto it = g_listings.find(handle);
    return it == g_listings.end() ? nullptr : it->second.get();
}

// Moves the cursor past every member it checks, so the next call resumes after the one it
// returned. The wildcard sees only the part after the last "/", so "docs/a.txt" is matched as
// "a.txt". info may be null to simply step on.
int nextMatch(Listing &listing, ArchiveMemberInfo *info)
{
    while (listing.next < listing.members.size()) {
        const ArchiveMemberInfo &member = listing.members[listing.next++];
        std::string_view name(member.fileName);
        const size_t slash = name.rfind('/');
        if (slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        if (listing.pattern.matches(name)) {
            if (info)
                *info = member;
            return 0;
        }
    }
    return -1;
}

} // namespace

ArchiveHandle open(std::vector<ArchiveMemberInfo> members)
{
    std::lock_guard lock(g_mutex);
    auto listing = std::make_unique<Listing>();
    listing->members = std::move(members);
    // Pre-incrementing from 0 makes the first handle 1, which keeps 0 out of use.
    const ArchiveHandle handle = ++g_lastHandle;
    g_listings[handle] = std::move(listing);
    return handle;
}

int findFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info)
{
    std::lock_guard lock(g_mutex);
    Listing *listing = find(handle);
    if (!listing)
        return -1;
    listing->next = 0;
    listing->pattern = Wildcard(QString::fromUtf8(pattern.empty() ? "*" : pattern.c_str()));
    return nextMatch(*listing, info);
}

int findNext(ArchiveHandle handle, ArchiveMemberInfo *info)
{
    std::lock_guard lock(g_mutex);
    Listing *listing = find(handle);
    return listing ? nextMatch(*listing, info) : -1;
}

int close(ArchiveHandle handle)
{
    std::lock_guard lock(g_mutex);
    return g_listings.erase(handle) ? 0 : -1;
}

} // namespace ListingHandles
