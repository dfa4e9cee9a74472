#pragma once

#include <QDate>
#include <QObject>
#include <QRectF>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace almanova {

// The day a key leads to from the day the keyboard stands on: the arrows a day or a week (across
// month edges), Page Up/Down a month, with Shift a year (the day of the month kept where the month
// has it, else its last day), Home today. Nothing for any other key.
std::optional<QDate> KeyTarget(int key, Qt::KeyboardModifiers modifiers, const QDate& from, const QDate& today);

// The keyboard and the wheel on the calendar, turned into requests. The calendar takes the focus only
// when clicked, so nothing is taken from other programs at start; while it has the focus the keys act.
// The wheel over the calendar steps the month, one step a notch.
class TCalendarKeys : public QObject {
    Q_OBJECT

public:
    // at: the day the keyboard stands on (the selected day, else the first of the month shown); null
    // while there is no month.
    TCalendarKeys(QWidget& calendar, std::function<std::optional<QDate>()> at);

    // The mark around the cell the keyboard stands on, drawn over the painted month while the calendar
    // has the focus.
    static void PaintFocusMark(QPainter& painter, const QRectF& cell);

signals:
    // Select the day; another month is shown first.
    void DayRequested(const QDate& day);
    // Enter or Space: the memo of the day the keyboard stands on.
    void MemoRequested();
    // Escape: the open panel closes.
    void CloseRequested();
    // Ctrl+G: the picker that goes to any month.
    void PickerRequested();
    // The menu key or Shift+F10: the context menu.
    void MenuRequested();
    // The wheel: so many months on (negative: back).
    void MonthsRequested(int months);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FCalendar;
    std::function<std::optional<QDate>()> FAt;
    int FWheel = 0; // the part of a notch not yet turned into a month
};

} // namespace almanova
