// The launching commands of the main window and the menu items that do work of their
// own: the path on the clipboard, the special folders, the task list, help and the
// version box.
#include "Nx7F.h"

#include "Aboutf.h"
#include "FileCommands.h"
#include "FileList.h"
#include "HelpWindow.h"
#include "LaunchCommands.h"
#include "ListChooser.h"
#include "NameCodec.h"
#include "Nx7YF.h"
#include "RunningPrograms.h"
#include "SettingsStore.h"
#include "SpecialFolder.h"
#include "Startup.h"
#include "TextWindow.h"
#include "UriList.h"
#include "Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// The path's bytes travel beside its text, so a name that is not UTF-8 pastes back
// exactly; no uri-list, which file managers would paste as the file itself.
const QString kPathMime = QStringLiteral("application/x-nx7-path");

// What "貼り付け" copies: the bytes of our own copy, else the first file of a
// uri-list, else the text without the line break a terminal copy leaves.
std::string pastedPath(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasFormat(kPathMime))
        return data->data(kPathMime).toStdString();
    if (data->hasUrls()) {
        const std::vector<std::string> paths = MainB::PathsOfUriList(data->data(QStringLiteral("text/uri-list")));
        if (!paths.empty())
            return paths.front();
    }
    QString text = data->text();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return NameCodec::fromTyped(text);
}

} // namespace

void Nx7F::registerLaunchCommands()
{
    using C = KeyCommand;
    setCommandHandler(C::FavouriteTool, [](int keyCode, int) { MiscB::StartTool(keyCode); });
    setCommandHandler(C::ChooseTool, [](int, int) { MiscB::ChooseTool(); });
    setCommandHandler(C::StartWithOptions, [](int, int) { MiscB::StartWithOptions(); });
    setCommandHandler(C::StartByType, [](int, int) { MiscB::StartByType(); });
    setCommandHandler(C::OpenAssociated, [](int, int) { MiscB::OpenAssociated(); });
    setCommandHandler(C::EditFile, [](int, int) { MiscB::EditFile(); });
    setCommandHandler(C::Shortcut, [this](int, int) {
        if (MiscB::MakeShortcut())
            RefreshList(false);
    });
    setCommandHandler(C::StartAndWait, [this](int, int) {
        Nx7YF::StartAndWait(MiscB::StartCommandOf(MainB::CursorPath()), MainB::Files().currentFolder, this);
    });
    // The folder is taken before the re-read, which reorders the history.
    const auto chooseFolder = [this](int iSel) {
        const int slot = RegB::VB4SetFold(iSel);
        if (slot < 0)
            return;
        const std::string folder = (iSel == 0 ? RegB::Settings().dirLike : RegB::Settings().dirHist)[size_t(slot)];
        MainB::ChangeFolder(folder);
        RefreshList(true);
    };
    setCommandHandler(C::ChooseFavouriteFolder, [chooseFolder](int, int) { chooseFolder(0); });
    setCommandHandler(C::ChooseHistoryFolder, [chooseFolder](int, int) { chooseFolder(1); });
}

void Nx7F::connectSystemMenus()
{
    const auto on = [this](const char *name, std::function<void()> run) {
        connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, this, std::move(run));
    };
    on("mBoot0", &MiscB::StartExplorer);
    on("mBoot1", &MiscB::StartAnotherWindow);

    on("mEdit0", [] {
        const FileList &files = MainB::Files();
        const int kind = files.count() > 0 ? MainB::EntryKind(files.cursor) : -1;
        if (kind == 1 || kind == 2)
            return; // "." and ".."
        const std::string path = MainB::CursorPath();
        auto *data = new QMimeData;
        data->setText(NameCodec::display(path));
        data->setData(kPathMime, QByteArray::fromStdString(path));
        QApplication::clipboard()->setMimeData(data);
    });
    on("mEdit1", [this] {
        MiscB::DropFiles({pastedPath(QApplication::clipboard()->mimeData())});
        RefreshList(false);
    });

    for (int kind : {MainB::SystemSettingsFolder, MainB::SystemProgramsFolder, MainB::TemporaryFolder})
        on(QByteArray("mSys" + QByteArray::number(kind)).constData(), [this, kind] {
            const std::string folder = MainB::SpecialFolder(kind);
            if (folder.empty())
                return;
            MainB::ChangeFolder(folder);
            RefreshList(true);
        });

    on("mTask", [this] {
        interaction().setBusy(true);
        const QString text = Launch::RunningProgramsText();
        interaction().setBusy(false);
        TextWindow::KelText(this, QStringLiteral("ﾀｽｸ情報"), text);
    });

    on("mHelp0", [this] { HelpWindow::ShowTopic(this, QString::fromStdString(MainB::HelpFile()), 0); });
    // No home page is configured.
    findChild<QAction *>(QStringLiteral("mHelp2"))->setEnabled(false);
    on("mHelp5", [this] { Aboutf::Dsp(this, QStringLiteral("NX7"), QApplication::applicationVersion()); });
}
