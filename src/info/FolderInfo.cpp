/*
 * Builds the information window's tables for the cursor entry. Properties branches on the entry: a
 * file goes straight to Property. A folder is first counted by KelGetDirSize inside RunWalk while
 * the window is busy, and its totals reach DirSize unless the count was cancelled. Both tables
 * start in beginTable with an Item and a Data column and fill their rows through addInfoRow.
 * Property also plays a WAV entry, adds desktop-entry rows for .desktop files and looks for the
 * file's own icons.
 */
#include "FolderInfo.h"

#include "DesktopShortcut.h"
#include "Drives.h"
#include "IconFile.h"
#include "FileType.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "NameCodec.h"
#include "NumberText.h"
#include "Path.h"
#include "ProgramIcon.h"
#include "WalkRunner.h"
#include "helperlib/HelperLib.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace Info {
namespace {

// There are no short names on Linux: the name in upper case stands for one.
QString dosName(const FileEntry &entry)
{
    return NameCodec::display(entry.name).toUpper();
}

// Plays a sound file without waiting: paplay, else aplay; nothing where neither runs.
// The grandchild is left to init, so no process waits for it. Byte paths pass as they are.
void playWave(const std::string &path)
{
    // The child forks the player and exits at once, so the wait below is brief. If paplay cannot
    // be started, aplay is tried; if neither starts, the grandchild reaches _exit(0). A failed
    // fork plays nothing and waits for nothing.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0) {
            ::execlp("paplay", "paplay", path.c_str(), static_cast<char *>(nullptr));
            ::execlp("aplay", "aplay", "-q", path.c_str(), static_cast<char *>(nullptr));
        }
        ::_exit(0);
    }
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

bool hasExtension(const std::string &name, std::string_view upperExtension)
{
    // The last dot is used and the length must match exactly: "song.wav" matches "WAV" but
    // "song.wave" and "wav" do not.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot - 1 != upperExtension.size())
        return false;
    return std::equal(upperExtension.begin(), upperExtension.end(), name.begin() + std::ptrdiff_t(dot) + 1,
                      [](char upper, char c) { return upper == std::toupper(static_cast<unsigned char>(c)); });
}

void beginTable(InfoTable &table, InfoMode mode, const FileEntry &entry)
{
    table.mode = mode;
    table.caption = QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ - ") + NameCodec::display(entry.name);
    table.addColumn(QStringLiteral("Item"), InfoColumn::Unit::A, 20);
    table.addColumn(QStringLiteral("Data"));
}

// The rows of a shortcut: what its desktop entry starts. A desktop entry has no
// window state, so "起動状態" has no row.
void addShortcutRows(InfoTable &table, const std::string &path)
{
    const std::optional<Launch::ShortCut> shortcut = Launch::KelGetShortCut(path);
    // A desktop entry that cannot be read adds no rows at all.
    if (!shortcut)
        return;
    table.addInfoRow(QStringLiteral("ｼｮｰﾄｶｯﾄのﾀｲﾄﾙ"), shortcut->title);
    table.addInfoRow(QStringLiteral("ﾘﾝｸ先"), NameCodec::display(shortcut->target));
    table.addInfoRow(QStringLiteral("作業ﾌｫﾙﾀﾞ"), shortcut->folder);
    table.addInfoRow(QStringLiteral("ｺﾏﾝﾄﾞﾗｲﾝ"), shortcut->commandLine);
    table.addInfoRow(QStringLiteral("ｱｲｺﾝ ﾌｧｲﾙ"), shortcut->iconFile);
    // The index is always "0" because a desktop entry names a single icon.
    table.addInfoRow(QStringLiteral("ｱｲｺﾝ ｲﾝﾃﾞｯｸｽ"), QStringLiteral("0"));
}

// The file's own icons: an icon file holds them itself; a program or a shortcut has
// the one its desktop entry names.
void findOwnIcons(InfoTable &table, const std::string &path, const std::string &name)
{
    int count = 0;
    if (hasExtension(name, "ICO") || hasExtension(name, "CUR")) {
        // Icon and cursor files are counted by reading their images at 32 and 16 pixels; other
        // files have at most one icon.
        count = Viewers::ReadIcons(path, QSize(32, 32), QSize(16, 16)).count;
        table.iconFile = path;
    } else {
        table.iconFile = Launch::ProgramIconFile(path);
        count = table.iconFile.empty() ? 0 : 1;
    }
    // With no icons the file name is cleared too, so neither the picture nor the count is shown.
    if (count > 0)
        table.iconCount = QString::number(count) + QStringLiteral(" 個");
    else
        table.iconFile.clear();
}

} // namespace

QString AttrText(uint32_t attributes)
{
    QString text;
    // The letters keep the order R, H, S, A; read-only plus archive gives "R--A".
    for (const auto &[bit, letter] : {std::pair{AttrReadOnly, 'R'}, {AttrHidden, 'H'}, {AttrSystem, 'S'}, {AttrArchive, 'A'}})
        text += QLatin1Char((attributes & bit) ? letter : '-');
    return text;
}

