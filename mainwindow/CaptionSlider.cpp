/*
 * Draws a slider as a filled bar with its caption on top and handles the left mouse button itself.
 * Press and move turn the pointer's x into a step through StepsAt; painting goes the other way
 * through ThumbCentre, so the two must stay inverse. Range, signals and keyboard steps remain
 * QSlider's.
 */
#include "mainwindow/CaptionSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace almanova {
namespace {
constexpr qreal ThumbWidth = 4;
constexpr qreal Radius = 4;
const QColor BarColor(255, 255, 255, 200);
const QColor BorderColor(0x7A, 0x9C, 0xBF);
const QColor FilledColor(0xA8, 0xCD, 0xEE);
const QColor ThumbColor(0x46, 0x82, 0xB4);
const QColor CaptionColor(0x1E, 0x32, 0x46);
} // namespace

TCaptionSlider::TCaptionSlider(const QString& caption, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , FCaption(caption)
{
    setAccessibleName(caption);
    // Set before the value, which QSlider limits to the current range: 0 to 100 steps here,
    // starting at 100, shown as 10.0.
    setRange(0, Units * StepsPerUnit);
    setPageStep(StepsPerUnit);
    setValue(maximum());
    setFocusPolicy(Qt::StrongFocus);
}

void TCaptionSlider::SetValue(double value)
{
    // NaN and infinity leave the value as it was; NaN would pass through the clamp and has no
    // meaningful rounding. Otherwise 7.26 becomes 72.6 and then step 73.
    if (!std::isfinite(value))
        return;
    setValue(static_cast<int>(std::lround(std::clamp(value, 0.0, static_cast<double>(Units)) * StepsPerUnit)));
}

qreal TCaptionSlider::ThumbCentre(int steps) const
{
    const qreal travel = width() - ThumbWidth;
    // The centre stays half a thumb away from both ends. At width 204 the travel is 200, so step
    // 50 lies at 102, and StepsAt(102) gives 50 again.
    return ThumbWidth / 2 + travel * (steps - minimum()) / std::max(1, maximum() - minimum());
}

int TCaptionSlider::StepsAt(qreal x) const
{
    // At least 1, so a bar no wider than its thumb does not divide by zero.
    const qreal travel = std::max<qreal>(1, width() - ThumbWidth);
    const qreal share = std::clamp((x - ThumbWidth / 2) / travel, 0.0, 1.0);
    return minimum() + static_cast<int>(std::lround(share * (maximum() - minimum())));
}

void TCaptionSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(bar, Radius, Radius);
    painter.fillPath(outline, BarColor);

    const qreal thumb = ThumbCentre(sliderPosition());
    painter.save();
    // The clip keeps the square-cornered fill inside the rounded outline; restore() lifts it
    // before the border is drawn.
    painter.setClipPath(outline);
    painter.fillRect(QRectF(bar.left(), bar.top(), thumb - bar.left(), bar.height()), FilledColor);
    painter.restore();
    painter.setPen(QPen(hasFocus() ? ThumbColor : BorderColor, 1));
    painter.drawPath(outline);

    QPainterPath knob;
    knob.addRoundedRect(QRectF(thumb - ThumbWidth / 2, bar.top(), ThumbWidth, bar.height()), 2, 2);
    painter.fillPath(knob, ThumbColor);

    // Last, so the thumb never hides a character.
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(CaptionColor);
    painter.drawText(rect(), Qt::AlignCenter, FCaption);
}

void TCaptionSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Down first, so that QSlider treats the new position as a drag and emits sliderMoved.
    setSliderDown(true);
    setSliderPosition(StepsAt(event->position().x()));
    event->accept();
}

void TCaptionSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(StepsAt(event->position().x()));
    event->accept();
}

void TCaptionSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderDown(false);
    event->accept();
}

} // namespace almanova
