#pragma once
// Remembered placement of the six windows that keep one.
#include <QSize>

class QWidget;

namespace RegB {

// Moves the window to its remembered rectangle (pulled inside the screen) or
// centres it at its current size when nothing is remembered.
void RestoreWindowPlacement(QWidget *window);
// Remembers the window's rectangle, only in its normal state; the main window also
// remembers its splitter position (separatorLeft >= 0). normalSize, when valid, is
// remembered instead of the size the window has now (a rolled-up main window).
void SaveWindowPlacement(QWidget *window, int separatorLeft = -1, QSize normalSize = QSize());
// Centres the window on its screen.
void CenterWindow(QWidget *window);

} // namespace RegB
