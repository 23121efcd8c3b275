#pragma once
// Stats the entries of a folder while its directory stream is still being read. The
// reader appends entries and publishes them in runs; once the folder proves large,
// helper threads take chunks of what is published, so the kernel's inode reads overlap
// with each other and with the reading of the stream. When the stream has ended the
// reader takes chunks too. Each entry is statted by one thread only, which writes
// every field of it but the name.
#include "FolderReader.h"
#include "StreamEntries.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ParallelStat
{
public:
    ParallelStat(int dirFd, const ReadFolderHooks &hooks);
    // Ends and joins the helpers, whatever they were doing.
    ~ParallelStat();

    // The next entry of the stream, for the reader to fill in (name and the stream's
    // attributes) before the next call, which publishes it in its turn.
    FileEntry &append();
    // No entry follows: what was appended is published.
    void endOfStream();
    // The reader takes chunks until none is left, calling tick between entries, and
    // waits for the helpers. False when the read was stopped.
    bool finish(const std::function<void()> &tick);

    // True once the folder has proved large enough for helper threads.
    bool helpersAtWork() const { return !m_helpers.empty(); }
    // Names may be read at any time; the other fields once finish() has returned.
    StreamEntries &entries() { return m_entries; }

private:
    void statChunks(const std::function<void()> *tick);
    // The end of the chunk that begins at from, once it is published; from itself when
    // nothing is left there or the read is to end.
    size_t waitForChunk(size_t from);
    void publish(size_t count);
    bool ending() const;

    const int m_dirFd;
    const ReadFolderHooks &m_hooks;
    StreamEntries m_entries;
    std::atomic<size_t> m_published{0};
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_streamEnded{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<int> m_waiting{0};
    std::mutex m_lock;
    std::condition_variable m_moreEntries;
    std::vector<std::jthread> m_helpers;
};
