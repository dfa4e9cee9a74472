/*
 * Has the widget rendered into a pixmap and draws that once, faded and turned, so overlapping
 * children fade as one picture. The setters ignore unchanged values.
 */
#include "platform/ShapeEffect.h"

#include <QPainter>
#include <QTransform>

namespace almanova {

TShapeEffect::TShapeEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void TShapeEffect::SetOpacity(qreal opacity)
{
    if (qFuzzyCompare(FOpacity, opacity))
        return;
    FOpacity = opacity;
    update();
}

void TShapeEffect::SetRotation(qreal degrees)
{
    // qFuzzyCompare is relative and unsuited to values near 0, the usual resting angle; adding 1
    // to both sides avoids that.
    if (qFuzzyCompare(FRotation + 1, degrees + 1))
        return;
    FRotation = degrees;
    // The turned bounds differ from the old ones, so Qt must ask boundingRectFor again.
    updateBoundingRect();
    update();
}

QRectF TShapeEffect::boundingRectFor(const QRectF& sourceRect) const
{
    if (qFuzzyIsNull(FRotation))
        return sourceRect;
    QTransform turn;
    turn.translate(sourceRect.center().x(), sourceRect.center().y());
    turn.rotate(FRotation);
    turn.translate(-sourceRect.center().x(), -sourceRect.center().y());
    // The upright box around the turned rectangle: 100 x 40 at 90 degrees becomes 40 x 100 about
    // the same centre.
    return turn.mapRect(sourceRect);
}

void TShapeEffect::draw(QPainter* painter)
{
    if (FOpacity <= 0)
        return;
    if (qFuzzyCompare(FOpacity, 1) && qFuzzyIsNull(FRotation)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pixmap.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * FOpacity);
    if (!qFuzzyIsNull(FRotation)) {
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The transforms act on the pixmap in reverse order: centre to the origin, turn, then
        // back.
        painter->translate(centre);
        painter->rotate(FRotation);
        painter->translate(-centre);
    }
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace almanova
