/*
 * Each function gives DrawIcon a size and a painter callback whose coordinates lie within that
 * size, 16 by 16 or 12 by 32. Shapes are placed by hand around the middle, so a changed size needs
 * new coordinates.
 */
#include "dialogs/NoteIcons.h"

#include "platform/VectorIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace almanova {
namespace {

const QColor Ink(0x55, 0x55, 0x55);

QPen InkPen(qreal width = 1.2)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QIcon NewNoteIcon()
{
    return DrawIcon({16, 16}, {1, 2}, [](QPainter& p) {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(9.5, 1.5);
        page.lineTo(12.5, 4.5);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(InkPen());
        p.setBrush(Qt::white);
        p.drawPath(page);
        // The fold reuses the page's corner points (9.5, 1.5) and (12.5, 4.5); move them together
        // or the fold leaves the outline.
        p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
        // A plus: a page to be written.
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 7.5), QPointF(8, 12.5));
        p.drawLine(QPointF(5.5, 10), QPointF(10.5, 10));
    });
}

QIcon ClearIcon()
{
    return DrawIcon({16, 16}, {1, 2}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x99, 0x99, 0x99));
        // The disc spans 1.5 to 14.5, centred on 8, as is the cross from 5.5 to 10.5.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    });
}

QIcon ArrowIcon(Qt::ArrowType direction)
{
    // Any direction but Qt::LeftArrow draws the right arrow.
    const bool left = direction == Qt::LeftArrow;
    return DrawIcon({12, 32}, {1, 2}, [left](QPainter& p) {
        p.setPen(InkPen(2));
        // The two x values mirror each other about 6, half the width.
        const qreal tip = left ? 3 : 9;
        const qreal back = left ? 9 : 3;
        p.drawPolyline(QPolygonF({{back, 9}, {tip, 16}, {back, 23}}));
    });
}

} // namespace almanova
