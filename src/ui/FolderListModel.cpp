/*
 * Reads rows straight from the shared file list on every call and stores nothing, so reset must
 * follow each change of that list.
 */
#include "FolderListModel.h"

#include "FileList.h"
#include "NameCodec.h"

int FolderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : MainB::Files().count();
}

QVariant FolderListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= MainB::Files().count())
        return {};
    const FileEntry &e = MainB::Files().entry(index.row());
    if (role == Qt::DisplayRole)
        return (e.marked() ? QStringLiteral("* ") : QStringLiteral("  ")) + NameCodec::display(e.name);
    return {};
}

void FolderListModel::reset()
{
    beginResetModel();
    endResetModel();
}
