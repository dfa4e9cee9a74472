#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace almanova {

// Where a window ends up when it is kept on the screen area: past the right edge it is flush with
// it, then past the left edge at the left; the same for bottom, then top. A window larger than the
// area therefore sits at its left or top.
QPoint ClampToScreen(const QRect& window, const QRect& screen);

// The bounds a window may take from stored settings on these screen areas (the first is the primary
// screen's). A window the user can reach keeps them: the strip along its top edge, where it is grabbed
// and where its menu is, shows enough on one area. A window that cannot be reached, or that is larger
// than that area, is brought within the area: its size bounded by the area's, its position by
// ClampToScreen; that area is the one showing most of the strip, or the first when none shows any of
// it. Any numbers are safe, also the
// largest and smallest integers.
QRect KeepReachable(const QPoint& topLeft, const QSize& size, const QVector<QRect>& areas);

// The available areas of all screens, the primary screen's first.
QVector<QRect> AvailableScreenAreas();

} // namespace almanova
