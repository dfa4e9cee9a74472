/*
 * Paints the window's icons by handing a small paint function to Draw, which passes it on to
 * DrawIcon with the design size and the scales. Within a function the painter keeps its pen and
 * brush from shape to shape, and later shapes cover earlier ones, so the order of the calls is
 * part of the picture.
 */
#include "mainwindow/Icons.h"

#include "platform/VectorIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace almanova {
namespace {

// Designed on a 40 x 40 grid, shown at 16 to 40 pixels (and twice that on dense screens).
QIcon Draw(const std::function<void(QPainter&)>& paint) { return DrawIcon({40, 40}, {0.4, 0.5, 0.8, 1, 2}, paint); }

QPen Outline(const QColor& color, qreal width = 3) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

QIcon FestivalIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(Outline(QColor(0x55, 0x55, 0x55)));
        p.drawLine(QPointF(9, 5), QPointF(9, 36));
        QPainterPath flag;
        flag.moveTo(10, 6);
        // The lower edge is the upper one run backwards and 15 lower (6 to 21, 7 to 22), which
        // keeps the cloth equally high along its wave.
        flag.cubicTo(18, 2, 24, 12, 34, 7);
        flag.lineTo(34, 22);
        flag.cubicTo(24, 27, 18, 17, 10, 21);
        flag.closeSubpath();
        // Without this the pole's grey pen would also outline the flag.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0x30, 0x30));
        p.drawPath(flag);
    });
}

QIcon SettingsIcon()
{
    return Draw([](QPainter& p) {
        QPainterPath gear;
        const QPointF centre(20, 20);
        for (int i = 0; i < 8; ++i) {
            QPainterPath tooth;
            tooth.addRoundedRect(QRectF(17, 3, 6, 10), 1.5, 1.5);
            QTransform turn;
            // The call made last acts on the points first: centre to origin, turn, then back. For
            // i = 2 the tooth's top middle (20, 3) lands at (37, 20).
            turn.translate(centre.x(), centre.y());
            turn.rotate(i * 45);
            turn.translate(-centre.x(), -centre.y());
            gear = gear.united(turn.map(tooth));
        }
        QPainterPath ring;
        ring.addEllipse(centre, 12, 12);
        gear = gear.united(ring);
        // Cut out only after the ring is joined, since the ring would fill it again.
        QPainterPath hole;
        hole.addEllipse(centre, 5, 5);
        gear = gear.subtracted(hole);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4A, 0x6F, 0xA5));
        p.drawPath(gear);
    });
}

QIcon ExitIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(Outline(QColor(0x66, 0x66, 0x66)));
        // The open polyline leaves a gap in the door from y 10 to 30, through which the arrow
        // passes at y 20.
        p.drawPolyline(QPolygonF({QPointF(22, 10), QPointF(22, 5), QPointF(7, 5), QPointF(7, 35), QPointF(22, 35),
                                  QPointF(22, 30)}));
        p.setPen(Outline(QColor(0xD0, 0x30, 0x30)));
        p.drawLine(QPointF(15, 20), QPointF(35, 20));
        p.drawPolyline(QPolygonF({QPointF(29, 14), QPointF(35, 20), QPointF(29, 26)}));
    });
}

QIcon NotesIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(Outline(QColor(0x8A, 0x5A, 0x2B), 2));
        p.setBrush(QColor(0xFF, 0xF3, 0xC4));
        p.drawRoundedRect(QRectF(9, 4, 24, 32), 3, 3);
        p.setPen(Outline(QColor(0xB0, 0x90, 0x60), 2));
        // Gives rules at y 13, 19 and 25; the rings below fall at 9, 16, 23 and 30, across the
        // page's left edge.
        for (int y = 13; y <= 29; y += 6)
            p.drawLine(QPointF(14, y), QPointF(28, y));
        p.setPen(Outline(QColor(0x55, 0x55, 0x55), 2.5));
        for (int y = 9; y <= 31; y += 7)
            p.drawLine(QPointF(6, y), QPointF(11, y));
    });
}

QIcon PlanIcon()
{
    return Draw([](QPainter& p) {
        p.setPen(Outline(QColor(0x44, 0x44, 0x44), 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(5, 8, 30, 27), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x30, 0x30));
        // Inset by 1 from the page, so it meets the inner edge of the 2 wide outline.
        p.drawRect(QRectF(6, 9, 28, 7));
        p.setBrush(QColor(0x70, 0x70, 0x70));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(9 + col * 6.5, 20 + row * 6.5, 4, 4));
        }
        p.setPen(Outline(QColor(0x44, 0x44, 0x44), 2.5));
        p.drawLine(QPointF(13, 4), QPointF(13, 11));
        p.drawLine(QPointF(27, 4), QPointF(27, 11));
    });
}

} // namespace almanova
