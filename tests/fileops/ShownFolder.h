#pragma once
// The shown folder of the file list, as the commands' tests set it up.
#include <initializer_list>
#include <string>

// Makes folder current and reads it, the cursor at the top.
void ShowFolder(const std::string &folder);
// The row of the entry called name, or -1.
int IndexOf(const std::string &name);
// Puts the cursor on the entry called name.
void CursorTo(const std::string &name);
// Marks the entries called names.
void Mark(std::initializer_list<std::string> names);
