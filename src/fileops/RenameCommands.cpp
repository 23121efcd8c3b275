/*
 * Renames entries of the shown folder in three ways: the cursor entry to a typed name, every
 * listed file to a prefix with a running number, or every listed file to lower or upper case. Each
 * rename goes through OnDisk::RenameNoReplace relative to the shown folder. The two loops over the
 * list hold a RenameRun for their busy pointer and status text. Each command sets SetReRead so the
 * caller knows whether to read the list again.
 */
#include "RenameCommands.h"

#include "FileIo.h"
#include "FileList.h"
#include "FileOperate.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "RunError.h"
#include "SafeRename.h"
#include "helperlib/HelperLib.h"

namespace MiscB {
namespace {

// The busy pointer and a status text while a loop over the list renames files.
class RenameRun
{
public:
    explicit RenameRun(const QString &status)
    {
        interaction().setBusy(true);
        interaction().statusText(status);
    }
    ~RenameRun() { end(); }
    // end() can be called early so the busy pointer and status text are gone before a message
    // shows. m_ended keeps the destructor from clearing them a second time.
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        interaction().statusText(QString());
        interaction().setBusy(false);
    }

private:
    bool m_ended = false;
};

// Returns 0 on success, else the error number that callers pass to RunError::fromErrno or
// KelSetLastErr.
int renameInShownFolder(const std::string &from, const std::string &to)
{
    return OnDisk::RenameNoReplace(systemFileIo(), MainB::Files().currentFolder, from, to);
}

// The files of the list (not folders, ".", ".." or a volume label), in list order.
std::vector<std::string> filesOfList()
{
    const FileList &files = MainB::Files();
    std::vector<std::string> names;
    for (int i = 0; i < files.count(); ++i) {
        if (MainB::EntryKind(i) == 0)
            names.push_back(files.entry(i).name);
    }
    return names;
}

} // namespace

void SplitNameExt(const std::string &name, std::string &base, std::string &ext)
{
    HelperLib::TavSplitFileExt(name, base, ext);
}

void RenameCommand()
{
    // Cleared first, so every early return leaves the list unread.
    SetReRead(false);
    const FileList &files = MainB::Files();
    // An empty list gives -1, and only entry kinds 0 and 3 go on to the rename.
    const int kind = files.count() > 0 ? MainB::EntryKind(files.cursor) : -1;
    if (kind != 0 && kind != 3)
        return;
    const std::string old = files.entry(files.cursor).name;
    const QString shown = NameCodec::display(old);
    QString answer;
    // An empty or unchanged answer renames nothing.
    if (!interaction().getText(QStringLiteral("新規ﾌｧｲﾙ名を"), QStringLiteral("ﾘﾈｰﾑ"), shown, answer, true)
        || answer.isEmpty() || answer == shown)
        return;
    if (const int err = renameInShownFolder(old, NameCodec::fromEdited(answer, old))) {
        MainB::ShowItemMessage(RunError::fromErrno(err), old);
        return;
    }
    SetReRead(true);
}

bool ArrangeWithPrefix()
{
    SetReRead(false);
    QString answer;
    if (!interaction().getText(QStringLiteral("ﾌﾟﾘﾌｨｸｽを"), QStringLiteral("ﾌｧｲﾙの整理"), QString(), answer)
        || answer.isEmpty())
        return false;
    const std::string prefix = NameCodec::fromTyped(answer);
    RenameRun run(QStringLiteral("File Arranging..."));
    int counter = 0;
    int failures = 0;
    std::string lastFailed;
    for (const std::string &name : filesOfList()) {
        std::string base, ext;
        SplitNameExt(name, base, ext);
        // Zero-padded from the right: counter 7 gives "0007", cut to "007"; counter 12 gives
        // "012".
        const std::string number = "000" + std::to_string(counter);
        // With prefix "img" and "a.jpg" as the third file, the new name is "img002.jpg". A name
        // with no extension gets no dot.
        const std::string newName = prefix + number.substr(number.size() - 3) + (ext.empty() ? "" : "." + ext);
        ++counter;
        if (const int err = renameInShownFolder(name, newName)) {
            ++failures;
            lastFailed = name;
            // Later failures overwrite this error and lastFailed, so only the last failing file is
            // named.
            HelperLib::KelSetLastErr(err);
        }
    }
    run.end();
    SetReRead(counter > 0);
    if (failures > 0)
        MainB::ShowItemMessage(-1000 - failures, lastFailed);
    return counter > 0;
}

void ChangeCase(bool upper)
{
    RenameRun run(QStringLiteral("FileName Changing..."));
    // Even a run stopped midway changed names: the list is read again.
    SetReRead(true);
    for (const std::string &name : filesOfList()) {
        const std::string newName = NameCodec::asciiCase(name, upper);
        if (newName == name)
            continue;
        if (const int err = renameInShownFolder(name, newName)) {
            run.end();
            MainB::ShowItemMessage(RunError::fromErrno(err), name);
            return;
        }
    }
}

} // namespace MiscB
