#pragma once

#include "core/AlphaColor.h"

#include <QPainterPath>
#include <QWidget>
#include <functional>

namespace almanova {

class TShapeEffect;

// A rounded rectangle with a fill and an optional stroke, the building block of the widget's
// see-through windows. Its opacity applies to its own fill and stroke and to its child controls; a
// paint handler draws above the fill at the opacities it chooses itself (so the calendar's texts
// stay crisp on a faint background). It can turn about its centre (RotationAngle) and slide
// (PositionY), for animations.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(int PositionY READ y WRITE SetPositionY)

public:
    explicit TShape(QWidget* parent = nullptr);
    ~TShape() override;

    void SetFill(TAlphaColor color);
    // A stroke of width 0 draws none.
    void SetStroke(TAlphaColor color, qreal width, Qt::PenCapStyle cap = Qt::FlatCap);
    void SetRadii(qreal xRadius, qreal yRadius);
    // The rounded rectangle the shape fills, in its own coordinates.
    QPainterPath Outline() const;

    qreal Opacity() const { return FOpacity; }
    void SetOpacity(qreal opacity);

    qreal RotationAngle() const { return FRotation; }
    void SetRotationAngle(qreal degrees);

    void SetPositionY(int y);

    // Called at every paint after the fill and stroke, with the shape's own painter closed, so the
    // handler may open one of its own on the shape.
    void SetPaintHandler(std::function<void()> handler);

signals:
    void MouseDown(QMouseEvent* event);
    void DoubleClicked(QMouseEvent* event);
    // The outline or its turn changed without the shape moving or changing size.
    void OutlineChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Whether the opacity is applied by the effect (to the whole subtree) or by the fill itself.
    bool OpacityByEffect() const { return !FPaintHandler; }
    void UpdateEffect();

    TAlphaColor FFill = 0xFFFFFFFF;
    TAlphaColor FStrokeColor = 0;
    qreal FStrokeWidth = 0;
    Qt::PenCapStyle FStrokeCap = Qt::FlatCap;
    qreal FXRadius = 0;
    qreal FYRadius = 0;
    qreal FOpacity = 1;
    qreal FRotation = 0;
    std::function<void()> FPaintHandler;
    TShapeEffect* FEffect = nullptr; // owned by the widget once installed
};

// The white panels of the memo panel, the notes window and the festival dialog share one outline:
// dark grey, 2 wide, with round ends.
inline void SetPanelStroke(TShape& panel) { panel.SetStroke(0xFFA9A9A9, 2, Qt::RoundCap); }

} // namespace almanova
