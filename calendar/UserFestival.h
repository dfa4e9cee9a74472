#pragma once

#include "core/DateTime.h"

#include <QString>
#include <optional>

namespace almanova {

// The lunar key of a day: lunar month and day numbers "MM-DD", a leap month's mark dropped, so a
// festival on a month's day falls in that month and in its leap repeat; "00-00" outside the lunar table.
QString LunarKey(TDateTime date);

// One row of the user festival table (F_Type, F_Date, trimmed) made ready to test days against: the
// one rule by which both the month grid and the calendar export decide where a festival falls.
struct TFestivalRule {
    bool Lunar = false;                    // F_Type other than "0": a lunar month and day
    QString LunarMonthDay;                 // lunar: the lunar key it meets
    QString LunarLastDay;                  // lunar on a 30th: the key of the 29th, where it falls when that is the month's last day
    std::optional<TDateTime> GregorianDay; // Gregorian: its day in the given year; none when there is no such day
};

// gregorianYear: the year in which a Gregorian festival is taken (02-29 has no day in a common year).
TFestivalRule FestivalRule(const QString& type, const QString& monthDay, int gregorianYear);

// Whether the festival falls on a day whose lunar key (LunarKey) is lunarKey. A lunar festival on the
// 30th falls on the 29th in a month of 29 days: every lunar month has a 29th, not every one a 30th.
bool FallsOn(const TFestivalRule& rule, TDateTime day, const QString& lunarKey);

} // namespace almanova
