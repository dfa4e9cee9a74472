/*
 * Turns mouse releases and key presses on a widget into calls of a stored callback, by means of an
 * event filter that OnLeftClick creates as the widget's child.
 */
#include "platform/LeftClick.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace almanova {
namespace {

class TLeftClickFilter final : public QObject {
public:
    TLeftClickFilter(QWidget& widget, std::function<void()> onClick)
        : QObject(&widget)
        , FWidget(widget)
        , FOnClick(std::move(onClick))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FWidget && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it, so the position, in the widget's own coordinates, has to be checked.
            if (mouse->button() == Qt::LeftButton && FWidget.rect().contains(mouse->position().toPoint()))
                FOnClick();
        }
        if (watched == &FWidget && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                FOnClick();
                // The key is consumed here, so the widget does not act on it as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& FWidget;
    std::function<void()> FOnClick;
};

} // namespace

void OnLeftClick(QWidget& widget, std::function<void()> onClick) { new TLeftClickFilter(widget, std::move(onClick)); }

} // namespace almanova
