#pragma once
// The helper operations the program relies on (path splitting, network paths, the
// last error of batch operations, sounds), on Linux calls.
//
// Helpers that live beside the component that implements them:
// - KelMakeShortCut: fileops/launch/DesktopShortcut.h
// - KelShellExec (open with the desktop's application): fileops/launch/DesktopApps.h
// - KelSyncShell (start and watch a child): fileops/launch/ProgramStart.h, ChildWatch.h
// - KelEnumDisplay, KelNowDisplay, KelChangeDisplay: fileops/launch/DisplayModes.h
// - KelText, KelDump (the read-only text and dump windows): viewers/HelperWindows.h
// - KelHexToNum, KelNumToBitStr: core/helperlib/NumberStrings.h
// - KelLenB (the byte length in the Japanese code page): NameCodec::toCp932Replacing
#include <cstdint>
#include <string>

namespace HelperLib {

// Path kinds: 0 a local absolute path, 1 a path on a network file system, 2 anything
// else (empty or relative).
int TavGetTypeOfUNC(const std::string &path);
// True for a path on a network file system.
bool TavIsUNC(const std::string &path);

// The folder part of a path ("/a/b" -> "/a", "/a" -> "/", "/" -> "").
std::string TavExtractDir(const std::string &path);
// The last component ("/a/b" -> "b"; a trailing "/" is ignored).
std::string TavExtractFile(const std::string &path);

// Splits a file name at its last dot: base before it, ext after it (without the
// dot); ext is empty and base the whole name when there is no dot.
void TavSplitFileExt(const std::string &name, std::string &base, std::string &ext);

// The error code of the last failed operation (an errno value; 0 when none).
int32_t KelGetLastErr();
void KelSetLastErr(int32_t code);

// 1: the start-up sound, 2: the main window is ready. Played where a sound player
// and the desktop sound theme exist; silently skipped elsewhere.
void KelPlayWave(int which);

// Declared beside the components that implement them:
// TavKillDir: fileops/engine/TreeRemover.h
// KelSetFileAttr, KelSetFileTime, KelGetErrCount: fileops/ondisk/BatchChange.h
// KelStampToSystem, KelSystemToStamp: fileops/ondisk/FileStamps.h
// KelFileSort: fileops/ondisk/DirectorySort.h
// KelCopyDir: fileops/ondisk/NewerCopy.h
// KelGetFolderEx, the folder browse, opens a window: ui/FolderChooser.h

} // namespace HelperLib
