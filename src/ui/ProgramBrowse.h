#pragma once
// The open-file dialog that picks a program (an editor, a viewer, a favourite tool).
#include <string>

class QWidget;

// The chosen file's path as bytes, "" when cancelled. The first filter shows folders
// and executable files only; the second shows every file. Only an existing file can
// be chosen.
std::string BrowseProgram(QWidget *parent);
