#pragma once

#include "core/DateTime.h"

namespace almanova {

// The Gregorian years the lunar conversion covers.
constexpr int FirstLunarYear = 1900;
constexpr int LastLunarYear = 2100;

// The 1-based day within the Gregorian year of the date part (1 to 366); 0 for a value that is no date.
int DayOfYear(TDateTime date);

// The packed lunar value of the date part: month * 100 + day, negated for a day of a leap month
// (-401 is day 1 of the leap 4th month); 0 outside 1900-01-01 to 2100-12-31 and for a value that is no date.
int SolarToLunar(TDateTime date);

// A packed lunar value taken apart; 0 gives month 0, day 0.
struct TLunarDate {
    int Month = 0;
    int Day = 0;
    bool Leap = false;
};

constexpr TLunarDate DecodeLunar(int packed)
{
    // Through unsigned so that no int, however large, overflows on negation.
    const unsigned magnitude = packed < 0 ? 0u - static_cast<unsigned>(packed) : static_cast<unsigned>(packed);
    return {static_cast<int>(magnitude / 100), static_cast<int>(magnitude % 100), packed < 0};
}

} // namespace almanova
