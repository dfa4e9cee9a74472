#include "platform/ShapeRegion.h"

#include "platform/Shape.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace almanova {
namespace {

// A window as the widget has one: a rounded calendar, a plain control beside it, a hidden panel.
class ShapeRegionTest : public ::testing::Test {
protected:
    ShapeRegionTest()
    {
        window.resize(300, 600);
        calendar.setGeometry(10, 20, 100, 50);
        calendar.SetRadii(8, 8);
        button.setGeometry(200, 20, 20, 20);
        panel.setGeometry(10, 300, 100, 100);
        panel.hide();
    }

    QWidget window;
    TShape calendar{&window};
    QWidget button{&window};
    TShape panel{&window};
};

TEST_F(ShapeRegionTest, CoversTheShapesRoundedAndTheControlsSquare)
{
    const QRegion region = ShapesRegion(window);
    EXPECT_EQ(region.boundingRect(), QRect(10, 20, 210, 50));
    for (const QPoint inside : {QPoint(60, 45), QPoint(10, 45), QPoint(109, 45), QPoint(60, 20), QPoint(60, 69),
                                QPoint(200, 20), QPoint(219, 39)})
        EXPECT_TRUE(region.contains(inside)) << inside.x() << "," << inside.y();
    // The rounded corners and the room between and below the shapes stay open.
    for (const QPoint outside : {QPoint(10, 20), QPoint(109, 20), QPoint(10, 69), QPoint(109, 69), QPoint(150, 30),
                                 QPoint(60, 200), QPoint(60, 350)})
        EXPECT_FALSE(region.contains(outside)) << outside.x() << "," << outside.y();
}

TEST_F(ShapeRegionTest, FollowsAShownPanelAndATurnedShape)
{
    panel.show();
    EXPECT_TRUE(ShapesRegion(window).contains(QPoint(60, 350)));

    // Turned a quarter about its centre (60, 45), the 100 x 50 calendar stands 50 wide and 100 high.
    calendar.SetRotationAngle(90);
    const QRegion region = ShapesRegion(window);
    EXPECT_TRUE(region.contains(QPoint(60, 0)));
    EXPECT_TRUE(region.contains(QPoint(60, 90)));
    EXPECT_FALSE(region.contains(QPoint(15, 45)));
    EXPECT_FALSE(region.contains(QPoint(105, 45)));
}

} // namespace
} // namespace almanova
