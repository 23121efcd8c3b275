#pragma once
// Counts the entries and bytes below the sources of an operation on a thread of its
// own, beside the work, for the progress window: the work never waits for it. It
// reads with its own system calls: the counting is not part of the work.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace FileOps {

struct Totals
{
    uint64_t items = 0;
    uint64_t bytes = 0;
};

class TreeCounter
{
public:
    explicit TreeCounter(std::vector<std::string> roots);
    ~TreeCounter(); // stops counting
    TreeCounter(const TreeCounter &) = delete;
    TreeCounter &operator=(const TreeCounter &) = delete;

    // Everything counted so far.
    Totals counted() const;
    // The totals of root index once it is counted.
    std::optional<Totals> totalsOf(size_t index) const;

private:
    Totals count(const std::string &path);

    const std::vector<std::string> m_roots;
    std::vector<Totals> m_perRoot;         // written before m_rootsDone passes the index
    std::atomic<size_t> m_rootsDone{0};
    std::atomic<uint64_t> m_items{0};
    std::atomic<uint64_t> m_bytes{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace FileOps
