/*
 * Builds the information dialog and fills it from an InfoTable. The table is kept in m_table and
 * also handed to InfoModel, which a case-insensitive sort proxy puts in front of two views: a tree
 * view for the report and a list view for the icon modes. Both views sit in one stacked widget and
 * share one selection model. The click, menu and copy handlers all read m_table, so fill must run
 * before they mean anything. Row numbers from a view pass through the proxy's mapToSource before
 * they index m_table.rows. showTable makes a self-deleting window, fills it and shows it.
 */
#include "Nx7VF.h"

#include "DriveInfo.h"
#include "IconFile.h"
#include "InfoModel.h"
#include "MessageTable.h"
#include "Nx7DF.h"
#include "PercentBar.h"
#include "RunError.h"
#include "WindowPlacement.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Above this many rows a column that fits its contents gets a fixed width instead:
// measuring every row would hold up a long search result.
constexpr int kMeasuredRows = 2000;

} // namespace

Nx7VF::Nx7VF(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Nx7VF"));
    setSizeGripEnabled(true);
    m_model = new InfoModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortCaseSensitivity(Qt::CaseInsensitive);

    m_lvInfo = new QTreeView(this);
    m_lvInfo->setObjectName(QStringLiteral("lvInfo"));
    m_lvInfo->setModel(m_sorted);
    m_lvInfo->setRootIsDecorated(false);
    m_lvInfo->setUniformRowHeights(true);
    m_lvInfo->setSortingEnabled(true);
    m_lvInfo->sortByColumn(-1, Qt::AscendingOrder); // the order the rows were added, until a header is clicked
    m_lvInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvInfo->setDragDropMode(QAbstractItemView::DragOnly);
    m_lvInfo->setDefaultDropAction(Qt::CopyAction);
    m_lvInfo->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_lvIcons = new QListView(this);
    m_lvIcons->setObjectName(QStringLiteral("lvIcons"));
    m_lvIcons->setModel(m_sorted);
    // Both views share one selection, so a drag or a copy sees the same rows in any view.
    QItemSelectionModel *ownSelection = m_lvIcons->selectionModel();
    m_lvIcons->setSelectionModel(m_lvInfo->selectionModel());
    // setSelectionModel does not delete the model it replaces, so the list view's own model is
    // deleted here. It has to be taken before the swap, because afterwards selectionModel()
    // returns the tree view's model.
    delete ownSelection;
    m_lvIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvIcons->setDragDropMode(QAbstractItemView::DragOnly);
    m_lvIcons->setDefaultDropAction(Qt::CopyAction);
    m_lvIcons->setUniformItemSizes(true);
    m_lvIcons->setResizeMode(QListView::Adjust);
    m_views = new QStackedWidget(this);
    m_views->addWidget(m_lvIcons);
    m_views->addWidget(m_lvInfo);
    // The report view is shown first, which matches mView item 3 being the checked item in
    // buildMenu.
    m_views->setCurrentWidget(m_lvInfo);
    connect(m_lvInfo, &QAbstractItemView::clicked, this, &Nx7VF::lvInfo_Click);
    connect(m_lvIcons, &QAbstractItemView::clicked, this, &Nx7VF::lvInfo_Click);
    connect(m_lvInfo->header(), &QHeaderView::sectionClicked, this, &Nx7VF::lvInfo_ColumnClick);
    // A double click unpacks only in the LHA listing; in every other mode it does nothing.
    const auto unpackOnDoubleClick = [this] {
        if (m_table.mode == InfoMode::LhaInfo)
            mUnPack_Click();
    };
    connect(m_lvInfo, &QAbstractItemView::doubleClicked, this, unpackOnDoubleClick);
    connect(m_lvIcons, &QAbstractItemView::doubleClicked, this, unpackOnDoubleClick);

    // Each label starts hidden, and fill decides per table whether it shows.
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->hide();
        return l;
    };
    m_lblSum = label("lblSum");
    m_lblIcon = label("lblIcon");
    m_picExe = label("picExe");
    m_picSys = label("picSys");
    // The filter lets a double click on the file's own icon open the icon list (see eventFilter).
    m_picExe->installEventFilter(this);
    m_picPer = new PercentBar(this);
    m_picPer->hide();
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *strip = new QHBoxLayout;
    strip->addWidget(m_picExe);
    strip->addWidget(m_picSys);
    strip->addWidget(m_lblSum, 1);
    strip->addWidget(m_lblIcon);
    strip->addWidget(m_picPer, 1);
    strip->addWidget(m_cmdOK);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_views, 1);
    main->addLayout(strip);
    buildMenu();
    resize(640, 420);
    // Restoring after the resize means a saved placement overrides the 640 by 420 default.
    RegB::RestoreWindowPlacement(this);
}

Nx7VF::~Nx7VF() = default;

