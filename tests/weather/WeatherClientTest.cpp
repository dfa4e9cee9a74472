#include "weather/WeatherClient.h"
#include "weather/WeatherPage.h"
#include "net/BodyDecode.h"
#include "tests/support/StallProbe.h"
#include "tests/support/WeatherFixture.h"
#include "tests/support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace almanova {
namespace {
using test::Compress;
using test::Gzip;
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
constexpr qint64 MiB = 1024 * 1024;

// What one request brought: the page, or nothing when it failed.
struct TOutcome {
    bool Finished = false;
    std::optional<QString> Page;
};

TOutcome Fetch(TWeatherClient& client, const QString& host, int waitMs = 10000)
{
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    QSignalSpy failures(&client, &TWeatherClient::RequestFailed);
    if (!client.Request(host, City))
        return {};
    TOutcome outcome;
    outcome.Finished = QTest::qWaitFor([&] { return pages.count() + failures.count() > 0; }, waitMs);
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

    ASSERT_EQ(server.Requests().size(), 1);
    const THttpRequest& request = server.Requests().first();
    EXPECT_EQ(request.Line, "GET /weather/101290101.shtml HTTP/1.1");
    EXPECT_EQ(request.Header("Host"), server.HostAndPort().toLatin1());
    EXPECT_EQ(request.Header("Accept-Charset"), "utf-8");
    EXPECT_EQ(request.Header("Accept-Encoding"), "65001");
    EXPECT_EQ(request.Header("Accept-Language"), "zh-CN");
    EXPECT_EQ(request.Header("Content-Type"), "text/html");
    EXPECT_TRUE(request.Header("User-Agent").startsWith("Mozilla/5.0 ("));
}

struct ServedCase {
    std::string Name;
    QByteArray (*Encode)(const QByteArray&);
    THttpHeaders Headers;
};

class WeatherClientServed : public ::testing::TestWithParam<ServedCase> { };

TEST_P(WeatherClientServed, PageParsesToTheForecast)
{
    const QByteArray body = GetParam().Encode(ForecastPage().toUtf8());
    ASSERT_FALSE(body.isEmpty());
    TTestHttpServer server([&](const THttpRequest&) { return TTestHttpServer::Page(body, GetParam().Headers); });
    TWeatherClient client;
    const TOutcome outcome = Fetch(client, server.HostAndPort());
    ASSERT_TRUE(outcome.Page);
    EXPECT_EQ(*outcome.Page, ForecastPage());
    EXPECT_EQ(ParseWeatherEntries(*outcome.Page), ForecastEntries());
}

INSTANTIATE_TEST_SUITE_P(Encodings, WeatherClientServed,
    ::testing::Values(ServedCase{"Plain", [](const QByteArray& data) { return data; }, {}},
        ServedCase{"Gzip", Gzip, {{"Content-Encoding", "gzip"}}},
        ServedCase{"DeflateAsZlib", [](const QByteArray& data) { return Compress(data, 15); },
            {{"Content-Encoding", "deflate"}}},
        ServedCase{"DeflateBare", [](const QByteArray& data) { return Compress(data, -15); },
            {{"Content-Encoding", "deflate"}}},
        ServedCase{"DeclaredCharsetIsIgnored", [](const QByteArray& data) { return data; },
            {{"Content-Type", "text/html; charset=gbk"}}}),
    [](const ::testing::TestParamInfo<ServedCase>& info) { return info.param.Name; });

TEST(WeatherClient, FollowsRedirectsAndKeepsCookies)
{
    const QByteArray page = ForecastPage().toUtf8();
    TTestHttpServer server([&](const THttpRequest& request) {
        if (request.Target != "/weather/101290101.shtml")
            return TTestHttpServer::Page(page);
        THttpResponse moved;
        moved.Status = 302;
        moved.Headers = {{"Location", "/moved/101290101.shtml"}, {"Set-Cookie", "visit=abc; Path=/"}};
        return moved;
    });
    TWeatherClient client;
    const TOutcome outcome = Fetch(client, server.HostAndPort());
    ASSERT_TRUE(outcome.Page);
    EXPECT_EQ(ParseWeatherEntries(*outcome.Page), ForecastEntries());
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].Target, "/moved/101290101.shtml");
    EXPECT_EQ(server.Requests()[1].Header("Cookie"), "visit=abc");
}

// A redirect to another origin (here another port of the same address) is not followed.
TEST(WeatherClient, RedirectToAnotherOriginIsNotFollowed)
{
    TTestHttpServer elsewhere([](const THttpRequest&) { return TTestHttpServer::Page(ForecastPage().toUtf8()); });
    TTestHttpServer server([&](const THttpRequest&) {
        THttpResponse moved;
        moved.Status = 302;
        moved.Headers = {{"Location", "http://" + elsewhere.HostAndPort().toLatin1() + "/weather/101290101.shtml"}};
        return moved;
    });
    TWeatherClient client;
    const TOutcome outcome = Fetch(client, server.HostAndPort());
    EXPECT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.Page);
    QTest::qWait(100);
    EXPECT_TRUE(elsewhere.Requests().isEmpty());
    EXPECT_TRUE(client.IsIdle());
}

