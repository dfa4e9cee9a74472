/*
 * Keeps the month-day in the line edit's text alone: Interpreted reads it back with each number
 * clamped, and Show writes it. A text change reaches TextChanged, which emits only when the
 * month-day it reads as differs from FLastMonthDay. The end of editing and a change of kind go
 * through FinishEditing, which replaces a text that is not the month-day it reads as.
 */
#include "dialogs/MonthDayEdit.h"

#include <QDate>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace almanova {
namespace {

constexpr int DayStart = 3; // "MM-" comes before the day

QString MonthDayText(int month, int day)
{
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

// A number of the text, blanks left by deleting ignored; 0 when it holds no digit.
int NumberIn(QStringView part)
{
    int value = 0;
    for (const QChar c : part) {
        if (c.isDigit())
            value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

TMonthDayEdit::TMonthDayEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    // The mask keeps two digits, a hyphen and two digits, and makes typing overwrite.
    lineEdit()->setInputMask(QStringLiteral("99-99"));
    lineEdit()->installEventFilter(this);
    // Shown before textChanged is connected, so construction emits nothing and FLastMonthDay has
    // to be set by hand.
    Show({1, 1}, 0);
    FLastMonthDay = MonthDay();
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { FinishEditing(); });
}

int TMonthDayEdit::LastDay(int month) const
{
    // A leap year's Gregorian month lengths: a Gregorian festival on 02-29 comes in leap years.
    return FLunar ? 30 : QDate(2000, std::clamp(month, 1, 12), 1).daysInMonth();
}

TMonthDayEdit::TMonthDay TMonthDayEdit::Interpreted() const
{
    // displayText keeps the mask's blanks, so the day starts at index 3 even after deletions. The
    // month comes first because it bounds the day: a Gregorian "02-31" reads as 02-29, "00-00" as
    // 01-01.
    const QString text = lineEdit()->displayText();
    const int month = std::clamp(NumberIn(QStringView(text).left(2)), 1, 12);
    const int day = std::clamp(NumberIn(QStringView(text).mid(DayStart)), 1, LastDay(month));
    return {month, day};
}

QString TMonthDayEdit::MonthDay() const
{
    const TMonthDay value = Interpreted();
    return MonthDayText(value.Month, value.Day);
}

bool TMonthDayEdit::SetMonthDay(const QString& monthDay)
{
    if (monthDay.size() != 5 || monthDay[2] != u'-'
        || !std::all_of(monthDay.begin(), monthDay.end(), [](QChar c) { return c == u'-' || (c >= u'0' && c <= u'9'); }))
        return false;
    const int month = monthDay.left(2).toInt();
    const int day = monthDay.mid(DayStart).toInt();
    // Stray hyphens pass the character test but fail here: "-1" converts to -1 and "1-" to 0.
    if (month < 1 || month > 12 || day < 1 || day > LastDay(month))
        return false;
    SetMonthDay(month, day);
    return true;
}

void TMonthDayEdit::SetMonthDay(int month, int day)
{
    month = std::clamp(month, 1, 12);
    Show({month, std::clamp(day, 1, LastDay(month))}, 0);
}

void TMonthDayEdit::SetLunar(bool lunar)
{
    if (FLunar == lunar)
        return;
    FLunar = lunar;
    // FLunar must already be set, since this rereads the text by the new kind: 01-31 turned lunar
    // becomes 01-30 and is reported through Corrected.
    FinishEditing();
}

void TMonthDayEdit::Show(TMonthDay value, int cursor)
{
    lineEdit()->setText(MonthDayText(value.Month, value.Day));
    // setText moves the cursor to the end, so it is placed afterwards.
    lineEdit()->setCursorPosition(cursor);
}

void TMonthDayEdit::TextChanged()
{
    const QString monthDay = MonthDay();
    if (monthDay != FLastMonthDay) {
        FLastMonthDay = monthDay;
        emit MonthDayChanged(monthDay);
    }
}

void TMonthDayEdit::FinishEditing()
{
    const QString typed = lineEdit()->displayText();
    const QString shown = MonthDay();
    if (typed == shown)
        return;
    Show(Interpreted(), lineEdit()->cursorPosition());
    emit Corrected(typed, shown);
}

void TMonthDayEdit::stepBy(int steps)
{
    const int cursor = lineEdit()->cursorPosition() < DayStart ? 0 : DayStart;
    TMonthDay value = Interpreted();
    if (cursor == 0)
        value.Month = std::clamp(value.Month + steps, 1, 12);
    else
        value.Day += steps;
    // Nothing wraps or carries: a Gregorian 03-31 stepped down a month becomes 02-29, and stepping
    // up again gives 03-29.
    value.Day = std::clamp(value.Day, 1, LastDay(value.Month));
    Show(value, cursor);
}

QAbstractSpinBox::StepEnabled TMonthDayEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

bool TMonthDayEdit::eventFilter(QObject* watched, QEvent* event)
{
    // After the line edit has placed the cursor where the click was: the start of that number.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText()) {
        // A release that ends a drag is excluded above, because setting the cursor would drop the
        // selection.
        const int position = lineEdit()->cursorPosition();
        lineEdit()->setCursorPosition(position >= DayStart && position < 5 ? DayStart : 0);
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

} // namespace almanova
