/*
 * Builds the main window's client area and lays it out: a name box and a size box side by side,
 * split by a draggable separator, with three labels above them and a vertical scroll bar on the
 * right. The constructor creates the controls, toolbar, status bar, menus and command tables, then
 * starts a half-second clock. Form_Load must run after it to place the window, read the first
 * folder and show it. RefreshList reads a folder while a hold collects the keys pressed meanwhile,
 * then replays them in order once the list is whole. Dragging the splitter moves a dark overlay,
 * and the panes are laid out again only on release.
 */
#include "Nx7F.h"

#include "FileList.h"
#include "Interaction.h"
#include "MessageTable.h"
#include "ListBox.h"
#include "NameCodec.h"
#include "ReadingInputHold.h"
#include "SettingsStore.h"
#include "Shutdown.h"
#include "Startup.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// Makes a sunken, framed label owned by parent, with an object name that findChild can look it up
// by.
QLabel *makeLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

} // namespace

Nx7F::Nx7F(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Nx7F"));
    setWindowTitle(QStringLiteral("NX7"));
    resize(640, 480);
    createControls();
    createToolbar();
    createStatusBar();
    buildMenus();
    buildPopupMenu();
    connectSystemMenus();
    registerCommands();
    registerLaunchCommands();
    registerToolCommands();

    // The clock ticks every 500 ms, so the minute shown changes at most half a second late. The
    // direct call fills the Date and Time panels before the first tick.
    m_Tim = new QTimer(this);
    m_Tim->setObjectName(QStringLiteral("Tim"));
    m_Tim->setInterval(500);
    connect(m_Tim, &QTimer::timeout, this, [this] { Tim_Timer(QDateTime::currentDateTime()); });
    m_Tim->start();
    Tim_Timer(QDateTime::currentDateTime());
}

Nx7F::~Nx7F() = default;

QWidget *Nx7F::picName() const
{
    return m_picName;
}

void Nx7F::createControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    central->installEventFilter(this); // its resizes lay the panes out
    setCentralWidget(central);

    m_lblInfo = makeLabel("lblInfo", QString(), central);
    m_lblCnt = makeLabel("lblCnt", QStringLiteral("0"), central);
    m_lblSize = makeLabel("lblSize", QStringLiteral("0"), central);
    // The count and size labels are right-aligned and fixed to the width of "0,000,000,000,000",
    // so a grouped number of that length fits without moving the other label.
    for (QLabel *label : {m_lblCnt, m_lblSize}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000,000,000")));
    }

    // Only the name box takes the focus. The size box never holds it, and the window passes its
    // own focus on to the name box.
    m_picName = new ListBox(QStringLiteral("picName"), central);
    m_picName->setFocusPolicy(Qt::StrongFocus);
    m_picSize = new ListBox(QStringLiteral("picSize"), central);
    m_picSize->setFocusPolicy(Qt::NoFocus);
    // One painter serves both boxes and passes the box on to paintList, so a single method draws
    // either column. The event filter also sees both boxes' events.
    const auto painter = [this](ListBox *box, QPainter &p, const QRect &dirty) { paintList(box, p, dirty); };
    for (ListBox *box : {m_picName, m_picSize}) {
        box->setPainter(painter);
        box->installEventFilter(this);
    }
    setFocusProxy(m_picName);

    // imgSep is the handle grabbed between the boxes. picSep is a dark bar that follows the mouse
    // during a drag and is hidden at other times.
    m_imgSep = new QWidget(central);
    m_imgSep->setObjectName(QStringLiteral("imgSep"));
    m_imgSep->setCursor(Qt::SplitHCursor);
    m_imgSep->setFixedWidth(4);
    m_imgSep->installEventFilter(this);
    m_picSep = new QWidget(central);
    m_picSep->setObjectName(QStringLiteral("picSep"));
    m_picSep->setAutoFillBackground(true);
    m_picSep->setPalette(QPalette(Qt::darkGray));
    m_picSep->setFixedWidth(4);
    m_picSep->hide();

    m_Vsb = new QScrollBar(Qt::Vertical, central);
    m_Vsb->setObjectName(QStringLiteral("Vsb"));
    m_Vsb->setFocusPolicy(Qt::NoFocus);
    connect(m_Vsb, &QScrollBar::valueChanged, this, &Nx7F::Vsb_Change);
    // The splitter starts at the saved oCenter setting, not at the member's default of 250.
    m_splitterLeft = RegB::Settings().oCenter;
}

