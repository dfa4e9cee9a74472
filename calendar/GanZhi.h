#pragma once

#include "core/DateTime.h"

#include <QString>

namespace almanova {

// The sexagenary cycle of the almanac, each 干支 as its index 0 (甲子) to 59 (癸亥): stem index % 10,
// branch index % 12. Every function gives -1 outside 1900-01-01 to 2100-12-31 and for a value that is
// no date.

// The day's: one step a day, changing at midnight.
int DayGanZhi(TDateTime date);
// The month's: a new month begins on the day of each 节 (小寒, 立春, 惊蛰, ... 大雪), not at the lunar
// month; 寅 is the month from 立春.
int MonthGanZhi(TDateTime date);
// The year's as the almanac counts it: changing on the day of 立春. (The lunar year of the year line
// changes at 春节: GanZhiYear.)
int AlmanacYearGanZhi(TDateTime date);

// "甲子" to "癸亥"; empty for an index outside 0 to 59.
QString GanZhiName(int index);

namespace detail {
// The day's number counted from 1900-01-01 (0) for a day of the tables' range, from its Gregorian
// year and its day of year (0 on 1 January).
constexpr int RangeDayNumber(int year, int dayOfYear)
{
    // The leap years before `year` are 1904, 1908, ... (2100 is the last year and 1900 the first, both
    // common); for 1900 the quotient -1 / 4 is 0.
    return 365 * (year - 1900) + (year - 1901) / 4 + dayOfYear;
}
// 1900-01-01 was 甲戌 (10).
constexpr int CycleOfRangeDay(int number)
{
    return (number + 10) % 60;
}
} // namespace detail

} // namespace almanova
