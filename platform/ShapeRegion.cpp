/*
 * Unites the areas of a window's direct children into one region. The result is a snapshot: after
 * a child moves, is shown or hidden, or emits OutlineChanged, it has to be computed again.
 */
#include "platform/ShapeRegion.h"

#include "platform/Shape.h"

#include <QPainterPath>
#include <QPolygon>
#include <QTransform>
#include <QWidget>

namespace almanova {
namespace {

QRegion RegionOf(const TShape& shape)
{
    QPainterPath outline = shape.Outline();
    if (!qFuzzyIsNull(shape.RotationAngle())) {
        // Turned about its centre, as its effect draws it.
        const QPointF centre = QRectF(shape.rect()).center();
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(shape.RotationAngle());
        turn.translate(-centre.x(), -centre.y());
        outline = turn.map(outline);
    }
    // The turn uses the shape's own coordinates, so the move into window coordinates comes last.
    outline.translate(shape.pos());
    return QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill);
}

} // namespace

QRegion ShapesRegion(const QWidget& window)
{
    QRegion region;
    for (QObject* child : window.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // isVisibleTo also counts children of a window not yet shown, unless they are hidden
        // themselves.
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&window))
            continue;
        if (auto* shape = qobject_cast<TShape*>(widget))
            region += RegionOf(*shape);
        else
            region += widget->geometry();
    }
    return region;
}

} // namespace almanova
