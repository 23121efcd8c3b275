#pragma once
// The steps unpacking and packing share: where the files go, making that folder, and
// showing what the archiver component said.
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ArcB {

// The output buffer every archiver call gets: room for one line per member of any
// real archive, so a refusal or the closing summary is never cut off.
constexpr size_t kArchiverOutputSize = 1 << 20;

// The destination folder of operation ("復元", "ISH作成"): the fixed unpack folder when
// one is set, else the folder the user types (an empty answer is the shown folder).
// Empty when the user cancelled.
std::string AskDestFolder(const QString &operation);

// True when folder exists or the user agreed to make it and it was made; a failure
// other than the user's refusal is shown.
bool EnsureFolder(const std::string &folder);

// Whether folder (relative ones are taken in the shown folder) is the shown folder,
// compared as the same file (device and inode), so a packed or unpacked result there
// calls for a re-read.
bool ShowsFolder(const std::string &folder);

// Runs work off the interface thread with the busy pointer, the window painting;
// the questions it asks (replace a file?) still reach the user.
void RunArchiverWork(const std::function<void()> &work);

// Shows an archiver component's output (up to its first NUL, trailing blanks cut) in a
// text window titled title; nothing when no text is left.
void ShowArchiverOutput(std::string_view output, const QString &title);

} // namespace ArcB
