#include "platform/ScreenClamp.h"

#include <gtest/gtest.h>
#include <limits>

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

TEST(KeepReachableTest, StoredBoundsStayUnlessOutOfReachOrTooLarge)
{
    const QVector<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}; // primary first
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const struct {
        const char* What;
        QRect Stored;
        QRect Expected;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"half past the right edge", {1800, 100, 400, 300}, {1800, 100, 400, 300}},
        {"on the second screen", {2000, 50, 400, 300}, {2000, 50, 400, 300}},
        {"partly above the top, title reachable", {-30, 7, 450, 320}, {-30, 7, 450, 320}},
        {"100000 square at the origin", {0, 0, 100000, 100000}, {0, 0, 1920, 1080}},
        {"100000 square centred", {-49040, -49460, 100000, 100000}, {0, 0, 1920, 1080}},
        {"far right and down", {100000, 100000, 280, 250}, {1640, 830, 280, 250}},
        {"far left and up", {-100000, -100000, 280, 250}, {0, 0, 280, 250}},
        {"ten pixels left of the left edge", {-390, 100, 400, 300}, {0, 100, 400, 300}},
        {"title above the top edge", {100, -20, 400, 300}, {100, 0, 400, 300}},
        {"larger than the second screen", {1920, 0, 1500, 300}, {1920, 0, 1280, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepReachable(c.Stored.topLeft(), c.Stored.size(), screens), c.Expected) << c.What;
    // Corners and sizes that no QRect can hold.
    EXPECT_EQ(KeepReachable({Max, Min}, {Max, Max}, screens), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(KeepReachable({Min, Max}, {Max, 1}, screens), QRect(0, 1079, 1920, 1));
    EXPECT_EQ(KeepReachable({5, 6}, {70, 80}, {}), QRect(5, 6, 70, 80)); // no screen known
}

} // namespace
} // namespace almanova
