#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace almanova {

// A point in time as a day count: whole days since 1899-12-30, the fraction is the time of day.
// Stored dates and the calendar engine speak this type; calendar arithmetic goes through QDate.
using TDateTime = double;

// The date part (the whole days, truncated toward zero). Invalid only for values QDate cannot hold.
QDate DateOf(TDateTime value);
// The time of day, from the magnitude of the fraction (as for days before 1899-12-30), to the millisecond.
QTime TimeOf(TDateTime value);

TDateTime EncodeDate(const QDate& date);
TDateTime EncodeDateTime(const QDate& date, const QTime& time);
TDateTime EncodeDateTime(const QDateTime& dateTime);

} // namespace almanova
