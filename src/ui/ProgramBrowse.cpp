#include "ProgramBrowse.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

const QString kProgramFilter = QStringLiteral("実行ﾌｧｲﾙ (*)");
const QString kAllFilter = QStringLiteral("すべてのﾌｧｲﾙ (*)");

// Leaves folders and executable files while the program filter is chosen; Linux
// programs have no extension that a name pattern could match.
class ExecutableFilter : public QSortFilterProxyModel
{
public:
    explicit ExecutableFilter(QFileDialog *dialog)
        : QSortFilterProxyModel(dialog)
        , m_dialog(dialog)
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_dialog->selectedNameFilter() != kProgramFilter)
            return true;
        const auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }

private:
    QFileDialog *m_dialog;
};

} // namespace

std::string BrowseProgram(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the proxy model needs Qt's own dialog
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto *filter = new ExecutableFilter(&dialog);
    dialog.setProxyModel(filter);
    dialog.setDirectory(dialog.directory()); // the views show the new model's root only after this
    dialog.setNameFilters({kProgramFilter, kAllFilter});
    QObject::connect(&dialog, &QFileDialog::filterSelected, filter, &QSortFilterProxyModel::invalidate);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}