void Nx7F::Form_Load(bool secondInstance)
{
    if (secondInstance)
        RegB::CenterWindow(this);
    else
        RegB::RestoreWindowPlacement(this);

    fillControlPanelMenu();
    ApplyListFont();
    disableMenusOfAbsentComponents();

    SettingsStore &settings = RegB::Settings();
    // curDir is written back with the folder ChangeFolder actually reached, which may differ from
    // the saved one.
    MainB::ChangeFolder(MainB::StartFolder(settings.curDir), true);
    settings.curDir = MainB::Files().currentFolder;
    // Recorded before the first layout, so resizeEvent has an accepted width to fall back to if
    // the user narrows the window below the splitter.
    m_lastWidthAccepted = width();
    LayoutPanes(m_splitterLeft);
    show();
    RefreshList(true);
    // Set only after the first read: until then clientResized lays the panes out but does not draw
    // rows.
    m_firstFolderRead = true;
    m_picName->setFocus();
    emit firstFolderShown();
}

void Nx7F::RefreshList(bool newFolder)
{
    Interaction &ui = interaction();
    ui.setBusy(true);
    ui.statusText(QStringLiteral("Files Reading..."));
    FileList &files = MainB::Files();
    std::vector<KeyStroke> heldKeys;
    bool vanished = false;
    {
        // While hold lives, keys pressed are collected. It is given leavesFolder to judge each key
        // and stopReading to end the read.
        ReadingInputHold hold(
            this, [this](const KeyStroke &stroke) { return leavesFolder(stroke); }, [&files] { files.stopReading(); });
        // A large new folder shows its first rows while the rest is read.
        const auto showFirstRows = [this] {
            SetupScroll(true);
            RedrawAll();
            m_picName->repaint();
            m_picSize->repaint();
        };
        // m_reading is true only while Refresh runs, and it is restored even if Refresh throws.
        // Painting during processEvents can therefore tell a list still being filled from an empty
        // one.
        const QScopedValueRollback reading(m_reading, true);
        // Refresh pumps events through the first callback and may call showFirstRows early. It
        // returns whether the folder had vanished.
        vanished = files.Refresh(newFolder, [] { QCoreApplication::processEvents(); }, showFirstRows);
        heldKeys = hold.heldKeys();
    }
    // A vanished folder means a different folder is on screen, so it is handled as a new folder.
    newFolder = newFolder || vanished;
    RegB::Settings().curDir = files.currentFolder;
    m_lblInfo->setText(MainB::DriveInfoText(files.currentFolder));
    m_lblCnt->setText(QStringLiteral("0"));
    m_lblSize->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("NX7 - ") + NameCodec::display(files.currentFolder));
    UpdateStatusPanels();
    SetupScroll(newFolder);
    // The new cursor may lie below the rows shown: bring it into view.
    if (files.cursor >= firstVisible() + m_visibleRows)
        m_Vsb->setValue(qMin(files.cursor, m_Vsb->maximum()));
    RedrawAll();
    ui.statusText(QString());
    ui.setBusy(false);
    // The folder shown was removed from elsewhere (or a favourite points nowhere): its
    // nearest parent is on screen behind the message.
    if (vanished)
        MainB::ShowMessage(76); // path not found
    // The keys pressed during the read, in their order, now that the list is whole.
    if (!heldKeys.empty())
        QTimer::singleShot(0, this, [this, heldKeys] {
            for (const KeyStroke &stroke : heldKeys)
                Form_KeyDown(stroke.keyCode, stroke.shift);
        });
}

void Nx7F::mExit_Click()
{
    close();
}

