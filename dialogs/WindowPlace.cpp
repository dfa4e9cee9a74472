/*
 * Adds half the leftover space to the area's own corner.
 */
#include "dialogs/WindowPlace.h"

namespace almanova {

QPoint CentredIn(const QRect& area, const QSize& size)
{
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

} // namespace almanova
