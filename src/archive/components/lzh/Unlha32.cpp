/*
 * Carries out an unlha-style command interface. The command string is parsed into a command letter
 * and switches, then sent to extraction, packing, self-extraction, listing or testing, and every
 * message is gathered in an ArchiverOutput that is copied into the caller's buffer. The other
 * entry points check an archive, or turn its members into facts with factsOf and hand them to
 * ListingHandles, which serves the find-first, find-next and close calls on the returned handle.
 */
#include "Unlha32.h"

#include "ArchiverCommand.h"
#include "ArchiverOutput.h"
#include "ArchiverResult.h"
#include "ArchiverVersion.h"
#include "DosTime.h"
#include "LzhArchive.h"
#include "LzhExtraction.h"
#include "LzhPacker.h"
#include "SelfExtracting.h"

#include <cstdio>

namespace {

std::string attributeText(uint8_t attribute)
{
    // Each of the five places shows a letter when its bit is set, so 0x21 gives "R---A"; any other
    // bit is not shown.
    std::string text = "-----";
    const char letters[] = "RHSDA";
    const uint8_t bits[] = {0x01, 0x02, 0x04, 0x10, 0x20};
    for (int i = 0; i < 5; ++i)
        if (attribute & bits[i])
            text[size_t(i)] = letters[i];
    return text;
}

MemberFacts factsOf(const Lzh::MemberHeader &header)
{
    MemberFacts facts;
    facts.path = header.isDirectory ? header.path + "/" : header.path;
    facts.originalSize = header.originalSize;
    facts.packedSize = header.packedSize;
    facts.crc = header.crc;
    facts.osType = header.osId;
    // A Unix time, when the header has one, is turned into DOS form, so every member is shown with
    // one kind of timestamp.
    facts.dosDateTime = header.unixTime ? DosTime::fromUnix(*header.unixTime) : header.dosTime;
    // Directories get bit 0x10 added, so "D" shows even when the header's attribute lacks it.
    facts.attribute = attributeText(header.isDirectory ? uint8_t(header.attribute | 0x10) : header.attribute);
    facts.method = header.method;
    return facts;
}

bool openOrReport(const std::string &path, Lzh::LzhArchive &archive, ArchiverOutput &output)
{
    std::string error;
    if (archive.open(path, error))
        return true;
    output.line("Cannot read \"" + path + "\": " + error);
    return false;
}

ArchiverResult listArchive(const std::string &path, ArchiverOutput &output)
{
    Lzh::LzhArchive archive;
    if (!openOrReport(path, archive, output))
        return ArchiverBadArchive;
    output.line("     Original       Packed  Ratio  Date       Time      Method  CRC   Name");
    for (const Lzh::MemberHeader &header : archive.members()) {
        const MemberFacts facts = factsOf(header);
        const ArchiveMemberInfo info = makeMemberInfo(facts);
        char line[160];
        // The ratio from makeMemberInfo is divided by 10.0 to print with one decimal place.
        std::snprintf(line, sizeof line, "%13llu %12llu %5.1f%%  %s  %s  %04X  ",
                      static_cast<unsigned long long>(header.originalSize),
                      static_cast<unsigned long long>(header.packedSize), info.ratio / 10.0,
                      DosTime::text(facts.dosDateTime).c_str(), header.method.c_str(), header.crc);
        // The name is appended after snprintf, so a long name is not cut short by the 160-byte
        // buffer.
        output.line(line + std::string(info.fileName));
    }
    output.line(std::to_string(archive.members().size()) + " members.");
    // Every member that could be read is listed first; damage is reported after the count and
    // still makes the result a bad archive.
    if (!archive.damage().empty()) {
        output.line("The archive is damaged: " + archive.damage());
        return ArchiverBadArchive;
    }
    return ArchiverSuccess;
}

ArchiverResult testArchive(const std::string &path, ArchiverOutput &output)
{
    Lzh::LzhArchive archive;
    if (!openOrReport(path, archive, output))
        return ArchiverBadArchive;
    int failed = 0;
    for (const Lzh::MemberHeader &header : archive.members()) {
        if (header.isDirectory || header.isSymlink)
            continue; // no data to test
        // The sink keeps nothing, so only the decode status is checked.
        const Lzh::DecodeStatus status = archive.decode(header, [](const uint8_t *, size_t) { return true; });
        // Each status other than Ok adds one through the bool-to-int conversion.
        failed += status != Lzh::DecodeStatus::Ok;
        output.line("  " + header.path + "  " + Lzh::describe(status));
    }
    // Archive damage counts as one more error on top of the failed members.
    if (!archive.damage().empty()) {
        ++failed;
        output.line("The archive is damaged: " + archive.damage());
    }
    output.line(failed == 0 ? "No errors." : std::to_string(failed) + " errors.");
    return failed == 0 ? ArchiverSuccess : ArchiverMemberFailed;
}

ArchiverResult packCommand(const ArchiverCommand &command, ArchiverOutput &output)
{
    if (command.arguments.size() < 2) {
        output.line("The a command needs an archive and the files to add.");
        return ArchiverBadCommand;
    }
    Lzh::PackRequest request;
    request.archivePath = command.arguments[0].text;
    // Paths are kept only when -x is given and -x0 is not; -r and -r0 work the same way for
    // recursion.
    request.keepPaths = command.has("-x") && !command.has("-x0");
    request.recurse = command.has("-r") && !command.has("-r0");
    for (size_t i = 1; i < command.arguments.size(); ++i) {
        const CommandWord &word = command.arguments[i];
        // Only an argument that ends in a separator and comes before any source becomes the base
        // folder: "out.lzh src/ a.c" gives the base "src/" and the source "a.c", while "out.lzh
        // a.c src/" gives two sources.
        if (request.baseFolder.empty() && endsWithSeparator(word.text) && request.sources.empty())
            request.baseFolder = word.text;
        else
            request.sources.push_back(word.text);
    }
    return Lzh::packFiles(request, output);
}

ArchiverResult run(const std::string &commandText, ArchiverOutput &output)
{
    const CommandLine line(commandText);
    const ArchiverCommand command(line, true);
    // Any switch that fits none of these patterns stops the command before anything is done.
    const std::string unknown = command.unknownSwitch({"-n*", "-x*", "-r*", "-g*", "-a*", "-m*"});
    if (!unknown.empty()) {
        output.line("Unknown switch " + unknown + ".");
        return ArchiverBadCommand;
    }
    if (command.command == "x" || command.command == "e") {
        ExtractionTarget target;
        if (!command.extractionTarget(line, target)) {
            output.line("The " + command.command + " command needs an archive.");
            return ArchiverBadCommand;
        }
        // The fourth argument is true only for x.
        return Lzh::extractLzh(target.archive, target.destination, command.command == "x", target.patterns, output);
    }
    if (command.command == "a")
        return packCommand(command, output);
    if (command.command == "s" || command.command == "l" || command.command == "v" || command.command == "t") {
        if (command.arguments.empty()) {
            output.line("The " + command.command + " command needs an archive.");
            return ArchiverBadCommand;
        }
        const std::string &archive = command.arguments[0].text;
        if (command.command == "s")
            return Lzh::makeSelfExtracting(archive, output);
        // Both l and v list the archive.
        return command.command == "t" ? testArchive(archive, output) : listArchive(archive, output);
    }
    output.line("Unknown command \"" + command.command + "\" (x, e, a, s, l, t).");
    return ArchiverBadCommand;
}

} // namespace

