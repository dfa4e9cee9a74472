#include "holidays/HolidayStore.h"

#include "core/Clock.h"
#include "holidays/HolidayFeed.h"

#include "tests/holidays/HolidayTestSupport.h"
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

namespace almanova {
namespace {

using test::HolidayDocument;
using test::THolidayFolder;
using test::Utf8;

constexpr int kFirstBuiltInYear = 2007;
constexpr int kLastBuiltInYear = 2026;

char MarkLetter(THolidayMark mark)
{
    switch (mark) {
    case THolidayMark::OffDay: return 'O';
    case THolidayMark::WorkingWeekend: return 'W';
    case THolidayMark::None: break;
    }
    return '.';
}

// The table holds, per year, one letter per day as the source package answers it; the store, reading
// only the built-in files, must answer the same for every day.
TEST(HolidayStore, BuiltInYearsGiveTheSourcePackagesMarksOnEveryDay)
{
    QFile table(QStringLiteral(ALMANOVA_EXPECTED_MARKS));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    THolidayFolder folder;  // empty: nothing cached
    const THolidayStore store(folder.Path(), folder.Log());

    QList<int> years;
    QStringList wrong;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const int year = line.left(4).toInt();
        const QString marks = line.mid(5);
        years.append(year);
        QDate day(year, 1, 1);
        ASSERT_EQ(marks.size(), day.daysInYear()) << year;
        for (const QChar expected : marks) {
            const char actual = MarkLetter(store.Lookup(day).Mark);
            if (actual != expected.toLatin1())
                wrong.append(day.toString(Qt::ISODate) + QStringLiteral(": expected ") + expected
                             + QStringLiteral(", got ") + QChar::fromLatin1(actual));
            day = day.addDays(1);
        }
    }
    QList<int> builtIn;
    for (int year = kFirstBuiltInYear; year <= kLastBuiltInYear; ++year)
        builtIn.append(year);
    EXPECT_EQ(years, builtIn);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " days differ, first: " << Utf8(wrong.value(0));
    EXPECT_TRUE(folder.Logged.isEmpty());
}

// A broken built-in file would silently read as "no holidays"; every one must pass the checks a
// fetched reply has to pass.
TEST(HolidayStore, EveryBuiltInFilePassesTheReplyChecks)
{
    for (int year = kFirstBuiltInYear; year <= kLastBuiltInYear; ++year) {
        QString error;
        EXPECT_TRUE(ReadHolidayFile(QStringLiteral(":/holidays/%1.json").arg(year), year, &error))
            << year << ": " << Utf8(error);
    }
}

struct TLookupCase {
    const char* Date;
    THolidayMark Mark;
    const char* Name;
};

TEST(HolidayStore, NamesTheHolidayOfAMarkedDay)
{
    const TLookupCase cases[] = {
        {"2026-10-01", THolidayMark::OffDay, "国庆节"},
        {"2026-10-07", THolidayMark::OffDay, "国庆节"},
        {"2026-10-10", THolidayMark::WorkingWeekend, "国庆节"},
        {"2026-10-11", THolidayMark::None, ""},
        {"2026-02-15", THolidayMark::OffDay, "春节"},
        {"2024-04-04", THolidayMark::OffDay, "清明节"},
        {"2015-09-03", THolidayMark::OffDay, "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},
        // The New Year break of 2019 reaches back into December 2018.
        {"2018-12-29", THolidayMark::WorkingWeekend, "元旦"},
        {"2018-12-30", THolidayMark::OffDay, "元旦"},
        {"2018-12-31", THolidayMark::OffDay, "元旦"},
        {"2018-12-28", THolidayMark::None, ""},
    };
    THolidayFolder folder;
    const THolidayStore store(folder.Path());
    for (const TLookupCase& c : cases) {
        const THolidayInfo info = store.Lookup(QDate::fromString(QString::fromLatin1(c.Date), Qt::ISODate));
        EXPECT_EQ(info.Mark, c.Mark) << c.Date;
        EXPECT_EQ(Utf8(info.Name), c.Name) << c.Date;
    }
    EXPECT_EQ(store.Lookup(QDate()).Mark, THolidayMark::None);
    EXPECT_EQ(store.Lookup(QDate(2100, 1, 1)).Mark, THolidayMark::None);
}

// Years without built-in data, so only the cached notices speak. The later notice decides a day both
// name; a day only the neighbouring year's notice names is still marked.
TEST(HolidayStore, LateDecemberAndEarlyJanuaryFollowTheNeighbouringNotice)
{
    THolidayFolder folder;
    folder.WriteYear(2030, HolidayDocument(2030, {{"国庆节", "2030-10-01", true},
                                                  {"旧安排", "2030-12-28", true},
                                                  {"旧安排", "2031-01-02", true},
                                                  {"旧安排", "2031-01-03", true}}));
    folder.WriteYear(2031, HolidayDocument(2031, {{"元旦", "2030-12-28", false},
                                                  {"元旦", "2030-12-31", true},
                                                  {"元旦", "2031-01-01", true},
                                                  {"元旦", "2031-01-03", false}}));
    const THolidayStore store(folder.Path(), folder.Log());

    const TLookupCase cases[] = {
        {"2030-12-28", THolidayMark::WorkingWeekend, "元旦"},  // moved by the 2031 notice
        {"2030-12-31", THolidayMark::OffDay, "元旦"},          // named only by the 2031 notice
        {"2030-10-01", THolidayMark::OffDay, "国庆节"},
        {"2031-01-01", THolidayMark::OffDay, "元旦"},
        {"2031-01-02", THolidayMark::OffDay, "旧安排"},        // named only by the 2030 notice
        {"2031-01-03", THolidayMark::WorkingWeekend, "元旦"},  // the 2031 notice wins
    };
    for (const TLookupCase& c : cases) {
        const THolidayInfo info = store.Lookup(QDate::fromString(QString::fromLatin1(c.Date), Qt::ISODate));
        EXPECT_EQ(info.Mark, c.Mark) << c.Date;
        EXPECT_EQ(Utf8(info.Name), c.Name) << c.Date;
    }
    EXPECT_TRUE(folder.Logged.isEmpty());
}

TEST(HolidayStore, ACachedYearReplacesTheBuiltInOne)
{
    THolidayFolder folder;
    folder.WriteYear(2026, HolidayDocument(2026, {{"补假", "2026-10-12", true}}));
    const THolidayStore store(folder.Path(), folder.Log());
    EXPECT_EQ(store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::OffDay);
    EXPECT_EQ(store.Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::None);
    EXPECT_EQ(store.Lookup(QDate(2025, 10, 1)).Mark, THolidayMark::OffDay);  // other years stay built in
}

TEST(HolidayStore, ARefusedCachedFileIsLoggedAndTheBuiltInYearAnswers)
{
    const QByteArray damaged[] = {
        "{\"year\": 2026, \"papers\": [], \"days\": [",
        HolidayDocument(2025, {{"补假", "2026-10-12", true}}),
        QByteArray(),
    };
    for (const QByteArray& content : damaged) {
        THolidayFolder folder;
        folder.WriteYear(2026, content);
        const THolidayStore store(folder.Path(), folder.Log());
        EXPECT_EQ(store.Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::OffDay) << content.constData();
        EXPECT_EQ(store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::None) << content.constData();
        ASSERT_EQ(folder.Logged.size(), 1) << content.constData();
        EXPECT_TRUE(folder.Logged[0].contains(QStringLiteral("2026.json"))) << Utf8(folder.Logged[0]);
    }
}

// A FIFO, a device or a folder in the cache is refused with a log line, and nothing waits on it: the
// grid asks the store while it paints.
TEST(HolidayStore, ACachedFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    for (const auto& c : test::SpecialCases) {
        SCOPED_TRACE(c.Name);
        THolidayFolder folder;
        const QString fifo = test::MakeSpecial(folder.File(2026), c.Kind);
        const THolidayStore store(folder.Path(), folder.Log());
        THolidayMark mark = THolidayMark::None;
        EXPECT_TRUE(test::FinishesWithoutWaiting([&] { mark = store.Lookup(QDate(2026, 10, 1)).Mark; }, fifo));
        EXPECT_EQ(mark, THolidayMark::OffDay); // the built-in year answers
        ASSERT_EQ(folder.Logged.size(), 1);
        EXPECT_TRUE(folder.Logged[0].contains(QStringLiteral("2026.json"))) << Utf8(folder.Logged[0]);
        bool due = false;
        const TScopedClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
        EXPECT_TRUE(test::FinishesWithoutWaiting([&] { due = HolidayYearsToFetch(folder.Path()).contains(2026); }, fifo));
        EXPECT_TRUE(due);
    }
}

} // namespace
} // namespace almanova
