// The information window's archive listings: the LZH and CAB member lists, their
// column sort, and extract and view.
#include "Nx7VF.h"

#include "ArchiveListing.h"
#include "KeyCommands.h"
#include "MemberExtraction.h"
#include "MessageTable.h"
#include "Nx7DF.h"
#include "RunError.h"
#include "ViewerCommands.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>

namespace {

constexpr int kNothingSelected = -22;

} // namespace

Nx7VF *Nx7VF::VB4LhaInfo(const std::string &archivePath, QWidget *owner)
{
    auto *window = new Nx7VF(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->m_archivePath = archivePath;
    window->fill(ArcB::LhaInfo(archivePath));
    // The owner waits while its archive is listed, so the listed file stays its cursor file.
    if (owner) {
        owner->setEnabled(false);
        window->setEnabled(true);
        connect(window, &QDialog::finished, owner, [owner] { owner->setEnabled(true); });
    }
    window->show();
    return window;
}

void Nx7VF::vbCabInfo(const std::string &archivePath, QWidget *owner)
{
    showTable(ArcB::CabInfo(archivePath), owner);
}

void Nx7VF::lvInfo_ColumnClick(int column)
{
    if (m_table.mode != InfoMode::LhaInfo && m_table.mode != InfoMode::CabInfo)
        return;
    // One order for the whole list, whichever column is clicked.
    m_arcOrder = m_arcOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_lvInfo->sortByColumn(column, m_arcOrder);
}

const InfoRow *Nx7VF::selectedRow() const
{
    const QModelIndexList rows = m_lvInfo->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // The first as the list shows them, not the first the user picked.
    const auto first = std::min_element(rows.begin(), rows.end(),
                                        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return &m_table.rows[size_t(m_sorted->mapToSource(*first).row())];
}

QString Nx7VF::SelectedItemText() const
{
    const InfoRow *row = selectedRow();
    return row && !row->cells.isEmpty() ? row->cells.first() : QString();
}

void Nx7VF::mUnPack_Click()
{
    if (SelectedItemText().isEmpty()) {
        MainB::ShowMessage(kNothingSelected);
        return;
    }
    std::shared_ptr<ArcB::ExtractedMember> member = ArcB::ExtractMember(m_archivePath, selectedRow()->path);
    if (!member)
        return;
    try {
        // Both built-in viewers read the file when they open; an outside viewer keeps
        // the folder until it ends.
        if (MainB::IsPictureName(member->file()))
            Nx7DF::VB4DrawGrphics(member->file(), this);
        else
            MainB::ViewFile(member->file(), false, this, [member]() mutable { member.reset(); });
    } catch (const RunError &error) {
        MainB::ShowMessage(error.number());
    }
}
