#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace almanova {

// Lets clicks on the see-through parts of a top-level window fall through to what lies beneath:
// only the visible child widgets of the window take mouse input. Follows the children as they show,
// hide, move and resize, and sets the shape again on every new native window of the top-level one.
class TClickThrough : public QObject {
    Q_OBJECT

public:
    explicit TClickThrough(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* child);
    void Apply();

    QWidget& FWindow;
    QTimer FPending; // coalesces the changes of one event loop turn
};

} // namespace almanova
