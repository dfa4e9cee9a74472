// Midnight on a widget left running: the watch that notices it, and what the window moves then.
#include "tests/mainwindow/MemoFixture.h"

#include "holidays/HolidayFeed.h"
#include "mainwindow/DayWatch.h"
#include "mainwindow/WeatherFeed.h"
#include "platform/Shape.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WeatherFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace almanova {
namespace {

using test::THttpRequest;
using test::THttpResponse;
using test::TTestHttpServer;

QDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

TEST(DayWatch, AimsAtTheNextMidnight)
{
    struct TCase {
        QDateTime Now;
        int Interval;
    };
    const TCase cases[] = {
        {At(2019, 12, 31, 23, 59, 59), 1000},
        {At(2019, 12, 31, 0, 0), 24 * 3600 * 1000},
        {At(2020, 2, 28, 12, 30, 0, 250), 41399750},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Now.toString(Qt::ISODateWithMs).toStdString());
        const TScopedClock clock(c.Now);
        TDayWatch watch(nullptr);
        watch.Start();
        EXPECT_TRUE(watch.Timer_Day().isActive());
        EXPECT_EQ(watch.Timer_Day().interval(), c.Interval);
        EXPECT_EQ(watch.Day(), c.Now.date());
    }
}

// The timer itself fires at midnight and aims at the next one.
TEST(DayWatch, SaysSoWhenTheTimerFiresOnANewDay)
{
    const TScopedClock clock(At(2019, 12, 31, 23, 59, 59, 950));
    TDayWatch watch(nullptr);
    QSignalSpy changed(&watch, &TDayWatch::DayChanged);
    watch.Start();
    SetClock(At(2020, 1, 1, 0, 0, 0, 10));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.takeFirst().at(0).toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(watch.Day(), QDate(2020, 1, 1));
    EXPECT_EQ(watch.Timer_Day().interval(), 24 * 3600 * 1000 - 10);
}

// The timer's clock runs apart from the wall clock: a firing before midnight (the clock was set
// back) aims again without a word; a clock set back past midnight is a change of day too.
TEST(DayWatch, AClockSetBackAimsAgain)
{
    const TScopedClock clock(At(2019, 12, 31, 23, 59, 59, 950));
    TDayWatch watch(nullptr);
    QSignalSpy changed(&watch, &TDayWatch::DayChanged);
    watch.Start();
    SetClock(At(2019, 12, 31, 22, 0));
    watch.CheckDay();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(watch.Timer_Day().interval(), 2 * 3600 * 1000);

    SetClock(At(2019, 12, 30, 23, 0));
    watch.CheckDay();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(watch.Day(), QDate(2019, 12, 30));
    EXPECT_EQ(watch.Timer_Day().interval(), 3600 * 1000);
}

// A private bus stands in for the system bus, and this test for logind: the timer stood still while
// the machine slept, the wake-up says at once that the night is over.
TEST(DayWatch, AWakeUpFromSleepChecksTheDay)
{
    QTemporaryDir dir;
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                  QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus"))});
    ASSERT_TRUE(daemon.waitForReadyRead(10000)) << daemon.errorString().toStdString();
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());
    QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("test-logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    const auto prepareForSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
            QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        ASSERT_TRUE(logind.send(signal));
    };

    {
        const TScopedClock clock(At(2019, 12, 31, 23, 0));
        TDayWatch watch(nullptr, address);
        QSignalSpy listening(&watch, &TDayWatch::Listening);
        QSignalSpy changed(&watch, &TDayWatch::DayChanged);
        watch.Start();
        watch.ListenForWakeUp();
        ASSERT_TRUE(listening.wait(5000));

        SetClock(At(2020, 1, 1, 8, 0));
        prepareForSleep(true);
        QTest::qWait(200);
        EXPECT_TRUE(changed.isEmpty()); // going to sleep is no wake-up
        prepareForSleep(false);
        ASSERT_TRUE(changed.wait(5000));
        EXPECT_EQ(watch.Day(), QDate(2020, 1, 1));
        EXPECT_EQ(watch.Timer_Day().interval(), 16 * 3600 * 1000);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("test-logind"));
    daemon.kill();
    daemon.waitForFinished(5000);
}

class Midnight : public test::TMemoFixture {
protected:
    Midnight()
        : TMemoFixture(At(2019, 12, 31, 23, 59, 59))
    {
    }

