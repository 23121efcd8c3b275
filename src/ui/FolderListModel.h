#pragma once
// The shown folder's entries as a list of names for the list view.
#include <QAbstractListModel>

class FolderListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The folder was read again: every row may have changed.
    void reset();
};
