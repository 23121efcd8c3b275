#pragma once
// Asks through the interaction seam before an unpacked file or link replaces what
// already has its name; keeps "replace all" and a cancel for the rest of the run.
#include "MemberWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ReplaceGuard
{
public:
    enum class Decision { Write, Skip, Cancel };

    // Write when nothing is there, when it is a folder (the writer refuses that), or
    // when the user lets it be replaced. reason says why a member is not written.
    Decision decide(const MemberWriter &writer, const std::vector<std::string> &components, uint64_t size,
                    std::optional<int64_t> modified, std::string &reason);
    bool cancelled() const { return m_cancelled; }

private:
    bool m_replaceAll = false;
    bool m_cancelled = false;
};
