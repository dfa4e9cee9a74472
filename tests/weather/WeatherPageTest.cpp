/*
 * Checks the way from page text to dated weather: ParseWeatherEntries takes the descriptions out
 * of a page, IsPictureName decides which of them may serve as picture names, and WeatherByDate
 * assigns entries to days. Most parser cases derive their page from the stored forecast page by
 * cutting, inserting or replacing at the two markers, so the rest of its layout stays in play. A
 * second set of pages of about 4 MiB puts a time limit on the scan.
 */
#include "weather/WeatherPage.h"
#include "monthview/WeatherPicture.h"
#include "tests/support/WeatherFixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace almanova {
namespace {
using test::PrintTo;
using test::ForecastEntries;
using test::ForecastPage;

// Stops inside the class value, because a day's class goes on after it, as in "sky skyid lv2".
const QString DayMarker = QStringLiteral("<li class=\"sky skyid");
// Ends exactly where the description begins, so text appended to it becomes the description.
const QString TitleMarker = QStringLiteral("<p title=\"");

// The page up to (not including) the n-th occurrence (from 1) of marker; the whole page when there is none.
QString Before(const QString& page, const QString& marker, int n)
{
    // Starting at -1 makes the first search begin at 0. Each later one begins a character past the
    // last hit, so it cannot find the same occurrence again.
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = page.indexOf(marker, at + 1);
        if (at < 0)
            return page;
    }
    return page.left(at);
}

// One forecast day of the fixture's layout with the given description.
QString Day(const QString& description)
{
    // Both %1 take the description. The wind's title sits on a span, not on a p, and so must not
    // be picked up as a description.
    return QStringLiteral(
        "<li class=\"sky skyid lv2\">\r\n<h1>19日（昨天）</h1>\r\n<p title=\"%1\" class=\"wea\">%1</p>\r\n"
        "<p class=\"win\"><em><span title=\"北风\" class=\"N\"></span></em></p>\r\n</li>\r\n")
        .arg(description);
}

// One row for both parser tests: Derive builds the page to parse, and Entries is the exact
// expected list. An empty list means no day was found, while a list holding an empty text means a
// day whose description could not be read.
struct PageCase {
    std::string Name;
    std::function<QString(const QString&)> Derive; // from the fixture page
    QStringList Entries;
};

class ParseWeatherPage : public ::testing::TestWithParam<PageCase> { };

TEST_P(ParseWeatherPage, GivesTheDescriptionsInPageOrder)
{
    const QString fixture = ForecastPage();
    // ForecastPage gives an empty text when its file cannot be opened; this tells missing test
    // data from a parser failure.
    ASSERT_FALSE(fixture.isEmpty());
    EXPECT_EQ(ParseWeatherEntries(GetParam().Derive(fixture)), GetParam().Entries);
}

