/*
 * Counts entries and bytes under a list of roots on a thread that the constructor starts, one root
 * after another. count walks each tree with lstat, adds to shared running totals as it goes and
 * returns its own subtree's totals. The thread stores those per root before publishing that root
 * as done. The destructor sets the stop flag, which ends both loops early, then joins.
 */
#include "TreeCounter.h"

#include "FileIo.h"
#include "Path.h"

namespace FileOps {

TreeCounter::TreeCounter(std::vector<std::string> roots)
    : m_roots(std::move(roots))
    , m_perRoot(m_roots.size())
{
    m_thread = std::thread([this] {
        for (size_t i = 0; i < m_roots.size() && !m_stop.load(); ++i) {
            m_perRoot[i] = count(m_roots[i]);
            // The release store comes after the write to m_perRoot and pairs with the acquire in
            // totalsOf, so a reader that sees i + 1 also sees root i's totals.
            m_rootsDone.store(i + 1, std::memory_order_release);
        }
    });
}

TreeCounter::~TreeCounter()
{
    m_stop.store(true);
    m_thread.join();
}

Totals TreeCounter::counted() const
{
    return {m_items.load(std::memory_order_relaxed), m_bytes.load(std::memory_order_relaxed)};
}

std::optional<Totals> TreeCounter::totalsOf(size_t index) const
{
    if (index >= m_rootsDone.load(std::memory_order_acquire))
        return std::nullopt;
    return m_perRoot[index];
}

Totals TreeCounter::count(const std::string &path)
{
    FileIo &io = systemFileIo();
    struct stat st;
    // Every entry counts as one item, even one that lstat cannot read. Only regular files add
    // bytes, so a folder holding files of 10 and 20 bytes gives 3 items and 30 bytes.
    Totals totals{1, 0};
    m_items.fetch_add(1, std::memory_order_relaxed);
    if (io.lstat(path, st) != 0)
        return totals;
    if (S_ISREG(st.st_mode)) {
        totals.bytes = uint64_t(st.st_size);
        m_bytes.fetch_add(totals.bytes, std::memory_order_relaxed);
    }
    std::vector<std::string> names;
    if (!S_ISDIR(st.st_mode) || io.listDirectory(path, names) != 0)
        return totals;
    for (const std::string &name : names) {
        if (m_stop.load(std::memory_order_relaxed))
            break;
        const Totals child = count(MainB::AddPathSeparator(path) + name);
        totals.items += child.items;
        totals.bytes += child.bytes;
    }
    return totals;
}

} // namespace FileOps