struct EndlessHeadersCase {
    std::string Name;
    qint64 Piece;
    int PauseMs;
};

class WeatherClientEndlessHeaders : public ::testing::TestWithParam<EndlessHeadersCase> { };

// Header lines without end, as fast as the socket takes them or a line at a time: the request ends
// within the deadline, the client stops reading and so holds only a bounded amount.
TEST_P(WeatherClientEndlessHeaders, EndWithinTheDeadline)
{
    TTestHttpServer server([](const THttpRequest&) {
        THttpResponse response;
        response.EndlessHeaders = true;
        response.StreamPiece = GetParam().Piece;
        response.StreamPauseMs = GetParam().PauseMs;
        return response;
    });
    TWeatherClient client(TestTimeoutMs);
    QElapsedTimer elapsed;
    elapsed.start();
    const TOutcome outcome = Fetch(client, server.HostAndPort(), 10 * TestTimeoutMs);
    EXPECT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.Page);
    // Seconds of room for a busy machine, and still short of a request that some other limit ends: a
    // header cap of 8 KiB or more takes 2.5 s to fill a line at a time (and a time-out that every
    // line renews never ends it).
    EXPECT_LT(elapsed.elapsed(), 5 * TestTimeoutMs);
    EXPECT_TRUE(client.IsIdle());
    const qint64 sent = server.BodyBytesSent();
    QTest::qWait(300);
    EXPECT_LT(server.BodyBytesSent(), 8 * MiB);
    EXPECT_LE(server.BodyBytesSent() - sent, MiB); // nothing more is taken once it ended
}

INSTANTIATE_TEST_SUITE_P(Paces, WeatherClientEndlessHeaders,
    ::testing::Values(EndlessHeadersCase{"Flood", 64 * 1024, 0}, EndlessHeadersCase{"Trickle", 64, 20}),
    [](const ::testing::TestParamInfo<EndlessHeadersCase>& info) { return info.param.Name; });

TEST(WeatherClient, ErrorStatusGivesNoPage)
{
    for (const int status : {404, 500}) {
        TTestHttpServer server([status](const THttpRequest&) {
            THttpResponse response = TTestHttpServer::Page(ForecastPage().toUtf8());
            response.Status = status;
            return response;
        });
        TWeatherClient client;
        const TOutcome outcome = Fetch(client, server.HostAndPort());
        EXPECT_TRUE(outcome.Finished) << status;
        EXPECT_FALSE(outcome.Page) << status;
    }
}

TEST(WeatherClient, RefusedConnectionGivesNoPage)
{
    TWeatherClient client(TestTimeoutMs);
    const TOutcome outcome = Fetch(client, QStringLiteral("127.0.0.1:%1").arg(test::ClosedPort()));
    EXPECT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.Page);
    EXPECT_TRUE(client.IsIdle());
}

struct StalledCase {
    std::string Name;
    THttpResponse Response;
};

THttpResponse Silent()
{
    THttpResponse response;
    response.Silent = true;
    return response;
}

// Headers, then a byte every 50 ms: the transfer never stalls long enough for a transfer time-out.
THttpResponse Trickle()
{
    THttpResponse response;
    response.StreamBytes = MiB;
    response.StreamPiece = 1;
    response.StreamPauseMs = 50;
    return response;
}

class WeatherClientStalled : public ::testing::TestWithParam<StalledCase> { };