int Unlha(void *, const std::string &command, char *output, size_t size)
{
    ArchiverOutput text;
    const ArchiverResult result = run(command, text);
    // The collected text is copied out whatever the result, so error messages reach the caller
    // too.
    text.copyTo(output, size);
    return result;
}

int UnlhaCheckArchive(const std::string &path, int)
{
    Lzh::LzhArchive archive;
    std::string error;
    // Gives 1 only for an archive that opens, has members and has no recorded damage.
    return archive.open(path, error) && !archive.members().empty() && archive.damage().empty() ? 1 : 0;
}

ArchiveHandle UnlhaOpenArchive(void *, const std::string &path, int)
{
    Lzh::LzhArchive archive;
    std::string error;
    // A failed open gives the handle 0.
    if (!archive.open(path, error))
        return 0;
    std::vector<ArchiveMemberInfo> members;
    for (const Lzh::MemberHeader &header : archive.members())
        members.push_back(makeMemberInfo(factsOf(header)));
    return ListingHandles::open(std::move(members));
}

int UnlhaFindFirst(ArchiveHandle handle, const std::string &pattern, ArchiveMemberInfo *info)
{
    return ListingHandles::findFirst(handle, pattern, info);
}

int UnlhaFindNext(ArchiveHandle handle, ArchiveMemberInfo *info)
{
    return ListingHandles::findNext(handle, info);
}

int UnlhaCloseArchive(ArchiveHandle handle)
{
    return ListingHandles::close(handle);
}

int UnlhaGetVersion()
{
    return kArchiverVersion;
}
