#include "platform/ClickThrough.h"

#include "platform/Desktop.h"

#include <QChildEvent>
#include <QWidget>

namespace almanova {

TClickThrough::TClickThrough(QWidget& window)
    : QObject(&window)
    , FWindow(window)
{
    FPending.setSingleShot(true);
    FPending.setInterval(0);
    connect(&FPending, &QTimer::timeout, this, &TClickThrough::Apply);
    window.installEventFilter(this);
    for (QObject* child : window.children())
        Watch(child);
}

void TClickThrough::Watch(QObject* child)
{
    if (child->isWidgetType())
        child->installEventFilter(this);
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
        // A new native window (changing the window's flags makes one) starts with no input shape.
        if (watched == &FWindow)
            FPending.start();
        break;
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
    if (!FWindow.isVisible())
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
    SetInputShape(FWindow, areas);
}

} // namespace almanova
