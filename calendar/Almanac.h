#pragma once

#include "core/DateTime.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace almanova {

// The almanac of a day after lunar-javascript's rules: 宜 and 忌 by the month's branch and the day's
// 干支, 值神 by the month's and the day's branches, 冲 and 煞 by the day's 干支.
struct TAlmanacDay {
    int MonthGanZhi = 0; // 0 甲子 to 59 癸亥, see GanZhi.h
    int DayGanZhi = 0;
    int YiList = 0;      // a list of activities, see AlmanacListWords
    int JiList = 0;
};

// Nothing outside 1900-01-01 to 2100-12-31 or for a value that is no date.
std::optional<TAlmanacDay> AlmanacOf(TDateTime date);

// The activities of a list ("祭祀", "祈福", ...; "无" alone for none), and the same joined by blanks,
// eight to a line.
QStringList AlmanacListWords(int list);
QString AlmanacListText(int list);

// 值神 of the day ("青龙", "天牢", ...).
QString DutyGodName(const TAlmanacDay& day);
// "冲狗(壬戌)": the animal of the branch opposite the day's and the 干支 it clashes with.
QString ClashText(const TAlmanacDay& day);
// "煞南".
QString EvilText(const TAlmanacDay& day);

} // namespace almanova
