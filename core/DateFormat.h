#pragma once

#include "core/DateTime.h"

#include <QString>
#include <optional>

namespace almanova {

// The process date and time formats: dates "yyyy-mm-dd", times "hh:nn:ss" (24-hour clock). They are
// fixed, never the user's regional formats, because every stored date and log stamp rests on them.

// "yyyy-mm-dd hh:nn:ss"; a value exactly at midnight gives the date alone.
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(const QDateTime& value);

// Reads "yyyy-mm-dd" (the date at midnight) or "yyyy-mm-dd hh:nn:ss"; surrounding blanks are ignored.
std::optional<TDateTime> StrToDateTime(const QString& text);

// Explicit patterns with literal separators, independent of the process formats.
QString DayKey(const QDate& date);       // "YYYY-MM-DD"
QString MonthKey(const QDate& date);     // "YYYY-MM"
QString YearKey(const QDate& date);      // "yyyy"
QString MonthDayKey(const QDate& date);  // "MM-DD"

} // namespace almanova
