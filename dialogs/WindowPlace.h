#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace almanova {

// The top-left corner that centres a window of this size on the area; the halves truncate toward zero,
// so a window larger than the area overhangs it evenly.
QPoint CentredIn(const QRect& area, const QSize& size);

} // namespace almanova
