// The commands of the main window that open a window of their own to change things
// on disk: attributes, time stamps, the directory sort and the folder backup.
#include "Nx7F.h"

#include "FileList.h"
#include "FileOperate.h"
#include "Nx7AF.h"
#include "Nx7BF.h"
#include "Nx7SF.h"
#include "SortCommand.h"

void Nx7F::registerOnDiskCommands()
{
    using C = KeyCommand;
    const auto cursorKind = [] { return MainB::EntryKind(MainB::Files().cursor); };
    setCommandHandler(C::Attributes, [this, cursorKind](int, int) {
        if (Nx7AF::VB4SetAttr(cursorKind(), this))
            RefreshList(false);
    });
    setCommandHandler(C::TimeStamps, [this, cursorKind](int, int) {
        if (Nx7AF::VB4SetTime(cursorKind(), this))
            RefreshList(false);
    });
    setCommandHandler(C::Sort, [this](int, int) {
        if (MiscB::CanSortShownFolder() && Nx7SF::VB4SetSort(this))
            RefreshList(false);
    });
}

void Nx7F::mBack_Click()
{
    MiscB::SetReRead(false);
    Nx7BF dialog(this);
    dialog.exec();
    if (MiscB::ReRead())
        RefreshList(false);
}
