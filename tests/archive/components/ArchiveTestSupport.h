#pragma once
// Shared helpers of the archive tests: a private environment, files and folder
// trees as bytes, outside tools, libarchive as an independent reader, and
// hand-made archive members for the cases a writer must never produce.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

class QTemporaryDir;

namespace TestSupport {

// HOME and XDG_CONFIG_HOME inside dir, LC_CTYPE C.UTF-8 (libarchive needs it), TZ=UTC.
void prepareEnvironment(const QTemporaryDir &dir);

std::string path(const QTemporaryDir &dir, const std::string &relative);
void writeFile(const std::string &path, const QByteArray &bytes);
QByteArray readFile(const std::string &path);
bool exists(const std::string &path);
// The same bytes for the same seed on every run.
QByteArray randomBytes(int size, unsigned seed);

struct ToolRun
{
    bool started = false;
    int exitCode = -1;
    QByteArray output;
};
// Runs program (found on PATH) in folder; stdout and stderr merged.
ToolRun runTool(const QString &program, const QStringList &arguments, const std::string &folder);
bool toolInstalled(const QString &program);

// Every file (path -> bytes) and folder (path + "/" -> empty) below root.
std::map<std::string, QByteArray> treeOf(const std::string &root);
// The same, as libarchive reads an LZH archive (names read as CP932).
std::map<std::string, QByteArray> libarchiveLzhContents(const std::string &archive, QString *error);

// One stored (-lh0-) level-2 member with exactly this path (folders "/"-separated)
// and, for a symbolic link, a target.
QByteArray storedMember(const std::string &path, const QByteArray &data, const std::string &linkTarget = {});

// An uncompressed cabinet with the given files (one folder, one data block each).
QByteArray makeCabinet(const std::vector<std::pair<std::string, QByteArray>> &files);

// A ZIP archive written by libarchive with entries of exactly these names: a file,
// or a symbolic link when linkTarget is given.
struct ZipEntry
{
    std::string name;
    QByteArray data;
    std::string linkTarget;
};
void writeZip(const std::string &archivePath, const std::vector<ZipEntry> &entries);

// The LZH component's result and output text for a command line.
int unlha(const std::string &command, std::string *output = nullptr);

} // namespace TestSupport

// QFAIL unless the outside tool is installed (the set-up installs it).
#define REQUIRE_TOOL(program)                                                                                  \
    do {                                                                                                       \
        if (!TestSupport::toolInstalled(program))                                                              \
            QFAIL(qPrintable(QStringLiteral("%1 is not installed; scripts/debian-packages.txt lists it").arg(program))); \
    } while (0)
