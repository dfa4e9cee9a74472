#pragma once

#include "holidays/HolidayStore.h"
#include "monthview/ArrayEx.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QPropertyAnimation;

namespace almanova {

class TShape;
class TSqlLiteDB;

// One reminder bar. The controls belong to the window (the rectangle is its child, the animation and
// the text are the rectangle's); the row only points at them.
struct TRow {
    QString Name;
    QString Value;
    qint32 stat = 0;
    qint32 index = 0;
    TShape* Rect = nullptr;
    QPropertyAnimation* FA = nullptr; // the bar's one animation: slide in, move up, spin
    QLabel* Txt = nullptr;
};

// What a day of the month on display says, for its bars.
struct TReminderDay {
    QDate Date;
    QString Weather;
    THolidayInfo Holiday; // a day off or a working weekend, as the calendar marks it
    QString Festival;     // the user festival's name
};

// Today's reminders: a few seconds after start-up, the weather, the day off or working weekend, the
// festival and the memo lines of today slide in as bars under the calendar. A click spins a bar away
// and the bars below it close the gap. The bars are always today's: a month on display that does not
// hold today gives none. They fill at most the window below the calendar: when more lines are due than
// slots fit, the last slot holds one bar "还有 N 条…" for the rest, and a click on it asks for today's
// memo.
class TReminderBars : public QObject {
    Q_OBJECT

public:
    // Draws a number from 0 to bound - 1.
    using TNumberDraw = std::function<quint32(quint32 bound)>;

    // The day with that number of the month on display; none when the month has no such day or there
    // is no month.
    using TDaySource = std::function<std::optional<TReminderDay>(int day)>;

    // The bars are children of window; the database must outlive them.
    TReminderBars(TSqlLiteDB& db, QWidget& window, TDaySource days);

    // The height of the calendar the bars stand below.
    void SetCalendarHeight(int calendarHeight) { FCalendarHeight = calendarHeight; }
    // The bars come in 6 s from now.
    void Start();
    // Stops the timer and takes every bar off the window.
    void ClearReminders();
    // Brings the bars back a second later when the selected day (invalid: none) is today.
    void RestartReminderTimer(const QDate& selected);
    void Timer_MsgTimer();
    // Builds the bars of the day with that number of the month on display, when it is today.
    void ShowReminders(int day);
    // The clicked bar (sender: its text) spins once and is then removed.
    void ReminderRowClick(QObject* sender);

    // The bars from the top, element i in slot i.
    const TArrayEx<TRow>& ReminderRows() const { return FRows; }
    // The vertical position of the i-th bar from the top, in the window.
    int SlotY(qsizetype i) const;
    // Replaces the random source of the bar numbers (tests force repeats with it).
    void SetNumberDraw(TNumberDraw draw) { FDraw = std::move(draw); }

    static constexpr int SlideDuration = 1200; // ms, slide in and move up
    static constexpr int SpinDuration = 1000;  // ms

    // One shot per enabling: 6 s after show, 1 s after the memo or the settings panel closes while
    // today is selected.
    const QTimer& Timer_Msg() const { return FTimer; }

signals:
    // The bar for the lines that did not fit was clicked: the memo of that day should open.
    void MemoRequested(const QDate& day);

private:
    // The stored memo lines of the day, without the lines that end in a capital "V".
    QStringList ReadMemoLines(const QDate& day) const;
    void AddReminderRow(const QString& text);
    // How many bars end inside the window.
    qsizetype SlotsOnScreen() const;
    void RemoveReminderRow(QPropertyAnimation* finished);
    void ShiftRowsUp(qsizetype k);
    // Takes the bar off the window at once; its objects go once control is back in the event loop,
    // so an animation that is notifying its end is never freed under its own feet.
    void ReleaseRow(const TRow& row);
    quint32 UnusedNumber() const;
    static void Retarget(QPropertyAnimation& animation, const QByteArray& property, const QVariant& from,
                         const QVariant& to, int duration);

    TSqlLiteDB& FDb;
    QWidget& FWindow;
    TDaySource FDays;
    int FCalendarHeight = 0;
    QTimer FTimer;
    TArrayEx<TRow> FRows;
    TNumberDraw FDraw;
    // The text of the bar for the rest, while there is one, and the day it stands for.
    const QLabel* FMoreText = nullptr;
    QDate FMoreDay;
};

} // namespace almanova
