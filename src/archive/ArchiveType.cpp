/*
 * Finds which present archiver component accepts a file by asking them in a fixed order; the first
 * that accepts decides the kind, so a file two components take gets the earlier one. A component
 * that is not present is never called. ArchiveTitle maps each kind to the title of its output
 * window.
 */
#include "ArchiveType.h"

#include "Components.h"
#include "ish/Ish32.h"
#include "libarchive/Cab32.h"
#include "libarchive/Unzip32.h"
#include "lzh/Unlha32.h"

namespace ArcB {

ArchiveType GetArchiveType(const std::string &path)
{
    using MainB::ComponentPresent;
    // A non-zero check result means the component accepts the file.
    if (ComponentPresent(Component::Unlha) && UnlhaCheckArchive(path, 0) != 0)
        return ArchiveType::Lzh;
    if (ComponentPresent(Component::Unzip) && UnZipCheckArchive(path, 0) != 0)
        return ArchiveType::Zip;
    if (ComponentPresent(Component::Ish)) {
        char list[260];
        // ISH has no check call, so listing into a 260-byte buffer stands in: a return of 0
        // accepts, and the listed text is thrown away.
        if (IshFileList(path, list, sizeof list) == 0)
            return ArchiveType::Ish;
    }
    if (ComponentPresent(Component::Cab) && CabCheckArchive(path, 0) != 0)
        return ArchiveType::Cab;
    return ArchiveType::None;
}

QString ArchiveTitle(ArchiveType type)
{
    switch (type) {
    case ArchiveType::Lzh: return QStringLiteral("LHA");
    case ArchiveType::Ish: return QStringLiteral("ISH");
    case ArchiveType::Zip: return QStringLiteral("ZIP");
    case ArchiveType::Cab: return QStringLiteral("CAB");
    case ArchiveType::None: break;
    }
    // None, and any value outside the enum, give an empty title.
    return {};
}

} // namespace ArcB
