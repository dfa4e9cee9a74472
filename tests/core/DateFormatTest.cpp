/*
 * Checks the turning of date values into text and back, the keys made from dates, and the clock
 * that tests can hold still. A date value counts days, with the time of day as its fraction, so
 * the tests look closely at midnight, at values before zero and at values too large for a date.
 */
#include "core/Clock.h"
#include "core/DateFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace almanova {
namespace {

TEST(DateFormatTest, DateTimeTextIsFixedFormatAndMidnightIsTheDateAlone)
{
    const QDate may1(2019, 5, 1);
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(may1, QTime(8, 3, 9))), QStringLiteral("2019-05-01 08:03:09"));
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(may1, QTime(0, 0))), QStringLiteral("2019-05-01"));
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(may1, QTime(23, 59, 59))), QStringLiteral("2019-05-01 23:59:59"));
    // Before the day count's zero the fraction still is the time of day.
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(QDate(1899, 12, 29), QTime(6, 0))), QStringLiteral("1899-12-29 06:00:00"));
}

TEST(DateFormatTest, ParsingIgnoresTheUserLocale)
{
    // Holds the default locale of this moment. It is put back before the first ASSERT, because a
    // failing ASSERT leaves the test at once and later tests would then run with the American
    // locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto date = StrToDateTime(QStringLiteral("2019-05-01"));
    const auto stamp = StrToDateTime(QStringLiteral(" 2019-05-01 08:03:09 "));
    QLocale::setDefault(previous);

    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(DateOf(*date), QDate(2019, 5, 1));
    EXPECT_EQ(TimeOf(*date), QTime(0, 0));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(DateTimeToStr(*stamp), QStringLiteral("2019-05-01 08:03:09"));
}

TEST(DateFormatTest, RejectsTextsThatAreNoDate)
{
    // Among them are a 29 February in a common year, a month 13, an hour 24, a wrong separator,
    // trailing text and a year of five digits.
    for (const char* text : {"", "abc", "2019-02-29", "2019-13-01", "2019-05-01 24:00:00", "2019/05/01",
                             "2019-05-01x", "99999-01-01"})
        EXPECT_FALSE(StrToDateTime(QString::fromLatin1(text)).has_value()) << text;
}

TEST(DateFormatTest, KeysCarryLeadingZeros)
{
    const QDate date(987, 5, 7);
    EXPECT_EQ(DayKey(date), QStringLiteral("0987-05-07"));
    EXPECT_EQ(MonthKey(date), QStringLiteral("0987-05"));
    EXPECT_EQ(YearKey(date), QStringLiteral("0987"));
    EXPECT_EQ(MonthDayKey(date), QStringLiteral("05-07"));
}

TEST(DateTimeTest, ValuesQDateCannotHoldAreNoDate)
{
    EXPECT_FALSE(DateOf(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(DateOf(1e300).isValid());
    EXPECT_EQ(DateTimeToStr(1e300), QString());
    // The fraction is less than one second short of midnight (0.00001 of a day is 0.864 s); the
    // date must not round up to 2 May.
    EXPECT_EQ(DateOf(43586.99999), QDate(2019, 5, 1));
}

TEST(ClockTest, AFixedClockIsWhatEveryoneSees)
{
    {
        // The fixed time lasts as long as this object, hence the inner block: after it, the real
        // date must be back.
        const TScopedClock clock(QDateTime(QDate(2019, 5, 1), QTime(8, 3, 9)));
        EXPECT_EQ(CurrentDate(), QDate(2019, 5, 1));
        EXPECT_EQ(DateTimeToStr(Now()), QStringLiteral("2019-05-01 08:03:09"));
        EXPECT_EQ(DateTimeToStr(Today()), QStringLiteral("2019-05-01"));
    }
    EXPECT_NE(CurrentDate(), QDate(2019, 5, 1));
}

} // namespace
} // namespace almanova
