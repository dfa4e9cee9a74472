/*
 * Looks solar terms up in per-year tables. A date is split into year, month and day, its half of
 * the month picks the one term that could fall there, and the table's day for that term confirms
 * or rejects it. The name and the moment text build on that index.
 */
#include "calendar/SolarTerm.h"

#include "calendar/LunarTables.h"
#include "calendar/RangeDay.h"

#include <array>

namespace almanova {
namespace {

// The tables share one year offset as their index, so a single check against FirstYear and
// LastYear covers them only while their sizes agree.
static_assert(tables::SolarTermTable.size() == tables::LunarYearTable.size());
static_assert(tables::SolarTermMinuteTable.size() == tables::LunarYearTable.size());

int TermOfDay(const detail::TYearDay& yearDay)
{
    const detail::TMonthDay day = detail::MonthDayOf(yearDay);
    // Each month holds two terms, the first before the 15th and the second after it.
    const int term = 2 * (day.Month - 1) + (day.Day >= 15 ? 1 : 0);
    // For 22 December the candidate is 2 * 11 + 1 = 23, 冬至.
    return day.Day == SolarTermDay(yearDay.Year, term) ? term : -1;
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
    // Each term has two bits in the entry, term 0 the lowest, holding the 0 to 3 days to add to
    // the term's first possible day.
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
    // A term was found, so the year is within the tables and the lookup passes its range check. A
    // minute of 290 gives 290 / 60 = 4 and 290 % 60 = 50, shown as 04:50.
    const int minute = SolarTermMinute(day.year(), term);
    return QStringLiteral("%1 %2月%3日 %4:%5")
        .arg(TermNames[static_cast<std::size_t>(term)])
        .arg(day.month())
        .arg(day.day())
        .arg(minute / 60, 2, 10, QChar(u'0'))
        .arg(minute % 60, 2, 10, QChar(u'0'));
}

} // namespace almanova
