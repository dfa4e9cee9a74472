#pragma once

#include <QPoint>
#include <QRect>

namespace almanova {

// Where a window ends up when it is kept on the screen area: past the right edge it is flush with
// it, then past the left edge at the left; the same for bottom, then top. A window larger than the
// area therefore sits at its left or top.
QPoint ClampToScreen(const QRect& window, const QRect& screen);

} // namespace almanova
