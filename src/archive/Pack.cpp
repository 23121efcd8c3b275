#include "Pack.h"

#include "ArchiveSteps.h"
#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "Path.h"
#include "ReplaceQuestion.h"
#include "SettingsStore.h"
#include "WalkRunner.h"
#include "ish/Ish32.h"
#include "libarchive/ZipWriter.h"
#include "lzh/SelfExtracting.h"
#include "lzh/Unlha32.h"

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace ArcB {
namespace {

// A file-name error: a name the command line cannot carry.
constexpr int kBadFileName = 52;
// "複数のﾌｧｲﾙが選択されています。": the command takes one file.
constexpr int kSeveralMarked = -7;
constexpr int kKindFile = 0, kKindDot = 1, kKindDotDot = 2, kKindFolder = 3;

// True when name can go on an archiver's command line; else the user is told.
bool acceptedOnCommandLine(const std::string &name)
{
    if (name.find('"') == std::string::npos)
        return true;
    MainB::ShowItemMessage(kBadFileName, name);
    return false;
}

// The entries a command packs, as names in the shown folder: the marked ones in list
// order, else the cursor entry; empty when the cursor is on "." or "..".
std::vector<std::string> chosenNames()
{
    const FileList &files = MainB::Files();
    std::vector<std::string> names;
    if (files.markCount() > 0) {
        for (const FileEntry &entry : files.entries())
            if (entry.marked())
                names.push_back(entry.name);
        return names;
    }
    if (files.count() == 0)
        return names;
    const int kind = MainB::EntryKind(files.cursor);
    if (kind != kKindDot && kind != kKindDotDot)
        names.push_back(files.entry(files.cursor).name);
    return names;
}

bool allAccepted(const std::vector<std::string> &names)
{
    for (const std::string &name : names)
        if (!acceptedOnCommandLine(name))
            return false;
    return true;
}

// The archive the user names, relative to the shown folder, with defaultExtension
// when the name has none, and its folder made; empty when cancelled or refused.
std::string askArchivePath(const QString &prompt, const QString &title, const std::string &defaultExtension)
{
    QString answer;
    if (!interaction().getText(prompt, title, {}, answer) || answer.isEmpty())
        return {};
    std::string archive = MainB::AbsolutePath(NameCodec::fromTyped(answer), MainB::Files().currentFolder);
    const std::string name = MainB::FileNameOf(archive);
    if (name.empty())
        return {};
    if (name.find('.') == std::string::npos)
        archive += defaultExtension;
    if (!EnsureFolder(MainB::ParentFolderOf(archive)))
        return {};
    return archive;
}

// True when nothing is at target or the user lets the new file replace it.
bool mayReplace(const std::string &target)
{
    struct stat existing;
    if (lstat(target.c_str(), &existing) != 0)
        return true;
    return interaction().question(MainB::OverwriteTitle(), MainB::ReplaceMadeFileText(target, existing),
                                  Interaction::Buttons::YesNo)
           == Interaction::Answer::Yes;
}

// Runs an archiver command beside the event loop and shows what it said: the summary
// on success, the reason on failure (the result adds nothing the text does not say).
void runArchiver(const std::function<int(char *, size_t)> &call, const QString &title)
{
    std::vector<char> output(kArchiverOutputSize, ' ');
    RunArchiverWork([&] { call(output.data(), output.size()); });
    ShowArchiverOutput(std::string_view(output.data(), output.size()), title);
}

} // namespace

std::string QuoteIfNeeded(std::string_view text)
{
    // Neither a blank nor a comma is ever the second byte of a Shift-JIS character.
    if (text.empty() || text.front() == '"' || text.back() == '"' || text.find_first_of(" ,") == std::string_view::npos)
        return std::string(text);
    return '"' + std::string(text) + '"';
}

bool PackLzh()
{
    const FileList &files = MainB::Files();
    const std::vector<std::string> names = chosenNames();
    if (names.empty() || !allAccepted(names))
        return false;
    const std::string base = MainB::AddPathSeparator(files.currentFolder);
    const int kind = MainB::EntryKind(files.cursor);
    const bool marks = files.markCount() > 0;
    std::string command;
    std::string archive;
    const std::string &first = names.front();
    const bool isLzh = !marks && kind == kKindFile && first.size() > 4
                       && NameCodec::asciiCase(first.substr(first.size() - 4), true) == ".LZH";
    if (isLzh) {
        archive = base + first;
        if (!mayReplace(Lzh::selfExtractingProgramName(archive)))
            return false;
        command = (RegB::Settings().oSfx ? "s " : "s -gw2 ") + QuoteIfNeeded(archive);
    } else {
        archive = askArchivePath(QStringLiteral("LHZ書庫ﾌｧｲﾙ名を"), QStringLiteral("LHZ書庫ﾌｧｲﾙ名"), ".lzh");
        if (archive.empty() || !acceptedOnCommandLine(archive))
            return false;
        command = "a ";
        if (!marks && kind == kKindFolder)
            command += "-x -r2 " + QuoteIfNeeded(archive) + " " + QuoteIfNeeded(base) + " " + QuoteIfNeeded(first + "/*.*");
        else {
            command += QuoteIfNeeded(archive) + " ";
            for (const std::string &name : names)
                command += QuoteIfNeeded(base + name) + " ";
        }
    }
    runArchiver([&](char *output, size_t size) { return Unlha(nullptr, command, output, size); },
                QStringLiteral("UnLha32.DLL"));
    return ShowsFolder(MainB::ParentFolderOf(archive));
}

bool MakeIsh()
{
    const FileList &files = MainB::Files();
    if (files.markCount() > 0) {
        MainB::ShowMessage(kSeveralMarked);
        return false;
    }
    if (files.count() == 0 || MainB::EntryKind(files.cursor) != kKindFile)
        return false;
    const std::string name = files.entry(files.cursor).name;
    if (!acceptedOnCommandLine(name))
        return false;
    const std::string destination = AskDestFolder(QStringLiteral("ISH作成"));
    if (destination.empty() || !EnsureFolder(destination))
        return false;
    const std::string folder = MainB::AddPathSeparator(destination);
    if (!mayReplace(folder + IshFileName(name)))
        return false;
    const std::string command = "/s " + MainB::CursorPath() + " /f=" + folder;
    runArchiver([&](char *output, size_t size) { return IshEx(command, output, size); }, QStringLiteral("Ish32.DLL"));
    return ShowsFolder(destination);
}

bool PackZip()
{
    const std::vector<std::string> names = chosenNames();
    if (names.empty())
        return false;
    Zip::ZipPackRequest request;
    request.archivePath = askArchivePath(QStringLiteral("ZIP書庫ﾌｧｲﾙ名を"), QStringLiteral("ZIP書庫ﾌｧｲﾙ名"), ".zip");
    if (request.archivePath.empty() || !mayReplace(request.archivePath))
        return false;
    request.baseFolder = MainB::Files().currentFolder;
    request.sources = names;
    ArchiverOutput output;
    interaction().setBusy(true);
    Info::RunWalk([&](const InfoSystem::WalkOptions &options) {
        request.cancel = options.cancel;
        request.onItem = options.onFolder;
        Zip::packZip(request, output);
        return InfoSystem::WalkReport{};
    });
    interaction().setBusy(false);
    ShowArchiverOutput(output.text(), QStringLiteral("ZIP"));
    return ShowsFolder(MainB::ParentFolderOf(request.archivePath));
}

} // namespace ArcB