void Nx7F::closeEvent(QCloseEvent *event)
{
    // The guard makes sure placement is saved and ExitProgram runs once, even if closeEvent
    // arrives a second time.
    if (!m_unloaded) {
        m_unloaded = true;
        MainB::Files().stopReading(); // a read under way is not waited for
        // Rolled up, the window is only its title bar: remember the size it rolls back to.
        RegB::SaveWindowPlacement(this, m_splitterLeft, m_rolledUp ? m_unrolledSize : QSize());
        MainB::ExitProgram();
    }
    event->accept();
}

void Nx7F::LayoutPanes(int splitterLeft)
{
    QWidget *client = centralWidget();
    const int w = client->width();
    const int h = client->height();
    // The toolbar and the status bar lie outside the client area of a Qt main window.
    const int top = 2;
    // Example: at width 640, with both number labels 120 wide, lblInfo gets 400.
    const int labelHeight = m_lblInfo->sizeHint().height();
    m_lblSize->setGeometry(w - m_lblSize->width(), top, m_lblSize->width(), labelHeight);
    m_lblCnt->setGeometry(w - m_lblSize->width() - m_lblCnt->width(), top, m_lblCnt->width(), labelHeight);
    m_lblInfo->setGeometry(0, top, qMax(0, w - m_lblSize->width() - m_lblCnt->width()), labelHeight);

    const int listTop = top + labelHeight;
    const int listHeight = qMax(0, h - listTop);
    const int vsbWidth = m_Vsb->sizeHint().width();
    m_Vsb->setGeometry(w - vsbWidth, listTop, vsbWidth, listHeight);
    m_splitterLeft = splitterLeft;
    m_imgSep->setGeometry(splitterLeft, listTop, m_imgSep->width(), listHeight);
    m_picSep->setGeometry(splitterLeft, listTop, m_picSep->width(), listHeight);
    m_picName->setGeometry(0, listTop, splitterLeft, listHeight);
    const int sizeLeft = splitterLeft + m_imgSep->width();
    // Example: w 640, splitter 250, a 4-pixel separator and a 16-pixel scroll bar give a size box
    // 640-254-16-1 = 369 wide. qMax keeps the width at 0 or above.
    m_picSize->setGeometry(sizeLeft, listTop, qMax(0, w - sizeLeft - vsbWidth - 1), listHeight);
    SetupScroll(false);
    UpdateStatusPanels();
}

void Nx7F::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Sizes while minimised or rolled up never become the accepted width.
    if (isMinimized() || m_rolledUp)
        return;
    // The window cannot be made narrower than the splitter position + 20.
    if (width() - 20 < m_splitterLeft && m_lastWidthAccepted > width()) {
        resize(m_lastWidthAccepted, height());
        return;
    }
    m_lastWidthAccepted = width();
}

void Nx7F::clientResized()
{
    if (isMinimized() || m_rolledUp)
        return;
    LayoutPanes(m_splitterLeft);
    if (m_firstFolderRead)
        RedrawAll();
}

void Nx7F::imgSep_MouseDown()
{
    m_picSep->setGeometry(m_imgSep->geometry().x(), m_imgSep->y(), m_picSep->width(), m_imgSep->height());
    m_picSep->show();
    m_picSep->raise();
    m_splitterDragging = true;
}

void Nx7F::imgSep_MouseMove(int windowX)
{
    if (!m_splitterDragging)
        return;
    // The bar is kept 50 pixels from the left edge and 50 pixels short of the scroll bar. Example:
    // client 640 wide and scroll bar 16 gives a limit of 574, so x 600 becomes 574 and x 10
    // becomes 50.
    const int highest = centralWidget()->width() - m_Vsb->width() - 50;
    m_picSep->move(qMax(50, qMin(windowX, highest)), m_picSep->y());
}

void Nx7F::imgSep_MouseUp()
{
    if (!m_splitterDragging)
        return;
    // The overlay's clamped x becomes the new splitter position.
    LayoutPanes(m_picSep->x());
    m_picSep->hide();
    m_splitterDragging = false;
    RedrawAll();
}

void Nx7F::dragSplitterTo(int x)
{
    // Runs the whole down, move and up sequence, so the drag's clamping and layout apply here too.
    imgSep_MouseDown();
    imgSep_MouseMove(x);
    imgSep_MouseUp();
}
