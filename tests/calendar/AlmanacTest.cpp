/*
 * Compares the computed almanac with the reference for each day, then pins one day's texts and the
 * results outside the range. The sweep relies on FailingDays, which returns -1 when the reference
 * did not load, so a missing file fails the test instead of passing with nothing compared.
 */
#include "calendar/Almanac.h"
#include "calendar/GanZhi.h"

#include "tests/calendar/AlmanacReference.h"
#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace almanova {
namespace {

using namespace test;

TEST(AlmanacEveryDay, YiJiDutyGodClashAndEvilAsTheReference)
{
    EXPECT_EQ(FailingDays([](TDateTime date, const TReferenceDay& ref) {
        const auto day = AlmanacOf(date);
        EXPECT_TRUE(day) << Key(date);
        // An ASSERT cannot be used in a lambda that returns bool, so this return keeps an empty
        // result from being dereferenced and counts the day as failed.
        if (!day)
            return false;
        // The reference writes 冲 as "(壬戌)狗" and 煞 as its direction alone.
        const QString clash = ClashText(*day);
        // Rebuilds the reference's form by position: from "冲狗(壬戌)", mid(3, 2) takes 壬戌 and mid(1,
        // 1) takes 狗, giving "(壬戌)狗"; "煞南" loses its first character.
        const QString got = AlmanacListWords(day->YiList).join(u',') + u'|' + AlmanacListWords(day->JiList).join(u',')
            + u'|' + DutyGodName(*day) + u'|' + u'(' + clash.mid(3, 2) + u')' + clash.mid(1, 1) + u'|' + EvilText(*day).mid(1);
        const QString want = ref.Yi + u'|' + ref.Ji + u'|' + ref.DutyGod + u'|' + ref.Clash + u'|' + ref.Evil;
        EXPECT_EQ(Utf8(got), Utf8(want)) << Key(date);
        return got == want;
    }), 0);
}

TEST(Almanac, TextsOfOneDay)
{
    // 2026-12-20: 庚子月 戊辰日, 天牢, 冲狗(壬戌) 煞南.
    const auto day = AlmanacOf(Day(2026, 12, 20));
    ASSERT_TRUE(day);
    EXPECT_EQ(Utf8(GanZhiName(day->MonthGanZhi) + GanZhiName(day->DayGanZhi)), "庚子戊辰");
    EXPECT_EQ(Utf8(DutyGodName(*day)), "天牢");
    EXPECT_EQ(Utf8(ClashText(*day)), "冲狗(壬戌)");
    EXPECT_EQ(Utf8(EvilText(*day)), "煞南");
    EXPECT_EQ(Utf8(AlmanacListText(day->JiList)), "开市 造庙 置产 掘井");
    // Eight activities to a line.
    EXPECT_EQ(AlmanacListText(day->YiList).count(u'\n'), 3);
}

TEST(Almanac, NothingOutsideTheRangeOrForNoDate)
{
    for (const TDateTime date : {Day(1899, 12, 31), Day(2101, 1, 1), std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_FALSE(AlmanacOf(date));
    EXPECT_TRUE(AlmanacListWords(-1).isEmpty());
    EXPECT_TRUE(AlmanacListText(1 << 20).isEmpty());
}

} // namespace
} // namespace almanova
