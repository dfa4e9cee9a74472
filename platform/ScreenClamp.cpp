#include "platform/ScreenClamp.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace almanova {
namespace {

// The strip along a window's top edge that must show for the user to grab the window, and how much of
// it is enough.
constexpr qint64 GripHeight = 30;
constexpr qint64 MinVisibleWidth = 40;
constexpr qint64 MinVisibleHeight = 20;

// Rectangles in 64 bits: stored settings may hold any integers, and their sums must not overflow.
struct Box {
    qint64 Left, Top, Width, Height;
    qint64 Right() const { return Left + Width; }
    qint64 Bottom() const { return Top + Height; }
};

Box BoxOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Width and height of the overlap, zero when there is none.
std::pair<qint64, qint64> Overlap(const Box& a, const Box& b)
{
    return {std::max<qint64>(0, std::min(a.Right(), b.Right()) - std::max(a.Left, b.Left)),
            std::max<qint64>(0, std::min(a.Bottom(), b.Bottom()) - std::max(a.Top, b.Top))};
}

} // namespace

QPoint ClampToScreen(const QRect& window, const QRect& screen)
{
    int left = window.left();
    int top = window.top();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    if (left + window.width() > screenRight)
        left = screenRight - window.width();
    if (left < screen.left())
        left = screen.left();
    if (top + window.height() > screenBottom)
        top = screenBottom - window.height();
    if (top < screen.top())
        top = screen.top();
    return {left, top};
}

QRect KeepReachable(const QPoint& topLeft, const QSize& size, const QVector<QRect>& areas)
{
    const Box window{topLeft.x(), topLeft.y(), std::max(1, size.width()), std::max(1, size.height())};
    if (areas.isEmpty())
        return {topLeft, QSize(int(window.Width), int(window.Height))};

    const Box grip{window.Left, window.Top, window.Width, std::min(window.Height, GripHeight)};
    const QRect* home = nullptr;
    qint64 bestShown = 0;
    bool reachable = false;
    for (const QRect& area : areas) {
        const auto [w, h] = Overlap(grip, BoxOf(area));
        if (w * h > bestShown) {
            bestShown = w * h;
            home = &area;
            reachable = w >= std::min(grip.Width, MinVisibleWidth) && h >= std::min(grip.Height, MinVisibleHeight);
        }
    }
    if (!home)
        home = &areas.front();
    const bool fits = window.Width <= home->width() && window.Height <= home->height();
    if (reachable && fits)
        return {topLeft, QSize(int(window.Width), int(window.Height))};

    const QSize bounded(int(std::min<qint64>(window.Width, home->width())),
                        int(std::min<qint64>(window.Height, home->height())));
    // Brought near the area first, so that the clamp's own sums stay small.
    const QPoint near(int(std::clamp<qint64>(window.Left, home->left() - bounded.width(), home->left() + home->width())),
                      int(std::clamp<qint64>(window.Top, home->top() - bounded.height(), home->top() + home->height())));
    return {ClampToScreen(QRect(near, bounded), *home), bounded};
}

QVector<QRect> AvailableScreenAreas()
{
    QVector<QRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace almanova