INSTANTIATE_TEST_SUITE_P(Pages, ParseWeatherPage,
    ::testing::Values(
        // Seven days listed, six used; wind titles and the later <p title=...> stay out.
        PageCase{"SevenDaysGiveTheFirstSix", [](const QString& page) { return page; }, ForecastEntries()},
        PageCase{"EightDaysGiveTheFirstSix",
            [](const QString& page) {
                // Puts a new day in front of the seven. It takes the first place, the fixture's
                // first five move back by one, and its sixth and seventh drop out.
                const QString head = Before(page, DayMarker, 1);
                return head + Day(QStringLiteral("大雨")) + page.mid(head.size());
            },
            {QStringLiteral("大雨"), QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("晴转多云"),
                QStringLiteral("小雨"), QStringLiteral("阴转小雨")}},
        PageCase{"ThreeDaysThenTheRestOfThePage",
            [](const QString& page) {
                // Cuts before the fourth day and resumes at the next closing list tag, which
                // leaves three complete days and everything that follows the list.
                const QString head = Before(page, DayMarker, 4);
                return head + page.mid(page.indexOf(QStringLiteral("</ul>"), head.size()));
            },
            {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("晴转多云")}},
        PageCase{"DescriptionWithoutClosingQuoteIsEmpty",
            [](const QString& page) {
                // Cuts at the third title and appends one with no closing quote in the rest of the
                // text. The day still counts, with an empty description, and the scan ends there.
                return Before(page, TitleMarker, 3) + TitleMarker + QStringLiteral("晴转多云 class=wea>");
            },
            {QStringLiteral("晴"), QStringLiteral("多云"), QString()}},
        PageCase{"DayWithoutDescriptionAfterItEndsTheScan",
            [](const QString& page) {
                // The cut leaves the third day open without its title, and the day added after it
                // has none either. Neither may yield an entry, so the first two remain.
                return Before(page, TitleMarker, 3) + QStringLiteral("</li>\r\n") + DayMarker
                    + QStringLiteral(" lv2\"><p class=\"wea\">晴</p></li>\r\n</ul>");
            },
            {QStringLiteral("晴"), QStringLiteral("多云")}},
        PageCase{"DescriptionIsTakenVerbatim", [](const QString&) { return Day(QStringLiteral(" 阴&amp;雨 ")); },
            {QStringLiteral(" 阴&amp;雨 ")}},
        PageCase{"ChangedSiteGivesNone",
            [](const QString& page) { return QString(page).replace(DayMarker, QStringLiteral("<li class=\"day")); },
            {}},
        PageCase{"ErrorPageGivesNone",
            [](const QString&) { return QStringLiteral("<html><body>404 Not Found</body></html>"); }, {}},
        PageCase{"EmptyPageGivesNone", [](const QString&) { return QString(); }, {}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.Name; });

class ParseLargePage : public ::testing::TestWithParam<PageCase> { };

// Far more than the real page's size: the scan must stay a single pass over the text.
TEST_P(ParseLargePage, ParsesFourMebibytesQuickly)
{
    const QString page = GetParam().Derive(ForecastPage());
    // A QString holds two bytes per character, hence the doubling. The check keeps a changed case
    // from quietly testing a small page.
    ASSERT_GE(page.size() * 2, 4 * 1024 * 1024);
    // Started after the page is built, so only the parse is timed.
    QElapsedTimer timer;
    timer.start();
    const QStringList entries = ParseWeatherEntries(page);
    // A generous limit for one pass, but one that a scan starting over at every marker would be
    // likely to miss.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(entries, GetParam().Entries);
}

constexpr qsizetype LargeChars = 2 * 1024 * 1024; // UTF-16: 4 MiB

// The middle case repeats the 20-character day marker: 2097152 / 20 gives 104857, which is 12
// characters short, so one more is added. The last case has one day whose title runs to the end of
// the text, which gives one empty entry.
INSTANTIATE_TEST_SUITE_P(Pages, ParseLargePage,
    ::testing::Values(
        // Near misses of both markers before the real list.
        PageCase{"NearMissesThenTheForecast",
            [](const QString& page) {
                // The piece is 28 characters long and lacks the last letter of the day marker and
                // the quote of the title marker. 74898 copies fall 8 characters short of
                // LargeChars; the page appended after them makes up for it.
                return QStringLiteral("<li class=\"sky skyi<p title=").repeated(LargeChars / 28) + page;
            },
            ForecastEntries()},
        PageCase{"DayMarkersWithoutDescriptions",
            [](const QString&) { return DayMarker.repeated(LargeChars / DayMarker.size() + 1); }, {}},
        PageCase{"DescriptionThatNeverCloses",
            [](const QString&) { return DayMarker + TitleMarker + QString(LargeChars, u'x'); }, {QString()}}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.Name; });

struct NameCase {
    std::string Name;
    QString Description;
    bool IsPicture;
};

class PictureName : public ::testing::TestWithParam<NameCase> { };

TEST_P(PictureName, OnlyPlainNamesInsideThePictureDirectory)
{
    EXPECT_EQ(IsPictureName(GetParam().Description), GetParam().IsPicture);
}

// 64 and 65 characters mark the two sides of the length limit. Separators, double dots and control
// characters, including 0 and 127, are refused, while a trailing blank is accepted.
INSTANTIATE_TEST_SUITE_P(Names, PictureName,
    ::testing::Values(NameCase{"Single", QStringLiteral("晴"), true},
        NameCase{"Change", QStringLiteral("晴转多云"), true},
        NameCase{"Longest", QStringLiteral("雨").repeated(64), true},
        NameCase{"TooLong", QStringLiteral("雨").repeated(65), false}, NameCase{"Empty", QString(), false},
        NameCase{"ParentDirectories", QStringLiteral("../../x"), false},
        NameCase{"DotsInside", QStringLiteral("a..b"), false}, NameCase{"Slash", QStringLiteral("a/b"), false},
        NameCase{"Backslash", QStringLiteral("a\\b"), false}, NameCase{"LineFeed", QStringLiteral("x\ny"), false},
        NameCase{"Tab", QStringLiteral("晴\t"), false}, NameCase{"Nul", QStringLiteral("晴") + QChar(0), false},
        NameCase{"Delete", QStringLiteral("晴") + QChar(127), false},
        NameCase{"SpaceIsAllowed", QStringLiteral("晴 "), true}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.Name; });

using TDays = QVector<std::pair<QDate, QString>>;

TEST(WeatherByDate, EntryKIsTodayPlusK)
{
    // The day is passed in and not read from the clock, so the expected dates are fixed.
    const QDate today(2026, 12, 20);
    TDays expected;
    for (int k = 0; k < 6; ++k)
        expected.append({today.addDays(k), ForecastEntries()[k]});
    EXPECT_EQ(WeatherByDate(ForecastEntries(), today), expected);
}

TEST(WeatherByDate, UsesAtMostSixEntries)
{
    // The two extra entries would fall on 26 and 27 December. The last day must instead be the
    // 25th, today plus 5, with the sixth entry.
    const QStringList eight = ForecastEntries() + QStringList{QStringLiteral("晴"), QStringLiteral("阴")};
    const TDays days = WeatherByDate(eight, QDate(2026, 12, 20));
    ASSERT_EQ(days.size(), 6);
    EXPECT_EQ(days.back(), (std::pair{QDate(2026, 12, 25), QStringLiteral("多云")}));
}

TEST(WeatherByDate, RunsOnPastTheEndOfTheMonthAndYear)
{
    // Three entries from 31 December reach 2 January, so the dates must come from calendar
    // arithmetic and not from counting up the day number.
    const TDays days = WeatherByDate(ForecastEntries().mid(0, 3), QDate(2026, 12, 31));
    EXPECT_EQ(days,
        (TDays{{QDate(2026, 12, 31), QStringLiteral("晴")}, {QDate(2027, 1, 1), QStringLiteral("多云")},
            {QDate(2027, 1, 2), QStringLiteral("晴转多云")}}));
}

TEST(WeatherByDate, NoEntriesOrNoDateGiveNothing)
{
    EXPECT_TRUE(WeatherByDate({}, QDate(2026, 12, 20)).isEmpty());
    // An invalid date has no following days, so the entries are dropped and not attached to
    // invalid dates.
    EXPECT_TRUE(WeatherByDate(ForecastEntries(), QDate()).isEmpty());
}

} // namespace
} // namespace almanova
