/*
 * Carries out the ISH commands. With an /s switch, IshEx maps the file, encodes it and writes the
 * text as a .ish file in the /f= folder. Without one, it decodes every ISH stream in the file into
 * that folder, keeping only the last name component and asking before a file is replaced.
 * IshFileList decodes headers only and lists them. Each gathers its report in an ArchiverOutput,
 * copies it to the caller's buffer and returns an ArchiverResult code.
 */
#include "Ish32.h"

#include "ArchivedName.h"
#include "ArchiverOutput.h"
#include "ArchiverResult.h"
#include "ArchiverVersion.h"
#include "CommandLine.h"
#include "DosTime.h"
#include "IshDecoder.h"
#include "IshEncoder.h"
#include "MappedFile.h"
#include "MemberWriter.h"
#include "ReplaceGuard.h"

#include <strings.h>

namespace {

struct IshCommand
{
    bool encode = false;
    Ish::Variant variant = Ish::Variant::Jis7;
    std::string file;
    std::string folder;
};

// Strips blanks and tabs at both ends, then one pair of enclosing double quotes: '  "a b" ' gives
// 'a b'.
std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string result = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (result.size() >= 2 && result.front() == '"' && result.back() == '"')
        result = result.substr(1, result.size() - 2);
    return result;
}

bool parse(const std::string &command, IshCommand &parsed, std::string &problem)
{
    std::string head = command;
    // Only the first "/f=" or "/F=" that starts the command or follows a blank splits it;
    // everything after it, trimmed, is the folder, inner blanks included.
    for (size_t at = 0; (at = command.find("/", at)) != std::string::npos; ++at) {
        const bool option = (at == 0 || command[at - 1] == ' ') && at + 2 < command.size() + 1
            && (command[at + 1] == 'f' || command[at + 1] == 'F') && command[at + 2] == '=';
        if (option) {
            head = command.substr(0, at);
            parsed.folder = trimmed(command.substr(at + 3));
            // The folder is placed directly before the file name in the encode report, so it ends
            // in "/".
            if (endsWithSeparator(parsed.folder))
                parsed.folder.back() = '/';
            break;
        }
    }
    head = trimmed(head);
    const size_t blank = head.find(' ');
    const std::string first = head.substr(0, blank);
    // The first word picks encode mode and its variant: '/s8 "my file.txt" /F=out/' encodes "my
    // file.txt" as Jis8 into "out/". With no switch, the whole head is the file to decode.
    static const std::pair<const char *, Ish::Variant> kSwitches[] = {
        {"/s", Ish::Variant::Jis7}, {"/s7", Ish::Variant::Jis7}, {"/s8", Ish::Variant::Jis8},
        {"/ss", Ish::Variant::ShiftJis}, {"/sn", Ish::Variant::NonKana}};
    for (const auto &[name, variant] : kSwitches) {
        if (strcasecmp(first.c_str(), name) == 0) {
            parsed.encode = true;
            parsed.variant = variant;
            head = blank == std::string::npos ? std::string() : trimmed(head.substr(blank));
        }
    }
    parsed.file = head;
    if (parsed.file.empty()) {
        problem = parsed.encode ? "No file to encode was given." : "No ISH file to decode was given.";
        return false;
    }
    return true;
}

