#pragma once

#include "monthview/AbmCell.h"

#include <QRectF>

namespace almanova {

// Where the parts of a day cell are painted, in the surface's units. Across the top runs the band of
// the marks, as high as the space above the day number's figures, cut into three places side by side:
// the holiday badge at the left, the weather picture in the middle, the memo star at the right. The
// day number stands in the middle of the cell, the lunar text in its bottom third. So no mark lies on
// a text, and the ring runs just inside the cell's edges, never reaching what stands beside the grid.
struct TCellPlaces {
    QRectF Whole;
    QRectF Ring;
    QRectF Badge;
    QRectF Weather;
    QRectF Star;
    QRectF Number;
    QRectF Lunar;
};

TCellPlaces CellPlaces(const TRectF& cell);

} // namespace almanova
