/*
 * Start first tries to hand the move to the window manager, then falls back to filtering the
 * source widget's mouse events. Both ways end in Finish, which resets the state Active reads
 * before it emits Finished, so a listener may start another drag.
 */
#include "platform/WindowDrag.h"

#include "platform/Desktop.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace almanova {

TWindowDrag::TWindowDrag(QWidget& window)
    : QObject(&window)
    , FWindow(window)
{
    FSystemMove.setInterval(30);
    connect(&FSystemMove, &QTimer::timeout, this, [this] {
        // During a system move the release may never reach this program as an event, so the button
        // is polled.
        if (!IsLeftButtonDown())
            Finish();
    });
}

void TWindowDrag::Start(QWidget& source)
{
    if (Active())
        return;
    QWindow* handle = FWindow.windowHandle();
    if (handle && CanQueryPointer() && handle->startSystemMove()) {
        FSystemMove.start();
        return;
    }
    FSource = &source;
    // Pressing at (510, 305) with the window at (500, 300) gives (10, 5), which each move
    // subtracts again.
    FGrabOffset = QCursor::pos() - FWindow.pos();
    source.installEventFilter(this);
}

bool TWindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FSource) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            FWindow.move(mouse->globalPosition().toPoint() - FGrabOffset);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Finish();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TWindowDrag::Finish()
{
    FSystemMove.stop();
    if (FSource)
        FSource->removeEventFilter(this);
    FSource = nullptr;
    emit Finished();
}

} // namespace almanova
