#pragma once
#include <QStringList>
#include <string>

namespace MainB {

// Component check, help file, title, settings and the start folder from the
// command line. False when the helper component is absent (message -98 shown).
bool InitEnvironment(const std::string &commandLine);
// The start procedure: start-up screen, tables, environment, then the main window.
// Returns the program's exit code.
int Main(int argc, char **argv);
// The program's help: the contents page of its help pages.
std::string HelpFile();
// The command line as one folder path: outer double quotes dropped, a relative path
// made absolute against the folder the program was started in.
std::string StartFolderOf(const std::string &commandLine);
// The folder the main window opens with: curDir when it is a folder, else the
// user's home.
std::string StartFolder(const std::string &curDir);

} // namespace MainB
