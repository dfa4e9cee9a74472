/*
 * Checks that the handler given to OnLeftClick runs once for a left press and release over a
 * widget, and stays silent when the release falls outside it or another button is used. Each case
 * sends both events to a small label and compares two counts: the handler's calls, and the
 * releases seen by an event filter that the test adds.
 */
#include "platform/LeftClick.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace almanova {
namespace {

struct TRelease {
    const char* Case;
    Qt::MouseButton Button;
    QPoint PressAt;
    QPoint ReleaseAt;
    int Clicks;
};

class LeftClickTest : public ::testing::TestWithParam<TRelease> {};

TEST_P(LeftClickTest, OnlyALeftReleaseOverTheWidgetClicks)
{
    const TRelease& release = GetParam();
    QLabel label(QStringLiteral("text"));
    label.resize(80, 20);
    int clicks = 0;
    int releasesSeen = 0;
    OnLeftClick(label, [&clicks] { ++clicks; });
    // The widget's own handlers still get the events.
    struct TSeen : QObject {
        int& Count;
        explicit TSeen(int& count) : Count(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::MouseButtonRelease;
            // False passes the event on, so counting it does not swallow it.
            return false;
        }
    } seen(releasesSeen);
    label.installEventFilter(&seen);

    QTest::mousePress(&label, release.Button, {}, release.PressAt);
    QTest::mouseRelease(&label, release.Button, {}, release.ReleaseAt);
    EXPECT_EQ(clicks, release.Clicks) << release.Case;
    EXPECT_EQ(releasesSeen, 1) << release.Case;
}

// The label is 80 by 20, so its pixels run from (0, 0) to (79, 19): a release at (79, 19) still
// clicks, one at x = 80 is already outside.
INSTANTIATE_TEST_SUITE_P(Releases, LeftClickTest,
                         ::testing::Values(TRelease{"left, inside", Qt::LeftButton, {10, 10}, {12, 11}, 1},
                                           TRelease{"left, at the last pixel", Qt::LeftButton, {10, 10}, {79, 19}, 1},
                                           TRelease{"left, dragged off the widget", Qt::LeftButton, {10, 10}, {80, 10}, 0},
                                           TRelease{"right, inside", Qt::RightButton, {10, 10}, {10, 10}, 0},
                                           TRelease{"middle, inside", Qt::MiddleButton, {10, 10}, {10, 10}, 0}));

} // namespace
} // namespace almanova
