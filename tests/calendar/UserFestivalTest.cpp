#include "calendar/UserFestival.h"

#include "core/DateFormat.h"
#include "tests/support/TestValues.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

namespace almanova {
namespace {

// The days from first to last on which a festival of that kind and month-day falls.
QStringList DaysOf(const QString& type, const QString& monthDay, const QDate& first, const QDate& last)
{
    QStringList days;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const TDateTime value = EncodeDate(day);
        if (FallsOn(FestivalRule(type, monthDay, day.year()), value, LunarKey(value)))
            days << day.toString(Qt::ISODate);
    }
    return days;
}

// Lunar months of 30 and of 29 days, the leap repeats among them: the 29th is always there, the 30th
// falls on the 29th where the month ends there, in the ordinary month and its leap repeat alike.
TEST(UserFestival, ALunarFestivalOnTheThirtiethFallsOnTheLastDayOfEveryMonthOfItsNumber)
{
    const struct {
        const char* MonthDay;
        QDate First;
        QDate Last;
        QStringList Expected;
    } cases[] = {
        // 腊月 of 30 days: the eves of 2019 and 2024 are 三十; 廿九 is the day before.
        {"12-30", QDate(2019, 1, 1), QDate(2019, 12, 31), {QStringLiteral("2019-02-04")}},
        {"12-29", QDate(2019, 1, 1), QDate(2019, 12, 31), {QStringLiteral("2019-02-03")}},
        {"12-30", QDate(2024, 1, 1), QDate(2024, 12, 31), {QStringLiteral("2024-02-09")}},
        // 腊月 of 29 days: no 三十 in 2025 and 2026, the eve is 廿九 and holds both.
        {"12-30", QDate(2025, 1, 1), QDate(2025, 12, 31), {QStringLiteral("2025-01-28")}},
        {"12-29", QDate(2025, 1, 1), QDate(2025, 12, 31), {QStringLiteral("2025-01-28")}},
        {"12-30", QDate(2026, 1, 1), QDate(2026, 12, 31), {QStringLiteral("2026-02-16")}},
        // 2023: 二月 of 30 days, then the leap 二月 of 29.
        {"02-30", QDate(2023, 1, 1), QDate(2023, 12, 31), {QStringLiteral("2023-03-21"), QStringLiteral("2023-04-19")}},
        {"02-29", QDate(2023, 1, 1), QDate(2023, 12, 31), {QStringLiteral("2023-03-20"), QStringLiteral("2023-04-19")}},
        // 2020: 四月 of 30 days, then the leap 四月 of 29.
        {"04-30", QDate(2020, 1, 1), QDate(2020, 12, 31), {QStringLiteral("2020-05-22"), QStringLiteral("2020-06-20")}},
        // A day below the 29th never moves.
        {"02-28", QDate(2024, 1, 1), QDate(2024, 12, 31), {QStringLiteral("2024-04-06")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.MonthDay) + " in " + std::to_string(c.First.year()));
        EXPECT_EQ(DaysOf(QStringLiteral("1"), QString::fromLatin1(c.MonthDay), c.First, c.Last), c.Expected);
    }
}

TEST(UserFestival, AGregorianFestivalFallsOnItsDayOnlyInYearsThatHaveIt)
{
    EXPECT_EQ(DaysOf(QStringLiteral("0"), QStringLiteral("02-29"), QDate(2023, 1, 1), QDate(2024, 12, 31)),
              QStringList{QStringLiteral("2024-02-29")});
    // The Gregorian 30th is not moved to the 29th.
    EXPECT_EQ(DaysOf(QStringLiteral("0"), QStringLiteral("02-30"), QDate(2024, 1, 1), QDate(2024, 12, 31)),
              QStringList{});
}

} // namespace
} // namespace almanova
