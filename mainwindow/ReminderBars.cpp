/*
 * Shows today's reminders as bars that slide in below the calendar, and removes a bar when it is
 * clicked. The timer leads to ShowReminders, which clears the old bars, gathers the texts and adds
 * one row per text that fits. FRows is the shared state: a row's index is its slot, so a removal
 * is followed by ShiftRowsUp. Each bar has a single animation, retargeted for sliding, moving up
 * and spinning, and the property it drives tells whether the bar is leaving.
 */
#include "mainwindow/ReminderBars.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Text.h"
#include "platform/AccessibleRole.h"
#include "platform/Controls.h"
#include "platform/LeftClick.h"
#include "platform/Shape.h"
#include "storage/MemoStore.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace almanova {
namespace {

// Names of the properties that the animation drives on the bar; they must match what TShape
// declares, as Qt looks them up by name at run time.
const QByteArray Slide = QByteArrayLiteral("PositionY");
// Also serves as the mark of a bar on its way out, see Spinning.
const QByteArray Spin = QByteArrayLiteral("RotationAngle");

constexpr int BarLeft = 5;
constexpr int BarHeight = 35;
constexpr int SlotPitch = 45; // the bar and 10 pixels of space
constexpr int TextMargin = 5;
constexpr quint32 NumberBound = 100000;

// Empty once trimmed, without making the trimmed copy.
bool IsBlank(const QString& text)
{
    // Counts each character up to code 32 as blank, control characters included. An empty text is
    // blank too, as all_of holds for an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

// No separate flag is kept: once a click has set the animation to the rotation, the row counts as
// leaving until it is released.
bool Spinning(const TRow& row) { return row.FA->propertyName() == Spin; }

// "今天 春节 放假", "今天 调休上班"; empty for an ordinary day.
QString HolidayReminder(const THolidayInfo& info)
{
    // The name of the holiday appears only for a day off; a working weekend has a fixed text. An
    // empty result is dropped by the blank check in ShowReminders.
    switch (info.Mark) {
    case THolidayMark::OffDay:
        return QStringLiteral("今天 ") + info.Name + QStringLiteral(" 放假");
    case THolidayMark::WorkingWeekend:
        return QStringLiteral("今天 调休上班");
    case THolidayMark::None:
        break;
    }
    return {};
}

} // namespace

TReminderBars::TReminderBars(TSqlLiteDB& db, QWidget& window, TDaySource days)
    : QObject(&window)
    , FDb(db)
    , FWindow(window)
    , FDays(std::move(days))
    , FDraw([](quint32 bound) { return QRandomGenerator::global()->bounded(bound); })
{
    FTimer.setInterval(6000);
    connect(&FTimer, &QTimer::timeout, this, &TReminderBars::Timer_MsgTimer);
}

void TReminderBars::Start()
{
    // Set again because RestartReminderTimer may have left the interval at one second.
    FTimer.setInterval(6000);
    FTimer.start();
}

// The first slot is a full pitch below the calendar. With a calendar 300 high, slot 0 is at 345
// and slot 1 at 390.
int TReminderBars::SlotY(qsizetype i) const { return FCalendarHeight + SlotPitch * static_cast<int>(i + 1); }

void TReminderBars::ClearReminders()
{
    FTimer.stop();
    // The rows are released before the list is emptied, as the list holds the pointers needed to
    // take the bars off the window.
    for (qsizetype i = FRows.Count() - 1; i >= 0; --i)
        ReleaseRow(FRows.GetItem(i));
    FRows.Clear();
    FMoreText = nullptr;
}

void TReminderBars::RestartReminderTimer(const QDate& selected)
{
    // An invalid date means that no day is selected. In that case, and for a day other than today,
    // a timer already running is left as it is.
    if (!selected.isValid() || selected != CurrentDate())
        return;
    FTimer.stop();
    FTimer.setInterval(1000);
    FTimer.start();
}

void TReminderBars::Timer_MsgTimer()
{
    // The timer repeats by itself; stopping it here makes it fire once per start.
    FTimer.stop();
    ShowReminders(CurrentDate().day());
}

void TReminderBars::ShowReminders(int day)
{
    // Runs before the checks below, so the old bars go even when the month on display does not
    // hold today.
    ClearReminders();
    const std::optional<TReminderDay> cell = FDays ? FDays(day) : std::nullopt;
    // The day number alone is not enough: with another month on display, day 15 is a different
    // date, and the full comparison turns it away.
    if (!cell || cell->Date != CurrentDate())
        return;
    const QDate date = cell->Date;
    // One pass over the lines that make bars: the first that fit are kept, the rest only counted.
    const qsizetype room = SlotsOnScreen();
    QStringList texts;
    qsizetype total = 0;
    // Texts beyond the room are counted but not stored, so texts holds the smaller of room and
    // total. That keeps the index in the loop below within range.
    const auto take = [&](const QString& text) {
        if (IsBlank(text))
            return;
        if (texts.size() < room)
            texts.append(text);
        ++total;
    };
    // The order of these calls is the order of the bars from the top, and it also decides which
    // lines give way when room is short.
    take(cell->Weather);
    take(HolidayReminder(cell->Holiday));
    take(cell->Festival);
    for (const QString& line : ReadMemoLines(date))
        take(line);
    // When not all fit, one slot is given up for the summary bar. With room for 5 and 8 lines, 4
    // are shown and the last bar says 4 more; with exactly 5 lines all 5 are shown.
    const qsizetype shown = total <= room ? total : std::max<qsizetype>(room - 1, 0);
    for (qsizetype i = 0; i < shown; ++i)
        AddReminderRow(texts[i]);
    if (shown < total && room > 0) {
        AddReminderRow(QStringLiteral("还有 %1 条…").arg(total - shown));
        // The bar just added is the last row. Its label is remembered so that a click on it opens
        // the memo instead of spinning the bar.
        FMoreText = FRows.GetItem(FRows.Count() - 1).Txt;
        FMoreDay = date;
    }
}

qsizetype TReminderBars::SlotsOnScreen() const
{
    // Example: a window 600 high with a calendar of 300 leaves 600 - 300 - 35 = 265, and 265 / 45
    // gives 5 bars. The fifth is at 525 and ends at 560; a sixth would end at 605, outside the
    // window. A small or negative remainder gives 0, so the count never goes below zero.
    const qsizetype below = FWindow.height() - FCalendarHeight - BarHeight;
    return below < SlotPitch ? 0 : below / SlotPitch;
}

QStringList TReminderBars::ReadMemoLines(const QDate& day) const
{
    // No stored memo gives an empty list, the same as a memo without lines to show.
    const std::optional<QString> memo = StoredMemo(FDb, TMemoKind::Day, DayKey(day)).Text;
    if (!memo)
        return {};
    QStringList lines = SplitMemoLines(Trim(*memo));
    lines.removeIf([](const QString& line) { return line.endsWith(u'V'); });
    return lines;
}

void TReminderBars::AddReminderRow(const QString& text)
{
    if (Trim(text).isEmpty())
        return;
    // The number goes into the object names of both the rectangle and the label; ReminderRowClick
    // finds the row by the label's name, so it must be unique among the rows.
    const QString n = QString::number(UnusedNumber());
    TRow row;
    row.Rect = new TShape(&FWindow);
    row.Rect->setObjectName(QStringLiteral("Rect") + n);
    // Below the window's bottom edge, from where it slides in.
    row.Rect->setGeometry(BarLeft, FWindow.height(), FWindow.width() - 2 * BarLeft, BarHeight);
    row.Rect->SetOpacity(0.7);
    row.Rect->SetRadii(3, 3);
    row.Rect->SetFill(0xFF7FFF00); // chartreuse
    row.Rect->setCursor(Qt::PointingHandCursor);
    // Assistive technology says the bar as a notification as it comes.
    SetAccessibleRole(*row.Rect, QAccessible::Notification);
    row.Rect->setAccessibleName(text);

    QLabel* label = NewLabel(row.Rect, QStringLiteral("Txt") + n, text);
    label->setWordWrap(true);
    label->setGeometry(TextMargin, 0, row.Rect->width() - 2 * TextMargin, BarHeight);
    OnLeftClick(*label, [this, label] { ReminderRowClick(label); });
    row.Txt = label;

    // The rectangle is both the animated object and the parent, so the animation cannot outlive
    // the bar it moves.
    row.FA = new QPropertyAnimation(row.Rect, Slide, row.Rect);
    row.FA->setEasingCurve(QEasingCurve::InOutBack);
    row.Rect->show();
    QAccessibleEvent said(row.Rect, QAccessible::Alert);
    QAccessible::updateAccessibility(&said);
    // FRows.Count() is the new bar's index only while the row is not yet appended; after Append
    // the bar would head one slot too low.
    Retarget(*row.FA, Slide, FWindow.height(), SlotY(FRows.Count()), SlideDuration);
    FRows.Append(row);
}

void TReminderBars::ReminderRowClick(QObject* sender)
{
    // Checked first, so the summary bar stays in place when it is clicked.
    if (sender == FMoreText) {
        emit MemoRequested(FMoreDay);
        return;
    }
    const QString name = sender->objectName();
    for (qsizetype i = 0; i < FRows.Count(); ++i) {
        const TRow row = FRows.GetItem(i);
        if (row.Txt->objectName() != name)
            continue;
        if (Spinning(row))
            return; // already on its way out
        // A slide or a move up still running stops where the bar is; the bar spins there.
        Retarget(*row.FA, Spin, 0.0, 360.0, SpinDuration);
        // Connected only now, so the end of a slide removes nothing. The animation itself is
        // passed on, not the index, since other bars may be removed while this one spins.
        connect(row.FA, &QAbstractAnimation::finished, this, [this, spin = row.FA] { RemoveReminderRow(spin); });
        return;
    }
}

void TReminderBars::RemoveReminderRow(QPropertyAnimation* finished)
{
    for (qsizetype k = 0; k < FRows.Count(); ++k) {
        const TRow row = FRows.GetItem(k);
        if (row.FA != finished)
            continue;
        // row is a copy and stays valid after Delete. Delete comes before ShiftRowsUp, so that
        // index k already means the bar that was below the removed one.
        ReleaseRow(row);
        FRows.Delete(k);
        ShiftRowsUp(k);
        return;
    }
}

// Every bar from k on moves from where it is now to the slot of its index; a bar that is spinning
// away stays where it is.
void TReminderBars::ShiftRowsUp(qsizetype k)
{
    // With rows 0 to 3 and row 1 removed, the old rows 2 and 3 are now 1 and 2 and move up by one
    // slot. Starting from the current y keeps a bar caught in mid-move from jumping.
    for (qsizetype i = k; i < FRows.Count(); ++i) {
        const TRow row = FRows.GetItem(i);
        if (!Spinning(row))
            Retarget(*row.FA, Slide, row.Rect->y(), SlotY(i), SlideDuration);
    }
}

void TReminderBars::ReleaseRow(const TRow& row)
{
    // Keeps FMoreText from pointing at a label that is about to be deleted.
    if (row.Txt == FMoreText)
        FMoreText = nullptr;
    row.Rect->hide();
    // Disconnected before the stop, so no end of this animation can reach RemoveReminderRow any
    // more.
    disconnect(row.FA, nullptr, this, nullptr);
    row.FA->stop();
    row.Txt->deleteLater();
    row.FA->deleteLater();
    row.Rect->deleteLater();
}

// The click finds its bar by name, so a number already on show is drawn again.
quint32 TReminderBars::UnusedNumber() const
{
    // Repeats until a number is free, so a source set with SetNumberDraw must sooner or later
    // return one that no bar on show uses.
    for (;;) {
        // The remainder keeps the number below the bound even when a replaced source ignores its
        // argument.
        const quint32 n = FDraw(NumberBound) % NumberBound;
        const QString name = QStringLiteral("Txt") + QString::number(n);
        bool used = false;
        for (qsizetype i = 0; i < FRows.Count() && !used; ++i)
            used = FRows.GetItem(i).Txt->objectName() == name;
        if (!used)
            return n;
    }
}

void TReminderBars::Retarget(QPropertyAnimation& animation, const QByteArray& property, const QVariant& from,
                             const QVariant& to, int duration)
{
    // Must come first: Qt refuses to change the property name of a running animation, and start()
    // does nothing on one that is already running.
    animation.stop();
    animation.setPropertyName(property);
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(duration);
    animation.start();
}

} // namespace almanova
