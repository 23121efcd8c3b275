#pragma once
// The main program's ways into the text viewer and the dump.
#include <functional>
#include <string>

class QWidget;

namespace MainB {

// Shows path: with useEditor in the editor "OEdit"; otherwise in the viewer "OView",
// or in the built-in viewer when "OView" is empty. The program's words are taken from
// the setting (double quotes group a word) and the path is one more argument, bytes
// as they are. Throws RunError when the program cannot be started. released, when
// given, is called once path is no longer needed: as soon as the built-in viewer has
// read it, when the outside program ends, when it could not start, or when this
// program ends first.
void ViewFile(const std::string &path, bool useEditor, QWidget *caller, std::function<void()> released = {});

// The dump of the first 20000 bytes of path in a dump window; the title says when the
// file is longer. Throws RunError for a file that cannot be read (a FIFO, device or
// folder included).
void ShowDump(QWidget *owner, const std::string &path);

} // namespace MainB
