#pragma once

#include "core/DateTime.h"

#include <QString>

namespace almanova {

// The counted seasons of the year, by their rules (a term's own day counts as "after" the term):
//   初伏: 10 days from the third 庚 day on or after 夏至; 中伏: from the fourth 庚 day up to 末伏 (10 or
//   20 days); 末伏: 10 days from the first 庚 day on or after 立秋.
//   一九 to 九九: nine days each from 冬至, 81 days in all.
//   入梅: the first 丙 day on or after 芒种, counted up to 出梅, the first 未 day on or after 小暑.
enum class TSeason {
    None, ChuFu, ZhongFu, MoFu,
    Jiu1, Jiu2, Jiu3, Jiu4, Jiu5, Jiu6, Jiu7, Jiu8, Jiu9,
    RuMei, ChuMei,
};

struct TSeasonDay {
    TSeason Season = TSeason::None;
    int Day = 0; // 1 on the season's first day
};

// The day's place in 三伏 or 数九 (they never meet); none outside 1900 to 2100 (数九 of January to
// March 1900 counts from a 冬至 before the tables) and for a value that is no date.
TSeasonDay HeatColdDay(TDateTime date);
// The day's place in 梅雨: 入梅 with its day, or 出梅 (Day 1) on the day it ends; none otherwise.
TSeasonDay PlumRainDay(TDateTime date);

// "初伏", "三九", "入梅", "出梅"; empty for none.
QString SeasonName(TSeason season);
// "三九第4天", "入梅第2天", "出梅"; empty for none.
QString SeasonDayText(const TSeasonDay& day);
// The name of the season that begins on the date ("初伏", "一九", "入梅", "出梅"; 三伏 and 数九 first),
// empty on every other day.
QString SeasonStartName(TDateTime date);

} // namespace almanova
