// The launching commands of the main window and the menu items that do work of their
// own: the path on the clipboard, the special folders, the task list, help and the
// version box.
#include "Nx7F.h"

#include "Aboutf.h"
#include "DesktopApps.h"
#include "DisplayCommand.h"
#include "FileCommands.h"
#include "FileList.h"
#include "HelpWindow.h"
#include "HelperWindows.h"
#include "Interaction.h"
#include "LaunchCommands.h"
#include "ListChooser.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Nx7YF.h"
#include "RunError.h"
#include "RunningPrograms.h"
#include "SettingsStore.h"
#include "SpecialFolder.h"
#include "Startup.h"
#include "UriList.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <map>

namespace {

// The path's bytes travel beside its text, so a name that is not UTF-8 pastes back
// exactly; no uri-list, which file managers would paste as the file itself.
const QString kPathMime = QStringLiteral("application/x-nx7-path");

// What "貼り付け" copies: the bytes of our own copy, else the first file of a
// uri-list, else the text without the line break a terminal copy leaves.
std::string pastedPath(const QMimeData *data)
{
    // No mime data gives an empty path.
    if (!data)
        return {};
    if (data->hasFormat(kPathMime))
        return data->data(kPathMime).toStdString();
    if (data->hasUrls()) {
        const std::vector<std::string> paths = MainB::PathsOfUriList(data->data(QStringLiteral("text/uri-list")));
        if (!paths.empty())
            return paths.front();
    }
    // Only one line end is removed, "\n" first and then "\r": "a/b\r\n" becomes "a/b", while
    // "a/b\n\n" keeps one "\n".
    QString text = data->text();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // Typed text becomes path bytes through NameCodec::fromTyped, the same route VB4GetDir uses
    // for a typed folder.
    return NameCodec::fromTyped(text);
}

} // namespace

// Every handler takes the key code and a second int. Only FavouriteTool uses the key code, passing
// it to StartTool. The list is re-read after a shortcut only when MakeShortcut reports success.
// StartAndWait runs the cursor file's start command in the current folder.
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
        // A negative slot means the chooser was left without a choice. iSel 0 reads the favourites
        // in dirLike and iSel 1 the history in dirHist, at that slot.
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

// The captions map a desktop category to a menu title and are built once; a category not in the
// map is titled "その他". A new submenu is opened each time an app's category differs from the
// previous app's, so the grouping follows the order menuApps returns: a category that comes back
// after another gets a second submenu. Launch errors are errno values, translated by
// RunError::fromErrno before they are shown.
void Nx7F::popupStartMenu()
{
    static const std::map<QString, const char *> captions{
        {QStringLiteral("AudioVideo"), "ﾏﾙﾁﾒﾃﾞｨｱ"}, {QStringLiteral("Development"), "開発"},
        {QStringLiteral("Education"), "教育"},      {QStringLiteral("Game"), "ｹﾞｰﾑ"},
        {QStringLiteral("Graphics"), "ｸﾞﾗﾌｨｯｸｽ"},   {QStringLiteral("Network"), "ｲﾝﾀｰﾈｯﾄ"},
        {QStringLiteral("Office"), "ｵﾌｨｽ"},         {QStringLiteral("Science"), "科学"},
        {QStringLiteral("Settings"), "設定"},       {QStringLiteral("System"), "ｼｽﾃﾑ"},
        {QStringLiteral("Utility"), "ｱｸｾｻﾘ"}};
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mStart"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu *group = nullptr;
    QString groupCategory;
    for (const auto &[category, app] : DesktopApps::menuApps()) {
        if (!group || category != groupCategory) {
            const auto caption = captions.find(category);
            group = menu->addMenu(caption != captions.end() ? QString::fromUtf8(caption->second)
                                                            : QStringLiteral("その他"));
            groupCategory = category;
        }
        connect(group->addAction(app.name), &QAction::triggered, this, [app = app] {
            const int err = DesktopApps::launch(app, {}, MainB::Files().currentFolder);
            if (err != 0)
                MainB::ShowMessage(RunError::fromErrno(err));
        });
    }
    if (menu->isEmpty())
        menu->addAction(QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝがありません)"))->setEnabled(false);
    menu->popup(QCursor::pos());
}

void Nx7F::connectSystemMenus()
{
    // Finds a menu action by its object name and connects its trigger to run.
    const auto on = [this](const char *name, std::function<void()> run) {
        connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, this, std::move(run));
    };
    on("mBoot0", &MiscB::StartExplorer);
    on("mBoot1", &MiscB::StartAnotherWindow);
    on("mBoot16", [this] { popupStartMenu(); });
    // The desktop's menu: the applications for the desktop folder, at the mouse.
    on("mBoot17", [this] {
        // The desktop folder is turned into local path bytes with QFile::encodeName before the
        // applications are looked up.
        popupOpenWith(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).toStdString(),
                      QCursor::pos());
    });

    // With an empty list the kind is -1, so the copy is not refused. The clipboard gets the shown
    // name as text and the exact bytes under kPathMime, and it takes ownership of the mime data.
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
        // The pasted path goes in as a one-item drop, and then the list is re-read.
        MiscB::DropFiles({pastedPath(QApplication::clipboard()->mimeData())});
        RefreshList(false);
    });

    // Each action is found as "mSys" followed by the kind's number. A kind whose folder comes back
    // empty leaves the current folder unchanged.
    for (int kind : {MainB::SystemSettingsFolder, MainB::SystemProgramsFolder, MainB::TemporaryFolder})
        on(QByteArray("mSys" + QByteArray::number(kind)).constData(), [this, kind] {
            const std::string folder = MainB::SpecialFolder(kind);
            if (folder.empty())
                return;
            MainB::ChangeFolder(folder);
            RefreshList(true);
        });

    on("mTask", [this] {
        // The busy state covers only the gathering of the text; it ends before the text window
        // opens.
        interaction().setBusy(true);
        const QString text = Launch::RunningProgramsText();
        interaction().setBusy(false);
        HelperLib::KelText(this, QStringLiteral("ﾀｽｸ情報"), text);
    });

    // Without a screen, a depth of 24 is assumed.
    on("mDisp", [this] { MiscB::ChangeDisplay(screen() ? screen()->depth() : 24); });

    on("mHelp0", [this] { HelpWindow::ShowTopic(this, QString::fromStdString(MainB::HelpFile()), 0); });
    // No home page is configured.
    findChild<QAction *>(QStringLiteral("mHelp2"))->setEnabled(false);
    // The version shown is the application's own version.
    on("mHelp5", [this] { Aboutf::Dsp(this, QStringLiteral("NX7"), QApplication::applicationVersion()); });
}
