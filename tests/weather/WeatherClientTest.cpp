/*
 * Runs the weather client against HTTP servers started inside the tests and checks what goes out,
 * what comes back and which signal ends a request. Fetch is the common path: it starts one
 * request, runs the event loop until a page or a failure arrives, and returns the outcome. The
 * failure table feeds one canned reply per row through a single parameterized test. The last tests
 * cover hosts and city codes that must be turned down before anything is sent.
 */
#include "weather/WeatherClient.h"
#include "weather/WeatherPage.h"
#include "tests/support/WeatherFixture.h"
#include "tests/support/TestHttpServer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace almanova {
namespace {
using test::PrintTo;
using test::ForecastEntries;
using test::ForecastPage;
using test::THttpHeaders;
using test::THttpRequest;
using test::THttpResponse;
using test::TTestHttpServer;

const QString City = QStringLiteral("101290101");
// Short, for the cases that wait for the time-out; the others keep the default.
constexpr int TestTimeoutMs = 400;

// What one request brought: the page, or nothing when it failed.
struct TOutcome {
    // Stays false both when the request was refused at the start and when neither signal came
    // within the wait. Page is optional so that an empty page can be told from no page.
    bool Finished = false;
    std::optional<QString> Page;
};

TOutcome Fetch(TWeatherClient& client, const QString& host, int waitMs = 10000)
{
    // Both spies are attached before the request starts, so no signal can slip past them.
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    QSignalSpy failures(&client, &TWeatherClient::RequestFailed);
    // A refused request leaves nothing to wait for, so the outcome keeps its defaults and the
    // caller does not sit through waitMs.
    if (!client.Request(host, City))
        return {};
    TOutcome outcome;
    // The wait runs the event loop, which the request needs to make progress, and ends at the
    // first signal of either kind.
    outcome.Finished = QTest::qWaitFor([&] { return pages.count() + failures.count() > 0; }, waitMs);
    // The first emission's first argument is the page text. After a failure the list is empty and
    // Page stays unset.
    if (!pages.isEmpty())
        outcome.Page = pages.first().first().toString();
    return outcome;
}

TEST(WeatherClient, SendsTheRequestLineAndHeaders)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    ASSERT_TRUE(server.IsListening());
    TWeatherClient client;
    ASSERT_TRUE(Fetch(client, server.HostAndPort()).Page);

    // Stops the test here if the count is off, which also keeps first() from being called on an
    // empty list.
    ASSERT_EQ(server.Requests().size(), 1);
    const THttpRequest& request = server.Requests().first();
    EXPECT_EQ(request.Line, "GET /weather/101290101.shtml HTTP/1.1");
    EXPECT_EQ(request.Header("Host"), server.HostAndPort().toLatin1());
    EXPECT_EQ(request.Header("Accept-Charset"), "utf-8");
    EXPECT_EQ(request.Header("Accept-Encoding"), "65001");
    EXPECT_EQ(request.Header("Accept-Language"), "zh-CN");
    EXPECT_EQ(request.Header("Content-Type"), "text/html");
    // Only the opening is checked, so the platform and browser part may change without breaking
    // the test.
    EXPECT_TRUE(request.Header("User-Agent").startsWith("Mozilla/5.0 ("));
}

// The page comes as UTF-8 whatever charset the reply declares: the service declares gbk and sends UTF-8.
TEST(WeatherClient, PageIsReadAsUtf8WhateverTheReplyDeclares)
{
    // One round without a declared type and one with gbk. The reply lambda holds headers by
    // reference, which works because the server is gone before the loop moves on.
    for (const THttpHeaders& headers : {THttpHeaders{}, THttpHeaders{{"Content-Type", "text/html; charset=gbk"}}}) {
        TTestHttpServer server([&](const THttpRequest&) { return TTestHttpServer::Page(ForecastPage().toUtf8(), headers); });
        TWeatherClient client;
        const TOutcome outcome = Fetch(client, server.HostAndPort());
        ASSERT_TRUE(outcome.Page);
        EXPECT_EQ(*outcome.Page, ForecastPage());
        // Goes one step past the text comparison: the page as delivered must also be one the
        // parser finds its six entries in.
        EXPECT_EQ(ParseWeatherEntries(*outcome.Page), ForecastEntries());
    }
}

