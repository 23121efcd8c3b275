#pragma once
// Puts archive members into a destination folder. Every folder on the way is
// opened without following symbolic links, so nothing is ever written outside the
// destination, and files are written under a temporary name, then renamed.
#include "MemberPath.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class MemberWriter
{
public:
    // Receives the member's bytes in order; false when they cannot be written.
    using Sink = std::function<bool(const uint8_t *data, size_t size)>;
    // Produces the member's bytes into the sink; returns an empty text or why it failed.
    using Producer = std::function<std::string(const Sink &sink)>;

    MemberWriter() = default;
    MemberWriter(const MemberWriter &) = delete;
    MemberWriter &operator=(const MemberWriter &) = delete;
    ~MemberWriter();

    // Opens the destination, creating it and its missing parents. False with the reason.
    bool open(const std::string &destination, std::string &reason);

    bool makeFolder(const std::vector<std::string> &components, std::string &reason);
    bool writeFile(const std::vector<std::string> &components, const Producer &produce,
                   std::optional<int64_t> modified, std::optional<mode_t> mode, std::string &reason);
    bool makeLink(const std::vector<std::string> &components, const std::string &target, std::string &reason);
    // True with its status (not followed) when something already has the member's
    // name; creates no folder on the way.
    bool existing(const std::vector<std::string> &components, struct stat &st) const;

private:
    // The folder that holds the last component, created as needed; -1 with the reason.
    int openParent(const std::vector<std::string> &components, std::string &reason);

    int m_root = -1;
};
