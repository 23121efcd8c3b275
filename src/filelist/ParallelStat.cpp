#include "ParallelStat.h"

#include "EntryStat.h"

#include <algorithm>
#include <system_error>

namespace {

// Entries are published in runs, so the helpers wake seldom; a run is whole chunks.
constexpr size_t kPublishRun = 256;
static_assert(kPublishRun % kStatChunk == 0);
// With caches dropped a stat also waits for the disk, so two threads per core; more
// only take the interface thread's turns away.
unsigned statThreads()
{
    return std::clamp(2 * std::thread::hardware_concurrency(), 2u, 16u);
}

// Below this many entries the threads cost more than they save.
constexpr size_t kParallelFrom = 512;

} // namespace

ParallelStat::ParallelStat(int dirFd, const ReadFolderHooks &hooks) : m_dirFd(dirFd), m_hooks(hooks) {}

ParallelStat::~ParallelStat()
{
    m_abandoned = true;
    { const std::lock_guard lock(m_lock); }
    m_moreEntries.notify_all();
    m_helpers.clear(); // joins
}

FileEntry &ParallelStat::append()
{
    const size_t filled = m_entries.size();
    if (filled > 0 && filled % kPublishRun == 0)
        publish(filled);
    if (filled == kParallelFrom) {
        try {
            for (unsigned t = 1, n = statThreads(); t < n; ++t)
                m_helpers.emplace_back([this] { statChunks(nullptr); });
        } catch (const std::system_error &) {
            // Out of threads: fewer helpers, and the reader takes the rest in finish().
        }
    }
    return m_entries.append();
}

void ParallelStat::endOfStream()
{
    // The count first: a helper that sees the end takes the count as final.
    publish(m_entries.size());
    m_streamEnded = true;
    { const std::lock_guard lock(m_lock); }
    m_moreEntries.notify_all();
}

bool ParallelStat::finish(const std::function<void()> &tick)
{
    statChunks(&tick);
    m_helpers.clear(); // joins
    return !m_hooks.stopRequested();
}

void ParallelStat::publish(size_t count)
{
    m_published = count;
    // A helper counts itself waiting before it looks at the count, so either it sees
    // this count or this sees it waiting.
    if (m_waiting > 0) {
        { const std::lock_guard lock(m_lock); }
        m_moreEntries.notify_all();
    }
}

bool ParallelStat::ending() const
{
    return m_abandoned || m_hooks.stopRequested();
}

size_t ParallelStat::waitForChunk(size_t from)
{
    const auto ready = [&] { return m_published >= from + kStatChunk || m_streamEnded || ending(); };
    if (!ready()) {
        std::unique_lock lock(m_lock);
        ++m_waiting;
        m_moreEntries.wait(lock, ready);
        --m_waiting;
    }
    const size_t published = m_published;
    return ending() || published <= from ? from : std::min(from + kStatChunk, published);
}

void ParallelStat::statChunks(const std::function<void()> *tick)
{
    for (;;) {
        const size_t from = m_next.fetch_add(kStatChunk);
        const size_t end = waitForChunk(from);
        if (end == from)
            return;
        if (m_hooks.beforeStatChunk)
            m_hooks.beforeStatChunk();
        for (size_t i = from; i < end; ++i) {
            if (ending())
                return;
            StatEntry(m_dirFd, m_entries[i]);
            if (tick)
                (*tick)();
        }
    }
}