std::string lastComponent(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ArchiverResult encodeFile(const IshCommand &command, ArchiverOutput &output)
{
    MappedFile file;
    if (!file.open(command.file)) {
        output.line("Cannot read \"" + command.file + "\": " + file.error());
        return ArchiverBadArchive;
    }
    // The archived name is the file's last component converted by ArchivedName::toArchive, stored
    // with the file's own modification time.
    const std::string name = lastComponent(command.file);
    Ish::IshSource source;
    source.name = ArchivedName::toArchive(name);
    source.modified = file.modified();
    const std::string text = Ish::encodeIsh(file.data(), file.size(), source, command.variant);
    const std::string target = IshFileName(name);

    // No ReplaceGuard is used here, so the rename replaces an existing file of the target name
    // without asking.
    MemberWriter writer;
    std::string reason;
    const bool ok = writer.open(command.folder, reason)
        && writer.writeFile({target}, [&](const MemberWriter::Sink &sink) {
               sink(reinterpret_cast<const uint8_t *>(text.data()), text.size());
               return std::string();
           }, std::nullopt, std::nullopt, reason);
    if (!ok) {
        output.line("Cannot write \"" + target + "\": " + reason);
        return ArchiverCannotWrite;
    }
    output.line("Encoded \"" + command.file + "\" (" + std::to_string(file.size()) + " bytes) as \""
                + (command.folder.empty() ? "" : command.folder) + target + "\" in "
                + Ish::infoOf(command.variant).name + ".");
    return ArchiverSuccess;
}

// Uses the header's UTC offset when it has one, and otherwise the one-argument DosTime::toUnix.
int64_t modifiedTime(const Ish::IshHeader &header)
{
    return header.utcOffset ? DosTime::toUnix(header.dosTime, *header.utcOffset) : DosTime::toUnix(header.dosTime);
}

// The ISH streams in the file at path; reports and returns none when it cannot be
// read or holds none.
std::vector<Ish::IshFile> readIshFile(const std::string &path, bool headersOnly, ArchiverOutput &output)
{
    MappedFile file;
    if (!file.open(path)) {
        output.line("Cannot read \"" + path + "\": " + file.error());
        return {};
    }
    auto files = Ish::decodeIsh(std::string_view(reinterpret_cast<const char *>(file.data()), file.size()),
                                headersOnly);
    if (files.empty())
        output.line("\"" + path + "\" holds no ISH text.");
    return files;
}

ArchiverResult decodeFile(const IshCommand &command, ArchiverOutput &output)
{
    // readIshFile has already reported a file that cannot be read or holds no streams.
    const auto files = readIshFile(command.file, false, output);
    if (files.empty())
        return ArchiverBadArchive;
    MemberWriter writer;
    std::string reason;
    if (!writer.open(command.folder, reason)) {
        output.line("Cannot decode into \"" + command.folder + "\": " + reason);
        return ArchiverCannotWrite;
    }
    output.line("Decoding \"" + command.file + "\"");
    ReplaceGuard guard;
    int written = 0, failed = 0;
    for (const Ish::IshFile &decoded : files) {
        const std::string name = ArchivedName::toDisk(decoded.header.name);
        // The full path is still checked, so a stream whose name is absolute or holds ".." is
        // refused even though only its last component is kept.
        std::vector<std::string> components = MemberPath::safeComponents(name, reason);
        bool ok = decoded.ok && !components.empty();
        // A stream that failed to decode reports its own problem instead of any path reason.
        if (!decoded.ok)
            reason = decoded.problem;
        if (ok) {
            components.erase(components.begin(), components.end() - 1);
            const auto decision = guard.decide(writer, components, decoded.data.size(), modifiedTime(decoded.header), reason);
            // A cancel counts this stream as failed and stops the loop; the streams after it are
            // neither written nor counted.
            if (decision == ReplaceGuard::Decision::Cancel) {
                ++failed;
                output.line("  " + components.back() + "  " + reason);
                output.line("Cancelled: the files after it were not decoded.");
                break;
            }
            // A Skip is also counted as failed, with the guard's reason.
            ok = decision == ReplaceGuard::Decision::Write;
        }
        if (ok) {
            ok = writer.writeFile(components, [&](const MemberWriter::Sink &sink) {
                sink(reinterpret_cast<const uint8_t *>(decoded.data.data()), decoded.data.size());
                return std::string();
            }, modifiedTime(decoded.header), std::nullopt, reason);
        }
        if (ok) {
            ++written;
            output.line("  " + components.back() + "  " + std::to_string(decoded.data.size()) + " bytes  ok");
        } else {
            ++failed;
            // The whole converted name is reported, because components may be empty here.
            output.line("  " + name + "  " + reason);
        }
    }
    output.line(std::to_string(written) + " decoded, " + std::to_string(failed) + " failed.");
    return failed > 0 ? ArchiverMemberFailed : ArchiverSuccess;
}

} // namespace

// Replaces the last extension with ".ish": "photo.jpg" gives "photo.ish" and "a.b.c" gives
// "a.b.ish". A name with no dot, or only a leading one, keeps all of it, so ".profile" gives
// ".profile.ish".
std::string IshFileName(const std::string &fileName)
{
    const size_t dot = fileName.rfind('.');
    return (dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot)) + ".ish";
}

int IshEx(const std::string &command, char *output, size_t size)
{
    ArchiverOutput text;
    IshCommand parsed;
    std::string problem;
    ArchiverResult result;
    if (!parse(command, parsed, problem)) {
        text.line(problem);
        result = ArchiverBadCommand;
    } else {
        result = parsed.encode ? encodeFile(parsed, text) : decodeFile(parsed, text);
    }
    // The report is copied whatever the result, so the caller can see why a command failed.
    text.copyTo(output, size);
    return result;
}

int IshFileList(const std::string &path, char *output, size_t size)
{
    ArchiverOutput text;
    const auto files = readIshFile(path, true, text);
    for (const Ish::IshFile &listed : files) {
        text.line(ArchivedName::toDisk(listed.header.name) + "  " + std::to_string(listed.header.size) + " bytes  "
                  + DosTime::text(listed.header.dosTime) + "  " + Ish::infoOf(listed.header.variant).name);
    }
    text.copyTo(output, size);
    return files.empty() ? ArchiverBadArchive : ArchiverSuccess;
}

int IshGetVersion()
{
    return kArchiverVersion;
}
