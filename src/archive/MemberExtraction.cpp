/*
 * Extracts one LZH member into a newly made private folder and returns a shared object whose
 * destruction deletes that folder and everything in it. ExtractMember makes the folder and runs
 * the component with the member's whole path. It succeeds only when the result is zero and the
 * expected file exists as a regular file.
 */
#include "MemberExtraction.h"

#include "ArchiveSteps.h"
#include "ArchiveType.h"
#include "MessageTable.h"
#include "Path.h"
#include "RunError.h"
#include "TreeRemover.h"
#include "lzh/Unlha32.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace ArcB {

ExtractedMember::ExtractedMember(std::string folder, std::string file)
    : m_folder(std::move(folder))
    , m_file(std::move(file))
{
}

ExtractedMember::~ExtractedMember()
{
    HelperLib::TavKillDir(m_folder, -1);
}

std::string StripToLastSep(std::string_view text, std::string_view separator)
{
    // Each pass drops everything through the first remaining separator, so "A/B/C" loses "A/" and
    // then "B/" and gives "C". An empty separator returns text unchanged.
    for (size_t at = text.find(separator); !separator.empty() && at != std::string_view::npos; at = text.find(separator))
        text.remove_prefix(at + separator.size());
    return std::string(text);
}

std::string PrivateFolderBase()
{
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char *value = std::getenv(name);
        struct stat info;
        // Only an absolute path to an existing folder is taken; a relative or missing value falls
        // through to the next variable.
        if (value && *value == '/' && ::stat(value, &info) == 0 && S_ISDIR(info.st_mode))
            return value;
    }
    return "/tmp";
}

std::shared_ptr<ExtractedMember> ExtractMember(const std::string &archivePath, const std::string &memberPath)
{
    std::string folder = MainB::AddPathSeparator(PrivateFolderBase()) + "nx7-view-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates the folder.
    if (!::mkdtemp(folder.data())) {
        MainB::ShowItemMessage(RunError::fromErrno(errno), folder);
        return nullptr;
    }
    // From here the folder goes with the object, whatever happens.
    auto member = std::make_shared<ExtractedMember>(
        folder, MainB::AddPathSeparator(folder) + StripToLastSep(memberPath, "/"));
    // The whole path selects the one member, even when another folder of the archive
    // holds a file of the same name.
    const std::string command = "e -n \"" + archivePath + "\" " + MainB::AddPathSeparator(folder) + " \""
                                + memberPath + "\"";
    std::vector<char> output(kArchiverOutputSize, '\0');
    const int result = Unlha(nullptr, command, output.data(), output.size());
    struct stat info;
    // Returning null here drops the last reference to member, so its destructor removes the folder
    // again.
    if (result != 0 || ::stat(member->file().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        ShowArchiverOutput(std::string_view(output.data(), output.size()), ArchiveTitle(ArchiveType::Lzh));
        return nullptr;
    }
    return member;
}

} // namespace ArcB