TEST_P(WeatherClientStalled, GivesUpAfterTheTimeOut)
{
    TTestHttpServer server([](const THttpRequest&) { return GetParam().Response; });
    TWeatherClient client(TestTimeoutMs);
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    QSignalSpy failures(&client, &TWeatherClient::RequestFailed);
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(client.Request(server.HostAndPort(), City));
    EXPECT_FALSE(client.IsIdle());

    ASSERT_TRUE(failures.wait(10 * TestTimeoutMs));
    EXPECT_GE(elapsed.elapsed(), TestTimeoutMs - 50);
    EXPECT_TRUE(client.IsIdle());
    QTest::qWait(100);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(failures.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, WeatherClientStalled,
    ::testing::Values(StalledCase{"NeverAnswers", Silent()}, StalledCase{"Trickles", Trickle()}),
    [](const ::testing::TestParamInfo<StalledCase>& info) { return info.param.Name; });

struct SizeCase {
    std::string Name;
    qint64 Bytes;
    bool DeclaresLength;
    bool Delivered;
};

class WeatherClientSize : public ::testing::TestWithParam<SizeCase> { };

// However much a server sends, the client keeps at most the limit, stops the transfer once it is
// passed, and the event loop keeps turning meanwhile.
TEST_P(WeatherClientSize, ReadsUpToTheLimitWithoutBlocking)
{
    TTestHttpServer server([](const THttpRequest&) {
        THttpResponse response;
        response.StreamBytes = GetParam().Bytes;
        response.StreamDeclaresLength = GetParam().DeclaresLength;
        return response;
    });
    TWeatherClient client;

    const test::TStallProbe probe(50);
    const TOutcome outcome = Fetch(client, server.HostAndPort(), 20000);
    const qint64 longestGap = probe.LongestGap();

    ASSERT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.Page.has_value(), GetParam().Delivered);
    if (outcome.Page) {
        EXPECT_EQ(outcome.Page->size(), GetParam().Bytes);
    }
    EXPECT_LT(longestGap, 1000);
    EXPECT_LT(server.BodyBytesSent(), 24 * MiB);
    EXPECT_TRUE(client.IsIdle());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WeatherClientSize,
    ::testing::Values(SizeCase{"AtTheLimit", TWeatherClient::MaxPageBytes, true, true},
        SizeCase{"OneByteOver", TWeatherClient::MaxPageBytes + 1, true, false},
        SizeCase{"FiftyMebibytes", 50 * MiB, true, false},
        SizeCase{"FiftyMebibytesUntilClosed", 50 * MiB, false, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.Name; });

TEST(WeatherClient, TwoRequestsInFlightEachDeliverTheirPage)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page(ForecastPage().toUtf8()); });
    TWeatherClient client;
    QSignalSpy pages(&client, &TWeatherClient::PageReceived);
    ASSERT_TRUE(client.Request(server.HostAndPort(), City));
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
        ASSERT_TRUE(received.wait(5000));
    }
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
        const QString host = QString::fromUtf8(pattern).arg(server.Port());
        EXPECT_FALSE(IsWeatherHost(host)) << host.toStdString();
        EXPECT_FALSE(client.Request(host, City)) << host.toStdString();
    }
    EXPECT_TRUE(client.IsIdle());
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}

TEST(WeatherHost, AcceptsHostNamesAndAddressesWithOptionalPort)
{
    for (const char* host : {"www.weather.com.cn", "www.weather.com.cn:80", "localhost", "a-b.example", "127.0.0.1",
             "127.0.0.1:65535", "10.0.0.0:1", "x.y.z"})
        EXPECT_TRUE(IsWeatherHost(QString::fromLatin1(host))) << host;
    EXPECT_FALSE(IsWeatherHost(QString(254, u'a')));
}

TEST(WeatherClient, RejectsCityCodesThatAreNotPlainCodes)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    TWeatherClient client(TestTimeoutMs);
    for (const char* code : {"", "1/../../x", "101?x", "101#x", "10 1"})
        EXPECT_FALSE(client.Request(server.HostAndPort(), QString::fromLatin1(code))) << code;
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().isEmpty());
}

struct DecodeCase {
    std::string Name;
    QByteArray Body;
    QByteArray Encoding;
    std::optional<QByteArray> Decoded;
};

constexpr qsizetype DecodeLimit = 1000;

const QByteArray Sample = QByteArray("晴转多云 ").repeated(40); // 520 bytes

class DecodeBodyCase : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(DecodeBodyCase, DecodesKnownCodingsWithinTheLimit)
{
    EXPECT_EQ(DecodeBody(GetParam().Body, GetParam().Encoding, DecodeLimit), GetParam().Decoded);
}

INSTANTIATE_TEST_SUITE_P(Codings, DecodeBodyCase,
    ::testing::Values(DecodeCase{"None", Sample, "", Sample}, DecodeCase{"Identity", Sample, "identity", Sample},
        DecodeCase{"PlainOverTheLimit", QByteArray(DecodeLimit + 1, 'x'), "", std::nullopt},
        DecodeCase{"Gzip", Gzip(Sample), "gzip", Sample},
        DecodeCase{"GzipAnyCaseAndBlanks", Gzip(Sample), " GZip ", Sample},
        DecodeCase{"XGzip", Gzip(Sample), "x-gzip", Sample},
        DecodeCase{"ZlibDeflate", Compress(Sample, 15), "deflate", Sample},
        DecodeCase{"BareDeflate", Compress(Sample, -15), "deflate", Sample},
        DecodeCase{"GzipExactlyAtTheLimit", Gzip(QByteArray(DecodeLimit, 'x')), "gzip", QByteArray(DecodeLimit, 'x')},
        // A small stream that inflates past the limit is refused, not inflated in full.
        DecodeCase{"GzipBomb", Gzip(QByteArray(MiB, '\0')), "gzip", std::nullopt},
        DecodeCase{"GzipCutShort", Gzip(Sample).chopped(8), "gzip", std::nullopt},
        DecodeCase{"NotCompressed", Sample, "gzip", std::nullopt},
        DecodeCase{"UnknownCoding", Sample, "br", std::nullopt}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.Name; });

} // namespace
} // namespace almanova
