#pragma once

#include "core/DateTime.h"

#include <QString>

#include <string>
#include <vector>

namespace almanova::test {

// One day of lunar-javascript's almanac as tools/calendar/almanac.mjs wrote it: the year's 干支 (from
// 立春), the month's and the day's, 值神, 冲 ("(壬戌)狗"), 煞 ("南"), 宜 and 忌 (comma-separated), the
// 三伏/数九 count ("三九第4天"), the 梅雨 day ("入梅第2天", "出梅") and the solar term's moment ("冬至 04:50").
struct TReferenceDay {
    QString Year, Month, Day, DutyGod, Clash, Evil, Yi, Ji, Count, Plum, Moment;
};

constexpr int ReferenceDays = 73414; // 1900-01-01 to 2100-12-31

// Every day from 1900-01-01, read once; empty when the file cannot be read.
const std::vector<TReferenceDay>& AlmanacReference();

TDateTime ReferenceDate(int index);
std::string Key(TDateTime date);

// Runs check(date, reference day) over every day of the reference and fails the test when any check
// fails; the checks report their own differences, and the run stops after the first five.
template <typename TCheck>
int FailingDays(TCheck check)
{
    const auto& days = AlmanacReference();
    if (days.size() != ReferenceDays)
        return -1;
    int failures = 0;
    for (int i = 0; i < ReferenceDays && failures < 5; ++i) {
        if (!check(ReferenceDate(i), days[static_cast<std::size_t>(i)]))
            ++failures;
    }
    return failures;
}

} // namespace almanova::test
