#pragma once

#include "calendar/Lunar.h"
#include "core/DateTime.h"

#include <algorithm>
#include <optional>

namespace almanova::detail {

// A day of the calendar tables' range as its Gregorian year and day of year.
struct TYearDay {
    int Year;
    int Day; // 0 on 1 January
};

constexpr bool IsGregorianLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The day of year (0 on 1 January) of 31 December.
constexpr int LastDayOfYear(int year)
{
    return IsGregorianLeapYear(year) ? 365 : 364;
}

// From 1901 to 2099 every fourth year is a leap year (1904 ... 2096, 2000 included), so a day splits
// into year and day of year by four-year cycles; 2100, a common year, ends the last cycle, which then
// simply has no 366th day, and 1900, also common, comes before them. This keeps QDate's comparatively slow date splitting out of
// lookups that the month view runs many times per repaint.
constexpr qint64 FirstRangeJulianDay = 2415021; // 1900-01-01
constexpr int FirstYearDays = 365;
constexpr int CycleDays = 4 * 365 + 1;
constexpr int RangeDays = FirstYearDays + 200 * 365 + 49; // to 2100-12-31

static_assert(FirstLunarYear == 1900 && LastLunarYear == 2100);

constexpr TYearDay SplitRangeDay(int index)
{
    if (index < FirstYearDays)
        return {FirstLunarYear, index};
    const int fromCycles = index - FirstYearDays;
    const int inCycle = fromCycles % CycleDays;
    const int yearInCycle = std::min(inCycle / 365, 3); // the fourth year may hold a 366th day
    return {FirstLunarYear + 1 + 4 * (fromCycles / CycleDays) + yearInCycle, inCycle - 365 * yearInCycle};
}

// The year and day of year of the date part; nothing outside 1900-01-01 to 2100-12-31 or for a value
// that is no date.
inline std::optional<TYearDay> RangeDayOf(TDateTime date)
{
    const QDate day = DateOf(date);
    if (!day.isValid())
        return std::nullopt;
    const qint64 index = day.toJulianDay() - FirstRangeJulianDay;
    if (index < 0 || index >= RangeDays)
        return std::nullopt;
    return SplitRangeDay(static_cast<int>(index));
}

// The Gregorian month (1 to 12) and day of a day of the range, without QDate's date splitting.
struct TMonthDay {
    int Year;
    int Month;
    int Day;
};

constexpr TMonthDay MonthDayOf(const TYearDay& yearDay)
{
    // Day of year (0 on 1 January) on which each month starts, for a common and a leap year; the 13th
    // entry closes December.
    constexpr int Starts[2][13] = {
        {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
        {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
    };
    const auto& starts = Starts[IsGregorianLeapYear(yearDay.Year) ? 1 : 0];
    // No month is longer than 31 days, so day / 32 is the month or the one before it.
    int month = yearDay.Day >> 5;
    month += yearDay.Day >= starts[month + 1] ? 1 : 0;
    return {yearDay.Year, month + 1, yearDay.Day - starts[month] + 1};
}

} // namespace almanova::detail
