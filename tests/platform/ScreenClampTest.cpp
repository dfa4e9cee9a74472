#include "platform/ScreenClamp.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

TEST(ScreenClampTest, KeepsTheWindowOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        QRect Window;
        QPoint Expected;
    } cases[] = {
        {{100, 200, 280, 980}, {100, 100}},     // past the bottom: flush with it
        {{1800, 0, 280, 980}, {1640, 0}},       // past the right edge
        {{-50, -20, 280, 250}, {0, 0}},         // past the left and top edges
        {{1640, 100, 280, 980}, {1640, 100}},   // exactly on the edges: unchanged
        {{300, 50, 280, 250}, {300, 50}},       // inside
        {{500, 0, 2000, 1200}, {0, 0}},         // larger than the screen: left and top win
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToScreen(c.Window, screen), c.Expected) << c.Window.x() << "," << c.Window.y();
}

TEST(ScreenClampTest, UsesTheAreaOfASecondScreen)
{
    const QRect second(1920, 40, 1280, 984); // right of the first, below a panel
    EXPECT_EQ(ClampToScreen({3100, 0, 280, 250}, second), QPoint(2920, 40));
    EXPECT_EQ(ClampToScreen({1000, 900, 280, 250}, second), QPoint(1920, 774));
}

} // namespace
} // namespace almanova
