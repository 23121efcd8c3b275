#pragma once
// The main window: the shown folder drawn in two boxes (names; sizes and times) with
// a cursor bar, the labels above them, the toolbar, the status bar, the menus, and the
// key dispatch that turns keys, buttons, menu items and mouse actions into commands.
#include "KeyCodes.h"
#include "KeyCommands.h"

#include <QMainWindow>
#include <QPointF>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ListBox;
class QAction;
class QDateTime;
class QDropEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QTimer;
class QToolBar;

class Nx7F : public QMainWindow
{
    Q_OBJECT
public:
    // A command run by the dispatcher: it gets the key code and modifier state that
    // reached it. It may throw RunError; the dispatcher shows its message.
    using CommandHandler = std::function<void(int keyCode, int shift)>;
    // Copies dropped files (byte paths) into the shown folder without questions.
    using DropHandler = std::function<void(const std::vector<std::string> &paths)>;

    explicit Nx7F(QWidget *parent = nullptr);
    ~Nx7F() override;

    // The load of the window: placement, menus of absent components, the first folder.
    // secondInstance centres the window instead of using the remembered placement.
    void Form_Load(bool secondInstance);
    // Re-reads the current folder and shows it; newFolder puts the cursor at the top.
    void RefreshList(bool newFolder);
    // "終了(&X)": closes the window, which saves and ends the program.
    void mExit_Click();

    // Key dispatch: the key-down event of the window, and its two halves, which the
    // toolbar, the menus and the mouse call with fixed codes.
    void Form_KeyDown(int keyCode, int shift);
    void LetterKey(int keyCode, int shift);
    void SpecialKey(int keyCode, int shift);
    // Installs the command behind a key of the tables (replacing any before).
    void setCommandHandler(KeyCommand command, CommandHandler handler);
    bool hasCommandHandler(KeyCommand command) const;
    // Installs the copy behind dropping files on the list; without one drops are refused.
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }

    // The "Path" panel: text, or the current folder when text is empty.
    void ShowStatusText(const QString &text);
    void UpdateStatusPanels();
    // One tick of the clock timer at the time now.
    void Tim_Timer(const QDateTime &now);
    // The toolbar's button order as kept in the settings ("ToolBar").
    QString toolbarLayout() const;
    void applyToolbarLayout(const QString &layout);
    // Lets the user rearrange the toolbar (its context menu); keeps the result.
    void tb_Customize();

    // The list search (iShift 0 asks, with the Shift bit searches again) and the drive
    // search with its results in the information window.
    void VB4FindStr(int iShift);
    void VB4FindDrive();

    QWidget *picName() const;
    QLabel *lblInfo() const { return m_lblInfo; }

    // The list pane's geometry, for the mouse and for tests.
    int lineHeight() const { return m_lineHeight; }
    int visibleRows() const { return m_visibleRows; }
    int splitterLeft() const { return m_splitterLeft; }
    // Moves the splitter as a drag of the splitter to window x would.
    void dragSplitterTo(int x);
    bool rolledUp() const { return m_rolledUp; }

signals:
    // The first folder is on screen.
    void firstFolderShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The list keeps the focus: Tab does not wander onto the toolbar's buttons.
    bool focusNextPrevChild(bool) override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction.
    void createControls();
    void createToolbar();
    void createStatusBar();
    void buildMenus();
    void buildPopupMenu();
    void disableMenusOfAbsentComponents();
    void fillControlPanelMenu();
    void registerCommands();
    void registerOnDiskCommands();
    void registerLaunchCommands();
    void connectSystemMenus();
    void registerInfoCommands();
    void registerToolCommands();

    // List pane.
    void ApplyListFont();
    void SetupScroll(bool newFolder);
    void DrawRow(QPainter &painter, ListBox *box, int index, int row);
    void DrawCursor();
    void RedrawAll();
    void LayoutPanes(int splitterLeft);
    void clientResized();
    void paintList(ListBox *box, QPainter &painter, const QRect &dirty);
    void updateRow(int index, int width);
    void Vsb_Change();
    int firstVisible() const;
    // Scrolls so that row is the first visible row; when that changes nothing, only
    // the cursor bar is redrawn.
    void scrollTo(int row);

    // Cursor and marks.
    void moveUp();
    void moveDown();
    void pageUp();
    void pageDown();
    void firstRow();
    void lastRow();
    void markOne();
    void markAll();
    void showMarkLabels();

    // Folder moves.
    void parentFolder();
    void openCursorRow(int shift);
    void favouriteFolder(int keyCode);
    void quit();
    void ToggleRollUp();
    void changeFilter();
    void showComponentVersions();
    void showAllDrives();
    // Puts the cursor on row index, scrolling when it is out of sight.
    void moveCursorTo(int index);
    // "ﾊﾞｯｸｱｯﾌﾟ(&B)...": the folder backup window; the list is read again when a job
    // copied into the shown folder's tree.
    void mBack_Click();
    void runCommand(KeyCommand command, int keyCode, int shift);
    // Whether a key takes the user to another folder whatever the cursor row is.
    bool leavesFolder(const KeyStroke &stroke) const;
    CursorRow cursorRow() const;

    // Mouse and drag and drop.
    void picName_MouseDown(QMouseEvent *event);
    void picName_MouseMove(QMouseEvent *event);
    void picName_DblClick();
    void showContextMenu(const QPoint &globalPos);
    // The desktop's applications that open path, as a pop-up menu at globalPos.
    void popupOpenWith(const std::string &path, const QPoint &globalPos);
    // "ｽﾀｰﾄ ﾒﾆｭｰ": the desktop's applications by category, at the mouse.
    void popupStartMenu();
    void startDrag();
    bool acceptsDrop(const QDropEvent *event) const;
    void dropFiles(QDropEvent *event);

    // Splitter.
    void imgSep_MouseDown();
    void imgSep_MouseMove(int windowX);
    void imgSep_MouseUp();

    // Toolbar, status bar, view menu.
    void tb_ButtonClick(const QString &key);
    void tb_Change();
    void toggleBar(int entry);

    // Controls, with the names the dialogs and tests know them by.
    ListBox *m_picName = nullptr;
    ListBox *m_picSize = nullptr;
    QWidget *m_imgSep = nullptr;
    QWidget *m_picSep = nullptr;
    QScrollBar *m_Vsb = nullptr;
    QLabel *m_lblInfo = nullptr;
    QLabel *m_lblCnt = nullptr;
    QLabel *m_lblSize = nullptr;
    QToolBar *m_TB = nullptr;
    QTimer *m_Tim = nullptr;
    QMenu *m_mP = nullptr;
    std::map<QString, QLabel *> m_panels;
    std::map<QString, QAction *> m_buttons;

    // List pane state.
    int m_charWidth = 0;
    int m_lineHeight = 0;
    int m_visibleRows = 0;
    int m_cursorBarWidth = 0;
    int m_splitterLeft = 250;
    bool m_splitterDragging = false;
    int m_lastWidthAccepted = 0;
    bool m_firstFolderRead = false;
    // A folder is being read: an empty list is not yet known to be empty.
    bool m_reading = false;

    // Mouse.
    bool m_dragPending = false;
    QPointF m_dragStart;

    QString m_lastTimeText;
    bool m_rolledUp = false;
    QSize m_unrolledSize;
    std::vector<QWidget *> m_hiddenByRollUp;
    bool m_unloaded = false;
    std::map<KeyCommand, CommandHandler> m_handlers;
    DropHandler m_dropHandler;
};
