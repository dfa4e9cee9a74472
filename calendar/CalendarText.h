#pragma once

#include "core/DateTime.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace almanova {

// Texts of the month view derived from a date's lunar value. Every function uses only the date part;
// outside 1900 to 2100 the lunar names are empty and the lunar numbers "00". A value that is no date
// (NaN, infinite, beyond QDate's range) gives empty text or 0.

// "八月", "冬月", "腊月"; for a leap month "闰" and the name without "月" ("闰四").
QString LunarMonthName(TDateTime date);
// The lunar month number as two digits, leap mark dropped ("04" for the leap 4th month too).
QString LunarMonthNum(TDateTime date);
// "初一" to "三十".
QString LunarDayName(TDateTime date);
// The lunar day number as two digits.
QString LunarDayNum(TDateTime date);

// The text under a day number: a lunar festival (New Year's Eve included; none in a leap month), else
// a Gregorian festival (清明节 on the day of the solar term 清明, 感恩节 on the fourth Thursday of
// November), else a solar term, else the name of a counted season on its first day ("初伏", "一九",
// "入梅", "出梅"), else the lunar month name on the first day of a lunar month, else the lunar day name.
QString LunarCellText(TDateTime date);

// The built-in festivals of the day, the lunar one first: at most two names.
QStringList DayFestivals(TDateTime date);

// The lunar year's name in the sexagenary cycle ("丙午") and its animal ("马"); the lunar year changes
// at 春节. Empty outside 1900 to 2100.
QString GanZhiYear(TDateTime date);
QString ZodiacName(TDateTime date);

// The lunar date with its year: "农历丙午年 冬月十二", "农历庚子年 闰四月初一"; empty outside 1900 to 2100.
QString LunarDateText(TDateTime date);

// The number of days of the Gregorian month holding the date; 0 for a value that is no date.
int MonthDays(TDateTime date);
// "周日" to "周六"; empty for a value that is no date.
QString WeekDayName(TDateTime date);

// Festival names by key "MMDD" (lunar month and day, or Gregorian month and day); empty when no
// festival has exactly that key. Gregorian festivals that move from year to year have no key.
QString LunarFestival(QStringView key);
QString SolarFestival(QStringView key);

} // namespace almanova
