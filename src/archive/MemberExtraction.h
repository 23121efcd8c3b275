#pragma once
// Extract and view: one member of an LZH archive taken out into a folder of its own,
// so a file of the same name elsewhere is never replaced or deleted, and the folder
// stays until the last viewer of the file lets go of it.
#include <memory>
#include <string>
#include <string_view>

namespace ArcB {

// A member extracted for viewing; the folder and everything in it go with the object.
class ExtractedMember
{
public:
    ExtractedMember(std::string folder, std::string file);
    ~ExtractedMember();
    ExtractedMember(const ExtractedMember &) = delete;
    ExtractedMember &operator=(const ExtractedMember &) = delete;

    const std::string &folder() const { return m_folder; }
    const std::string &file() const { return m_file; }

private:
    std::string m_folder;
    std::string m_file;
};

// text without everything up to and including the last separator ("DOC/README.TXT" ->
// "README.TXT").
std::string StripToLastSep(std::string_view text, std::string_view separator);

// Where the private folders are made: $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
std::string PrivateFolderBase();

// Extracts the member named by its full path in the archive into a new private folder.
// Null after a failure, which has been shown: the folder that could not be made, or
// the component's output.
std::shared_ptr<ExtractedMember> ExtractMember(const std::string &archivePath, const std::string &memberPath);

} // namespace ArcB
