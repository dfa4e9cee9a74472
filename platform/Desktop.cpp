/*
 * Talks to the X server directly for what Qt does not offer, and uses Qt for the rest. X support
 * is decided twice: the build needs the xcb shape header, and at run time X11Connection returns
 * null unless Qt runs on its xcb platform, so callers test it before each use. Requests that
 * expect no reply are flushed at once.
 */
#include "platform/Desktop.h"

#include "platform/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#if __has_include(<xcb/shape.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#define ALMANOVA_HAS_XCB 1
#endif

namespace almanova {

xcb_connection_t* X11Connection()
{
#ifdef ALMANOVA_HAS_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
}

void SetInputShape(QWidget& window, const QVector<QRect>& areas)
{
#ifdef ALMANOVA_HAS_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.windowHandle())
        return;
    // The native window Qt draws into now. QWidget::winId() keeps the first one's id when the platform
    // makes a new one on showing the window again (changing the stay-on-top hint does).
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    if (areas.isEmpty()) {
        // A mask of None removes the input shape, so the whole window takes clicks again.
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    } else {
        // X coordinates are in device pixels.
        const qreal ratio = window.devicePixelRatioF();
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(areas.size());
        for (const QRect& area : areas) {
            // At a ratio of 1.5 an area at (10, 20) of 100 by 30 becomes (15, 30) of 150 by 45.
            const QRect device(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                               QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
            rectangles.push_back({static_cast<int16_t>(device.x()), static_cast<int16_t>(device.y()),
                                  static_cast<uint16_t>(std::max(0, device.width())),
                                  static_cast<uint16_t>(std::max(0, device.height()))});
        }
        // An area of zero size differs from an empty list: it is sent as an empty rectangle, and
        // if it is the only one the window takes no mouse input. Unsorted tells the server to
        // assume nothing about the order of the areas.
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             static_cast<uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
#else
    Q_UNUSED(window);
    Q_UNUSED(areas);
#endif
}

void SetWindowShape(QWidget& window, const QRegion& region)
{
    if (region.isEmpty())
        window.clearMask();
    else
        window.setMask(region);
#ifdef ALMANOVA_HAS_XCB
    // Qt leaves the shape request in its output buffer; an idle program would send it only at its next
    // request.
    if (xcb_connection_t* connection = X11Connection())
        xcb_flush(connection);
#endif
}

void SetStayOnTop(QWidget& window, bool onTop)
{
    // Leaving early spares an unchanged window the hiding and showing below.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Must be read before the flag changes, since afterwards the window is hidden.
    const bool visible = window.isVisible();
    // Changing the flags recreates the native window, which hides it.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window.show();
}

bool CanQueryPointer()
{
#ifdef ALMANOVA_HAS_XCB
    return X11Connection() != nullptr;
#else
    return false;
#endif
}

bool IsLeftButtonDown()
{
#ifdef ALMANOVA_HAS_XCB
    // Asks the server and waits for its reply, because Qt may not see the release while a window
    // manager holds the pointer. The button mask belongs to the pointer and not to a root, so the
    // first screen's root serves.
    if (xcb_connection_t* connection = X11Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
        // A failed query counts as the button being up.
        if (!reply)
            return false;
        const bool down = (reply->mask & XCB_BUTTON_MASK_1) != 0;
        // The caller owns xcb replies, which are allocated with malloc.
        free(reply);
        return down;
    }
#endif
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

QRect ScreenAreaOf(const QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The fixed rectangle serves only when there is no screen at all.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace almanova
