#pragma once

#include <QString>

namespace almanova {

// Rows of the calendar database as plain values, read by storage/ and shown by the month view. Every
// value is trimmed of the blanks around it.

// A day memo as the month marks it: its row id and its day ("YYYY-MM-DD" when the row is sound).
struct TMemoMark {
    QString Id;
    QString Day;
};

// A user festival: a month-day ("MM-DD") with a name, Gregorian when Type is "0", otherwise lunar.
struct TFestivalRow {
    QString Id; // F_ID: a festival keeps it through every change
    QString Name;
    QString Type;
    QString MonthDay;
};

} // namespace almanova
