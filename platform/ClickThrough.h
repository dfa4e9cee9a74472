#pragma once

#include "platform/Compositor.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <QWindow>

class QWidget;

namespace almanova {

// Makes the see-through parts of a top-level window act as if they were not there. Clicks on them fall
// through to what lies beneath: only the visible child widgets take mouse input. Where no compositing
// manager runs, a see-through pixel would show black, so the window is also cut to its visible shapes;
// with a compositor it keeps its whole rectangle and the shapes' soft edges. Follows the children as they
// show, hide, move, resize and turn, the compositor as it starts and stops, and every new native window,
// whether Qt makes a new window handle or the platform a new native window under the same handle.
class TClickThrough : public QObject {
    Q_OBJECT

public:
    explicit TClickThrough(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* child);
    void FollowNativeWindow();
    void Apply();

    QWidget& FWindow;
    TCompositorWatch FCompositor;
    QPointer<QWindow> FNative;     // the window handle whose events are followed
    QTimer FPending;               // coalesces the changes of one event loop turn
    // What the input shape was last set for: native window, device pixel ratio, areas.
    WId FShapedWindow = 0;
    qreal FShapedRatio = 0;
    QVector<QRect> FShapedAreas;
};

} // namespace almanova
