/*
 * Runs the directory sort on the shown folder for the main window. A check of the folder's type
 * comes before the sort window opens. Then come the confirmation, the sort itself beside the event
 * loop, and the report of a failure.
 */
#include "SortCommand.h"

#include "DirectorySort.h"
#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "OperationRunner.h"
#include "SettingsStore.h"
#include "helperlib/HelperLib.h"

namespace MiscB {

bool CanSortShownFolder()
{
    const int type = HelperLib::TavGetTypeOfUNC(MainB::Files().currentFolder);
    // Only types 0 to 2 from TavGetTypeOfUNC can be sorted; any other value, negative ones too,
    // shows -31.
    if (type < 0 || type > 2) {
        MainB::ShowMessage(-31);
        return false;
    }
    return true;
}

bool SortShownFolder(int key, bool descending)
{
    const std::string folder = MainB::Files().currentFolder;
    unsigned flags = RegB::Settings().oConf ? unsigned(HelperLib::SortNoQuestions) : 0u;
    if (descending)
        flags |= HelperLib::SortDescending;
    Interaction &ui = interaction();
    if (!(flags & HelperLib::SortNoQuestions)
        && ui.question(QStringLiteral("NX7"),
                       QStringLiteral("'") + NameCodec::display(folder) + QStringLiteral("' のｴﾝﾄﾘを並べ替えて書き込みますか?"),
                       Interaction::Buttons::YesNo)
            != Interaction::Answer::Yes)
        return false;
    ui.setBusy(true);
    ui.statusText(QStringLiteral("Files Sort & Saving..."));
    int result = 0;
    std::string stranded;
    // The busy pointer and status text are set before this and cleared after it, whatever result
    // holds.
    FileOps::RunBesideEventLoop([&] { result = HelperLib::KelFileSort(folder, flags, key, stranded); });
    ui.statusText(QString());
    ui.setBusy(false);
    // The reason, and the folder: the one sorted, or the hidden one still holding entries.
    if (result != 0)
        MainB::ShowItemMessage(-999, stranded.empty() ? folder : stranded);
    return true;
}

} // namespace MiscB
