#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace almanova {

// Moves a top-level window with the mouse. Where the window manager offers a system move it runs the
// move; otherwise the window follows the mouse by hand until the button is released. Finished comes
// once, when the move is over (also for a press without movement).
class TWindowDrag : public QObject {
    Q_OBJECT

public:
    explicit TWindowDrag(QWidget& window);

    // A press on source (a child of the window, or the window); the drag starts from where the
    // pointer is now.
    void Start(QWidget& source);

    bool Active() const { return FSource || FSystemMove.isActive(); }

signals:
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish();

    QWidget& FWindow;
    QPointer<QWidget> FSource;   // the widget a manual drag listens to
    QPoint FGrabOffset;          // the press relative to the window's top-left
    QTimer FSystemMove;          // polls the pointer while the window manager moves the window
};

} // namespace almanova
