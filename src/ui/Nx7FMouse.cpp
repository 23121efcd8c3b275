// The mouse on the list boxes and the splitter, dragging files out of the list and
// dropping files in.
#include "Nx7F.h"

#include "DesktopApps.h"
#include "FileList.h"
#include "Interaction.h"
#include "KeyCodes.h"
#include "ListBox.h"
#include "MessageTable.h"
#include "SettingsStore.h"
#include "UriList.h"

#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
}

// Returning true consumes the event. A resize of the central widget re-lays the client area but is
// still passed on. The splitter image's press, move and release drive the splitter handlers, and
// the name and size boxes get clicks, drags and drops. Every other object and event goes to
// QMainWindow.
bool Nx7F::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        clientResized();
        return false;
    }
    if (watched == m_imgSep) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: imgSep_MouseDown(); return true;
        case QEvent::MouseMove:
            // The move position is relative to the separator, so m_splitterLeft is added to give a
            // client x: with the separator at 200 and the mouse 3 pixels into it, 203 is passed.
            imgSep_MouseMove(m_splitterLeft + int(static_cast<QMouseEvent *>(event)->position().x()));
            return true;
        case QEvent::MouseButtonRelease: imgSep_MouseUp(); return true;
        default: return QMainWindow::eventFilter(watched, event);
        }
    }
    if (watched != m_picName && watched != m_picSize)
        return QMainWindow::eventFilter(watched, event);

    // Both boxes behave alike: the size box hands its mouse to the name box's handlers.
    switch (event->type()) {
    case QEvent::MouseButtonPress: picName_MouseDown(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseMove: picName_MouseMove(static_cast<QMouseEvent *>(event)); return true;
    // A release before the threshold is crossed disarms the drag without starting one, which also
    // lets drops be accepted again.
    case QEvent::MouseButtonRelease: m_dragPending = false; return true;
    case QEvent::MouseButtonDblClick: picName_DblClick(); return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Acceptance is decided on enter and again on every move, so both boxes show copy or
        // no-drop under the cursor.
        if (acceptsDrop(drag)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: dropFiles(static_cast<QDropEvent *>(event)); return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// A right click only opens the menu; it neither moves the cursor nor arms a drag. Otherwise the
// row is the first visible row plus the y offset in whole lines: with firstVisible 10,
// m_lineHeight 16 and y 40, row 12 becomes the cursor. A click below the last file leaves the
// cursor where it was, and a zero line height skips the row step instead of dividing by zero. The
// drag is armed in every case.
void Nx7F::picName_MouseDown(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        showContextMenu(event->globalPosition().toPoint());
        return;
    }
    FileList &files = MainB::Files();
    if (m_lineHeight > 0) {
        const int row = firstVisible() + int(event->position().y()) / m_lineHeight;
        if (row >= 0 && row < files.count()) {
            files.cursor = row;
            DrawCursor();
        }
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // Toggle the clicked file's mark and stay on it.
        SpecialKey(Vk::Space, 0);
        SpecialKey(Vk::Up, 0);
    }
    // m_dragPending is cleared by a release and at the end of startDrag, and acceptsDrop reads it.
    m_dragPending = true;
    m_dragStart = event->position();
}

// Each axis is checked on its own against oDrag and must exceed it: with oDrag 5, a move of 5
// pixels does nothing and a move of 6 starts the drag.
void Nx7F::picName_MouseMove(QMouseEvent *event)
{
    if (!m_dragPending)
        return;
    const QPointF delta = event->position() - m_dragStart;
    const int threshold = RegB::Settings().oDrag;
    if (qAbs(delta.x()) > threshold || qAbs(delta.y()) > threshold)
        startDrag();
}

void Nx7F::picName_DblClick()
{
    SpecialKey(Vk::Return, 0);
}

// QDrag::exec blocks until the drop is over, and m_dragPending stays true all that time, so
// acceptsDrop turns away the list's own files; it is cleared only afterwards. With nothing to
// drag, the drag is simply disarmed. The QDrag takes ownership of the mime data.
void Nx7F::startDrag()
{
    const std::vector<std::string> paths = MainB::DraggedPaths();
    if (paths.empty()) {
        m_dragPending = false;
        return;
    }
    auto *data = new QMimeData;
    data->setData(kUriList, MainB::UriListOf(paths));
    QDrag drag(m_picName);
    drag.setMimeData(data);
    drag.exec(Qt::CopyAction, Qt::CopyAction);
    m_dragPending = false;
}

bool Nx7F::acceptsDrop(const QDropEvent *event) const
{
    // A drag that started in this list is never dropped back into it.
    return !m_dragPending && m_dropHandler && event->mimeData()->hasFormat(kUriList);
}

// The check is repeated because a Drop can arrive without an accepted move. The drop is accepted
// as a copy even when the uri-list yields no paths, and then nothing else happens. Otherwise the
// handler runs inside a busy state, and the list is re-read before the busy state ends.
void Nx7F::dropFiles(QDropEvent *event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    const std::vector<std::string> paths = MainB::PathsOfUriList(event->mimeData()->data(kUriList));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (paths.empty())
        return;
    interaction().setBusy(true);
    m_dropHandler(paths);
    RefreshList(false);
    interaction().setBusy(false);
}

// With oExpl off, the window's own menu m_mP pops up. With it on, an empty list and entry kinds 1
// and 2 get no menu at all, and any other entry gets the applications for the cursor's path.
void Nx7F::showContextMenu(const QPoint &globalPos)
{
    if (!RegB::Settings().oExpl) {
        m_mP->popup(globalPos);
        return;
    }
    // The desktop's counterpart of the shell menu: the applications that open the file.
    const FileList &files = MainB::Files();
    if (files.count() == 0 || MainB::EntryKind(files.cursor) == 1 || MainB::EntryKind(files.cursor) == 2)
        return;
    popupOpenWith(MainB::CursorPath(), globalPos);
}

// The menu deletes itself when closed. Each action keeps its own copies of the application and the
// path, and launches in the list's current folder as it is at the time of the click; a non-zero
// result shows message -10. With no applications, the menu holds one disabled line instead of
// opening empty.
void Nx7F::popupOpenWith(const std::string &path, const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mOpenWith"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DesktopApp &app : DesktopApps::appsFor(path)) {
        QAction *action = menu->addAction(app.name);
        connect(action, &QAction::triggered, this, [app, path] {
            if (DesktopApps::launch(app, path, MainB::Files().currentFolder) != 0)
                MainB::ShowMessage(-10);
        });
    }
    if (menu->isEmpty())
        menu->addAction(QStringLiteral("(開くｱﾌﾟﾘｹｰｼｮﾝがありません)"))->setEnabled(false);
    menu->popup(globalPos);
}
