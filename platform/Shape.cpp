/*
 * Paints a rounded rectangle and routes its opacity one of two ways. Without a paint handler,
 * UpdateEffect gives the opacity to a TShapeEffect, which fades the widget with its children; with
 * one, paintEvent applies it to the fill and stroke alone. Rotation goes through the effect in
 * both cases. The setters store their value and schedule a repaint, and those that alter the
 * outline or its turn also emit OutlineChanged.
 */
#include "platform/Shape.h"

#include "platform/ShapeEffect.h"

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace almanova {
namespace {
QColor ToColor(TAlphaColor color) { return QColor::fromRgba(color); }
} // namespace

TShape::TShape(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

TShape::~TShape() = default;

void TShape::SetFill(TAlphaColor color)
{
    FFill = color;
    update();
}

void TShape::SetStroke(TAlphaColor color, qreal width, Qt::PenCapStyle cap)
{
    FStrokeColor = color;
    FStrokeWidth = width;
    FStrokeCap = cap;
    update();
    emit OutlineChanged();
}

void TShape::SetRadii(qreal xRadius, qreal yRadius)
{
    FXRadius = xRadius;
    FYRadius = yRadius;
    update();
    emit OutlineChanged();
}

QPainterPath TShape::Outline() const
{
    // A stroke is centred on its path, so half of it would fall outside the widget and be clipped.
    // With width 2, a 100 x 40 shape gets an outline of 98 x 38 starting at (1, 1).
    const qreal inset = FStrokeWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), FXRadius, FYRadius);
    return path;
}

void TShape::SetOpacity(qreal opacity)
{
    FOpacity = std::clamp<qreal>(opacity, 0, 1);
    UpdateEffect();
    update();
}

void TShape::SetRotationAngle(qreal degrees)
{
    FRotation = degrees;
    UpdateEffect();
    emit OutlineChanged();
}

void TShape::SetPositionY(int y) { move(x(), y); }

void TShape::SetPaintHandler(std::function<void()> handler)
{
    FPaintHandler = std::move(handler);
    // OpacityByEffect depends on the handler, so setting or clearing one moves the opacity between
    // effect and painter; without this call it could be applied twice or not at all.
    UpdateEffect();
    update();
}

void TShape::UpdateEffect()
{
    // With a handler, opacity 0.5 and no rotation this is 1, so no effect is kept and paintEvent
    // uses the 0.5.
    const qreal effectOpacity = OpacityByEffect() ? FOpacity : 1;
    const bool needed = effectOpacity < 1 || !qFuzzyIsNull(FRotation);
    if (!needed) {
        if (FEffect) {
            setGraphicsEffect(nullptr); // deletes it
            FEffect = nullptr;
        }
        return;
    }
    if (!FEffect) {
        FEffect = new TShapeEffect(this);
        setGraphicsEffect(FEffect);
    }
    FEffect->SetOpacity(effectOpacity);
    FEffect->SetRotation(FRotation);
    // A turned shape reaches beyond its own rectangle.
    if (parentWidget())
        parentWidget()->update(geometry().adjusted(-width(), -height(), width(), height()));
}

void TShape::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!OpacityByEffect())
            painter.setOpacity(FOpacity);
        const QPainterPath path = Outline();
        painter.fillPath(path, ToColor(FFill));
        if (FStrokeWidth > 0) {
            QPen pen(ToColor(FStrokeColor), FStrokeWidth);
            pen.setCapStyle(FStrokeCap);
            painter.strokePath(path, pen);
        }
    }
    if (FPaintHandler)
        FPaintHandler();
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event);
    event->accept();
}

void TShape::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit DoubleClicked(event);
    event->accept();
}

void TShape::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Under an effect Qt does not always clear the old place of a moved child on a see-through window.
    if (FEffect && parentWidget())
        parentWidget()->update();
}

} // namespace almanova
