/*
 * Works out the entries the attribute window changes, applies attributes or time stamps to them
 * outside the event loop with the interface marked busy, and turns the helper library's result
 * into a beep or a message.
 */
#include "AttributeCommands.h"

#include "BatchChange.h"
#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "OperationRunner.h"
#include "ScopeWalk.h"

#include <functional>

namespace MiscB {
namespace {

constexpr int kBrokenOff = 2001;

// The marked entries' list, else the cursor entry's path.
std::string targetPaths()
{
    return MainB::Files().markCount() > 0 ? MarkedPathList() : MainB::CursorPath();
}

int applyBesideEventLoop(const std::function<int(const std::string &)> &apply)
{
    // The paths are taken on the calling thread before the run, and result is read once
    // RunBesideEventLoop has returned.
    const std::string paths = targetPaths();
    Interaction &ui = interaction();
    ui.setBusy(true);
    int result = 0;
    FileOps::RunBesideEventLoop([&] { result = apply(paths); });
    ui.setBusy(false);
    return result;
}

} // namespace

const FileEntry *ShownEntry()
{
    const FileList &files = MainB::Files();
    if (files.count() == 0)
        return nullptr;
    // If marks are counted but none is found in the entries, the cursor entry is used.
    if (files.markCount() > 0) {
        for (const FileEntry &entry : files.entries()) {
            if (entry.marked())
                return &entry;
        }
    }
    return &files.entry(files.cursor);
}

unsigned ScopeFlags(bool marked, bool allFiles, bool under, bool everyItem)
{
    // Marked overrides allFiles and under; allFiles without under gives ScopeFilesInside, allFiles
    // with under only the base flags, and everyItem is kept in every case.
    unsigned flags = OnDisk::ScopeBase;
    if (everyItem)
        flags |= OnDisk::ScopeEveryItem;
    if (marked)
        return flags | OnDisk::ScopeMarked;
    if (!allFiles)
        return flags | OnDisk::ScopeItself;
    return under ? flags : flags | OnDisk::ScopeFilesInside;
}

int ApplyAttributes(unsigned flags, uint32_t bits)
{
    return applyBesideEventLoop([&](const std::string &paths) { return HelperLib::KelSetFileAttr(paths, flags, bits); });
}

int ApplyTimeStamps(unsigned flags, int64_t creation, int64_t access, int64_t write)
{
    return applyBesideEventLoop([&](const std::string &paths) {
        return HelperLib::KelSetFileTime(paths, flags, creation, access, write);
    });
}

bool ReportBatchResult(int result)
{
    // A broken-off run gets no message and no re-read.
    if (result == kBrokenOff)
        return false;
    if (result == 0) {
        interaction().beep();
        return true;
    }
    const int failed = HelperLib::KelGetErrCount();
    // A failure is shown even when no item was counted.
    const int code = failed > 0 ? -1000 - failed : -999;
    const std::string item = HelperLib::LastFailedItem();
    if (item.empty())
        MainB::ShowMessage(code);
    else
        MainB::ShowItemMessage(code, item);
    return true;
}

} // namespace MiscB
