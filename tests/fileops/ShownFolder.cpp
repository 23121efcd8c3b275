/*
 * Helpers that drive the file list held by MainB: show a folder and reread it, then find, point
 * the cursor at or mark its entries by exact name through a linear search of the list.
 */
#include "ShownFolder.h"

#include "FileList.h"

void ShowFolder(const std::string &folder)
{
    MainB::ChangeFolder(folder, true);
    MainB::Files().Refresh(true);
}

int IndexOf(const std::string &name)
{
    const FileList &files = MainB::Files();
    for (int i = 0; i < files.count(); ++i) {
        if (files.entry(i).name == name)
            return i;
    }
    return -1;
}

void CursorTo(const std::string &name)
{
    MainB::Files().cursor = IndexOf(name);
}

void Mark(std::initializer_list<std::string> names)
{
    for (const std::string &name : names)
        MainB::Files().setMark(IndexOf(name), true);
}
