#pragma once

#include <QDate>
#include <QObject>
#include <functional>

class QWidget;

namespace almanova {

class TDateGrid;

// What assistive technology sees of the painted calendar: a table with one cell per day of the month
// shown (row = week row, column = weekday column), each named as the day is said (DaySpokenName), the
// selected day selected and, while the calendar has the focus, focused. Lives as a child of the calendar.
class TCalendarAccess : public QObject {
    Q_OBJECT

public:
    // grid: the month on display, null while there is none.
    TCalendarAccess(QWidget& calendar, std::function<const TDateGrid*()> grid);

    // Tells assistive technology what changed since the last call: a new month (the table's cells are
    // new) and the selected day (selection, and focus while the calendar has it). Call after every change
    // of the month or the selection.
    void Update();

    QWidget& Calendar() const { return FCalendar; }
    const TDateGrid* Grid() const { return FGrid ? FGrid() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SayFocus();

    QWidget& FCalendar;
    std::function<const TDateGrid*()> FGrid;
    QDate FMonth;
    int FSelected = -1;
};

} // namespace almanova