// The client's own cap: a page of MaxPageBytes arrives whole.
TEST(WeatherClient, APageAtTheCapArrivesWhole)
{
    TTestHttpServer server([](const THttpRequest&) {
        THttpResponse response;
        response.StreamBytes = TWeatherClient::MaxPageBytes;
        return response;
    });
    TWeatherClient client;
    const TOutcome outcome = Fetch(client, server.HostAndPort());
    ASSERT_TRUE(outcome.Page);
    // The cap counts bytes and size() counts UTF-16 units. They agree here only if each streamed
    // byte decodes to one unit, as ASCII does.
    EXPECT_EQ(outcome.Page->size(), TWeatherClient::MaxPageBytes);
    EXPECT_TRUE(client.IsIdle());
}

// One row of the failure table. Name becomes the test's suffix, so it must be unique and made of
// letters and digits; Reason is compared as a whole text.
struct FailureCase {
    std::string Name;
    THttpResponse Response;
    QString Reason;
};

// The body is the complete forecast page, so a failure can only come from the status and not from
// an unusable body.
THttpResponse Status(int status)
{
    THttpResponse response = TTestHttpServer::Page(ForecastPage().toUtf8());
    response.Status = status;
    return response;
}

THttpResponse Silent()
{
    THttpResponse response;
    response.Silent = true;
    return response;
}

THttpResponse OverTheCap()
{
    // 4194305 bytes, one more than the cap. With APageAtTheCapArrivesWhole this pins the limit
    // from both sides.
    THttpResponse response;
    response.StreamBytes = TWeatherClient::MaxPageBytes + 1;
    return response;
}

THttpResponse RedirectElsewhere()
{
    // Scheme and address match the test server's; the port alone makes it another origin. A client
    // that followed the redirect would end with the text for a failed connection instead.
    THttpResponse moved;
    moved.Status = 302;
    moved.Headers = {{"Location", QStringLiteral("http://127.0.0.1:%1/weather/101290101.shtml").arg(test::ClosedPort()).toLatin1()}};
    return moved;
}

THttpResponse NoHttp()
{
    // The reply starts with the banner of another protocol where an HTTP status line belongs.
    THttpResponse response;
    response.Raw = true;
    response.Body = "SSH-2.0-OpenSSH\r\n\r\n";
    return response;
}

class WeatherClientFailure : public ::testing::TestWithParam<FailureCase> { };

// A started request that brings no page ends in one RequestFailed, never a PageReceived, with the
// reason the user is shown for that kind of failure.
TEST_P(WeatherClientFailure, EndsInOneFailureWithItsReason)
{
    TTestHttpServer server([](const THttpRequest&) { return GetParam().Response; });
    TWeatherClient client(TestTimeoutMs);
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    QList<TWeatherFailure> failures;
    QObject::connect(&client, &TWeatherClient::RequestFailed, [&](const TWeatherFailure& failure) { failures << failure; });
    ASSERT_TRUE(client.Request(server.HostAndPort(), City));
    // Start and finish are separated by the event loop, so the request must still count as pending
    // right after Request returns.
    EXPECT_FALSE(client.IsIdle());
    // Waits up to 4000 ms for a client time-out of 400 ms, which leaves a slow machine room in the
    // row that never answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 10 * TestTimeoutMs));
    EXPECT_TRUE(client.IsIdle());
    // Keeps the loop running a little longer, so that a second failure or a late page would show
    // up in the checks below.
    QTest::qWait(50);
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().Reason, GetParam().Reason);
    EXPECT_TRUE(failures.first().Detail.contains(server.HostAndPort())) << failures.first().Detail.toStdString();
}

// The status rows are replies that arrived intact but were no success, so their texts carry the
// number. The other rows fail at the transport or protocol level and have fixed texts.
INSTANTIATE_TEST_SUITE_P(Servers, WeatherClientFailure,
    ::testing::Values(FailureCase{"ErrorStatus", Status(404), QStringLiteral("天气服务器回答 404")},
        FailureCase{"ServerError", Status(500), QStringLiteral("天气服务器回答 500")},
        FailureCase{"NeverAnswers", Silent(), QStringLiteral("天气服务器未回答")},
        FailureCase{"PageOverTheCap", OverTheCap(), QStringLiteral("天气网页过大")},
        FailureCase{"RedirectToAnotherOrigin", RedirectElsewhere(), QStringLiteral("天气网页转到别处")},
        FailureCase{"NoHttpReply", NoHttp(), QStringLiteral("天气回答无法读取")}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

// Needs no server and so stands apart from the table. Fetch tells only that no page came; the list
// collected beside it holds the reason.
TEST(WeatherClient, RefusedConnectionEndsInAFailure)
{
    TWeatherClient client(TestTimeoutMs);
    QList<TWeatherFailure> failures;
    QObject::connect(&client, &TWeatherClient::RequestFailed, [&](const TWeatherFailure& failure) { failures << failure; });
    const TOutcome outcome = Fetch(client, QStringLiteral("127.0.0.1:%1").arg(test::ClosedPort()));
    EXPECT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.Page);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().Reason, QStringLiteral("连不上天气服务器"));
    EXPECT_TRUE(client.IsIdle());
}

