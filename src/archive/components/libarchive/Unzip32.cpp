/*
 * Entry points of the ZIP component, each forwarding to the shared libarchive code with the ZIP
 * format; the window and mode arguments go unused.
 */
#include "Unzip32.h"

#include "ArchiverVersion.h"
#include "LibarchiveComponent.h"

int UnZip(void *, const std::string &command, char *output, size_t size)
{
    return LibarchiveComponent::run(LibarchiveFormat::Zip, command, output, size);
}

int UnZipCheckArchive(const std::string &path, int)
{
    return LibarchiveComponent::check(LibarchiveFormat::Zip, path);
}

int UnZipGetVersion()
{
    return kArchiverVersion;
}
