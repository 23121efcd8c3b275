/*
 * Restores, saves and centres top-level windows on their screen's available area. Each window's
 * object name picks a slot in the settings, and a negative slot makes restore and save do nothing.
 * Stored rectangles are in twips (pixels times kTwipsPerPixel), measured from the area's top-left
 * corner. Restore hands the stored rectangle, the area size and the current size to PlaceWindow
 * and applies its result; save writes back the frame's offset and the normal size.
 */
#include "WindowPlacement.h"

#include "SettingsStore.h"
#include "WindowPlacementRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace RegB {
namespace {

QRect screenArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no window screen and no primary screen, a fixed 1024x768 area at the origin is used so
    // the arithmetic still has a rectangle.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void RestoreWindowPlacement(QWidget *window)
{
    const int slot = WindowSlotOf(window->objectName());
    if (slot < 0)
        return;
    const QRect area = screenArea(window);
    const PlacedRect r = PlaceWindow(Settings().placements[size_t(slot)], area.width() * kTwipsPerPixel,
                                     area.height() * kTwipsPerPixel, window->width() * kTwipsPerPixel,
                                     window->height() * kTwipsPerPixel);
    window->resize(r.width / kTwipsPerPixel, r.height / kTwipsPerPixel);
    window->move(area.left() + r.x / kTwipsPerPixel, area.top() + r.y / kTwipsPerPixel);
}

void SaveWindowPlacement(QWidget *window, int separatorLeft, QSize normalSize)
{
    const int slot = WindowSlotOf(window->objectName());
    // Minimized, maximized and full-screen windows are not saved, so the stored rectangle stays
    // the last normal one.
    if (slot < 0 || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = screenArea(window);
    // The position is the frame's corner, including decorations, but the size is the client size,
    // or normalSize when the caller passes a valid one.
    const QRect frame(window->frameGeometry().topLeft(), normalSize.isValid() ? normalSize : window->size());
    Settings().placements[size_t(slot)] = {(frame.x() - area.left()) * kTwipsPerPixel,
                                           (frame.y() - area.top()) * kTwipsPerPixel,
                                           frame.width() * kTwipsPerPixel, frame.height() * kTwipsPerPixel};
    // Only the main window's slot also records the splitter position, and only when the caller
    // passes one.
    if (slot == PosMain && separatorLeft >= 0)
        Settings().oCenter = separatorLeft;
}

void CenterWindow(QWidget *window)
{
    const QRect area = screenArea(window);
    // Integer halves of the free space; a window wider than the area gets a negative offset and
    // starts left of the area's edge.
    window->move(area.left() + (area.width() - window->width()) / 2, area.top() + (area.height() - window->height()) / 2);
}

} // namespace RegB
