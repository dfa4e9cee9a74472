#pragma once

#include "core/DateTime.h"
#include "holidays/HolidayStore.h"
#include "monthview/AbmCell.h"

#include <QString>
#include <QStringList>

namespace almanova {

// The line under the large month number: the Gregorian year and the lunar year that begins in it,
// "2026 丙午马年"; the year alone outside the lunar tables' range. Empty for a value that is no date.
QString YearLine(TDateTime month);

// The full description of a day cell, one plain-text line each: the Gregorian date, weekday and ISO
// week ("2026年12月20日 周日 第 51 周"), the lunar date with its year ("农历丙午年 冬月十二"), then
// those that apply: the built-in festivals, the day off or working weekend ("国庆节 放假"), every user festival of the
// day, the solar term with its moment ("冬至 12月22日 04:50"), the weather; then, after an empty line,
// the day's almanac (DayAlmanacText).
QString DayDescription(const AbmCell& cell, const QStringList& userFestivals, const QString& holiday = {});

// The day as a screen reader says it, one phrase after another: "12月22日 星期二，农历冬月十四，冬至，有备忘，休":
// the date and weekday, the lunar date, the built-in festivals, the holiday, the user festivals, the
// solar term, the weather, "有备忘" for a memo day, then "休" or "班". Empty for a value that is no date.
QString DaySpokenName(const AbmCell& cell, const QStringList& userFestivals, const THolidayInfo& holiday = {});

// The almanac of the day, one line each: "丙午年 庚子月 戊辰日" (the year from 立春), "宜 ..." and "忌 ..."
// (long lists go on over several lines), "冲狗(壬戌) 煞南 值神天牢", and the day's count where one
// runs ("三九第4天", "入梅第2天", "出梅"). Empty outside 1900 to 2100.
QString DayAlmanacText(TDateTime date);

// The day's 宜 and 忌 in one line, "宜 纳采 订盟 … 忌 开市 造庙 …"; empty outside 1900 to 2100.
QString DayYiJiLine(TDateTime date);

} // namespace almanova
