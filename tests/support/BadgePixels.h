#pragma once

#include "monthview/AbmCell.h"

#include <QColor>
#include <QImage>
#include <QRectF>

// The holiday badges as they come out in a painted month: their colours, and how many pixels of a
// cell's top-left corner, where a badge sits above the day number, have one of them.
namespace almanova::test {

inline bool IsBadgeRed(QColor c) { return c.red() > 190 && c.green() < 70 && c.blue() < 70; }

// Pixels of the 11 x 10 corner of the cell (in units; the image at the given device pixel ratio) that
// pass the test.
inline int BadgeCornerPixels(const QImage& image, const TRectF& cell, qreal ratio, bool (*test)(QColor))
{
    const QRect area = QRectF(cell.Left * ratio, cell.Top * ratio, 11 * ratio, 10 * ratio).toAlignedRect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace almanova::test