void Nx7VF::buildMenu()
{
    // The menu is popped up from contextMenuEvent, and its actions are found again by object name.
    // The names mView0 to mView3, mUnPack and mIcon must therefore match mView_Click and
    // contextMenuEvent.
    m_mP = new QMenu(this);
    m_mP->setObjectName(QStringLiteral("mP"));
    QMenu *view = m_mP->addMenu(QStringLiteral("表示(&V)"));
    // The group makes the four view items exclusive.
    auto *group = new QActionGroup(this);
    const char *const captions[] = {"大きいｱｲｺﾝ(&G)", "小さいｱｲｺﾝ(&M)", "一覧(&L)", "詳細(&D)"};
    for (int i = 0; i < 4; ++i) {
        QAction *item = view->addAction(QString::fromUtf8(captions[i]));
        item->setObjectName(QStringLiteral("mView%1").arg(i));
        item->setCheckable(true);
        item->setChecked(i == 3);
        group->addAction(item);
        // i is captured by value, so each item passes its own index.
        connect(item, &QAction::triggered, this, [this, i] { mView_Click(i); });
    }
    QAction *copy = m_mP->addAction(QStringLiteral("ｺﾋﾟｰ(&C)"));
    copy->setObjectName(QStringLiteral("mCopy"));
    connect(copy, &QAction::triggered, this, &Nx7VF::mCopy_Click);
    // The archive listings enable mUnPack; a file with icons of its own enables mIcon.
    QAction *unpack = m_mP->addAction(QStringLiteral("復元して表示(&U)"));
    unpack->setObjectName(QStringLiteral("mUnPack"));
    unpack->setEnabled(false);
    connect(unpack, &QAction::triggered, this, &Nx7VF::mUnPack_Click);
    QAction *icons = m_mP->addAction(QStringLiteral("ｱｲｺﾝ一覧(&I)"));
    icons->setObjectName(QStringLiteral("mIcon"));
    icons->setEnabled(false);
    connect(icons, &QAction::triggered, this, &Nx7VF::mIcon_Click);
}

void Nx7VF::fill(InfoTable table)
{
    // A copy is kept before the table is moved into the model, because the handlers read m_table
    // rather than the model.
    m_table = table;
    setWindowTitle(m_table.caption);
    m_model->setTable(std::move(table));
    // Widths are set after setTable, so resizeColumnToContents measures the new rows.
    applyColumnWidths();
    m_lblSum->setText(m_table.summary);
    m_lblSum->setVisible(!m_table.summary.isEmpty());
    m_lblIcon->setText(m_table.iconCount);
    m_lblIcon->setVisible(!m_table.iconCount.isEmpty());
    m_picPer->setVisible(m_table.percent.has_value());
    if (m_table.percent)
        m_picPer->vbDspPer(m_table.percent->part, m_table.percent->whole);
    const QIcon typeIcon = QIcon::fromTheme(m_table.typeIconName);
    m_picSys->setVisible(m_table.mode == InfoMode::Property);
    // When the theme has no icon of that name, the style's generic file icon is shown instead.
    m_picSys->setPixmap((typeIcon.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : typeIcon).pixmap(32, 32));
    showOwnIcon();
}

