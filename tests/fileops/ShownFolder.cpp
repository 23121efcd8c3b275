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