    // Midnight, as the timer sees it when it fires.
    void PassMidnight()
    {
        SetClock(At(2020, 1, 1, 0, 0));
        Inside(*Window).Day->CheckDay();
    }
    QStringList BarTexts() const
    {
        QStringList texts;
        for (qsizetype i = 0; i < Bars().ReminderRows().Count(); ++i)
            texts.append(Bars().ReminderRows().GetItem(i).Txt->text());
        return texts;
    }
    // A point of the day's disc right of its number, below the memo star and above the lunar text.
    QColor DiscPixel(const QImage& image, int day) const
    {
        const TRectF r = Cells().Items.GetItem(day - 1).Rect;
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(QPointF((r.Right - 5) * ratio, ((r.Top + r.Bottom) / 2 + 2) * ratio).toPoint());
    }
};

TEST_F(Midnight, TodayMovesWithItsMemoBarsIntoTheNewMonth)
{
    StoreMemo(QStringLiteral("2019-12-31"), QStringLiteral("旧年最后一天"));
    StoreMemo(QStringLiteral("2020-01-01"), QStringLiteral("新年第一天"));
    TFrm_ToolBar& window = Start();
    EXPECT_EQ(Inside(window).Day->Timer_Day().interval(), 1000);
    Bars().Timer_MsgTimer();
    ASSERT_EQ(BarTexts(), QStringList{"旧年最后一天"});

    PassMidnight();
    EXPECT_EQ(MonthKey(DateOf(Inside(window).DateGrid()->Date)), QStringLiteral("2020-01"));
    EXPECT_EQ(Cells().SelectIndex, 0);
    EXPECT_FALSE(Hint(1).isEmpty());
    const QImage image = Inside(window).R_ToolBar->grab().toImage();
    EXPECT_NE(DiscPixel(image, 1), DiscPixel(image, 2)); // the disc is on the 1st, not on the 2nd
    const QStringList bars{"今天 元旦 放假", "新年第一天"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return BarTexts() == bars; }, 5000)) << BarTexts().join(u'|').toStdString();
}

// The month on display when midnight comes: the day that ended goes on to today's month, any other
// month stays, with the ring on today where it holds today.
TEST_F(Midnight, AMonthBrowsedToStays)
{
    struct TCase {
        QDate Shown;
        QString After;
        qint32 Selected;
    };
    const TCase cases[] = {
        {QDate(2019, 11, 1), QStringLiteral("2019-11"), -1},
        {QDate(2020, 1, 1), QStringLiteral("2020-01"), 0},
        {QDate(2020, 3, 1), QStringLiteral("2020-03"), -1},
    };
    TFrm_ToolBar& window = Start();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.After.toStdString());
        SetClock(At(2019, 12, 31, 23, 59, 59));
        Inside(window).Day->Start();
        ShowMonth(c.Shown.year(), c.Shown.month());
        PassMidnight();
        EXPECT_EQ(MonthKey(DateOf(Inside(window).DateGrid()->Date)), c.After);
        EXPECT_EQ(Cells().SelectIndex, c.Selected);
    }
}

// With the weather on, the days of the forecast last received move into the new month at once and
// the forecast is fetched again a second later.
TEST_F(Midnight, TheWeatherDaysMoveAndAreFetchedAgain)
{
    SetIni("Main", "Weather", "True");
    SetIni("Main", "WeatherHost", "127.0.0.1:9");
    TFrm_ToolBar& window = Start();
    Inside(window).Weather->wHTTPRequestCompleted(test::ForecastPage());
    Inside(window).Weather->Timer_WeatherTimer(); // the request that brought it, now three hours from the next
    ASSERT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::RefreshInterval);
    EXPECT_EQ(Cells().Items.GetItem(30).Weather, test::ForecastEntries()[0]);

    PassMidnight();
    EXPECT_EQ(Cells().Items.GetItem(0).Weather, test::ForecastEntries()[1]);
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::QuickStartInterval);
}

// The new year's next year is looked for at once, not a day after the last check.
TEST_F(Midnight, TheHolidayFilesAreCheckedAgain)
{
    TTestHttpServer server{[](const THttpRequest&) {
        THttpResponse missing;
        missing.Status = 404;
        return missing;
    }};
    SetIni("Holiday", "Source", QStringLiteral("http://%1/h/").arg(server.HostAndPort()));
    TFrm_ToolBar& window = Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 2 && Inside(window).Holidays->IsIdle(); }, 5000));

    PassMidnight();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 4 && Inside(window).Holidays->IsIdle(); }, 5000));
    EXPECT_EQ(server.Requests()[2].Target, "/h/2020.json");
    EXPECT_EQ(server.Requests()[3].Target, "/h/2021.json");
    EXPECT_EQ(Inside(window).Holidays->Timer_Holiday().interval(), THolidayFeed::DailyInterval);
}

} // namespace
} // namespace almanova
