#include "monthview/CellPlaces.h"

namespace almanova {
namespace {
// The figures of a day number, centred in its cell, begin this far down: two sevenths of a cell's
// height (10 of the 35 units of the month's cells).
constexpr qreal MarksBand = 2.0 / 7;
// Half the ring's line, which is one unit wide.
constexpr qreal HalfLine = 0.5;
// The star rides high in its line: its place starts this much lower, so it stays inside the cell.
constexpr qreal StarDrop = 0.5;

// A square of the given side, centred across the area and standing on its top.
QRectF SquareAtTop(const QRectF& area, qreal side)
{
    return QRectF(area.center().x() - side / 2, area.top(), side, side);
}
} // namespace

TCellPlaces CellPlaces(const TRectF& cell)
{
    const QRectF whole(QPointF(cell.Left, cell.Top), QPointF(cell.Right, cell.Bottom));
    const qreal band = whole.height() * MarksBand;
    const qreal slot = whole.width() / 3;

    TCellPlaces places;
    places.Whole = whole;
    places.Ring = whole.adjusted(HalfLine, HalfLine, -HalfLine, -HalfLine);
    places.Badge = SquareAtTop(QRectF(whole.left(), whole.top(), slot, band), band);
    places.Weather = SquareAtTop(QRectF(whole.left() + slot, whole.top(), slot, band), band);
    places.Star = QRectF(whole.left() + 2 * slot, whole.top() + StarDrop, slot, band);
    places.Number = whole.adjusted(0, band, 0, -band);
    places.Lunar = QRectF(QPointF(whole.left(), whole.top() + whole.height() * 2 / 3), whole.bottomRight());
    return places;
}

} // namespace almanova
