/*
 * Carries out ZIP and CAB commands and listings on top of LibarchiveReader. run parses the command
 * text, and dispatch picks list, test or extract by its switches. Each of these opens its own
 * reader, walks the members once through next and reads data only where it needs to. Its text goes
 * to an ArchiverOutput that run copies out at the end. check and openListing open a reader with no
 * output; openListing turns every member into an ArchiveMemberInfo for ListingHandles.
 */
#include "LibarchiveComponent.h"

#include "ArchiverCommand.h"
#include "DosTime.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace LibarchiveComponent {
namespace {

const char *kindName(LibarchiveFormat format)
{
    return format == LibarchiveFormat::Zip ? "ZIP" : "CAB";
}

ArchiverResult cannotOpen(const std::string &path, const std::string &error, ArchiverOutput &output)
{
    output.line("Cannot read \"" + path + "\": " + error);
    return ArchiverBadArchive;
}

// A reader error that ends the member walk stays in error and goes to run.finish, which decides
// the result; an empty error means the walk reached the end.
ArchiverResult extract(LibarchiveFormat format, const ExtractionTarget &target, ArchiverOutput &output)
{
    LibarchiveReader reader(format);
    std::string error;
    if (!reader.open(target.archive, error))
        return cannotOpen(target.archive, error, output);
    ExtractionRun run(output, true, target.patterns);
    if (!run.begin(target.archive, target.destination))
        return ArchiverCannotWrite;
    MemberEntry entry;
    std::string method;
    while (reader.next(entry, method, error)) {
        if (!run.selected(entry))
            continue;
        run.extract(entry, [&](const MemberWriter::Sink &sink) { return reader.readData(sink); });
    }
    return run.finish(error);
}

// The size is right-aligned in nine columns and the time left-aligned in sixteen, so a size of
// 1234 becomes five spaces then 1234; the name follows, unpadded, after three spaces.
std::string listLine(const std::string &size, const std::string &when, const std::string &name)
{
    char text[64];
    std::snprintf(text, sizeof text, "%9s  %-16s   ", size.c_str(), when.c_str());
    return text + name;
}

ArchiverResult list(LibarchiveFormat format, const std::string &path, ArchiverOutput &output)
{
    LibarchiveReader reader(format);
    std::string error;
    if (!reader.open(path, error))
        return cannotOpen(path, error, output);
    output.line("Archive:  " + path);
    output.line("  Length      Date    Time    Name");
    output.line("---------  ---------- -----   ----");
    MemberEntry entry;
    std::string method;
    uint64_t total = 0;
    int count = 0;
    while (reader.next(entry, method, error)) {
        // Stays empty for a member without a time, which leaves that column blank.
        char when[32] = "";
        if (entry.modified) {
            const time_t t = time_t(*entry.modified);
            struct tm local = {};
            localtime_r(&t, &local);
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        }
        output.line(listLine(std::to_string(entry.size), when, entry.path));
        total += entry.size;
        ++count;
    }
    output.line("---------                     -------");
    // The totals row uses the same layout with an empty time column; a count of 1 reads "1 file",
    // any other count "files".
    output.line(listLine(std::to_string(total), "", std::to_string(count) + (count == 1 ? " file" : " files")));
    // Damage stops the walk early, so the listing shows only the members before it, but the totals
    // still print.
    if (!error.empty()) {
        output.line("The archive is damaged: " + error);
        return ArchiverBadArchive;
    }
    return ArchiverSuccess;
}

ArchiverResult test(LibarchiveFormat format, const std::string &path, ArchiverOutput &output)
{
    LibarchiveReader reader(format);
    std::string error;
    if (!reader.open(path, error))
        return cannotOpen(path, error, output);
    MemberEntry entry;
    std::string method;
    int failed = 0;
    while (reader.next(entry, method, error)) {
        // Each member is decompressed into a sink that throws the bytes away, so only libarchive's
        // own checks decide between ok and the problem text.
        const std::string problem = reader.readData([](const uint8_t *, size_t) { return true; });
        failed += !problem.empty();
        output.line("  " + entry.path + "  " + (problem.empty() ? "ok" : problem));
    }
    if (!error.empty()) {
        // Damage that ends the walk counts as one more error on top of the members' own.
        ++failed;
        output.line("The archive is damaged: " + error);
    }
    output.line(failed == 0 ? "No errors." : std::to_string(failed) + " errors.");
    return failed == 0 ? ArchiverSuccess : ArchiverMemberFailed;
}

ArchiverResult dispatch(LibarchiveFormat format, const std::string &commandText, ArchiverOutput &output)
{
    const CommandLine line(commandText);
    const ArchiverCommand command(line, false);
    ExtractionTarget target;
    if (!command.extractionTarget(line, target)) {
        output.line(std::string("The ") + kindName(format) + " command needs an archive.");
        return ArchiverBadCommand;
    }
    const std::string unknown = command.unknownSwitch({"-x", "-l", "-t", "-o", "-n"});
    if (!unknown.empty()) {
        output.line("Unknown switch " + unknown + ".");
        return ArchiverBadCommand;
    }
    // -l wins over -t, and anything else, with or without -x, extracts.
    if (command.has("-l"))
        return list(format, target.archive, output);
    if (command.has("-t"))
        return test(format, target.archive, output);
    return extract(format, target, output);
}

} // namespace

// The text is gathered first and copied into the caller's buffer only once the command has
// finished.
int run(LibarchiveFormat format, const std::string &command, char *output, size_t size)
{
    ArchiverOutput text;
    const ArchiverResult result = dispatch(format, command, text);
    text.copyTo(output, size);
    return result;
}

// Gives 1 only when the archive opens and its first member header reads, so an archive with no
// members gives 0.
int check(LibarchiveFormat format, const std::string &path)
{
    LibarchiveReader reader(format);
    std::string error, method;
    MemberEntry entry;
    if (!reader.open(path, error))
        return 0;
    return reader.next(entry, method, error) ? 1 : 0;
}

ArchiveHandle openListing(LibarchiveFormat format, const std::string &path)
{
    LibarchiveReader reader(format);
    std::string error, method;
    if (!reader.open(path, error))
        return 0;
    std::vector<ArchiveMemberInfo> members;
    MemberEntry entry;
    // A damaged header ends the loop without a message, and the listing keeps the members read
    // before it.
    while (reader.next(entry, method, error)) {
        MemberFacts facts;
        const bool folder = entry.kind == MemberEntry::Kind::Folder;
        // A folder gets one trailing slash unless its name is empty or already ends in one, so a/b
        // becomes a/b/.
        facts.path = folder ? entry.path + (entry.path.empty() || entry.path.back() == '/' ? "" : "/") : entry.path;
        facts.originalSize = facts.packedSize = entry.size; // libarchive gives no packed size per member
        // A member without a time is dated from Unix time 0.
        facts.dosDateTime = DosTime::fromUnix(entry.modified.value_or(0));
        // A file without the owner-write bit (0200) is marked R---A; a file with no mode at all
        // counts as writable.
        facts.attribute = folder ? "---D-" : (entry.mode && !(*entry.mode & 0200)) ? "R---A" : "----A";
        facts.method = method;
        members.push_back(makeMemberInfo(facts));
    }
    return ListingHandles::open(std::move(members));
}

} // namespace LibarchiveComponent
