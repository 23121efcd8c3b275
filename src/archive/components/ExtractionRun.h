#pragma once
// One extraction from any archive kind into a destination folder: selects members
// by name, keeps or drops their folders, refuses members that would land outside
// the destination, asks before replacing a file, writes them, and reports each in
// the output text. Symbolic links are made last, once every file and folder is in
// place, each checked against what the destination then holds.
#include "ArchiverOutput.h"
#include "ArchiverResult.h"
#include "MemberWriter.h"
#include "ReplaceGuard.h"
#include "Wildcard.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MemberEntry
{
    enum class Kind { File, Folder, Link };
    std::string path; // "/"- or "\"-separated, as the archive names it
    Kind kind = Kind::File;
    std::string linkTarget;
    uint64_t size = 0;
    std::optional<int64_t> modified;
    std::optional<mode_t> mode;
};

class ExtractionRun
{
public:
    // keepPaths false puts every file straight into the destination; patterns
    // (wildcards, matched against the name, or the whole path when they hold a
    // separator) select members, none meaning all.
    ExtractionRun(ArchiverOutput &output, bool keepPaths, std::vector<QString> patterns);

    bool begin(const std::string &archive, const std::string &destination);
    // False for every member once the user cancelled.
    bool selected(const MemberEntry &member);
    void extract(const MemberEntry &member, const MemberWriter::Producer &produce);
    // Reports a member that could not be read at all.
    void fail(const std::string &path, const std::string &reason);
    // Makes the links, reports each named member that matched nothing, then gives the
    // summary line and the operation's result.
    ArchiverResult finish(const std::string &archiveProblem = {});

private:
    struct Pattern
    {
        Wildcard wildcard; // with "/" separators
        bool wholePath;    // matched against the whole path, not only the name
        std::string text;  // as the command named it
        bool matched = false;
    };

    struct PendingLink
    {
        std::vector<std::string> components;
        MemberEntry member;
    };

    // Writes one member at its components below the destination, after the guard's say.
    void write(const std::vector<std::string> &components, const MemberEntry &member,
               const MemberWriter::Producer &produce);

    ArchiverOutput &m_output;
    bool m_keepPaths;
    std::vector<Pattern> m_patterns;
    MemberWriter m_writer;
    ReplaceGuard m_guard;
    std::vector<PendingLink> m_links;
    int m_written = 0;
    int m_failed = 0;
};
