#include "platform/ClickThrough.h"

#include "platform/Desktop.h"
#include "platform/Shape.h"
#include "platform/ShapeRegion.h"

#include <QChildEvent>
#include <QScreen>
#include <QWidget>

namespace almanova {

TClickThrough::TClickThrough(QWidget& window)
    : QObject(&window)
    , FWindow(window)
    , FCompositor(this)
{
    FPending.setSingleShot(true);
    FPending.setInterval(0);
    connect(&FPending, &QTimer::timeout, this, &TClickThrough::Apply);
    connect(&FCompositor, &TCompositorWatch::RunningChanged, &FPending, qOverload<>(&QTimer::start));
    window.installEventFilter(this);
    for (QObject* child : window.children())
        Watch(child);
    FollowNativeWindow();
}

void TClickThrough::Watch(QObject* child)
{
    if (!child->isWidgetType())
        return;
    child->installEventFilter(this);
    if (auto* shape = qobject_cast<TShape*>(child))
        connect(shape, &TShape::OutlineChanged, &FPending, qOverload<>(&QTimer::start), Qt::UniqueConnection);
}

// The window handle changes when Qt makes the native window anew; the platform may also replace the
// native window under the same handle when it shows it (X11 does for a changed stay-on-top hint), which
// only the handle's expose tells.
void TClickThrough::FollowNativeWindow()
{
    QWindow* native = FWindow.windowHandle();
    if (native == FNative)
        return;
    if (FNative)
        FNative->removeEventFilter(this);
    FNative = native;
    if (!native)
        return;
    native->installEventFilter(this);
    connect(native, &QWindow::screenChanged, &FPending, qOverload<>(&QTimer::start));
}

bool TClickThrough::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == &FWindow)
            Watch(static_cast<QChildEvent*>(event)->child());
        FPending.start();
        break;
    case QEvent::WinIdChange:
        if (watched == &FWindow) {
            FollowNativeWindow();
            FPending.start();
        }
        break;
    case QEvent::Expose:
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        FPending.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TClickThrough::Apply()
{
    if (!FWindow.isVisible() || !FWindow.windowHandle())
        return;
    QVector<QRect> areas;
    for (QObject* child : FWindow.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            areas.append(widget->geometry());
    }
    // An empty list would open the whole window; a window with nothing visible takes no input.
    if (areas.isEmpty())
        areas.append(QRect(0, 0, 0, 0));
    const WId native = FWindow.windowHandle()->winId();
    const qreal ratio = FWindow.devicePixelRatioF();
    if (native != FShapedWindow || ratio != FShapedRatio || areas != FShapedAreas) {
        SetInputShape(FWindow, areas);
        FShapedWindow = native;
        FShapedRatio = ratio;
        FShapedAreas = areas;
    }
    SetWindowShape(FWindow, FCompositor.Running() ? QRegion() : ShapesRegion(FWindow));
}

} // namespace almanova
