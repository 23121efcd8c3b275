/*
 * Deletes from the folder at the cursor the files that the delete-list file names by extension.
 * ReadDeleteList turns the list into patterns; DeleteByList asks for confirmation, builds
 * "*."-prefixed wildcards and walks the folder off the event loop; DeletedByList decides each
 * name.
 */
#include "DeleteList.h"

#include "FileIo.h"
#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "OperationRunner.h"
#include "Path.h"
#include "RegularFile.h"
#include "SettingsStore.h"
#include "Wildcard.h"

#include <algorithm>
#include <sstream>
#include <unistd.h>

namespace MiscB {

std::vector<QString> ReadDeleteList(const std::string &path)
{
    std::vector<QString> patterns;
    // Read without blocking: the list may name a FIFO or a device (then it holds nothing).
    std::string text, reason;
    struct stat info;
    // A file that RegularFile::open refuses leaves text empty and so gives no patterns; reading
    // stops at the end or on a read error.
    if (const int fd = RegularFile::open(path, info, reason); fd >= 0) {
        char buffer[65536];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        close(fd);
    }
    std::istringstream in(text);
    std::string line;
    // The cap counts patterns kept, not lines read.
    while (std::getline(in, line) && int(patterns.size()) < kDeleteListPatterns) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and lines starting with an apostrophe are skipped; " .bak \r" becomes "bak",
        // later the wildcard "*.bak".
        if (line.empty() || line.front() == '\'')
            continue;
        QString pattern = NameCodec::display(line);
        while (pattern.startsWith(u' '))
            pattern.remove(0, 1);
        while (pattern.endsWith(u' '))
            pattern.chop(1);
        if (pattern.startsWith(u'.'))
            pattern.remove(0, 1);
        patterns.push_back(pattern);
    }
    return patterns;
}

bool DeletedByList(const std::vector<Wildcard> &wildcards, const std::string &folder, const std::string &name)
{
    // Names starting with a dot, "." and ".." among them, are never deleted.
    if (name.empty() || name.front() == '.'
        || std::none_of(wildcards.begin(), wildcards.end(),
                        [&](const Wildcard &w) { return w.matches(std::string_view(name)); }))
        return false;
    struct stat st;
    const std::string path = MainB::AddPathSeparator(folder) + name;
    // A file the owner may not write is read-only: it stays, as a read-only file always did.
    return systemFileIo().stat(path, st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR);
}

void DeleteByList()
{
    SetReRead(false);
    const FileList &files = MainB::Files();
    // The cursor must be on a folder row (kind 3).
    if (files.count() == 0 || MainB::EntryKind(files.cursor) != 3) {
        MainB::ShowMessage(-15);
        return;
    }
    const std::string folder = MainB::CursorPath();
    Interaction &ui = interaction();
    if (ui.question(QStringLiteral("ﾌｧｲﾙの削除確認"),
                    QStringLiteral("ﾌｫﾙﾀﾞ '") + NameCodec::display(folder)
                        + QStringLiteral("' 内のﾌｧｲﾙを指定どおりに削除します。"),
                    Interaction::Buttons::OkCancel)
        != Interaction::Answer::Ok)
        return;
    const std::string listFile = RegB::Settings().oList;
    // The list file must exist before the interface is marked busy.
    if (!MainB::PathExists(listFile, 0)) {
        MainB::ShowMessage(-21);
        return;
    }
    ui.setBusy(true);
    ui.statusText(QStringLiteral("Files Killing..."));
    std::vector<Wildcard> wildcards;
    for (const QString &pattern : ReadDeleteList(listFile))
        wildcards.emplace_back(QStringLiteral("*.") + pattern);
    FileOps::RunBesideEventLoop([&] {
        FileIo &io = systemFileIo();
        std::vector<std::string> names;
        // A folder that cannot be listed deletes nothing; only names directly in it are
        // considered, with no descent into subfolders.
        if (io.listDirectory(folder, names) != 0)
            return;
        for (const std::string &name : names) {
            if (DeletedByList(wildcards, folder, name))
                io.unlink(MainB::AddPathSeparator(folder) + name); // one that will not go is skipped
        }
    });
    // Status text and busy state are reset after the run, whatever it deleted.
    ui.statusText(QString());
    ui.setBusy(false);
}

} // namespace MiscB
