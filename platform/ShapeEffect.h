#pragma once

#include <QGraphicsEffect>

namespace almanova {

// Draws a widget and its children at one opacity, turned about the widget's centre. A widget takes
// only one graphics effect, so both live in this one.
class TShapeEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit TShapeEffect(QObject* parent = nullptr);

    qreal Opacity() const { return FOpacity; }
    void SetOpacity(qreal opacity);
    qreal Rotation() const { return FRotation; }
    void SetRotation(qreal degrees);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal FOpacity = 1;
    qreal FRotation = 0;
};

} // namespace almanova
