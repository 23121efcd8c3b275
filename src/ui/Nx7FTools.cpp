// The small tools of the main window: the string tool, the file-type association and
// the registry copy.
#include "Nx7F.h"

#include "AssociationDialog.h"
#include "Components.h"
#include "FileList.h"
#include "helperlib/HelperLib.h"
#include "NameCodec.h"
#include "Nx7PimF.h"
#include "Nx7XF.h"

#include <QAction>

void Nx7F::registerToolCommands()
{
    setCommandHandler(KeyCommand::StringTool, [this](int, int) { Nx7XF::Dsp(this); });
    // Both PIM actions do nothing when the Pim component is absent. Only a kind-0 entry with an
    // extension passes one: "readme.txt" gives ".txt". A name without an extension, or any other
    // kind, passes an empty string.
    connect(findChild<QAction *>(QStringLiteral("mPim0")), &QAction::triggered, this, [this] {
        if (!MainB::ComponentPresent(Component::Pim))
            return;
        QString extension;
        const FileList &files = MainB::Files();
        if (files.count() > 0 && MainB::EntryKind(files.cursor) == 0) {
            std::string base, ext;
            HelperLib::TavSplitFileExt(files.entry(files.cursor).name, base, ext);
            if (!ext.empty())
                extension = QLatin1Char('.') + NameCodec::display(ext);
        }
        AssociationDialog::PimAssociateDlg(this, extension);
    });
    connect(findChild<QAction *>(QStringLiteral("mPim1")), &QAction::triggered, this, [this] {
        if (!MainB::ComponentPresent(Component::Pim))
            return;
        // The PIM dialog runs modally, and its result is not read.
        Nx7PimF dialog(this);
        dialog.exec();
    });
}
