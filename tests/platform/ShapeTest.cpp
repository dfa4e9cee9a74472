#include "platform/Shape.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace almanova {
namespace {

// Renders a window over an opaque black backdrop.
QImage Rendered(QWidget& window)
{
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colour at the shape's centre, its window rendered over black.
QColor CentreColour(QWidget& shape) { return Rendered(*shape.window()).pixelColor(shape.geometry().center()); }

TEST(ShapeTest, OpacityFadesTheFillButNotWhatThePaintHandlerDraws)
{
    QWidget window;
    window.resize(60, 60);
    TShape shape(&window);
    shape.setGeometry(10, 10, 40, 40);
    shape.SetFill(0xFFFFFFFF);
    shape.SetOpacity(0.2);
    EXPECT_NEAR(CentreColour(shape).red(), 51, 3); // 20 % white over black

    shape.SetPaintHandler([&shape] {
        QPainter painter(&shape);
        painter.fillRect(QRect(15, 15, 11, 11), Qt::red);
    });
    const QColor centre = CentreColour(shape);
    EXPECT_EQ(centre.red(), 255);
    EXPECT_EQ(centre.green(), 0);
}

TEST(ShapeTest, OpacityAppliesToChildControls)
{
    QWidget window;
    window.resize(60, 60);
    TShape shape(&window);
    shape.setGeometry(10, 10, 40, 40);
    shape.SetFill(0xFF000000);
    QWidget child(&shape);
    child.setGeometry(0, 0, 40, 40);
    child.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    child.setPalette(palette);
    shape.SetOpacity(0.5);
    EXPECT_NEAR(CentreColour(shape).red(), 128, 3);
}

TEST(ShapeTest, RoundedCornersLeaveTheCornerClear)
{
    TShape shape;
    shape.resize(40, 40);
    shape.SetFill(0xFF0000FF);
    shape.SetRadii(10, 10);
    QImage image(shape.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    shape.render(&image);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 0, 255));
}

// The animations drive the shape through its properties: a quarter turn about the centre moves a bar
// painted along the top edge to the right edge, and the position property moves the shape.
TEST(ShapeTest, RotationTurnsTheDrawingAboutItsCentreAndPositionMovesIt)
{
    QWidget window;
    window.resize(80, 80);
    TShape shape(&window);
    shape.setGeometry(20, 20, 40, 40);
    shape.SetFill(0xFFFFFFFF);
    shape.SetPaintHandler([&shape] {
        QPainter painter(&shape);
        painter.fillRect(QRect(0, 0, 40, 8), Qt::red);
    });
    const auto colourAt = [&window](QPoint at) { return Rendered(window).pixelColor(at); };
    const QPoint top(40, 23), right(56, 40);
    EXPECT_EQ(colourAt(top), QColor(Qt::red));
    EXPECT_EQ(colourAt(right), QColor(Qt::white));

    EXPECT_TRUE(shape.setProperty("RotationAngle", 90.0));
    EXPECT_DOUBLE_EQ(shape.RotationAngle(), 90.0);
    EXPECT_EQ(colourAt(right), QColor(Qt::red));
    EXPECT_EQ(colourAt(top), QColor(Qt::white));

    shape.setProperty("PositionY", 30);
    EXPECT_EQ(shape.y(), 30);
}

} // namespace
} // namespace almanova