void Nx7VF::showOwnIcon()
{
    // Hiding first means a refill with no icon file, or with an icon that fails to load, leaves no
    // picture from an earlier table.
    m_picExe->hide();
    if (m_table.iconFile.empty())
        return;
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    const Viewers::IconSet icons = Viewers::ReadIcons(m_table.iconFile, QSize(size, size), QSize(size, size));
    // The first large image is used, or a null image when the set has none.
    QImage image = icons.large.empty() ? QImage() : icons.large.front();
    // The file's picture read here replaces the null image from the icon set.
    if (icons.count == 0) { // a program's icon: a picture file
        QImageReader reader(QString::fromStdString(m_table.iconFile));
        image = reader.read();
    }
    if (image.isNull())
        return;
    // Scaling keeps the aspect ratio: a 64 by 48 picture at a size of 32 becomes 32 by 24.
    m_picExe->setPixmap(QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_picExe->show();
}

void Nx7VF::mIcon_Click()
{
    if (m_table.iconFile.empty())
        return;
    try {
        // When VB4DrawIcons returns false, the file is drawn as a picture instead. A RunError from
        // either call is shown as its numbered message.
        if (!Nx7DF::VB4DrawIcons(m_table.iconFile, this))
            Nx7DF::VB4DrawGrphics(m_table.iconFile, this);
    } catch (const RunError &error) {
        MainB::ShowMessage(error.number());
    }
}

bool Nx7VF::eventFilter(QObject *watched, QEvent *event)
{
    // Only double clicks on picExe are consumed; every other event goes on to the base filter.
    if (watched == m_picExe && event->type() == QEvent::MouseButtonDblClick) {
        mIcon_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Nx7VF::applyColumnWidths()
{
    const QFontMetrics metrics(m_lvInfo->font());
    // Widths are in font-based units: the width of "A", of a formatted number pattern, or of a
    // date pattern. For example, a W column of 2 units with a pattern 90 pixels wide gets 180
    // pixels, and a HalfW column of 3 units gets 3 × 90 / 2 = 135.
    const int a = metrics.horizontalAdvance(QLatin1Char('A'));
    const int w = metrics.horizontalAdvance(QStringLiteral("#,###,###,##0"));
    const int d = metrics.horizontalAdvance(QStringLiteral("####/##/##"));
    for (int column = 0; column < int(m_table.columns.size()); ++column) {
        const InfoColumn &c = m_table.columns[size_t(column)];
        switch (c.unit) {
        case InfoColumn::Unit::A: m_lvInfo->setColumnWidth(column, c.units * a); break;
        case InfoColumn::Unit::W: m_lvInfo->setColumnWidth(column, c.units * w); break;
        case InfoColumn::Unit::HalfW: m_lvInfo->setColumnWidth(column, c.units * w / 2); break;
        case InfoColumn::Unit::D: m_lvInfo->setColumnWidth(column, c.units * d); break;
        case InfoColumn::Unit::Auto:
            // An Auto column is measured up to 2000 rows. Beyond that it gets 20 widths of "A", so
            // an 8-pixel "A" gives 160 pixels.
            if (m_table.rows.size() <= size_t(kMeasuredRows))
                m_lvInfo->resizeColumnToContents(column);
            else
                m_lvInfo->setColumnWidth(column, 20 * a);
            break;
        }
    }
}

void Nx7VF::mView_Click(int index)
{
    // Checking the item here keeps the menu in step even when this is called other than from the
    // menu.
    if (auto *item = m_mP->findChild<QAction *>(QStringLiteral("mView%1").arg(index)))
        item->setChecked(true);
    if (index == 3) {
        m_views->setCurrentWidget(m_lvInfo);
        return;
    }
    // Item 0 is icon mode with 32-pixel icons. Item 1 uses 16-pixel icons laid out left to right.
    // Item 2 uses 16-pixel icons in columns from top to bottom. All three wrap.
    const int iconSize = index == 0 ? 32 : 16;
    m_lvIcons->setViewMode(index == 0 ? QListView::IconMode : QListView::ListMode);
    m_lvIcons->setFlow(index == 2 ? QListView::TopToBottom : QListView::LeftToRight);
    m_lvIcons->setWrapping(true);
    m_lvIcons->setIconSize(QSize(iconSize, iconSize));
    m_views->setCurrentWidget(m_lvIcons);
}

void Nx7VF::mCopy_Click()
{
    // The text comes from m_table, not from either view.
    QApplication::clipboard()->setText(m_table.copyText());
}

void Nx7VF::lvInfo_Click(const QModelIndex &index)
{
    // In the all-drives list a row shows its drive's use in the bar.
    if (m_table.mode != InfoMode::AllDrv || !index.isValid())
        return;
    // The clicked index is in sorted order, so it is mapped back to the table's own row before
    // indexing.
    const InfoPercent percent = Info::PercentOfDriveRow(m_table.rows[size_t(m_sorted->mapToSource(index).row())]);
    m_picPer->show();
    m_picPer->vbDspPer(percent.part, percent.whole);
}

void Nx7VF::contextMenuEvent(QContextMenuEvent *event)
{
    // Enabled states are worked out again at each popup. Unpacking needs the LHA listing and a
    // selection; the icon list needs property mode and a shown icon.
    if (auto *unpack = m_mP->findChild<QAction *>(QStringLiteral("mUnPack")))
        unpack->setEnabled(m_table.mode == InfoMode::LhaInfo && m_lvInfo->selectionModel()->hasSelection());
    if (auto *icons = m_mP->findChild<QAction *>(QStringLiteral("mIcon")))
        icons->setEnabled(m_table.mode == InfoMode::Property && !m_picExe->isHidden());
    m_mP->popup(event->globalPos());
}

void Nx7VF::done(int result)
{
    // The placement is saved while the window is still whole, before QDialog::done closes it.
    RegB::SaveWindowPlacement(this);
    QDialog::done(result);
}

void Nx7VF::showTable(InfoTable table, QWidget *parent)
{
    auto *window = new Nx7VF(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The mode is read before the table is moved into fill.
    const bool modeless = table.mode == InfoMode::LhaInfo;
    window->fill(std::move(table));
    if (modeless) {
        window->show();
        return;
    }
    // exec blocks until the dialog closes, and WA_DeleteOnClose then disposes of it, so the window
    // is not used after this.
    window->exec();
    if (parent)
        parent->activateWindow();
}
