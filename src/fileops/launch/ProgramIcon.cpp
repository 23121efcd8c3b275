/*
 * Finds the image file for a program or a shortcut. A name ending in ".desktop" is read as a
 * shortcut, and its Icon is used. An executable program is matched to the desktop entry that
 * starts it. Either Icon value is then turned into a file by IconFileOf, which searches the data
 * folders.
 */
#include "ProgramIcon.h"

#include "DesktopApps.h"
#include "DesktopEntry.h"
#include "DesktopShortcut.h"
#include "ProgramStart.h"

#include <QFileInfo>
#include <algorithm>
#include <cctype>

namespace Launch {
namespace {

bool isDesktopEntryName(const std::string &path)
{
    constexpr std::string_view suffix = ".desktop";
    // Compares the end case-insensitively, so "Foo.DESKTOP" counts; a name that is only ".desktop"
    // does not.
    return path.size() > suffix.size()
        && std::equal(suffix.rbegin(), suffix.rend(), path.rbegin(),
                      [](char s, char c) { return s == std::tolower(static_cast<unsigned char>(c)); });
}

} // namespace

std::string IconFileOf(const QString &icon)
{
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(QLatin1Char('/')))
        return QFileInfo(icon).isFile() ? icon.toStdString() : std::string();
    // Raster formats only: the picture readers of a plain installation take no SVG.
    const char *const sizes[] = {"48x48", "64x64", "32x32", "128x128", "256x256", "24x24", "16x16"};
    const char *const suffixes[] = {".png", ".xpm"};
    QStringList candidates;
    // Every data folder's hicolor sizes come before any pixmaps folder, so with the user's folder
    // first, icon "viewer" is first tried as <user data>/icons/hicolor/48x48/apps/viewer.png.
    for (const QString &dir : DesktopEntry::DataDirs())
        for (const char *size : sizes)
            for (const char *suffix : suffixes)
                candidates << dir + QStringLiteral("/icons/hicolor/%1/apps/").arg(QLatin1String(size)) + icon
                                  + QLatin1String(suffix);
    for (const QString &dir : DesktopEntry::DataDirs())
        for (const char *suffix : suffixes)
            candidates << dir + QStringLiteral("/pixmaps/") + icon + QLatin1String(suffix);
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate.toStdString();
    return {};
}

std::string ProgramIconFile(const std::string &path)
{
    if (isDesktopEntryName(path)) {
        const std::optional<ShortCut> shortcut = KelGetShortCut(path);
        return shortcut ? IconFileOf(shortcut->iconFile) : std::string();
    }
    // A path that is neither a desktop entry nor a program has no icon to look up.
    if (!IsProgram(path))
        return {};
    const std::optional<DesktopApp> app = DesktopApps::appStarting(path);
    return app ? IconFileOf(app->icon) : std::string();
}

} // namespace Launch
