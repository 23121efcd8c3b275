#pragma once
// The main window: the shown folder, its menus and its status bar.
#include <QMainWindow>

class FolderListModel;
class QAction;
class QLabel;
class QListView;
class QMenu;

class Nx7F : public QMainWindow
{
    Q_OBJECT
public:
    explicit Nx7F(QWidget *parent = nullptr);

    // The load of the window: placement, menus of absent components, the first folder.
    // secondInstance centres the window instead of using the remembered placement.
    void Form_Load(bool secondInstance);
    // Re-reads the current folder and shows it; newFolder puts the cursor at the top.
    void RefreshList(bool newFolder);
    // "終了(&X)": closes the window, which saves and ends the program.
    void mExit_Click();

    QListView *picName() const { return m_picName; }
    QLabel *lblInfo() const { return m_lblInfo; }

signals:
    // The first folder is on screen.
    void firstFolderShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void disableMenusOfAbsentComponents();
    void changeFilter();
    void openCursorEntry();
    void syncCursorToView();

    FolderListModel *m_model = nullptr;
    QListView *m_picName = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_lblCnt = nullptr;
    QLabel *m_lblSize = nullptr;
    bool m_unloaded = false;
};
