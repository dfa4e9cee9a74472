/*
 * Learns once, at construction, whether the selection has an owner, then keeps that answer current
 * from X events alone. The constructor finds the screen's root, interns the selection's atom, asks
 * XFixes for notices and reads the present owner; nativeEventFilter then updates FRunning and
 * emits RunningChanged when the value flips. Wherever the constructor returns early, FRunning
 * stays true and no filter is installed.
 */
#include "platform/Compositor.h"

#include "platform/X11.h"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#if __has_include(<xcb/xfixes.h>)
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#define ALMANOVA_HAS_XFIXES 1
#endif

namespace almanova {

#ifdef ALMANOVA_HAS_XFIXES
namespace {

template <class TReply>
using TReplyPtr = std::unique_ptr<TReply, decltype(&std::free)>;

// The X screen Qt opened: the one $DISPLAY names, as for Qt's own connection.
int ScreenNumber()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // Zero means the display name could not be parsed. With $DISPLAY ":0.1" the screen is 1 and
    // the selection _NET_WM_CM_S1.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

xcb_window_t RootOf(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the last root: screen 3 on a server with two screens yields the second one.
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    return roots.data ? roots.data->root : XCB_NONE;
}

} // namespace
#endif

TCompositorWatch::TCompositorWatch(QObject* parent)
    : QObject(parent)
{
#ifdef ALMANOVA_HAS_XFIXES
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const int screen = ScreenNumber();
    const xcb_window_t root = RootOf(connection, screen);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 0 lets the server create the atom, so a compositor that starts later can still be
    // noticed.
    const TReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr),
        &std::free);
    if (!xfixes || !xfixes->present || root == XCB_NONE || !atom)
        return; // no notices to follow: keep to what a desktop usually has
    FSelection = atom->atom;
    // The server assigns each extension its event base at run time, so the type has to be computed
    // here.
    FNoticeType = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    // Notices first, then the owner, so that no change falls between the two.
    xcb_xfixes_select_selection_input(connection, root, FSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    const TReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, FSelection), nullptr),
        &std::free);
    FRunning = owner && owner->owner != XCB_NONE;
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

bool TCompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef ALMANOVA_HAS_XFIXES
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; the type is in the lower seven.
    if ((event->response_type & 0x7f) != FNoticeType)
        return false;
    const auto* notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notice->selection != FSelection)
        return false;
    // A destroyed owner window or a closed client counts as stopped. One compositor taking over
    // directly from another leaves the value true, so no signal goes out.
    const bool running = notice->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice->owner != XCB_NONE;
    if (running != FRunning) {
        FRunning = running;
        emit RunningChanged(running);
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false; // Qt follows the same selection for itself
}

} // namespace almanova
