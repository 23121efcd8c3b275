#pragma once
// The rows of the information window as a light table model: strings only, so a
// search result of hundreds of thousands of files lists quickly. Rows of the search
// results drag out as files ("text/uri-list", byte-exact paths).
#include "InfoTable.h"

#include <QAbstractTableModel>

class InfoModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit InfoModel(QObject *parent = nullptr);

    void setTable(InfoTable table);
    const InfoTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    InfoTable m_table;
};
