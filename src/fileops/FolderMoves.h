#pragma once
// Going to a folder the user names: typed in the folder input (L) or picked in the
// folder browser (Shift+L).
#include <functional>
#include <string>

namespace MiscB {

// Makes folder the shown one and calls refreshList; a relative folder lies in the
// shown folder and a bare drive ("D:") stands for that drive's mount point. A folder
// that is not there is refused with message 76 and the list stays as it was.
void GoToFolder(const std::string &folder, const std::function<void()> &refreshList);

// L: the folder input, prompt "変更するﾌｫﾙﾀﾞ名を入力してください。", title "ﾌｫﾙﾀﾞの変更".
void TypeFolder(const std::function<void()> &refreshList);
// Shift+L: the folder browser, opened on the shown folder.
void BrowseFolder(const std::function<void()> &refreshList);

} // namespace MiscB
