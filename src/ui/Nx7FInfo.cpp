// The main window's information and search commands: drive information (I), the key
// list (End), properties and folder size (P), the list search (F, Shift+F, F3), the
// drive search, the component versions and the all-drives list.
#include "Nx7F.h"

#include "DriveInfo.h"
#include "FileList.h"
#include "FileSearch.h"
#include "FolderInfo.h"
#include "KeyCodes.h"
#include "KeyInfo.h"
#include "Nx7VF.h"

#include <QScrollBar>

void Nx7F::registerInfoCommands()
{
    using C = KeyCommand;
    setCommandHandler(C::DriveInfo, [this](int, int) {
        if (auto table = Info::DrvInfo(MainB::Files().currentFolder))
            Nx7VF::showTable(std::move(*table), this);
    });
    setCommandHandler(C::KeyList, [this](int, int) { Nx7VF::showTable(Info::KeyInfo(), this); });
    setCommandHandler(C::Properties, [this](int, int) {
        const FileList &files = MainB::Files();
        if (auto table = Info::Properties(files.currentFolder, files.entry(files.cursor)))
            Nx7VF::showTable(std::move(*table), this);
    });
    setCommandHandler(C::FindFiles, [this](int, int) { VB4FindStr(0); });
    setCommandHandler(C::FindNext, [this](int, int) { VB4FindStr(ShiftBit); });
}

void Nx7F::VB4FindStr(int iShift)
{
    const int found = Info::FindStr(iShift);
    if (found >= 0)
        moveCursorTo(found);
}

void Nx7F::VB4FindDrive()
{
    if (auto table = Info::FindDrive())
        Nx7VF::showTable(std::move(*table), this);
}

void Nx7F::showComponentVersions()
{
    Nx7VF::showTable(Info::DllsVer(), this);
}

void Nx7F::showAllDrives()
{
    Nx7VF::showTable(Info::AllDrv(), this);
}

void Nx7F::moveCursorTo(int index)
{
    MainB::Files().cursor = index;
    if (index >= firstVisible() && index < firstVisible() + m_visibleRows)
        DrawCursor();
    else
        scrollTo(qMin(index, m_Vsb->maximum()));
}
