/*
 * Builds a self-extracting program by writing the extractor program, then the archive bytes, then
 * a 16-byte trailer that holds the extractor's size, which is where the archive begins. The
 * archive is opened and checked first, then the extractor is found, and the output is created in
 * the archive's own folder through a folder descriptor and committed with mode 0755.
 */
#include "SelfExtracting.h"

#include "LzhArchive.h"
#include "MappedFile.h"
#include "OutputFile.h"
#include "SfxTrailer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace Lzh {
namespace {

bool isFile(const std::string &path)
{
    // A path counts only when it is not empty and readable.
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

} // namespace

std::string selfExtractingProgramName(const std::string &archivePath)
{
    std::string name = archivePath;
    // Only a ".lzh" ending in any case is removed, and only with at least one character before it:
    // "a.LZH" gives "a.run", "a.tar" gives "a.tar.run", and ".lzh" alone gives ".lzh.run".
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".lzh") == 0)
        name.resize(name.size() - 4);
    return name + ".run";
}

std::string selfExtractorProgram()
{
    // The environment variable wins only when it names a readable file; otherwise the search goes
    // on.
    if (const char *fromEnvironment = std::getenv("NX7_SFX_STUB"); fromEnvironment && isFile(fromEnvironment))
        return fromEnvironment;
    char self[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string beside(self, size_t(length));
        // With no slash, rfind gives npos and npos + 1 wraps to 0, leaving just "nx7sfx".
        beside = beside.substr(0, beside.rfind('/') + 1) + "nx7sfx";
        if (isFile(beside))
            return beside;
    }
#ifdef NX7_SFX_STUB_BUILD
    if (isFile(NX7_SFX_STUB_BUILD))
        return NX7_SFX_STUB_BUILD;
#endif
    return {};
}

ArchiverResult makeSelfExtracting(const std::string &archivePath, ArchiverOutput &output)
{
    MappedFile whole;
    LzhArchive archive;
    std::string error;
    if (!whole.open(archivePath))
        error = whole.error();
    // An archive with no members or with any recorded damage is refused, as is one that fails to
    // open.
    if (!error.empty() || !archive.openBuffer(whole.data(), whole.size(), error) || archive.members().empty()
        || !archive.damage().empty()) {
        output.line("Cannot make a self-extracting program of \"" + archivePath + "\": "
                    + (error.empty() ? "it is not a sound LZH archive" : error));
        return ArchiverBadArchive;
    }
    const std::string stubPath = selfExtractorProgram();
    MappedFile stub;
    if (stubPath.empty() || !stub.open(stubPath)) {
        output.line("Cannot make a self-extracting program: the extractor program nx7sfx is missing.");
        return ArchiverCannotWrite;
    }
    const std::string target = selfExtractingProgramName(archivePath);
    const size_t slash = target.rfind('/');
    // "a.lzh" gives ".", "/a.run" gives "/", and "dir/a.run" gives "dir".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An archive that is already self-extracting gives only its archive part.
    const size_t start = archiveStart(whole.data(), whole.size());
    // For a source that is already self-extracting, the old extractor and the old trailer are both
    // left out, so the result holds exactly one trailer.
    const size_t end = start != 0 ? whole.size() - kSfxTrailerSize : whole.size();
    OutputFile file;
    // The trailer is the magic and then the stub size as 64-bit little-endian, the layout
    // archiveStart reads back.
    std::string trailer(kSfxMagic, 8);
    for (int i = 0; i < 8; ++i)
        trailer.push_back(char((uint64_t(stub.size()) >> (8 * i)) & 0xFF));
    const bool ok = folderFd >= 0 && file.create(folderFd, target.substr(slash + 1))
        && file.write(stub.data(), stub.size()) && file.write(whole.data() + start, end - start)
        && file.write(reinterpret_cast<const uint8_t *>(trailer.data()), trailer.size()) && file.commit(std::nullopt, 0755);
    // errno is taken straight after the write chain, before discard and close can change it.
    const int err = errno;
    file.discard(); // while folderFd, which names its folder, is still open
    if (folderFd >= 0)
        ::close(folderFd);
    if (!ok) {
        output.line("Cannot write \"" + target + "\": " + std::strerror(err));
        return ArchiverCannotWrite;
    }
    output.line("Made the self-extracting program \"" + target + "\" (" + std::to_string(archive.members().size())
                + " members). Run it with a folder to extract into, or none for the current folder.");
    return ArchiverSuccess;
}

} // namespace Lzh
