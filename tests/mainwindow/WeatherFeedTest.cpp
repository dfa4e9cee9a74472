/*
 * Drives the weather feed of a started window against a local HTTP server and checks which days
 * end up showing weather. A test first sets up the server, which also writes its address into the
 * settings, then starts the window, fires the weather timer or waits for it, and waits until the
 * feed is idle. Results are read back from the date grid's cells, the memo title, the settings,
 * the log and the server's request list. Two parameterised suites cover the pages that can arrive
 * and the failures that keep them away. Unless a test sets the clock, the expected dates take
 * today to be 2019-12-15.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/AppPath.h"
#include "core/DateFormat.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/SettingsPanel.h"
#include "mainwindow/WeatherFeed.h"
#include "monthview/DateGrid.h"
#include "tests/support/ModuleEntry.h"
#include "tests/support/StallProbe.h"
#include "tests/support/WeatherFixture.h"
#include "tests/support/TestHttpServer.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace almanova {
namespace {

using test::ForecastPage;
using test::Gzip;
using test::THttpHeaders;
using test::THttpRequest;
using test::THttpResponse;
using test::TMainWindowFixture;
using test::TTestHttpServer;

using TWeatherMap = QMap<QString, QString>; // "YYYY-MM-DD" -> weather, for the days that show one

// Stops in the middle of the class attribute, so ForecastDay can complete it and the page cases
// can search a page for the start of a day entry.
const QString DayMarker = QStringLiteral("<li class=\"sky skyid");
const QString TitleMarker = QStringLiteral("<p title=\"");

// One forecast day, as the page lays it out.
QString ForecastDay(const QString& description)
{
    // The call to arg binds to the literal alone, before the marker is put in front. Both %1
    // places get the same description, once as the title attribute and once as the visible text.
    return DayMarker + QStringLiteral(" lv2\">\r\n<p title=\"%1\" class=\"wea\">%1</p>\r\n</li>\r\n").arg(description);
}

// Builds a page with as many day entries as descriptions, the first standing for today. An empty
// list gives a page without a single day marker.
QString ForecastOf(const QStringList& descriptions)
{
    QString days;
    for (const QString& description : descriptions)
        days += ForecastDay(description);
    return QStringLiteral("<html><body><ul class=\"t clearfix\">\r\n") + days + QStringLiteral("</ul></body></html>");
}

// Reads the weather from the cells, not from the feed, so it reflects what the month view holds.
// Cells with empty weather are left out: an empty map means that no day shows any, and comparing
// whole maps also catches weather on a day that should have none.
TWeatherMap ShownWeather(TFrm_ToolBar& window)
{
    TWeatherMap shown;
    for (const AbmCell& cell : Inside(window).DateGrid()->Cells.Items) {
        if (!cell.Weather.isEmpty())
            shown.insert(DayKey(DateOf(cell.Date)), cell.Weather);
    }
    return shown;
}

// Puts weather into the cells directly, without a request, so a test can tell kept weather from
// replaced weather. Days outside the month shown are skipped silently. Call it after the month is
// built, since a rebuild discards what was set.
void SetWeather(TFrm_ToolBar& window, const TWeatherMap& weather)
{
    TAbmCellList& cells = Inside(window).DateGrid()->Cells;
    for (qint32 i = 0; i < cells.Count(); ++i) {
        const QString day = DayKey(DateOf(cells.Items.GetItem(i).Date));
        if (weather.contains(day))
            cells.SetWeather(i, weather.value(day));
    }
}

// The forecast of the fixture page from a given day on.
TWeatherMap FixtureFrom(const QDate& today, int days = 6)
{
    // The entries are taken by position, entry k for today + k, so days must not exceed the number
    // of entries. The default of 6 is today and the five days after it: from 2019-12-15 that is up
    // to 2019-12-20.
    const QStringList entries = test::ForecastEntries();
    TWeatherMap weather;
    for (int k = 0; k < days; ++k)
        weather.insert(DayKey(today.addDays(k)), entries[k]);
    return weather;
}

// Base of the weather tests: it owns the server and offers the usual ways to get a reply to the
// window. The ASSERT macros in these helpers leave only the helper, not the calling test, which
// runs on after a failure.
class WeatherFeedTest : public TMainWindowFixture {
protected:
    // Serves every request with the handler's answer; the window asks this server.
    void Serve(TTestHttpServer::THandler handler)
    {
        // The server has to exist before its address can be stored. A test that wants another host
        // must therefore write that setting after this call, or it is overwritten.
        Server = std::make_unique<TTestHttpServer>(std::move(handler));
        ASSERT_TRUE(Server->IsListening());
        SetIni("Main", "WeatherHost", Server->HostAndPort());
    }
    void ServePage(const QByteArray& body, const THttpHeaders& headers = {})
    {
        // Body and headers are captured by value because the handler is called later, when the
        // arguments of this call are gone.
        Serve([body, headers](const THttpRequest&) { return TTestHttpServer::Page(body, headers); });
    }
    // Switches the weather on when it is off, fires its timer as it would fire, and waits until the
    // request is over.
    void FetchNow(int requests = 1)
    {
        // Needs a started window and a server. The parameter requests is the total the server has
        // seen since it was made, not the number of new ones, so a second fetch in one test should
        // pass 2.
        TWeatherFeed& weather = *Inside(*Window).Weather;
        if (!weather.IsOn())
            weather.SetOn(true);
        // Calling the timer's slot directly spares the test the start delay and the three-hour
        // interval.
        weather.Timer_WeatherTimer();
        // Both conditions matter: the count shows that the request reached the server, and
        // idleness that the feed has finished with the reply. Without the count, a feed that never
        // sent anything would pass.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Server->Requests().size() >= requests && Inside(*Window).Weather->IsIdle(); }, 10000));
    }

    // Starts the window with the weather on and its first request on the way: the server holds the
    // forecast until ReleaseHeld.
    TFrm_ToolBar& StartWithTheReplyHeld()
    {
        Serve([](const THttpRequest&) {
            THttpResponse response = TTestHttpServer::Page(ForecastPage().toUtf8());
            response.Held = true;
            return response;
        });
        // Written before Start so that the window comes up with the weather already on.
        SetIni("Main", "Weather", "True");
        TFrm_ToolBar& window = Start();
        Inside(window).Weather->Timer_WeatherTimer();
        // EXPECT is used because an ASSERT cannot return from a function with a result. Callers
        // therefore assert on the request list themselves before they go on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Server->Requests().isEmpty(); }, 10000));
        return window;
    }

    // Null until Serve has run, so FetchNow and StartWithTheReplyHeld depend on it. A further
    // Serve replaces the server and with it the list of requests.
    std::unique_ptr<TTestHttpServer> Server;
};

// Back on the current month, the days keep the weather last received until the next reply; with the
// weather switched off, a rebuilt month shows none.
TEST_F(WeatherFeedTest, ReturningToTheCurrentMonthKeepsTheLastWeather)
{
    ServePage(ForecastPage().toUtf8());
    SetIni("Main", "Weather", "True");
    TFrm_ToolBar& window = Start();
    FetchNow();
    ASSERT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));
    Inside(window).Btn_NextClick();
    // The forecast covers 15 to 20 December, so no day of January can show any of it.
    EXPECT_TRUE(ShownWeather(window).isEmpty());
    Inside(window).Btn_PreClick();
    EXPECT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));
    EXPECT_EQ(Server->Requests().size(), 1); // no reply needed for it

    QTest::mouseClick(Inside(window).R_Box->Controls().Chk_Weather, Qt::LeftButton); // off
    // The double click rebuilds the current month, as the way back with Btn_Pre did, but with the
    // weather off the last forecast is not put into the new cells.
    Inside(window).R_ToolBarDblClick();
    EXPECT_TRUE(ShownWeather(window).isEmpty());
}

// Leaves the first fetch to the real timer instead of firing it, to check the delay, the request
// line and the switch to the long interval.
TEST_F(WeatherFeedTest, StoredTrueFetchesASecondAfterShowThenEveryThreeHours)
{
    ServePage(ForecastPage().toUtf8());
    SetIni("Main", "Weather", "True");
    TFrm_ToolBar& window = Start();
    QElapsedTimer sinceShow;
    sinceShow.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Server->Requests().isEmpty(); }, 5000));
    // The clock starts only once Start has returned, when part of the delay may already have
    // passed, so the lower bound lies below a full second. The upper bound leaves room for a slow
    // machine.
    EXPECT_GE(sinceShow.elapsed(), 800);
    EXPECT_LT(sinceShow.elapsed(), 4000);
    EXPECT_EQ(Server->Requests().first().Line, "GET /weather/101290101.shtml HTTP/1.1");
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
    // By the time the request has arrived the timer has already changed from the quick start to
    // the regular interval, without waiting for the reply.
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::RefreshInterval);

    ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(window).Weather->IsIdle(); }, 10000));
    EXPECT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));
    EXPECT_EQ(Server->Requests().size(), 1);
}

TEST_F(WeatherFeedTest, CheckingTheBoxFetchesUncheckingStopsAndKeepsTheWeather)
{
    ServePage(ForecastPage().toUtf8());
    TFrm_ToolBar& window = Start();
    Inside(window).Menu_SetClick();
    QTest::mouseClick(Inside(window).R_Box->Controls().Chk_Weather, Qt::LeftButton);
    EXPECT_EQ(Ini("Main", "Weather"), QStringLiteral("True"));
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::QuickStartInterval);
    // Right after the click the feed is still idle because the timer has not fired, so waiting for
    // idleness alone would end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Server->Requests().isEmpty() && Inside(window).Weather->IsIdle(); }, 10000));
    EXPECT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));

    QTest::mouseClick(Inside(window).R_Box->Controls().Chk_Weather, Qt::LeftButton);
    EXPECT_EQ(Ini("Main", "Weather"), QStringLiteral("False"));
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
    // Unchecking stops the timer but leaves the cells alone; only the rebuild below empties them.
    EXPECT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));
    Inside(window).RefreshMonth(Now()); // the rebuild takes it away, and nothing fetches it again
    EXPECT_EQ(ShownWeather(window), TWeatherMap());
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
}

// Switched off while the reply is on its way: the request is dropped, and the page, should it still
// come, is neither shown nor kept for the next month shown.
TEST_F(WeatherFeedTest, UncheckingWhileTheReplyIsOnItsWayDropsIt)
{
    TFrm_ToolBar& window = StartWithTheReplyHeld();
    ASSERT_FALSE(Server->Requests().isEmpty());
    Inside(window).Menu_SetClick();
    QTest::mouseClick(Inside(window).R_Box->Controls().Chk_Weather, Qt::LeftButton); // off
    EXPECT_EQ(Ini("Main", "Weather"), QStringLiteral("False"));
    // Checked without waiting: switching off must end the request at once, while the server still
    // holds the reply.
    EXPECT_TRUE(Inside(window).Weather->IsIdle());

    Server->ReleaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(window).Weather->IsIdle(); }, 10000));
    // The feed was idle before the release, so the wait above can end immediately. This gives a
    // late reply one more chance to be delivered before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownWeather(window), TWeatherMap());
    EXPECT_TRUE(Inside(window).Weather->LastForecast().isEmpty());
    // Rebuilding the month would bring back a forecast kept in the feed, so it shows that the page
    // was not stored either.
    Inside(window).R_ToolBarDblClick();
    EXPECT_EQ(ShownWeather(window), TWeatherMap());
    EXPECT_EQ(Server->Requests().size(), 1);
}

// One page and its expected effect. Before is put into the cells ahead of the fetch, and After is
// the complete map expected afterwards: a day missing from it must show nothing, even if Before
// gave it weather.
struct PageCase {
    std::string Name;
    QDate Today;
    int ShownMonth; // months after today's
    std::function<THttpResponse()> Answer;
    TWeatherMap Before;
    TWeatherMap After;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.Name; }

// Has the signature of Answer, so the case tables can name it directly.
THttpResponse Fixture() { return TTestHttpServer::Page(ForecastPage().toUtf8()); }

class WeatherFeedPage : public WeatherFeedTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WeatherFeedPage, FillsTheDaysFromTodayThatAreShown)
{
    const PageCase& c = GetParam();
    // The clock is set before Start because both the month opened and the days the forecast falls
    // on depend on today.
    SetClock(QDateTime(c.Today, QTime(10, 0)));
    Serve([&c](const THttpRequest&) { return c.Answer(); });
    TFrm_ToolBar& window = Start();
    Inside(window).RefreshMonth(EncodeDate(c.Today.addMonths(c.ShownMonth)));
    // Has to follow RefreshMonth, which builds new cells and would drop the preset weather.
    SetWeather(window, c.Before);
    FetchNow();
    EXPECT_EQ(ShownWeather(window), c.After);
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
}

INSTANTIATE_TEST_SUITE_P(Pages, WeatherFeedPage,
    ::testing::Values(
        PageCase{"TodayAndTheFiveDaysAfter", QDate(2019, 12, 15), 0, Fixture, {}, FixtureFrom(QDate(2019, 12, 15))},
        PageCase{"EndOfAThirtyDayMonth", QDate(2019, 11, 28), 0, Fixture, {}, FixtureFrom(QDate(2019, 11, 28), 3)},
        PageCase{"EightEntriesFillSixCells", QDate(2019, 12, 15), 0,
            [] {
                // The extra entry goes in front, so it becomes today's and the others move back by
                // one: 晴, first in the fixture, lands on 16 December. The sixth day, 20 December,
                // gets the fixture's fifth entry and the rest are ignored.
                QString page = ForecastPage();
                page.insert(page.indexOf(DayMarker), ForecastDay(QStringLiteral("大雨")));
                return TTestHttpServer::Page(page.toUtf8());
            },
            {},
            {{"2019-12-15", "大雨"}, {"2019-12-16", "晴"}, {"2019-12-17", "多云"}, {"2019-12-18", "晴转多云"},
                {"2019-12-19", "小雨"}, {"2019-12-20", "阴转小雨"}}},
        PageCase{"MonthWhollyBeforeToday", QDate(2019, 12, 15), -1, Fixture, {{"2019-11-30", "雾"}},
            {{"2019-11-30", "雾"}}},
        // The days after today that fall into the next month, and only they.
        PageCase{"NextMonthShown", QDate(2019, 12, 28), 1, Fixture, {},
            {{"2020-01-01", "阴转小雨"}, {"2020-01-02", "多云"}}},
        PageCase{"DescriptionWithoutClosingQuoteIsEmpty", QDate(2019, 12, 15), 0,
            [] {
                const QString page = ForecastPage();
                // Starting at -1 makes the first search begin at 0, and each later one begins just
                // past the previous hit. After three rounds this is the start of the third day's
                // title.
                qsizetype third = -1;
                for (int i = 0; i < 3; ++i)
                    third = page.indexOf(TitleMarker, third + 1);
                // The page is cut at the third title and continued with one that has no closing
                // quote. That day, 17 December, loses its earlier 雾 instead of keeping it, while
                // the two days before it are filled as usual.
                const QString unclosed = TitleMarker + QStringLiteral("晴转多云 class=wea>晴转多云</p></li></ul>");
                return TTestHttpServer::Page((page.left(third) + unclosed).toUtf8());
            },
            {{"2019-12-17", "雾"}}, {{"2019-12-15", "晴"}, {"2019-12-16", "多云"}}},
        PageCase{"PageWithoutMarkersChangesNothing", QDate(2019, 12, 15), 0,
            [] { return TTestHttpServer::Page("<html><body>系统繁忙</body></html>"); }, {{"2019-12-15", "雾"}},
            {{"2019-12-15", "雾"}}},
        PageCase{"ErrorStatusChangesNothing", QDate(2019, 12, 15), 0,
            [] {
                // The body stays a complete forecast, so the status alone must make the feed
                // reject it.
                THttpResponse response = Fixture();
                response.Status = 503;
                return response;
            },
            {{"2019-12-15", "雾"}}, {{"2019-12-15", "雾"}}},
        PageCase{"GzipReply", QDate(2019, 12, 15), 0,
            [] { return TTestHttpServer::Page(Gzip(ForecastPage().toUtf8()), {{"Content-Encoding", "gzip"}}); }, {},
            FixtureFrom(QDate(2019, 12, 15))}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.Name; });

// Reddish pixels in the band above a day's number, where the month view puts the icon (also under
// today's grey disc).
int RedIconPixels(const QImage& calendar, TFrm_ToolBar& window, int day)
{
    // Cells start with day 1 at index 0. Widget coordinates are used as image pixels, which holds
    // at a device pixel ratio of 1.
    const TRectF r = Inside(window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
    int count = 0;
    for (int y = qCeil(r.Top); y < r.Top + r.Height() * 2 / 7; ++y) {
        for (int x = qCeil(r.Left); x < r.Right; ++x) {
            const QColor c = calendar.pixelColor(x, y);
            // Grey has equal channels, so it can never have red above 150 with green and blue
            // below 100: the disc of today is not counted. The margins still accept red that
            // scaling or blending has changed a little. The comparison adds 1 or 0.
            count += c.alpha() > 200 && c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    }
    return count;
}

TEST_F(WeatherFeedTest, ADescriptionLeavingThePictureDirectoryIsShownButLoadsNothing)
{
    // The program directory two levels down, so "pic/../../x.png" still lies inside the test's own.
    const QString program = Dir.File(QStringLiteral("a/b/"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("pic")));
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    // The picture really exists where the description points: pic/../../x.png under a/b/ is
    // a/x.png. If day 15 stays without an icon, it is not for want of a file.
    ASSERT_TRUE(red.save(Dir.File(QStringLiteral("a/x.png"))));
    ASSERT_TRUE(red.save(program + QStringLiteral("pic/晴.png")));
    const QString previous = AppPath();
    // The program path is shared by the whole process and is put back at the end of the test. Keep
    // ASSERT macros out of the lines between, since leaving early would carry this path into later
    // tests.
    SetAppPath(program);

    ServePage(ForecastOf({QStringLiteral("../../x"), QStringLiteral("晴")}).toUtf8());
    TFrm_ToolBar& window = Start();
    FetchNow();
    EXPECT_EQ(ShownWeather(window), (TWeatherMap{{"2019-12-15", "../../x"}, {"2019-12-16", "晴"}}));
    const QImage calendar = Inside(window).R_ToolBar->grab().toImage();
    EXPECT_GT(RedIconPixels(calendar, window, 16), 60); // a picture in pic/ is drawn
    // Means something only together with the check on day 16, which shows that red icons are drawn
    // and counted at all.
    EXPECT_EQ(RedIconPixels(calendar, window, 15), 0);

    // Index 14 is day 15. The click goes 5 pixels inside the lower left corner of its cell, away
    // from the icon band at the top.
    const TRectF r = Inside(window).DateGrid()->Cells.Items.GetItem(14).Rect;
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, QPoint(qRound(r.Left + 5), qRound(r.Bottom - 5)));
    EXPECT_EQ(Inside(window).R_Memo->Txt_Title->text(), QStringLiteral("2019-12-15  ../../x"));
    SetAppPath(previous);
}

TEST_F(WeatherFeedTest, AServerThatNeverAnswersChangesNothing)
{
    Serve([](const THttpRequest&) {
        THttpResponse response;
        response.Silent = true;
        return response;
    });
    TFrm_ToolBar& window = Start();
    Inside(window).Weather->SetRequestTimeout(300);
    SetWeather(window, {{"2019-12-15", "雾"}});
    QElapsedTimer elapsed;
    elapsed.start();
    FetchNow();
    // Shows that the feed really waited for its timeout and did not fail at once. The bound is a
    // little under 300 because timers may fire slightly early.
    EXPECT_GE(elapsed.elapsed(), 250);
    EXPECT_EQ(ShownWeather(window), (TWeatherMap{{"2019-12-15", "雾"}}));
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive()); // tries again three hours later
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::RefreshInterval);
}

TEST_F(WeatherFeedTest, AFiftyMebibyteReplyDoesNotFreezeTheWindow)
{
    // The lambda can use this without a capture because it is a compile-time constant.
    constexpr qint64 Size = 50LL * 1024 * 1024;
    Serve([](const THttpRequest&) {
        THttpResponse response;
        response.StreamBytes = Size;
        return response;
    });
    TFrm_ToolBar& window = Start();
    SetWeather(window, {{"2019-12-15", "雾"}});

    // The longest time the event loop was away while the reply came in.
    const test::TStallProbe probe(10);
    // The probe is created just before this call, so the time the window takes to start does not
    // count as a gap.
    FetchNow();
    EXPECT_LT(probe.LongestGap(), 500);
    // The bound is 25 MiB. Staying below it means that the feed broke off the transfer, not merely
    // that it ignored the page after reading it all.
    EXPECT_LT(Server->BodyBytesSent(), Size / 2); // given up long before the end
    EXPECT_EQ(ShownWeather(window), (TWeatherMap{{"2019-12-15", "雾"}}));
}

TEST_F(WeatherFeedTest, AHostSettingThatIsNoHostStopsTheTimerUntilTheMonthIsShownAnew)
{
    ServePage(ForecastPage().toUtf8());
    // Overwrites the working address that ServePage has just stored, so the order of these two
    // calls matters.
    SetIni("Main", "WeatherHost", "127.0.0.1/evil?x=");
    SetIni("Main", "Weather", "True");
    TFrm_ToolBar& window = Start();
    Inside(window).Weather->Timer_WeatherTimer();
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
    // No wait is needed, as an invalid host ends the attempt inside the timer call, before a
    // request starts.
    EXPECT_TRUE(Inside(window).Weather->IsIdle());

    SetIni("Main", "WeatherHost", Server->HostAndPort()); // read at every request
    // Showing the month anew restarts the stopped timer with the quick interval; correcting the
    // setting alone would not.
    Inside(window).R_ToolBarDblClick();
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::QuickStartInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Server->Requests().isEmpty() && Inside(window).Weather->IsIdle(); }, 10000));
    EXPECT_EQ(ShownWeather(window), FixtureFrom(QDate(2019, 12, 15)));
}

// The memo title of a day of the month shown, as a click on the day opens it.
QString TitleOfDay(TFrm_ToolBar& window, int day)
{
    // The day must belong to the month shown, as its number is used directly as a cell position.
    // The click also changes the selected day and the memo, so each call leaves the window in a
    // new state.
    const TRectF r = Inside(window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, QPoint(qRound(r.Left + 5), qRound(r.Bottom - 5)));
    return Inside(window).R_Memo->Txt_Title->text();
}

// One way for the weather to fail. Reason is the exact text expected in three places: the feed's
// Problem, the log and the memo title.
struct FailureCase {
    std::string Name;
    QString Host; // the weather host setting, %1 a closed port; empty: the test server
    std::function<THttpResponse()> Answer;
    int TimeoutMs; // 0: the default
    bool WithoutModule;
    QString Reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.Name; }

// Adds retries and log counting to the weather fixture.
class WeatherFeedFailure : public WeatherFeedTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Fires the weather timer as the three-hourly refresh does, and waits until the request is over.
    void Retry()
    {
        Inside(*Window).Weather->Timer_WeatherTimer();
        // Waits for idleness only, unlike FetchNow, because with a closed port, a bad host or a
        // missing module no request ever reaches the server.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(*Window).Weather->IsIdle(); }, 10000));
    }
    // The lines of Log.txt that hold text.
    qsizetype LoggedWith(const QString& text) const
    {
        // Counts lines, not occurrences, and matches any line that contains the text, so a time or
        // prefix in front of it does no harm.
        return QString::fromUtf8(Dir.Read(QStringLiteral("Log.txt"))).split(u'\n').filter(text).size();
    }
};

// Whatever keeps the weather away is logged once, not at every retry, and stands in the memo title
// where the weather of the days the page gives would be.
TEST_P(WeatherFeedFailure, IsLoggedOnceAndShownInTheTitle)
{
    const FailureCase& c = GetParam();
    Serve([&c](const THttpRequest&) { return c.Answer(); });
    // Every non-empty host goes through arg, which is why even the invalid one carries a %1. It
    // must follow Serve, which stores the address of the test server.
    if (!c.Host.isEmpty())
        SetIni("Main", "WeatherHost", c.Host.arg(test::ClosedPort()));
    SetIni("Main", "Weather", "True");
    // The guard keeps the module away for as long as it lives. Holding it in an optional at test
    // scope covers the start and all three retries, and the other cases never create it.
    std::optional<test::TWithoutModule> noModule;
    if (c.WithoutModule)
        noModule.emplace();
    TFrm_ToolBar& window = Start();
    if (c.TimeoutMs > 0)
        Inside(window).Weather->SetRequestTimeout(c.TimeoutMs);
    for (int i = 0; i < 3; ++i)
        Retry();
    EXPECT_EQ(Inside(window).Weather->Problem(), c.Reason);
    // Three retries failed for the same reason, yet it is logged a single time.
    EXPECT_EQ(LoggedWith(c.Reason), 1);
    EXPECT_EQ(TitleOfDay(window, 15), QStringLiteral("2019-12-15  ") + c.Reason);
    EXPECT_EQ(TitleOfDay(window, 20), QStringLiteral("2019-12-20  ") + c.Reason); // today + 5
    // Days 21 and 14 lie just outside the six days a page covers, so they check both edges of that
    // range.
    EXPECT_FALSE(TitleOfDay(window, 21).contains(c.Reason));
    EXPECT_FALSE(TitleOfDay(window, 14).contains(c.Reason));

    // Switched off, nothing is said about the weather.
    Inside(window).Weather->SetOn(false);
    // Day 16 is within the forecast days and would carry the reason if the weather were still on.
    EXPECT_FALSE(TitleOfDay(window, 16).contains(c.Reason));
}

THttpResponse Status503()
{
    THttpResponse response = Fixture();
    response.Status = 503;
    return response;
}

THttpResponse NoAnswer()
{
    THttpResponse response;
    response.Silent = true;
    return response;
}

// Where Answer is Fixture, the server would give a good page. If such a request got through,
// Problem would be empty and the case would fail, so the failure must come from the host or the
// module.
INSTANTIATE_TEST_SUITE_P(Failures, WeatherFeedFailure,
    ::testing::Values(
        FailureCase{"NoConnection", QStringLiteral("127.0.0.1:%1"), Fixture, 0, false, QStringLiteral("连不上天气服务器")},
        FailureCase{"ErrorStatus", {}, Status503, 0, false, QStringLiteral("天气服务器回答 503")},
        FailureCase{"NoAnswer", {}, NoAnswer, 300, false, QStringLiteral("天气服务器未回答")},
        FailureCase{"MalformedReply", {},
            [] {
                THttpResponse response;
                response.Raw = true;
                // The body brings its own status line and headers. The status is 200 but the
                // transfer encoding is unknown, so the reply must be reported as unreadable and
                // not as an error status.
                response.Body = "HTTP/1.1 200 OK\r\nTransfer-Encoding: notchunked\r\n\r\n";
                return response;
            },
            0, false, QStringLiteral("天气回答无法读取")},
        FailureCase{"HostSettingThatIsNoHost", QStringLiteral("127.0.0.1/evil?x=%1"), Fixture, 0, false,
            QStringLiteral("天气服务器地址无效")},
        FailureCase{"ModuleMissing", {}, Fixture, 0, true, QStringLiteral("网络模块不能加载")}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

// A page clears the failure: the days show their weather, and the next failure is logged again.
TEST_F(WeatherFeedFailure, APageEndsTheFailure)
{
    bool up = false;
    // Captured by reference, so changing up below changes the next answer without a new server.
    Serve([&up](const THttpRequest&) { return up ? Fixture() : Status503(); });
    SetIni("Main", "Weather", "True");
    TFrm_ToolBar& window = Start();
    Retry();
    EXPECT_EQ(Inside(window).Weather->Problem(), QStringLiteral("天气服务器回答 503"));
    up = true;
    Retry();
    EXPECT_TRUE(Inside(window).Weather->Problem().isEmpty());
    EXPECT_EQ(TitleOfDay(window, 15), QStringLiteral("2019-12-15  ") + test::ForecastEntries()[0]);
    up = false;
    Retry();
    // One line from before the page and one from after it: the success in between makes the same
    // reason count as new.
    EXPECT_EQ(LoggedWith(QStringLiteral("天气服务器回答 503")), 2);
    // The days keep the weather last received.
    EXPECT_EQ(TitleOfDay(window, 15), QStringLiteral("2019-12-15  ") + test::ForecastEntries()[0]);
}

TEST_F(WeatherFeedTest, APageArrivingAfterTheCloseIsDropped)
{
    TFrm_ToolBar& window = StartWithTheReplyHeld();
    ASSERT_FALSE(Server->Requests().isEmpty());
    Inside(window).Menu_CloseClick();
    Server->ReleaseHeld();
    // The window object outlives its closing, so the feed can still be asked, but the grid is
    // gone. ShownWeather would go through a null pointer here, so the test checks the grid pointer
    // and the timer instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Inside(window).Weather->IsIdle(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Inside(window).DateGrid(), nullptr);
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
}

} // namespace
} // namespace almanova
