/*
 * Turns key presses and wheel turns on the calendar into signals, without changing the month or
 * the selection itself. An event filter on the widget sees them first; FAt supplies the day to
 * start from and KeyTarget computes the day to go to. Keys it has no use for return false and go
 * on to the widget.
 */
#include "mainwindow/CalendarKeys.h"

#include "core/Clock.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace almanova {
namespace {
constexpr int Notch = 120; // QWheelEvent's eighths of a degree in one notch
}

std::optional<QDate> KeyTarget(int key, Qt::KeyboardModifiers modifiers, const QDate& from, const QDate& today)
{
    // Shift matters for the Page keys alone; the arrows and Home ignore it.
    const bool years = modifiers.testFlag(Qt::ShiftModifier);
    switch (key) {
    case Qt::Key_Left:
        return from.addDays(-1);
    case Qt::Key_Right:
        return from.addDays(1);
    case Qt::Key_Up:
        return from.addDays(-7);
    case Qt::Key_Down:
        return from.addDays(7);
    case Qt::Key_PageUp:
        return years ? from.addYears(-1) : from.addMonths(-1);
    case Qt::Key_PageDown:
        return years ? from.addYears(1) : from.addMonths(1);
    case Qt::Key_Home:
        return today;
    default:
        return std::nullopt;
    }
}

TCalendarKeys::TCalendarKeys(QWidget& calendar, std::function<std::optional<QDate>()> at)
    : QObject(&calendar)
    , FCalendar(calendar)
    , FAt(std::move(at))
{
    calendar.setFocusPolicy(Qt::ClickFocus);
    calendar.installEventFilter(this);
}

void TCalendarKeys::PaintFocusMark(QPainter& painter, const QRectF& cell)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0x1E, 0x5A, 0xC8), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Drawn one pixel inside the cell: half of the 1.5 pen reaches 0.75 outwards, so the dashes
    // stay within it.
    painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 3, 3);
}

bool TCalendarKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &FCalendar)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        FCalendar.update(); // the focus mark comes or goes
        return false;
    case QEvent::Wheel: {
        FWheel += static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Fine-grained wheels send parts of a notch, so the rest is carried over. Turns of 50 and
        // 80 add up to 130: one notch, 10 kept. Division cuts towards zero, so -130 gives -1 and
        // keeps -10.
        const int notches = FWheel / Notch;
        FWheel -= notches * Notch;
        if (notches != 0)
            emit MonthsRequested(-notches); // turned towards the user: the months ahead
        return true;
    }
    case QEvent::KeyPress: {
        const auto* press = static_cast<QKeyEvent*>(event);
        // The keys down to Escape need no starting day, so they are handled before FAt is asked
        // and work without a month too.
        if (press->key() == Qt::Key_G && press->modifiers().testFlag(Qt::ControlModifier)) {
            emit PickerRequested();
            return true;
        }
        if (press->key() == Qt::Key_Menu || (press->key() == Qt::Key_F10 && press->modifiers().testFlag(Qt::ShiftModifier))) {
            emit MenuRequested();
            return true;
        }
        switch (press->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit MemoRequested();
            return true;
        case Qt::Key_Escape:
            emit CloseRequested();
            return true;
        default:
            break;
        }
        const std::optional<QDate> from = FAt ? FAt() : std::nullopt;
        if (!from)
            return false;
        const std::optional<QDate> to = KeyTarget(press->key(), press->modifiers(), *from, CurrentDate());
        if (!to)
            return false;
        // A step past the dates QDate can hold gives an invalid day: the key is used up, but
        // nothing is requested.
        if (to->isValid())
            emit DayRequested(*to);
        return true;
    }
    default:
        return false;
    }
}

} // namespace almanova