TEST(WeatherClient, TwoRequestsInFlightEachDeliverTheirPage)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page(ForecastPage().toUtf8()); });
    TWeatherClient client;
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    ASSERT_TRUE(client.Request(server.HostAndPort(), City));
    // Starts before the loop has run for the first request, so both are pending together. The
    // client becomes idle only when the second one has finished too.
    ASSERT_TRUE(client.Request(server.HostAndPort(), City));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages.count() == 2; }, 5000));
    EXPECT_TRUE(client.IsIdle());
}

TEST(WeatherClient, CanBeDestroyedWithARequestInFlight)
{
    TTestHttpServer server([](const THttpRequest&) { return Silent(); });
    QSignalSpy received(&server, &TTestHttpServer::RequestReceived);
    {
        TWeatherClient client(TestTimeoutMs);
        ASSERT_TRUE(client.Request(server.HostAndPort(), City));
        // Waits until the server has the request, so the client is destroyed in the middle of an
        // exchange and not before it began.
        ASSERT_TRUE(received.wait(5000));
    }
    // Lets leftover events run after the client is gone; one that still reached it would surface
    // here.
    QTest::qWait(50);
}

// Each host is built around the live server's port: had anything gone out, the server would see it.
TEST(WeatherClient, InvalidHostsSendNothing)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    TWeatherClient client(TestTimeoutMs);
    QSignalSpy failures(&client, &TWeatherClient::RequestFailed);
    for (const char* pattern :
        {"", ":%1", "127.0.0.1:%1/x", "127.0.0.1:%1/../x", "user@127.0.0.1:%1", "127.0.0.1:%1?q", "127.0.0.1:%1#f",
            " 127.0.0.1:%1", "127.0.0.1:%1 ", "127.0.0.1 :%1", "127.0.0.1\t:%1", "http://127.0.0.1:%1",
            "127.0.0.1:%1:%1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:+%1", "127.1:%1",
            "2130706433:%1", "127.0.0.256:%1", "127.0.0.01:%1", "[::1]:%1", "-localhost:%1", "localhost-:%1",
            "local..host:%1", "localhost.:%1", "local_host:%1", "l\u043ecalhost:%1" /* Cyrillic o */}) {
        // Read as UTF-8 because the last pattern holds a Cyrillic letter, which must reach the
        // check as that letter.
        const QString host = QString::fromUtf8(pattern).arg(server.Port());
        EXPECT_FALSE(IsWeatherHost(host)) << host.toStdString();
        EXPECT_FALSE(client.Request(host, City)) << host.toStdString();
    }
    EXPECT_TRUE(client.IsIdle());
    // Gives a wrongly sent request time to arrive; without the wait an empty list would prove
    // little.
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST(WeatherHost, AcceptsHostNamesAndAddressesWithOptionalPort)
{
    // Ports 1 and 65535 are the two ends of the accepted range.
    for (const char* host : {"www.weather.com.cn", "www.weather.com.cn:80", "localhost", "a-b.example", "127.0.0.1",
             "127.0.0.1:65535", "10.0.0.0:1", "x.y.z"})
        EXPECT_TRUE(IsWeatherHost(QString::fromLatin1(host))) << host;
    // 254 letters in one label exceed both the limit of 253 for a host and that of 63 for a label.
    EXPECT_FALSE(IsWeatherHost(QString(254, u'a')));
}

TEST(WeatherClient, RejectsCityCodesThatAreNotPlainCodes)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    TWeatherClient client(TestTimeoutMs);
    // A slash, question mark, hash or blank would change the address built around the code, so
    // none may pass.
    for (const char* code : {"", "1/../../x", "101?x", "101#x", "10 1"})
        EXPECT_FALSE(client.Request(server.HostAndPort(), QString::fromLatin1(code))) << code;
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
} // namespace almanova
