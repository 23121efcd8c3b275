/*
 * Serves an InfoTable as a read-only table. Rows and columns come from the table's vectors, and
 * setTable swaps the whole table inside a model reset. data maps each row's strings, image number
 * and column alignment to Qt roles. Rows can be dragged only in search-result mode, and mimeData
 * turns the dragged rows' paths into a uri-list.
 */
#include "InfoModel.h"

#include "UriList.h"

#include <QApplication>
#include <QMimeData>
#include <QStyle>
#include <set>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// The images of the rows: 1 a file, 2 a folder, 3..9 the drive kinds.
QIcon iconOf(int image)
{
    QStyle *style = QApplication::style();
    switch (image) {
    case 2: return style->standardIcon(QStyle::SP_DirIcon);
    case 3:
    case 5: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case 6:
    case 8: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case 7: return style->standardIcon(QStyle::SP_DriveCDIcon);
    case 9: return style->standardIcon(QStyle::SP_DriveNetIcon);
    // Image 1, image 4 and any number outside 2 to 9 fall through to the file icon.
    default: return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

InfoModel::InfoModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void InfoModel::setTable(InfoTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int InfoModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int InfoModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant InfoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const InfoRow &row = m_table.rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // A row with fewer cells than there are columns shows blanks in the columns it lacks.
        return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(iconOf(row.image)) : QVariant();
    case Qt::TextAlignmentRole:
        return int((m_table.columns[size_t(index.column())].alignRight ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant InfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range get no data from the model.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.columns[size_t(section)].title;
    if (role == Qt::TextAlignmentRole && m_table.columns[size_t(section)].alignRight)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags InfoModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only FindInfo rows gain the drag flag, and other modes keep the base flags.
    if (index.isValid() && m_table.mode == InfoMode::FindInfo)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList InfoModel::mimeTypes() const
{
    return {kUriList};
}

QMimeData *InfoModel::mimeData(const QModelIndexList &indexes) const
{
    // Every selected row once, in row order; a row's cells all arrive here.
    std::set<int> rows;
    // The set drops repeated rows, because every cell of a row arrives, and keeps them in row
    // order. Rows with an empty path are left out.
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !m_table.rows[size_t(index.row())].path.empty())
            rows.insert(index.row());
    if (rows.empty())
        return nullptr;
    std::vector<std::string> paths;
    for (int row : rows)
        paths.push_back(m_table.rows[size_t(row)].path);
    auto *data = new QMimeData;
    data->setData(kUriList, MainB::UriListOf(paths));
    return data;
}
