#include "net/HttpCall.h"
#include "tests/support/ModuleEntry.h"
#include "tests/support/StallProbe.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WeatherFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace almanova {
namespace {
using test::Gzip;
using test::PrintTo;
using test::THttpRequest;
using test::THttpResponse;
using test::TTestHttpServer;

constexpr qsizetype Cap = 1000;

THttpLimits Limits(int timeoutMs = 2000)
{
    THttpLimits limits;
    limits.TimeoutMs = timeoutMs;
    limits.MaxBodyBytes = Cap;
    return limits;
}

// Runs one GET to its end; a result with Status -1 when it did not start or never finished.
THttpResult Get(const QUrl& url, const THttpLimits& limits = Limits())
{
    THttpCall request(url, {}, limits);
    QSignalSpy finished(&request, &THttpCall::Finished);
    THttpResult failed;
    failed.Status = -1;
    if (!request.Start() || !finished.wait(limits.TimeoutMs + 2000))
        return failed;
    EXPECT_FALSE(request.Running());
    return finished.first().first().value<THttpResult>();
}

QUrl Address(const TTestHttpServer& server, const QString& path = QStringLiteral("/x"))
{
    return QUrl(QStringLiteral("http://") + server.HostAndPort() + path);
}

THttpResponse Raw(const QByteArray& answer)
{
    THttpResponse response;
    response.Raw = true;
    response.Body = answer;
    return response;
}

struct ReplyCase {
    std::string Name;
    QByteArray Answer;
    THttpError Error;
    int Status;
    QByteArray Body;
};

class HttpGetReply : public ::testing::TestWithParam<ReplyCase> { };

TEST_P(HttpGetReply, FramesDecodesAndBoundsTheBody)
{
    TTestHttpServer server([](const THttpRequest&) { return Raw(GetParam().Answer); });
    const THttpResult result = Get(Address(server));
    EXPECT_EQ(result.Error, GetParam().Error);
    EXPECT_EQ(result.Status, GetParam().Status);
    EXPECT_EQ(result.Body, GetParam().Body);
}

const QByteArray Full(Cap, 'a');
const QByteArray Over(Cap + 1, 'a');

QByteArray Chunked(const QByteArray& body, const QByteArray& head = {})
{
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + head + "\r\n"
        + QByteArray::number(body.size() / 2, 16) + ";ext=1\r\n" + body.first(body.size() / 2) + "\r\n"
        + QByteArray::number(body.size() - body.size() / 2, 16) + "\r\n" + body.sliced(body.size() / 2)
        + "\r\n0\r\nX-Trailer: t\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(Replies, HttpGetReply,
    ::testing::Values(
        ReplyCase{"ContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloIGNORED", THttpError::None, 200,
            "hello"},
        ReplyCase{"BareLineBreaks", "HTTP/1.0 200 OK\nContent-Length: 2\n\nok", THttpError::None, 200, "ok"},
        ReplyCase{"UntilClosed", "HTTP/1.1 200 OK\r\n\r\nuntil the end", THttpError::None, 200, "until the end"},
        ReplyCase{"Chunked", Chunked("hello, world"), THttpError::None, 200, "hello, world"},
        ReplyCase{"ChunkedGzip", Chunked(Gzip(Full), "Content-Encoding: gzip\r\n"), THttpError::None, 200, Full},
        ReplyCase{"InterimReplyPassedOver", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
            THttpError::None, 200, "ok"},
        ReplyCase{"ErrorStatusReported", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", THttpError::None,
            404, "gone"},
        ReplyCase{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", THttpError::None, 204, ""},
        ReplyCase{"LengthAtTheCap", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + Full, THttpError::None, 200,
            Full},
        ReplyCase{"LengthOverTheCap", "HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n" + Over,
            THttpError::BodyTooLarge, 200, ""},
        ReplyCase{"UntilClosedOverTheCap", "HTTP/1.1 200 OK\r\n\r\n" + Over, THttpError::BodyTooLarge, 200, ""},
        ReplyCase{"ChunkedOverTheCap", Chunked(Over), THttpError::BodyTooLarge, 200, ""},
        ReplyCase{"GzipBombOverTheCap", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + Gzip(QByteArray(100 * 1024, '\0')),
            THttpError::Encoding, 200, ""},
        ReplyCase{"CutShort", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", THttpError::Connect, 200, ""},
        ReplyCase{"NoStatusLine", "SSH-2.0-OpenSSH\r\n\r\n", THttpError::Malformed, 0, ""},
        ReplyCase{"BadLength", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", THttpError::Malformed, 200, ""},
        ReplyCase{"BadChunkSize", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", THttpError::Malformed,
            200, ""},
        // Chunked must be the one transfer coding, and the last; the server may not use any other with us.
        ReplyCase{"ChunkedInAnyCase", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
            THttpError::None, 200, "ok"},
        ReplyCase{"IdentityTransferCoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 2\r\n\r\nok",
            THttpError::None, 200, "ok"},
        ReplyCase{"NotChunkedTransferCoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: notchunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
            THttpError::Malformed, 200, ""},
        ReplyCase{"ChunkedNotLast", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n2\r\nok\r\n0\r\n\r\n",
            THttpError::Malformed, 200, ""},
        ReplyCase{"ChunkedNotLastOfTwoFields",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n2\r\nok\r\n0\r\n\r\n",
            THttpError::Malformed, 200, ""},
        ReplyCase{"ChunkedAfterACodingNotUndone",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", THttpError::Malformed,
            200, ""},
        ReplyCase{"ChunkedTwice", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n",
            THttpError::Malformed, 200, ""},
        ReplyCase{"EmptyTransferEncoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: \r\nContent-Length: 2\r\n\r\nok",
            THttpError::Malformed, 200, ""},
        // Two lengths: which one frames the body is the server's secret, so neither is taken.
        ReplyCase{"SameLengthTwice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok",
            THttpError::None, 200, "ok"},
        ReplyCase{"SameLengthListed", "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\n\r\nok", THttpError::None, 200, "ok"},
        ReplyCase{"ConflictingLengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nhello",
            THttpError::Malformed, 200, ""},
        ReplyCase{"ConflictingLengthsListed", "HTTP/1.1 200 OK\r\nContent-Length: 5, 2\r\n\r\nhello",
            THttpError::Malformed, 200, ""},
        ReplyCase{"ALengthAndAnEmptyOne", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: \r\n\r\nok",
            THttpError::Malformed, 200, ""},
        // A bare CR would ride along into the Cookie line of the next request.
        ReplyCase{"BareCarriageReturnInAField", "HTTP/1.1 200 OK\r\nSet-Cookie: a=b\rX-Injected: y\r\n\r\nok",
            THttpError::Malformed, 0, ""},
        ReplyCase{"HeadOverTheCap", "HTTP/1.1 200 OK\r\nX-Big: " + QByteArray(64 * 1024, 'h') + "\r\n\r\n",
            THttpError::HeadersTooLarge, 0, ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.Name; });

TEST(HttpGet, FollowsSameOriginRedirectsOnly)
{
    TTestHttpServer elsewhere([](const THttpRequest&) { return TTestHttpServer::Page("elsewhere"); });
    TTestHttpServer server([&](const THttpRequest& request) {
        THttpResponse moved;
        moved.Status = 302;
        if (request.Target == "/here")
            moved.Headers = {{"Location", "/there"}, {"Set-Cookie", "visit=abc; Path=/"}};
        else if (request.Target == "/there")
            return TTestHttpServer::Page("there");
        else if (request.Target == "/loop")
            moved.Headers = {{"Location", "/loop"}};
        else
            moved.Headers = {{"Location", Address(elsewhere).toEncoded()}};
        return moved;
    });
    const THttpResult followed = Get(Address(server, QStringLiteral("/here")));
    EXPECT_TRUE(followed.Success());
    EXPECT_EQ(followed.Body, "there");
    EXPECT_EQ(followed.Url, Address(server, QStringLiteral("/there")));
    // The cookie set on the way is sent along to the new address.
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].Header("Cookie"), "visit=abc");

    const THttpResult refused = Get(Address(server, QStringLiteral("/away")));
    EXPECT_EQ(refused.Error, THttpError::Redirect);
    EXPECT_EQ(refused.Status, 302);
    EXPECT_TRUE(elsewhere.Requests().isEmpty());

    const int before = static_cast<int>(server.Requests().size());
    const THttpResult looped = Get(Address(server, QStringLiteral("/loop")));
    EXPECT_EQ(looped.Error, THttpError::Redirect);
    EXPECT_EQ(server.Requests().size() - before, Limits().MaxRedirects + 1);
}

// Whatever the server does, the one deadline ends the request: here it never answers, or it is
// no TLS server for an https address.
TEST(HttpGet, DeadlineCoversTheWholeExchange)
{
    TTestHttpServer silent([](const THttpRequest&) {
        THttpResponse response;
        response.Silent = true;
        return response;
    });
    // The upper bound leaves a busy machine seconds and still catches a deadline other than the one
    // asked for (ignored, the request would run until Get gives up; or taken as seconds).
    constexpr qint64 WithinMs = 2000;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(Get(Address(silent), Limits(300)).Error, THttpError::TimedOut);
    EXPECT_GE(elapsed.elapsed(), 250); // a coarse timer may fire 5 % early
    EXPECT_LT(elapsed.elapsed(), WithinMs);

    elapsed.restart();
    QUrl secure = Address(silent);
    secure.setScheme(QStringLiteral("https"));
    const THttpResult tls = Get(secure, Limits(300));
    EXPECT_FALSE(tls.Ok());
    EXPECT_EQ(tls.Status, 0);
    EXPECT_LT(elapsed.elapsed(), WithinMs);
}

struct TrickleCase {
    std::string Name;
    THttpResponse Response;
};

THttpResponse Stream(bool endlessHeaders, qint64 piece, int pauseMs)
{
    THttpResponse response;
    response.EndlessHeaders = endlessHeaders;
    response.StreamBytes = endlessHeaders ? 0 : 1024 * 1024;
    response.StreamPiece = piece;
    response.StreamPauseMs = pauseMs;
    return response;
}

class HttpGetTrickle : public ::testing::TestWithParam<TrickleCase> { };

// A server that keeps sending (header lines without end, as fast as the socket takes them or a line at
// a time, or a body a byte every 50 ms) never renews the deadline: the request ends within it, stops
// reading and so holds only a bounded amount.
TEST_P(HttpGetTrickle, EndsWithinTheDeadlineAndStopsReading)
{
    constexpr qint64 MiB = 1024 * 1024;
    constexpr int TimeoutMs = 400;
    TTestHttpServer server([](const THttpRequest&) { return GetParam().Response; });
    QElapsedTimer elapsed;
    elapsed.start();
    const THttpResult result = Get(Address(server), Limits(TimeoutMs));
    EXPECT_NE(result.Status, -1) << "never finished";
    EXPECT_FALSE(result.Ok());
    // Seconds of room for a busy machine, and still short of a request that some other limit ends: a
    // header cap of 8 KiB or more takes 2.5 s to fill a line at a time.
    EXPECT_LT(elapsed.elapsed(), 5 * TimeoutMs);
    const qint64 sent = server.BodyBytesSent();
    QTest::qWait(300);
    EXPECT_LT(server.BodyBytesSent(), 8 * MiB);
    EXPECT_LE(server.BodyBytesSent() - sent, MiB); // nothing more is taken once it ended
}

INSTANTIATE_TEST_SUITE_P(Servers, HttpGetTrickle,
    ::testing::Values(TrickleCase{"HeaderFlood", Stream(true, 64 * 1024, 0)}, TrickleCase{"HeaderTrickle", Stream(true, 64, 20)},
        TrickleCase{"BodyTrickle", Stream(false, 1, 50)}),
    [](const ::testing::TestParamInfo<TrickleCase>& info) { return info.param.Name; });

class HttpGetFlood : public ::testing::TestWithParam<bool> { };

// Fifty mebibytes, with or without a declared length: the GET keeps at most the cap, stops the
// transfer once it is passed, and the event loop keeps turning meanwhile.
TEST_P(HttpGetFlood, StopsAtTheCapWithoutBlocking)
{
    constexpr qint64 MiB = 1024 * 1024;
    TTestHttpServer server([](const THttpRequest&) {
        THttpResponse response;
        response.StreamBytes = 50 * MiB;
        response.StreamDeclaresLength = GetParam();
        return response;
    });
    const test::TStallProbe probe(50);
    const THttpResult result = Get(Address(server), Limits(20000));
    EXPECT_EQ(result.Error, THttpError::BodyTooLarge);
    EXPECT_LT(probe.LongestGap(), 1000);
    EXPECT_LT(server.BodyBytesSent(), 24 * MiB);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HttpGetFlood, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Declared" : "UntilClosed"; });

TEST(HttpGet, RefusesWhatIsNoWebAddress)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    for (const QString& address : {QStringLiteral("ftp://") + server.HostAndPort() + u'/', QStringLiteral("/x"),
             QStringLiteral("http://user@") + server.HostAndPort() + u'/', QString()}) {
        THttpCall request{QUrl(address), {}, Limits()};
        EXPECT_FALSE(request.Start()) << address.toStdString();
        EXPECT_EQ(request.Refusal(), THttpRefusal::Address) << address.toStdString();
    }
    THttpCall injected(Address(server), {{"X-A", "1\r\nX-Injected: 2"}}, Limits());
    EXPECT_FALSE(injected.Start());
    EXPECT_EQ(injected.Refusal(), THttpRefusal::Header);
    {
        // A program whose module is missing sends nothing and says why.
        const test::TWithoutModule noModule;
        THttpCall request(Address(server), {}, Limits());
        EXPECT_FALSE(request.Start());
        EXPECT_EQ(request.Refusal(), THttpRefusal::NoModule);
        EXPECT_TRUE(request.ModuleProblem().contains(QLatin1String(ProgramModuleFile)));
    }
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().isEmpty());
}

// The GET lies in the module and reports from inside it: a receiver that starts the request again
// from its Finished slot must not pull the finished transfer away under its feet.
TEST(HttpGet, StartsAgainFromItsOwnFinishedSlot)
{
    TTestHttpServer server([](const THttpRequest&) { return TTestHttpServer::Page("ok"); });
    THttpCall request(Address(server), {}, Limits());
    int finished = 0;
    QObject::connect(&request, &THttpCall::Finished, [&](const THttpResult& result) {
        EXPECT_TRUE(result.Success());
        if (++finished == 1) {
            EXPECT_TRUE(request.Start());
        }
    });
    ASSERT_TRUE(request.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 5000));
    EXPECT_FALSE(request.Running());
    EXPECT_EQ(server.Requests().size(), 2);
}

} // namespace
} // namespace almanova
