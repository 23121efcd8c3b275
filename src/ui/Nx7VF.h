#pragma once
// The information window: one report-style list (lvInfo) that each filling method
// fills with a table of the information commands, with a strip below it (summary,
// icon count, percentage bar, the file's icons and cmdOK) and the pop-up menu mP.
#include "InfoTable.h"

#include <QDialog>
#include <string>

class InfoModel;
class PercentBar;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTreeView;

class Nx7VF : public QDialog
{
    Q_OBJECT
public:
    explicit Nx7VF(QWidget *parent = nullptr);
    ~Nx7VF() override;

    // Shows table: modal, except the LHA listing (mode 6), which stays beside the main
    // window; the window deletes itself when closed.
    static void showTable(InfoTable table, QWidget *parent);

    // The LZH listing of archivePath (mode 6): beside owner, which takes no input until
    // the window closes. Returns the window, which deletes itself when closed.
    static Nx7VF *VB4LhaInfo(const std::string &archivePath, QWidget *owner);
    // The CAB listing of archivePath (mode 7), modal.
    static void vbCabInfo(const std::string &archivePath, QWidget *owner);

    // Fills the window without showing it (tests, and showTable).
    void fill(InfoTable table);
    const InfoTable &table() const { return m_table; }
    // mView item i: 0 large icons, 1 small icons, 2 list, 3 report.
    void mView_Click(int index);
    // mCopy: the list as text on the clipboard.
    void mCopy_Click();
    // mIcon (and a double-click on picExe): the file's own icons in the picture window.
    void mIcon_Click();
    PercentBar *picPer() const { return m_picPer; }
    QTreeView *lvInfo() const { return m_lvInfo; }
    QSortFilterProxyModel *sortedRows() const { return m_sorted; }

    // The first selected row's text; empty when no row is selected.
    QString SelectedItemText() const;
    // mUnPack and the double-click in mode 6: extracts the selected member into a
    // private folder and shows it in the picture or the text viewer.
    void mUnPack_Click();

    // Closing (cmdOK, Esc, the close button) remembers the placement.
    void done(int result) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void applyColumnWidths();
    void showOwnIcon();
    void lvInfo_Click(const QModelIndex &index);
    void lvInfo_ColumnClick(int column);
    const InfoRow *selectedRow() const;

    InfoTable m_table;
    InfoModel *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    QStackedWidget *m_views = nullptr;
    QTreeView *m_lvInfo = nullptr;
    QListView *m_lvIcons = nullptr;
    QLabel *m_lblSum = nullptr;
    QLabel *m_lblIcon = nullptr;
    QLabel *m_picExe = nullptr;
    QLabel *m_picSys = nullptr;
    PercentBar *m_picPer = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QMenu *m_mP = nullptr;
    std::string m_archivePath;                       // mode 6: the listed archive
    Qt::SortOrder m_arcOrder = Qt::AscendingOrder; // flips at each column click
};
