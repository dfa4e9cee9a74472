#include "calendar/Lunar.h"

#include "calendar/LunarTables.h"
#include "calendar/RangeDay.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace almanova {
namespace {

using tables::LunarYearTable;
using detail::LastDayOfYear;

static_assert(tables::FirstYear == FirstLunarYear && tables::LastYear == LastLunarYear);
static_assert(LunarYearTable.size() == LastLunarYear - FirstLunarYear + 1);

constexpr int SlotCount = 16;

constexpr int Byte(std::uint32_t entry, int index)
{
    return static_cast<int>((entry >> (8 * (3 - index))) & 0xFF);
}

// What an entry says about its slots, worked out by the compiler: where each slot starts and which
// month it holds. Slot 0's leap flag is not in the entry; it is asked of the previous year at run time.
struct TYearSlots {
    // The day of year (0 on 1 January) of the day before the slot's first; negative for slot 0.
    std::array<std::int16_t, SlotCount> Start;
    std::array<std::int8_t, SlotCount> Month;  // negative for a leap month
};

constexpr TYearSlots BuildSlots(std::uint32_t entry)
{
    const unsigned lengths = static_cast<unsigned>(Byte(entry, 1) << 8 | Byte(entry, 2));
    const int leapAfter = Byte(entry, 3);
    TYearSlots layout{};
    int start = -(Byte(entry, 0) & 0x7F); // 1 January is the entry's lunar day of slot 0
    int month = (Byte(entry, 0) & 0x80) ? 12 : 11;
    for (int slot = 0; slot < SlotCount; ++slot) {
        layout.Start[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(start);
        layout.Month[static_cast<std::size_t>(slot)] = static_cast<std::int8_t>(month);
        start += (lengths >> (SlotCount - 1 - slot)) & 1u ? 30 : 29;
        // After the month named in byte 3 comes its leap repeat; after a leap month, the next number.
        if (month == leapAfter) {
            month = -leapAfter;
        } else {
            month = (month < 0 ? -month : month) + 1;
            if (month > 12)
                month = 1;
        }
    }
    return layout;
}

constexpr auto YearSlots = [] {
    std::array<TYearSlots, LunarYearTable.size()> years{};
    for (std::size_t i = 0; i < years.size(); ++i)
        years[i] = BuildSlots(LunarYearTable[i]);
    return years;
}();

// 1 January is lunar day 1 to 30 in every entry, so a year reaches at most slot 13 and the lookups
// below never leave the 16 slots.
static_assert(std::all_of(YearSlots.begin(), YearSlots.end(),
    [](const TYearSlots& year) { return year.Start[0] >= -30 && year.Start[0] <= -1; }));

constexpr int Pack(int month, int day)
{
    return month > 0 ? month * 100 + day : month * 100 - day;
}

// The packed lunar value of day `d` (0 on 1 January) of a year of the table.
int LunarOfDay(int year, int d)
{
    const TYearSlots& layout = YearSlots[static_cast<std::size_t>(year - FirstLunarYear)];
    // Counted from the first day of slot 0 (1 to 395), a day lies in slot (count - 1) / 30 or the one
    // after, since months have 29 or 30 days. Both are common, so the step is taken without a branch.
    const int count = d - layout.Start[0];
    std::size_t slot = static_cast<std::size_t>((count - 1) / 30);
    slot += static_cast<std::size_t>(d > layout.Start[slot + 1]);
    const int day = d - layout.Start[slot];
    const int month = layout.Month[slot];
    if (slot > 0)
        return Pack(month, day);
    // Slot 0 began in the previous year, whose last day tells whether it is a leap month.
    // 31 December never lies in slot 0, so this nests only once.
    const bool leap = year > FirstLunarYear && LunarOfDay(year - 1, LastDayOfYear(year - 1)) < 0;
    return Pack(leap ? -month : month, day);
}

} // namespace

int DayOfYear(TDateTime date)
{
    return DateOf(date).dayOfYear(); // 0 for an invalid date
}

int SolarToLunar(TDateTime date)
{
    const auto yearDay = detail::RangeDayOf(date);
    return yearDay ? LunarOfDay(yearDay->Year, yearDay->Day) : 0;
}

} // namespace almanova
