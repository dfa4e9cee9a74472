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

} // namespace almanova::detail
