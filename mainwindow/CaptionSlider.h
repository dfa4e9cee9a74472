#pragma once

#include <QSlider>
#include <QString>

namespace almanova {

// A horizontal slider from 0 to 10 in tenths with its caption written across the bar. The bar is
// filled up to the value, and a press anywhere on it moves the thumb there.
class TCaptionSlider : public QSlider {
    Q_OBJECT

public:
    static constexpr int StepsPerUnit = 10;
    static constexpr int Units = 10;

    explicit TCaptionSlider(const QString& caption, QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    // The value on the 0 to 10 scale.
    double Value() const { return static_cast<double>(value()) / StepsPerUnit; }
    // Rounded to the nearest tenth and kept within 0 to 10.
    void SetValue(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The thumb's centre for a value, and the value for a position, along the bar.
    qreal ThumbCentre(int steps) const;
    int StepsAt(qreal x) const;

    QString FCaption;
};

} // namespace almanova
