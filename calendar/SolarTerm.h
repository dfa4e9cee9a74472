#pragma once

#include "core/DateTime.h"

#include <QString>

namespace almanova {

// The 24 solar terms of a Gregorian year in their order, 小寒 (early January) to 冬至 (late December).
enum class TSolarTerm {
    XiaoHan, DaHan, LiChun, YuShui, JingZhe, ChunFen, QingMing, GuYu, LiXia, XiaoMan, MangZhong, XiaZhi,
    XiaoShu, DaShu, LiQiu, ChuShu, BaiLu, QiuFen, HanLu, ShuangJiang, LiDong, XiaoXue, DaXue, DongZhi,
};
constexpr int SolarTermCount = 24;

// The index (0 to 23, in the order above) of the solar term whose moment, in Beijing time (UTC+8),
// falls on the date part; -1 for another day, a date outside 1900 to 2100 or a value that is no date.
int SolarTermIndex(TDateTime date);

// The name of that solar term ("立春", "冬至"), empty when there is none.
QString SolarTermName(TDateTime date);

// The day of the month (month term / 2 + 1) of a term (0 to 23) of a year 1900 to 2100; 0 otherwise.
int SolarTermDay(int year, int term);
// The minute of that day (0 to 1439, Beijing time, seconds dropped) of the term's moment; -1 otherwise.
int SolarTermMinute(int year, int term);
// The moment of the solar term that falls on the date part, "冬至 12月22日 04:50"; empty when none does.
QString SolarTermMomentText(TDateTime date);

} // namespace almanova
