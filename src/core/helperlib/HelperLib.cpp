/*
 * Implements the path, error and sound helpers on POSIX calls. A path's kind comes from the mount
 * that holds it. Folder and file parts are cut at the last '/' once a trailing one is dropped. The
 * last error is a single process-wide value, and the sound helper starts an outside player without
 * waiting for it.
 */
#include "HelperLib.h"

#include "../Drives.h"
#include "../Path.h"

#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <unistd.h>

namespace HelperLib {
namespace {

// Atomic, so one thread can set the code while another reads it, with no lock.
std::atomic<int32_t> g_lastError{0};

} // namespace

int TavGetTypeOfUNC(const std::string &path)
{
    // Only an absolute path has a mount to look up, so empty and relative paths are kind 2 before
    // any file system query.
    if (path.empty() || path[0] != '/')
        return 2;
    return Drives::isNetworkFsType(Drives::mountOf(path).fsType) ? 1 : 0;
}

bool TavIsUNC(const std::string &path)
{
    return TavGetTypeOfUNC(path) == 1;
}

std::string TavExtractDir(const std::string &path)
{
    const std::string p = MainB::WithoutTrailingSlash(path);
    if (p == "/")
        return {};
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return {};
    // For "/a" the slash is at 0, so the folder is the root rather than an empty string.
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string TavExtractFile(const std::string &path)
{
    const std::string p = MainB::WithoutTrailingSlash(path);
    if (p == "/")
        return {};
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void TavSplitFileExt(const std::string &name, std::string &base, std::string &ext)
{
    const size_t dot = name.rfind('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    // "a.tar.gz" splits into "a.tar" and "gz". ".bashrc" has its dot at 0, so base is empty and
    // ext is "bashrc".
    ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

int32_t KelGetLastErr()
{
    return g_lastError.load();
}

void KelSetLastErr(int32_t code)
{
    g_lastError.store(code);
}

void KelPlayWave(int which)
{
    const QString player = QStandardPaths::findExecutable(QStringLiteral("paplay"));
    const QString sound = which == 1
        ? QStringLiteral("/usr/share/sounds/freedesktop/stereo/service-login.oga")
        : QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
    // Both the player and a readable sound file are checked first, so a missing one returns
    // quietly instead of starting a process that cannot play.
    if (player.isEmpty() || access(sound.toLocal8Bit().constData(), R_OK) != 0)
        return;
    QProcess::startDetached(player, {sound});
}

} // namespace HelperLib
