#include "Startup.h"

#include "Components.h"
#include "FileList.h"
#include "FileProgressWindow.h"
#include "KeyValueStore.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Nx7DF.h"
#include "Nx7F.h"
#include "Path.h"
#include "QtJapanese.h"
#include "SettingsStore.h"
#include "Shutdown.h"
#include "WalkProgressWindow.h"
#include "WidgetInteraction.h"
#include "helperlib/HelperLib.h"

#include <QApplication>
#include <QFont>
#include <QLockFile>
#include <QStandardPaths>
#include <QIcon>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace MainB {
namespace {

std::string g_helpFile;

// True when another NX7 of this user is running: it holds the lock.
bool anotherInstanceRunning(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    return !lock.tryLock(0);
}

// What the start needs before the settings are loaded in full: whether the start-up
// sound is off and the stored start folder.
struct EarlySettings {
    bool soundOff = false;
    std::string curDir;
};

EarlySettings readEarlySettings()
{
    EarlySettings early;
    KeyValueStore store;
    if (store.load(RegB::StoreFilePath()) != KeyValueStore::LoadResult::Loaded)
        return early;
    int32_t value = 0;
    early.soundOff = store.getNumber(RegB::kMainKey, "OWave", value) && value != 0;
    store.getString(RegB::kMainKey, "CurDir", early.curDir);
    return early;
}

} // namespace

std::string HelpFile()
{
    return g_helpFile;
}

std::string StartFolderOf(const std::string &commandLine)
{
    std::string folder = commandLine;
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
        folder = folder.substr(1, folder.size() - 2);
    // Relative to where the program was started, not to the folder it moves to.
    if (!folder.empty() && folder.front() != '/' && !IsDriveOnly(folder))
        folder = AddPathSeparator(CurrentFolder()) + folder;
    return folder;
}

std::string StartFolder(const std::string &curDir)
{
    // With no folder known (or the one known gone), the user's home: the program's own
    // folder is a build or system folder on Linux.
    return PathExists(curDir, AttrFolder) ? curDir : RegB::HomeFolder();
}

bool InitEnvironment(const std::string &commandLine)
{
    if (!LoadDll("Kel32.DLL")) {
        ShowMessage(-98);
        return false;
    }
    for (const char *name : {"UnLha32.DLL", "Ish32.DLL", "UnZip32.DLL", "CAB32.DLL", "Pim.DLL"})
        LoadDll(name);
    // Installed beside the program as <prefix>/bin/nx7 and <prefix>/share/nx7/help.
    g_helpFile = AddPathSeparator(RegB::ProgramFolder()) + "../share/nx7/help/index.html";
    QCoreApplication::setApplicationName(QStringLiteral("NX7"));

    const RegB::LoadReport report = RegB::LoadSettings(RegB::Settings());
    if (report.damaged) {
        const QString where = report.keptAsidePath.empty()
            ? QStringLiteral("元のファイルはそのまま残し、終了時にも上書きしません: ") + QString::fromStdString(RegB::StoreFilePath())
            : QStringLiteral("元のファイルは次の名前で残してあります: ") + QString::fromStdString(report.keptAsidePath);
        // Shown once the main window is up.
        QTimer::singleShot(0, [where] {
            interaction().notice(QStringLiteral("NX7"), QStringLiteral("設定ファイルを読めなかったため、既定の設定で起動しました。\n") + where);
        });
    }
    std::string &curDir = RegB::Settings().curDir;
    const std::string folder = StartFolderOf(commandLine);
    if (!folder.empty())
        curDir = folder;
    // A relative folder (given or stored) means one below where the program was started.
    curDir = AbsolutePath(curDir, CurrentFolder());
    return true;
}

int Main(int argc, char **argv)
{
    // libarchive and iconv decode names through the C locale; Qt does not set it.
    if (!std::setlocale(LC_CTYPE, "") || !NameCodec::isValidUtf8("\xE3\x81\x82"))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // The command line is one folder path; a name with blanks may come split.
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    // The start folder is read while the window is built; the first refresh takes it.
    const EarlySettings early = readEarlySettings();
    const std::string givenFolder = StartFolderOf(commandLine);
    Files().Prefetch(WithoutTrailingSlash(StartFolder(givenFolder.empty() ? early.curDir : givenFolder)));

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.10"));
    InstallQtJapanese(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/nx7.png")));
    // Ties the windows to the installed desktop entry (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("nx7"));
    // The stored font names are the Windows ones; VL Gothic keeps the same metrics
    // idea (half-width katakana on a 1:2 grid).
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("VL PGothic"), QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("VL Gothic"), QStringLiteral("IPAGothic")});
    WidgetInteraction widgetInteraction;
    setInteraction(&widgetInteraction);

    auto *startup = new Nx7DF;
    if (!early.soundOff)
        HelperLib::KelPlayWave(1);
    startup->showAsStartupScreen();

    if (!InitEnvironment(commandLine)) {
        delete startup;
        return 1;
    }

    const QString lockPath = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                           + QStringLiteral("/nx7-%1.lock").arg(::getuid());
    QLockFile instanceLock(lockPath);
    const bool second = anotherInstanceRunning(instanceLock);
    // A save killed before its rename left its temporary file; only a lone NX7 may
    // remove it, since another one could be saving right now.
    if (!second)
        KeyValueStore::removeInterruptedSaves(RegB::StoreFilePath());

    Nx7F window;
    widgetInteraction.setParentWindow(&window);
    InstallFileOperationWindows(&window);
    InstallWalkProgressWindow(&window);
    widgetInteraction.setStatusSink([&window](const QString &text) { window.ShowStatusText(text); });
    ShutdownSignals shutdownSignals([&window] { window.mExit_Click(); });
    // The desktop session ends: the same path as closing the window.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &Nx7F::mExit_Click);
    // For measuring and scripted checks: NX7_REPORT_SHOWN=1 prints "shown" once the
    // first folder is on screen; NX7_REPORT_SHOWN=quit then also ends the program normally.
    if (const char *report = std::getenv("NX7_REPORT_SHOWN")) {
        const bool quit = std::string(report) == "quit";
        QObject::connect(&window, &Nx7F::firstFolderShown, &window, [&window, quit] {
            std::printf("shown\n");
            std::fflush(stdout);
            if (quit)
                QTimer::singleShot(0, &window, &Nx7F::mExit_Click);
        });
    }

    window.Form_Load(second);
    startup->close();
    delete startup;
    HelperLib::KelPlayWave(2);
    const int rc = app.exec();
    setInteraction(nullptr);
    return rc;
}

} // namespace MainB