InfoTable DirSize(const std::string &folder, const FileEntry &entry, const InfoSystem::DirSize &size)
{
    // The message comes before the table is built, and the partial totals are still shown.
    if (!size.walk.unreadable.empty()) {
        HelperLib::KelSetLastErr(size.walk.firstErrno);
        MainB::ShowMessage(-999);
    }
    InfoTable table;
    beginTable(table, InfoMode::DirSize, entry);
    DiskSpace space;
    // A zero total counts as unknown, which keeps the division below from dividing by zero.
    const bool spaceKnown = Drives::diskSpace(MainB::AddPathSeparator(folder) + entry.name, space) && space.total > 0;
    // Integer percent rounds down: 5 GB allocated on a 200 GB disk gives 2.
    const uint64_t percent = spaceKnown ? size.allocatedBytes * 100 / space.total : 0;
    table.addInfoRow(QStringLiteral("ﾌｧｲﾙ名"), NameCodec::display(entry.name));
    table.addInfoRow(QStringLiteral("場所"), NameCodec::display(folder));
    table.addInfoRow(QStringLiteral("種類"), QStringLiteral("ﾌｧｲﾙ ﾌｫﾙﾀﾞ"));
    table.addInfoRow(QStringLiteral("ﾌｧｲﾙ単位"), MainB::PaddedNumber(size.fileBytes));
    table.addInfoRow(QStringLiteral("ｸﾗｽﾀ単位"), MainB::PaddedNumber(size.allocatedBytes));
    table.addInfoRow(QStringLiteral("ﾌｫﾙﾀﾞ数"), MainB::PaddedNumber(size.folders));
    table.addInfoRow(QStringLiteral("ﾌｧｲﾙ数"), MainB::PaddedNumber(size.files));
    table.addInfoRow(QStringLiteral("占有率(%)"), MainB::PaddedNumber(percent));
    table.addInfoRow(QStringLiteral("MS-DOS ﾌｧｲﾙ名"), dosName(entry));
    table.addInfoRow(QStringLiteral("作成日時"), MainB::FileTimeText(entry.creationTime));
    table.addInfoRow(QStringLiteral("属性"), AttrText(entry.attributes));
    // The bar is shown only when the disk size is known.
    if (spaceKnown)
        table.percent = InfoPercent{size.allocatedBytes, space.total};
    return table;
}

InfoTable Property(const std::string &folder, const FileEntry &entry)
{
    const std::string path = MainB::AddPathSeparator(folder) + entry.name;
    if (hasExtension(entry.name, "WAV"))
        playWave(path);
    InfoTable table;
    beginTable(table, InfoMode::Property, entry);
    const QMimeType type = MainB::FileTypeOf(path);
    table.typeIconName = type.iconName();
    table.addInfoRow(QStringLiteral("ﾌｧｲﾙ名"), NameCodec::display(entry.name));
    table.addInfoRow(QStringLiteral("場所"), NameCodec::display(folder));
    table.addInfoRow(QStringLiteral("ｻｲｽﾞ"), MainB::GroupedNumber(entry.size) + QStringLiteral(" ﾊﾞｲﾄ"));
    table.addInfoRow(QStringLiteral("種類"), type.comment());
    table.addInfoRow(QStringLiteral("MS-DOS ﾌｧｲﾙ名"), dosName(entry));
    table.addInfoRow(QStringLiteral("作成日時"), MainB::FileTimeText(entry.creationTime));
    table.addInfoRow(QStringLiteral("更新日時"), MainB::FileTimeText(entry.lastWriteTime));
    table.addInfoRow(QStringLiteral("ｱｸｾｽ日時"), MainB::FileTimeText(entry.lastAccessTime));
    table.addInfoRow(QStringLiteral("属性"), AttrText(entry.attributes));
    if (hasExtension(entry.name, "DESKTOP"))
        addShortcutRows(table, path);
    findOwnIcons(table, path, entry.name);
    return table;
}

std::optional<InfoTable> Properties(const std::string &folder, const FileEntry &entry)
{
    // A file needs no walk, so this path never returns none.
    if (!entry.isFolder())
        return Property(folder, entry);
    const std::string path = MainB::AddPathSeparator(folder) + entry.name;
    InfoSystem::DirSize size;
    interaction().setBusy(true);
    // The walk's report travels in size.walk; RunWalk's return value is not needed here.
    RunWalk([&](const InfoSystem::WalkOptions &options) {
        size = InfoSystem::KelGetDirSize(path, options);
        return size.walk;
    });
    interaction().setBusy(false);
    if (size.walk.cancelled)
        return std::nullopt;
    return DirSize(folder, entry, size);
}

} // namespace Info
