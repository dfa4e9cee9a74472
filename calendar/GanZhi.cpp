#include "calendar/GanZhi.h"

#include "calendar/RangeDay.h"
#include "calendar/SolarTerm.h"

#include <array>

namespace almanova {
namespace {

constexpr QStringView HeavenlyStems = u"甲乙丙丁戊己庚辛壬癸";
constexpr QStringView EarthlyBranches = u"子丑寅卯辰巳午未申酉戌亥";

using detail::TMonthDay;

std::optional<TMonthDay> MonthDayOf(TDateTime date)
{
    const auto yearDay = detail::RangeDayOf(date);
    if (!yearDay)
        return std::nullopt;
    return detail::MonthDayOf(*yearDay);
}

// Whether the day lies on or after the 节 of its Gregorian month (term 2 * (month - 1)).
bool FromMonthsJie(const TMonthDay& d)
{
    return d.Day >= SolarTermDay(d.Year, 2 * (d.Month - 1));
}

constexpr int Cycle(int n)
{
    return (n % 60 + 60) % 60;
}

} // namespace

int DayGanZhi(TDateTime date)
{
    const auto yearDay = detail::RangeDayOf(date);
    if (!yearDay)
        return -1;
    return detail::CycleOfRangeDay(detail::RangeDayNumber(yearDay->Year, yearDay->Day));
}

int MonthGanZhi(TDateTime date)
{
    const auto d = MonthDayOf(date);
    if (!d)
        return -1;
    // Months counted from the 寅 month of 1900 (戊寅, 14): the 节 of February (立春) opens 寅, that of
    // March 卯, ... that of January the year before's 丑.
    const int months = (d->Year - 1900) * 12 + d->Month - (FromMonthsJie(*d) ? 2 : 3);
    return Cycle(14 + months);
}

int AlmanacYearGanZhi(TDateTime date)
{
    const auto d = MonthDayOf(date);
    if (!d)
        return -1;
    const bool beforeLiChun = d->Month == 1 || (d->Month == 2 && !FromMonthsJie(*d));
    return Cycle(d->Year - (beforeLiChun ? 1 : 0) - 1984); // 1984 was 甲子
}

QString GanZhiName(int index)
{
    // Built once: a copy of a shared text costs no allocation.
    static const std::array<QString, 60> names = [] {
        std::array<QString, 60> all;
        for (int i = 0; i < 60; ++i) {
            const QChar text[2] = {HeavenlyStems[i % 10], EarthlyBranches[i % 12]};
            all[static_cast<std::size_t>(i)] = QString(text, 2);
        }
        return all;
    }();
    if (index < 0 || index >= 60)
        return {};
    return names[static_cast<std::size_t>(index)];
}

} // namespace almanova
