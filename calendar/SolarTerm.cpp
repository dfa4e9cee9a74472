#include "calendar/SolarTerm.h"

#include "calendar/LunarTables.h"
#include "calendar/RangeDay.h"

#include <array>

namespace almanova {
namespace {

static_assert(tables::SolarTermTable.size() == tables::LunarYearTable.size());
static_assert(tables::SolarTermMinuteTable.size() == tables::LunarYearTable.size());

// Day of year (0 on 1 January) on which each month starts, for a common and a leap year; the 13th
// entry closes December.
constexpr std::array<std::array<int, 13>, 2> MonthStarts = {{
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

int TermOfDay(const detail::TYearDay& yearDay)
{
    // Within the range the leap years are those divisible by 4, but for 1900 and 2100.
    const bool leapYear = (yearDay.Year & 3) == 0 && yearDay.Year != 1900 && yearDay.Year != 2100;
    const auto& starts = MonthStarts[leapYear ? 1 : 0];
    // No month is longer than 31 days, so day / 32 is the month or the one before it.
    std::size_t month = static_cast<std::size_t>(yearDay.Day >> 5);
    month += static_cast<std::size_t>(yearDay.Day >= starts[month + 1]);
    const int dayOfMonth = yearDay.Day - starts[month] + 1;
    // Each month holds two terms, the first before the 15th and the second after it.
    const int term = 2 * static_cast<int>(month) + (dayOfMonth >= 15 ? 1 : 0);
    return dayOfMonth == SolarTermDay(yearDay.Year, term) ? term : -1;
}

// Texts without an allocation or a reference count, so that a copy costs next to nothing.
const std::array<QString, SolarTermCount> TermNames = {
    QStringLiteral("小寒"), QStringLiteral("大寒"), QStringLiteral("立春"), QStringLiteral("雨水"),
    QStringLiteral("惊蛰"), QStringLiteral("春分"), QStringLiteral("清明"), QStringLiteral("谷雨"),
    QStringLiteral("立夏"), QStringLiteral("小满"), QStringLiteral("芒种"), QStringLiteral("夏至"),
    QStringLiteral("小暑"), QStringLiteral("大暑"), QStringLiteral("立秋"), QStringLiteral("处暑"),
    QStringLiteral("白露"), QStringLiteral("秋分"), QStringLiteral("寒露"), QStringLiteral("霜降"),
    QStringLiteral("立冬"), QStringLiteral("小雪"), QStringLiteral("大雪"), QStringLiteral("冬至"),
};

} // namespace

int SolarTermIndex(TDateTime date)
{
    const auto yearDay = detail::RangeDayOf(date);
    return yearDay ? TermOfDay(*yearDay) : -1;
}

QString SolarTermName(TDateTime date)
{
    const int term = SolarTermIndex(date);
    return term < 0 ? QString() : TermNames[static_cast<std::size_t>(term)];
}

int SolarTermDay(int year, int term)
{
    if (year < tables::FirstYear || year > tables::LastYear || term < 0 || term >= SolarTermCount)
        return 0;
    const std::uint64_t entry = tables::SolarTermTable[static_cast<std::size_t>(year - tables::FirstYear)];
    return tables::SolarTermFirstDay[static_cast<std::size_t>(term)] + static_cast<int>((entry >> (2 * term)) & 3u);
}

int SolarTermMinute(int year, int term)
{
    if (year < tables::FirstYear || year > tables::LastYear || term < 0 || term >= SolarTermCount)
        return -1;
    return tables::SolarTermMinuteTable[static_cast<std::size_t>(year - tables::FirstYear)][static_cast<std::size_t>(term)];
}

QString SolarTermMomentText(TDateTime date)
{
    const int term = SolarTermIndex(date);
    if (term < 0)
        return {};
    const QDate day = DateOf(date);
    const int minute = SolarTermMinute(day.year(), term);
    return QStringLiteral("%1 %2月%3日 %4:%5")
        .arg(TermNames[static_cast<std::size_t>(term)])
        .arg(day.month())
        .arg(day.day())
        .arg(minute / 60, 2, 10, QChar(u'0'))
        .arg(minute % 60, 2, 10, QChar(u'0'));
}

} // namespace almanova
