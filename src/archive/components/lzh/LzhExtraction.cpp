/*
 * Extracts the selected members of an LZH archive. Each header becomes a MemberEntry, which
 * ExtractionRun filters, places and writes, while LzhArchive::decode supplies the bytes. A
 * decoding failure becomes the message handed back to the run. Damage found after the last
 * readable header is passed to finish.
 */
#include "LzhExtraction.h"

#include "DosTime.h"
#include "ExtractionRun.h"
#include "LzhArchive.h"

namespace Lzh {
namespace {

// The modification time a member header gives, preferring the Unix time.
int64_t memberTime(const MemberHeader &header)
{
    return header.unixTime ? *header.unixTime : DosTime::toUnix(header.dosTime);
}

MemberEntry entryOf(const LzhArchive &archive, const MemberHeader &header)
{
    MemberEntry entry;
    entry.path = header.path;
    entry.kind = header.isDirectory ? MemberEntry::Kind::Folder
        : header.isSymlink         ? MemberEntry::Kind::Link
                                   : MemberEntry::Kind::File;
    entry.linkTarget = header.linkTarget;
    // For a MacBinary member this decodes as far as its header to learn the fork size.
    entry.size = archive.unpackedSize(header);
    entry.modified = memberTime(header);
    // Only the permission bits of a Unix mode are kept. Without a Unix mode, the DOS read-only
    // attribute (bit 0) gives 0444, and otherwise mode keeps its default.
    if (header.unixMode)
        entry.mode = *header.unixMode & 0777;
    else if (header.attribute & 0x01)
        entry.mode = 0444;
    return entry;
}

} // namespace

ArchiverResult extractLzh(const std::string &archivePath, const std::string &destination, bool keepPaths,
                          const std::vector<QString> &patterns, ArchiverOutput &output)
{
    LzhArchive archive;
    std::string error;
    if (!archive.open(archivePath, error)) {
        output.line("Cannot read \"" + archivePath + "\": " + error);
        return ArchiverBadArchive;
    }
    ExtractionRun run(output, keepPaths, patterns);
    if (!run.begin(archivePath, destination))
        return ArchiverCannotWrite;
    for (const MemberHeader &header : archive.members()) {
        const MemberEntry entry = entryOf(archive, header);
        if (!run.selected(entry))
            continue;
        if (header.fromRoot)
            output.line("  " + header.path + "  stored from the root: unpacked below the destination");
        run.extract(entry, [&](const MemberWriter::Sink &sink) -> std::string {
            const DecodeStatus status = archive.decode(header, sink);
            if (status == DecodeStatus::Unsupported)
                return "the packing method " + header.method + " is not supported";
            // SinkFailed, like Ok, gives no decode message; any other status becomes describe's
            // sentence.
            return status == DecodeStatus::Ok || status == DecodeStatus::SinkFailed ? std::string() : describe(status);
        });
    }
    return run.finish(archive.damage());
}

} // namespace Lzh
