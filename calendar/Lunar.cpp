#include "calendar/Lunar.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace almanova {
namespace {

// One entry per Gregorian year from 1901, written as its four bytes, byte 0 in the high position.
// Each entry covers a run of up to 16 lunar months ("slots"); slot 0 holds 1 January.
//   byte 0: bit 7 set = slot 0 is month 12, clear = month 11; bits 0-6 = lunar day of 1 January
//   bytes 1-2: one bit per slot, slot 0 in the top bit; set = 30 days, clear = 29
//   byte 3: the month followed by a leap month of the same number, 0 for none
constexpr std::array<std::uint32_t, LastLunarYear - FirstLunarYear + 1> LunarYearTable = {
    0x0B52BA00, 0x16A95D00, 0x83A93705, 0x0E749B00, 0x1AB65500, 0x87B55504, 0x1155AA00, 0x1CA6B500, 0x8AA57502, 0x1452BA00, // 1901-1910
    0x81526E06, 0x0DE93700, 0x18749700, 0x86EA9605, 0x106D5500, 0x1A35AA00, 0x884B6A02, 0x13A56D00, 0x1ED26E07, 0x0BD25E00, // 1911-1920
    0x17E92E00, 0x84D92D05, 0x0FDA9500, 0x195B5200, 0x8756D404, 0x114ADA00, 0x1CA55D00, 0x89A4BD02, 0x15D25D00, 0x82B25B06, // 1921-1930
    0x0DB52B00, 0x18BA9500, 0x86B6A505, 0x1056B400, 0x1A4ADA00, 0x8749BA03, 0x13A4BB00, 0x1EB25B07, 0x0B725700, 0x16752B00, // 1931-1940
    0x846D2A06, 0x0FAD5500, 0x1955AA00, 0x86556C04, 0x12C97600, 0x1C64B700, 0x8AE4AE02, 0x15EA5600, 0x83DA5507, 0x0D5B2A00, // 1941-1950
    0x18AD5500, 0x85AAD505, 0x10536A00, 0x1BA96D00, 0x88A95D03, 0x13D4AE00, 0x81D4AB08, 0x0CBA5500, 0x165AAA00, 0x8356AA06, // 1951-1960
    0x0FAAD500, 0x1952DA00, 0x8652BA04, 0x11A95D00, 0x1DD49B00, 0x8A749B03, 0x15B65500, 0x82AD5507, 0x0D55AA00, 0x18A5B500, // 1961-1970
    0x85A57505, 0x0F52B600, 0x1B693700, 0x89E93704, 0x13749700, 0x81EA9608, 0x0C6D5200, 0x162DAA00, 0x834B6A06, 0x0EA56D00, // 1971-1980
    0x1AD26E00, 0x87D25E04, 0x12E92E00, 0x1DEC960A, 0x0BDA9500, 0x155B5200, 0x8256D206, 0x0C2ADA00,                         // 1981-1988
    // 1989 follows the official calendar: the new moon of 1989-08-02 00:06 Beijing time starts the 7th
    // month that day, so the 6th month has 30 days and the 7th 29.
    0x18A55D00,
    0x85A4BD05,                                                                                                             // 1990
    0x10D25D00, 0x1BD92D00, 0x89B52B03, 0x14BA9500, 0x81B59508, 0x0B56B200, 0x162ADA00, 0x8349B605, 0x0E64BB00, 0x19B25B00, // 1991-2000
    0x876A5704, 0x12752B00, 0x1DB69500, 0x8AAD5502, 0x1555AA00, 0x82556C07, 0x0DC97600, 0x1764B700, 0x86E4AE05, 0x11EA5600, // 2001-2010
    0x1B6D2A00, 0x885AAA04,                                                                                                 // 2011-2012
    // 2013 follows the official calendar: the new moon of 2013-06-08 23:56 Beijing time starts the 5th
    // month that day, so the 4th month has 29 days and the 5th 30.
    0x14AB5500,
    0x81AAD509, 0x0B52EA00, 0x16A96D00, 0x84A95D06, 0x0FD4AE00, 0x1AEA4D00, 0x87BA5504,                                     // 2014-2020
    0x125AAA00, 0x1DAB5500, 0x8AA6D502, 0x1452DA00, 0x8252BA06, 0x0DA93B00, 0x18B49B00, 0x85749B05, 0x11B54D00, 0x1CD6A900, // 2021-2030
    0x8835AA03, 0x13A5B500, 0x81A5750B, 0x0B52B600, 0x16693700, 0x84E92F06, 0x10F49700, 0x1A754B00, 0x876D5205, 0x112D6900, // 2031-2040
    0x1D95B500, 0x8AA56D02, 0x15D26E00, 0x82D25E07, 0x0EE92E00, 0x19EA9600, 0x86DA9505, 0x105B4A00, 0x1CAB6900, 0x882AD803, // 2041-2050
};

constexpr int SlotCount = 16;

// Within 1901 to 2050 every fourth year is a leap year (1904 ... 2048, 2000 included), so a day splits
// into year and day of year by four-year cycles. This keeps QDate's comparatively slow date splitting
// out of a conversion that the month view runs many times per repaint.
constexpr qint64 FirstJulianDay = 2415386; // 1901-01-01
constexpr int RangeDays = 150 * 365 + 37;  // to 2050-12-31
constexpr int CycleDays = 4 * 365 + 1;

struct TYearDay {
    int Year;
    int Day; // 0 on 1 January
};

constexpr TYearDay SplitDay(int index)
{
    const int inCycle = index % CycleDays;
    const int yearInCycle = std::min(inCycle / 365, 3); // the fourth year holds the 366th day
    return {FirstLunarYear + 4 * (index / CycleDays) + yearInCycle, inCycle - 365 * yearInCycle};
}

constexpr int LastDayOfYear(int year)
{
    return year % 4 == 0 ? 365 : 364;
}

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

// The packed lunar value of day `d` (0 on 1 January) of a year from 1901 to 2050.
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
    const QDate day = DateOf(date);
    if (!day.isValid())
        return 0;
    const qint64 index = day.toJulianDay() - FirstJulianDay;
    if (index < 0 || index >= RangeDays)
        return 0;
    const TYearDay yearDay = SplitDay(static_cast<int>(index));
    return LunarOfDay(yearDay.Year, yearDay.Day);
}

} // namespace almanova
