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
};
