/*
 * Drives one extraction. begin opens the destination through m_writer, then each member goes
 * through selected and then extract, and finish comes last. Patterns choose the members, and
 * m_guard decides on each file or link about to be written. Every success, failure and the final
 * tally become lines in the shared ArchiverOutput. Link members are collected during extract and
 * made only in finish, after every other member.
 */
#include "ExtractionRun.h"

#include <QString>
#include <algorithm>

ExtractionRun::ExtractionRun(ArchiverOutput &output, bool keepPaths, std::vector<QString> patterns)
    : m_output(output), m_keepPaths(keepPaths)
{
    for (QString &pattern : patterns) {
        const bool wholePath = pattern.contains(u'/') || pattern.contains(u'\\');
        const std::string text = pattern.toStdString();
        m_patterns.push_back({Wildcard(pattern.replace(u'\\', u'/')), wholePath, text});
    }
}

bool ExtractionRun::begin(const std::string &archive, const std::string &destination)
{
    std::string reason;
    // If the destination cannot be opened, the reason is reported and the run does not start.
    if (!m_writer.open(destination, reason)) {
        m_output.line("Cannot extract \"" + archive + "\" into \"" + destination + "\": " + reason);
        return false;
    }
    m_output.line("Extracting \"" + archive + "\" into \"" + (destination.empty() ? "." : destination) + "\"");
    return true;
}

bool ExtractionRun::selected(const MemberEntry &member)
{
    // Once cancelled, every later member is refused, so nothing more is written.
    if (m_guard.cancelled())
        return false;
    if (m_patterns.empty())
        return true;
    std::string path = member.path;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    bool any = false;
    // Every matching pattern is marked, not only the first, so finish reports none of them as
    // unmatched.
    for (Pattern &pattern : m_patterns)
        if (pattern.wildcard.matches(pattern.wholePath ? std::string_view(path) : std::string_view(name)))
            any = pattern.matched = true;
    return any;
}

void ExtractionRun::extract(const MemberEntry &member, const MemberWriter::Producer &produce)
{
    std::string reason;
    // An empty result means the path was refused, and reason says why.
    std::vector<std::string> components = MemberPath::safeComponents(member.path, reason);
    if (components.empty()) {
        fail(member.path, reason);
        return;
    }
    // Without kept paths, folder members are skipped, and every other member keeps only its last
    // component: "a/b/c.txt" becomes "c.txt".
    if (!m_keepPaths) {
        if (member.kind == MemberEntry::Kind::Folder)
            return;
        components.erase(components.begin(), components.end() - 1);
    }
    if (member.kind == MemberEntry::Kind::Link)
        m_links.push_back({std::move(components), member});
    else
        write(components, member, produce);
}

void ExtractionRun::write(const std::vector<std::string> &components, const MemberEntry &member,
                          const MemberWriter::Producer &produce)
{
    const std::string shown = MemberPath::join(components);
    std::string reason;
    // Folders bypass the guard. Files and links are written only on a Write decision; otherwise
    // the guard's reason is reported as a failure.
    if (member.kind != MemberEntry::Kind::Folder
        && m_guard.decide(m_writer, components, member.size, member.modified, reason) != ReplaceGuard::Decision::Write) {
        fail(shown, reason);
        return;
    }
    bool ok;
    switch (member.kind) {
    case MemberEntry::Kind::Folder:
        ok = m_writer.makeFolder(components, reason);
        break;
    case MemberEntry::Kind::Link:
        ok = m_writer.makeLink(components, member.linkTarget, reason);
        break;
    case MemberEntry::Kind::File:
    // A kind not listed is written as a file.
    default:
        ok = m_writer.writeFile(components, produce, member.modified, member.mode, reason);
        break;
    }
    if (!ok) {
        fail(shown, reason);
        return;
    }
    ++m_written;
    if (member.kind == MemberEntry::Kind::File)
        m_output.line("  " + shown + "  " + std::to_string(member.size) + " bytes  ok");
    else if (member.kind == MemberEntry::Kind::Link)
        m_output.line("  " + shown + " -> " + member.linkTarget + "  ok");
    else
        m_output.line("  " + shown + "/  ok");
}

void ExtractionRun::fail(const std::string &path, const std::string &reason)
{
    ++m_failed;
    m_output.line("  " + path + "  " + reason);
}

ArchiverResult ExtractionRun::finish(const std::string &archiveProblem)
{
    // Links are made after all other members. A cancel skips the rest, and the empty producer is
    // passed because a link carries no data.
    for (const PendingLink &link : m_links)
        if (!m_guard.cancelled())
            write(link.components, link.member, {});
    m_links.clear();
    if (m_guard.cancelled())
        m_output.line("Cancelled: the members after it were not extracted.");
    // A damaged archive adds one failure on top of the members' own failures.
    if (!archiveProblem.empty()) {
        ++m_failed;
        m_output.line("The archive is damaged: " + archiveProblem);
    }
    const size_t unmatched = size_t(std::count_if(m_patterns.begin(), m_patterns.end(),
                                                  [](const Pattern &pattern) { return !pattern.matched; }));
    // Holds only when patterns were given, none matched, and nothing failed. Each pattern is then
    // just noted, and the result is ArchiverNothingToDo. Otherwise each unmatched pattern counts
    // as a failure: with {"*.c", "*.h"} and only *.c matching, "*.h" fails and the result is
    // ArchiverMemberFailed.
    const bool nothingMatched = !m_patterns.empty() && unmatched == m_patterns.size() && m_failed == 0;
    for (const Pattern &pattern : m_patterns) {
        // Once cancelled, unmatched patterns are not reported at all.
        if (pattern.matched || m_guard.cancelled())
            continue;
        if (nothingMatched)
            m_output.line("  " + pattern.text + "  no member matches");
        else
            fail(pattern.text, "no member matches");
    }
    // m_failed here already includes the damaged-archive count and any unmatched patterns.
    m_output.line(std::to_string(m_written) + " extracted, " + std::to_string(m_failed) + " failed.");
    if (nothingMatched)
        return ArchiverNothingToDo;
    return m_failed > 0 ? ArchiverMemberFailed : ArchiverSuccess;
}
