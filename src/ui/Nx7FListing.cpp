// The main window's archive listing: Enter on an LZH, CAB, ZIP or ISH file.
#include "Nx7F.h"

#include "ArchiveListing.h"
#include "FileList.h"
#include "KeyCommands.h"
#include "Nx7VF.h"

void Nx7F::registerListingCommands()
{
    setCommandHandler(KeyCommand::ListArchive, [this](int, int) {
        const std::string path = MainB::CursorPath();
        // A path with no archive component is not listed; Enter does nothing for it.
        const std::optional<Component> component = MainB::ArchiveComponentOf(path);
        if (!component)
            return;
        switch (*component) {
        case Component::Unlha: Nx7VF::VB4LhaInfo(path, this); break;
        case Component::Cab: Nx7VF::vbCabInfo(path, this); break;
        case Component::Unzip: ArcB::ShowZipListing(path); break;
        case Component::Ish: ArcB::ShowIshListing(path); break;
        // Other components have no listing and are ignored.
        default: break;
        }
    });
}
