#pragma once

#include <QLatin1String>

namespace almanova {

// Where the yearly holiday files come from: "<source><year>.json". An empty value turns fetching off.
inline constexpr QLatin1String kHolidaySection("Holiday");
inline constexpr QLatin1String kHolidaySourceKey("Source");
inline constexpr QLatin1String kDefaultHolidaySource("https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/");

// In section "Main": the day-off / working-weekend marks on or off, and the first column of the week
// ("0" Sunday, "1" Monday).
inline constexpr QLatin1String kMainSection("Main");
inline constexpr QLatin1String kHolidayMarksKey("Holidays");
inline constexpr QLatin1String kDefaultHolidayMarks("True");
inline constexpr QLatin1String kFirstDayKey("FirstDay");
inline constexpr QLatin1String kDefaultFirstDay("0");

} // namespace almanova
