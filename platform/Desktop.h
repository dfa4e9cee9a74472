#pragma once

#include <QRect>
#include <QRegion>
#include <QVector>

class QWidget;

namespace almanova {

// The small pieces of desktop integration the widget needs. On X11 they talk to the X server; on
// other platforms they do what Qt can, or nothing.

// Lets mouse input reach only these areas of a top-level window (window coordinates); clicks on the
// rest fall through to what lies beneath. An empty list restores the whole window.
void SetInputShape(QWidget& window, const QVector<QRect>& areas);

// Cuts a top-level window to this region (window coordinates): nothing of it shows or takes input
// outside. An empty region gives it back its whole rectangle. The cut holds through new native windows.
void SetWindowShape(QWidget& window, const QRegion& region);

// Keeps a top-level window above normal windows, or lets them cover it again. A visible window stays
// visible.
void SetStayOnTop(QWidget& window, bool onTop);

// Whether the real state of the mouse buttons can be asked for while a window manager moves a window.
bool CanQueryPointer();
bool IsLeftButtonDown();

// The available area of the screen the window is on (the primary screen when it is on none).
QRect ScreenAreaOf(const QWidget& window);

} // namespace almanova
