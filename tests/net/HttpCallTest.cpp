// What a calendar server needs of the client: methods with bodies and header fields, conditional
// writes, Basic and Digest authentication, the bounds on its replies, and proxies.
#include "net/HttpCall.h"
#include "tests/support/TestHttpServer.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace almanova {
namespace {
using test::THttpResponse;
using test::TTestHttpServer;
using TServerRequest = test::THttpRequest;

// Bounds replies only: the PUT and REPORT bodies sent below are longer and must arrive whole.
constexpr qsizetype Cap = 1000;
const QString User = QStringLiteral("anna");
const QString Password = QStringLiteral("s3cret pass");

THttpLimits Limits()
{
    THttpLimits limits;
    limits.TimeoutMs = 5000;
    limits.MaxBodyBytes = Cap;
    return limits;
}

// Runs one request to its end; a result with Status -1 when it did not start or never finished.
THttpResult Exchange(THttpMessage message)
{
    THttpCall call(std::move(message), Limits());
    // The spy must be connected before Start, or an early Finished would go unseen.
    QSignalSpy finished(&call, &THttpCall::Finished);
    THttpResult failed;
    failed.Status = -1;
    // A refused start skips the wait. The wait lasts 7 seconds against the call's own 5, so the
    // call's time limit can run out first and be reported as its result. It notices only signals
    // that arrive while it runs, so Finished has to come from the event loop.
    if (!call.Start() || !finished.wait(Limits().TimeoutMs + 2000))
        return failed;
    return finished.first().first().value<THttpResult>();
}

THttpMessage Message(const QByteArray& method, const QUrl& url, const QByteArray& body = {}, THttpFields headers = {})
{
    THttpMessage message;
    message.Method = method;
    message.Url = url;
    message.Body = body;
    message.Headers = std::move(headers);
    return message;
}

QUrl Address(const TTestHttpServer& server, const QString& path = QStringLiteral("/cal/"))
{
    return QUrl(QStringLiteral("http://") + server.HostAndPort() + path);
}

THttpResponse Reply(int status, const QByteArray& body = {}, test::THttpHeaders headers = {})
{
    THttpResponse response = TTestHttpServer::Page(body, headers);
    response.Status = status;
    return response;
}

TEST(HttpCall, SendsEachMethodWithItsBodyAndFieldsAndReturnsTheReply)
{
    TTestHttpServer server([](const TServerRequest& request) {
        // The method is echoed in the body, which ties each reply to its request; only PROPFIND
        // gets a status other than 200.
        return Reply(request.Method == "PROPFIND" ? 207 : 200, "answer to " + request.Method,
                     {{"ETag", "\"e1\""}, {"Location", "/cal/new"}, {"Content-Type", "text/xml"}});
    });
    struct Case {
        QByteArray Method;
        QByteArray Body;
        THttpFields Headers;
        int Status;
    };
    const QByteArray xml = "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>";
    // The PUT body holds 1100 * 1024 = 1126400 bytes of filler, past the 1048576 of 1 MiB. REPORT
    // has a body but names no Content-Type, which makes it the row that exercises the form type
    // check below.
    const Case cases[] = {
        {"GET", {}, {}, 200},
        // Over 1 MiB: where libcurl would wait for a go-ahead of its own accord.
        {"PUT", "BEGIN:VCALENDAR\r\n" + QByteArray(1100 * 1024, 'x') + "\r\nEND:VCALENDAR\r\n",
         {{"Content-Type", "text/calendar"}, {"If-None-Match", "*"}}, 200},
        {"DELETE", {}, {{"If-Match", "\"e1\""}}, 200},
        {"PROPFIND", xml, {{"Depth", "1"}, {"Content-Type", "application/xml"}}, 207},
        {"REPORT", xml + QByteArray(2000, ' '), {{"Depth", "1"}}, 200},
        {"MKCALENDAR", {}, {}, 200},
        {"OPTIONS", {}, {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method.toStdString());
        const THttpResult result = Exchange(Message(c.Method, Address(server), c.Body, c.Headers));
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Body, "answer to " + c.Method);
        // Sent as "ETag" and asked for in lower case: field names are found whatever their case.
        EXPECT_EQ(result.Header("etag"), "\"e1\"");
        EXPECT_EQ(result.Header("Location"), "/cal/new");
        EXPECT_EQ(result.Header("Content-Type"), "text/xml");
        // Exchange returns only after the call has ended, so the last request recorded is this
        // row's.
        const TServerRequest& seen = server.Requests().last();
        EXPECT_EQ(seen.Method, c.Method);
        EXPECT_EQ(seen.Body, c.Body);
        for (const auto& [name, value] : c.Headers)
            EXPECT_EQ(seen.Header(name), value) << name.toStdString();
        // No waiting for a go-ahead, and no form type for a body that names none.
        EXPECT_TRUE(seen.Header("Expect").isEmpty());
        if (!c.Body.isEmpty()) {
            EXPECT_NE(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
        }
        // A creating method without a body still has to state its length as zero.
        if (c.Method == "MKCALENDAR") {
            EXPECT_EQ(seen.Header("Content-Length"), "0");
        }
    }
}

// A server that keeps one event and its ETag, and writes only when the condition holds.
TEST(HttpCall, AConditionalPutCreatesThenRefusesAStaleETag)
{
    // Empty while no event exists, then the number in its ETag. Declared before the server because
    // the handler holds a reference to it, so it must live longer.
    std::optional<int> version;
    TTestHttpServer server([&version](const TServerRequest& request) {
        const QByteArray current = version ? "\"v" + QByteArray::number(*version) + '"' : QByteArray();
        // "*" fails once an event exists. An If-Match fails unless it equals the current ETag, and
        // with no event the current one is empty, so any If-Match fails then. A 412 returns before
        // the version changes.
        if ((request.Header("If-None-Match") == "*" && version) || (!request.Header("If-Match").isEmpty()
                                                                   && request.Header("If-Match") != current))
            return Reply(412);
        // Must be read before the next line sets the version: the first write goes from empty to 1
        // and answers 201, later ones answer 204.
        const bool created = !version;
        version = version.value_or(0) + 1;
        return Reply(created ? 201 : 204, {}, {{"ETag", "\"v" + QByteArray::number(*version) + '"'}});
    });
    const QUrl event = Address(server, QStringLiteral("/cal/event.ics"));
    const QByteArray ics = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    const THttpFields type{{"Content-Type", "text/calendar; charset=utf-8"}};

    const THttpResult created = Exchange(Message("PUT", event, ics, type + THttpFields{{"If-None-Match", "*"}}));
    EXPECT_EQ(created.Status, 201);
    EXPECT_EQ(created.Header("ETag"), "\"v1\"");
    // The same request again: the event now exists, so it is refused and stays at "v1".
    const THttpResult again = Exchange(Message("PUT", event, ics, type + THttpFields{{"If-None-Match", "*"}}));
    EXPECT_EQ(again.Status, 412);
    const THttpResult updated = Exchange(Message("PUT", event, ics, type + THttpFields{{"If-Match", created.Header("ETag")}}));
    EXPECT_EQ(updated.Status, 204);
    // The update above moved the event to "v2", but this still sends the "v1" of the creation.
    const THttpResult stale = Exchange(Message("PUT", event, ics, type + THttpFields{{"If-Match", created.Header("ETag")}}));
    EXPECT_EQ(stale.Status, 412);
    // Ok() says that the exchange completed, not that the server agreed; a caller has to look at
    // Status for a 412.
    EXPECT_TRUE(stale.Ok());
    // One request for each of the four writes: a refused one is not sent again.
    EXPECT_EQ(server.Requests().size(), 4);
}

QByteArray Md5(const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex(); }

// The parameters of an Authorization: Digest field.
std::map<QByteArray, QByteArray> DigestParameters(QByteArray field)
{
    std::map<QByteArray, QByteArray> parameters;
    if (!field.startsWith("Digest "))
        return parameters;
    // Skips the seven characters of "Digest " and splits at every comma, quoted or not, so no
    // value may contain one.
    for (const QByteArray& part : field.mid(7).split(',')) {
        // The first equals sign parts name from value, so a value that itself ends in "=" stays
        // whole.
        const qsizetype equals = part.indexOf('=');
        QByteArray value = part.mid(equals + 1).trimmed();
        // Some parameters come quoted and others bare; both end up without quotes, so they compare
        // alike.
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        parameters[part.left(equals).trimmed()] = value;
    }
    return parameters;
}

// A calendar server behind Digest (qop auth) or Basic authentication, with one user.
class CalendarServer {
public:
    // The handler uses Realm and Nonce, which are initialised after Server, so no request may come
    // in before the constructor is done; the first one is sent by Propfind.
    explicit CalendarServer(bool digest)
        : Server([this, digest](const TServerRequest& request) {
            const bool allowed = digest ? DigestHolds(request) : request.Header("Authorization") == Basic();
            // A request without credentials lands here too. The challenge it gets carries the
            // realm and nonce from which a Digest client computes its next attempt.
            if (!allowed) {
                const QByteArray challenge = digest
                    ? "Digest realm=\"" + Realm + "\", nonce=\"" + Nonce + "\", qop=\"auth\", algorithm=MD5"
                    : "Basic realm=\"" + Realm + '"';
                return Reply(401, "who are you", {{"WWW-Authenticate", challenge}});
            }
            return Reply(207, "<multistatus xmlns=\"DAV:\"/>", {{"Content-Type", "application/xml"}});
        })
    {
    }

    THttpResult Propfind(const QString& password, THttpAuth auth)
    {
        THttpMessage message = Message("PROPFIND", Address(Server), "<propfind xmlns=\"DAV:\"><allprop/></propfind>",
                                       {{"Depth", "0"}});
        message.User = User;
        message.Password = password;
        message.Auth = auth;
        return Exchange(message);
    }

    TTestHttpServer Server;

private:
    static QByteArray Basic() { return "Basic " + (User + u':' + Password).toUtf8().toBase64(); }

    bool DigestHolds(const TServerRequest& request) const
    {
        // A copy that can be changed, since looking up a missing name adds it as empty. A request
        // without the field therefore has an empty username and is turned down.
        auto p = DigestParameters(request.Header("Authorization"));
        const QByteArray ha1 = Md5(User.toUtf8() + ':' + Realm + ':' + Password.toUtf8());
        // The method is part of the hash, so the client must compute it for PROPFIND, the method
        // it really sends.
        const QByteArray ha2 = Md5(request.Method + ':' + p["uri"]);
        // The uri the client hashed must also be the one it requested. The nc and cnonce are taken
        // as the client sent them, while the nonce must be this server's own.
        return p["username"] == User.toUtf8() && p["nonce"] == Nonce && p["uri"] == request.Target
            && p["response"] == Md5(ha1 + ':' + Nonce + ':' + p["nc"] + ':' + p["cnonce"] + ":auth:" + ha2);
    }

    const QByteArray Realm = "calendar";
    const QByteArray Nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
};

TEST(HttpCall, DigestAuthenticatesAPropfindAndAWrongPasswordGets401)
{
    CalendarServer calendar(true);
    // With Any the client has to pick Digest from the challenge by itself.
    for (const THttpAuth auth : {THttpAuth::Digest, THttpAuth::Any}) {
        const THttpResult result = calendar.Propfind(Password, auth);
        EXPECT_EQ(result.Status, 207);
        EXPECT_EQ(result.Body, "<multistatus xmlns=\"DAV:\"/>");
    }
    const THttpResult wrong = calendar.Propfind(QStringLiteral("wrong"), THttpAuth::Digest);
    // A rejected password is a completed exchange with status 401, not a transport error.
    EXPECT_TRUE(wrong.Ok());
    EXPECT_EQ(wrong.Status, 401);
    // Covers the requests made with Any as well: a server that offers only Digest must not be sent
    // the password in Basic form.
    for (const TServerRequest& request : calendar.Server.Requests()) {
        EXPECT_FALSE(request.Line.contains(Password.toUtf8())) << request.Line.toStdString();
        EXPECT_FALSE(request.Header("Authorization").startsWith("Basic")) << "Digest was asked for";
    }
}

TEST(HttpCall, BasicAuthenticatesAndAWrongPasswordGets401)
{
    CalendarServer calendar(false);
    EXPECT_EQ(calendar.Propfind(Password, THttpAuth::Basic).Status, 207);
    // Here the challenge offers only Basic, so Any has to settle on it.
    EXPECT_EQ(calendar.Propfind(Password, THttpAuth::Any).Status, 207);
    EXPECT_EQ(calendar.Propfind(QStringLiteral("wrong"), THttpAuth::Basic).Status, 401);
    for (const TServerRequest& request : calendar.Server.Requests())
        EXPECT_FALSE(request.Line.contains(Password.toUtf8())) << request.Line.toStdString();
}

// A multistatus reply is bounded like any other.
TEST(HttpCall, APropfindReplyIsBounded)
{
    struct Case {
        const char* Name;
        QByteArray Answer;
        THttpError Error;
    };
    // Both bodies are one byte over the cap, first with a declared length of 1001, then as a chunk
    // of hex 3e9 = 3 * 256 + 14 * 16 + 9 = 1001. The last row has no body; its single field of
    // 65536 characters exceeds the bound on the head, for which Limits() sets nothing.
    const Case cases[] = {
        {"BodyOverTheCap", "HTTP/1.1 207 Multi-Status\r\nContent-Length: 1001\r\n\r\n" + QByteArray(Cap + 1, 'x'),
         THttpError::BodyTooLarge},
        {"ChunkedOverTheCap", "HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\n3e9\r\n" + QByteArray(Cap + 1, 'x')
             + "\r\n0\r\n\r\n", THttpError::BodyTooLarge},
        {"HeadOverTheCap", "HTTP/1.1 207 Multi-Status\r\nX-Big: " + QByteArray(64 * 1024, 'h') + "\r\n\r\n",
         THttpError::HeadersTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHttpServer server([&c](const TServerRequest&) {
            THttpResponse response;
            // The answer brings its own status line and framing, so it has to go out as written.
            response.Raw = true;
            response.Body = c.Answer;
            return response;
        });
        const THttpResult result = Exchange(Message("PROPFIND", Address(server), "<propfind xmlns=\"DAV:\"/>", {{"Depth", "1"}}));
        EXPECT_EQ(result.Error, c.Error);
        // What was read before the bound was hit is not handed over as a partial body.
        EXPECT_TRUE(result.Body.isEmpty());
    }
}

// A proxy on 127.0.0.1 that answers itself: it sees the request for the address the proxy stands for.
class HttpCallProxy : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The program's proxy and the environment belong to the whole process; left set, they
        // would send later tests to a proxy that is gone.
        THttpCall::SetProgramProxy({});
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
    }

    // Names under .invalid are reserved never to resolve, so a reply for the default address can
    // only have come through the proxy.
    THttpResult GetThrough(const QString& proxy, const QUrl& url = QUrl(QStringLiteral("http://calendar.invalid/cal/")))
    {
        THttpMessage message = Message("GET", url);
        message.Proxy = proxy;
        return Exchange(message);
    }

    QString ProxyAddress() const { return QStringLiteral("http://") + Proxy.HostAndPort(); }

    // The two servers differ in their answer, so the body of a reply tells which way the request
    // went.
    TTestHttpServer Proxy{[](const TServerRequest&) { return Reply(200, "through the proxy"); }};
    TTestHttpServer Direct{[](const TServerRequest&) { return Reply(200, "direct"); }};
};

TEST_F(HttpCallProxy, TheMessagesProxyThenTheProgramsThenTheEnvironments)
{
    // Each source is set alone in turn: the message's own, then the program's, which is cleared
    // again before the environment variable takes its place.
    EXPECT_EQ(GetThrough(ProxyAddress()).Body, "through the proxy");
    THttpCall::SetProgramProxy(ProxyAddress());
    EXPECT_EQ(GetThrough({}).Body, "through the proxy");
    THttpCall::SetProgramProxy({});
    qputenv("http_proxy", ProxyAddress().toUtf8());
    EXPECT_EQ(GetThrough({}).Body, "through the proxy");
    ASSERT_EQ(Proxy.Requests().size(), 3);
    for (const TServerRequest& request : Proxy.Requests()) {
        // A proxy gets the full address in the request line, and Host names the calendar server
        // rather than the proxy.
        EXPECT_EQ(request.Line, "GET http://calendar.invalid/cal/ HTTP/1.1");
        EXPECT_EQ(request.Header("Host"), "calendar.invalid");
    }
}

TEST_F(HttpCallProxy, NoProxyNamesTheHostsReachedDirectly)
{
    qputenv("http_proxy", ProxyAddress().toUtf8());
    // The entry has no port, yet it covers the Direct server on whatever port it listens.
    qputenv("no_proxy", "127.0.0.1");
    EXPECT_EQ(GetThrough({}, Address(Direct)).Body, "direct");
    EXPECT_TRUE(Proxy.Requests().isEmpty());
    EXPECT_EQ(Direct.Requests().size(), 1);
}

TEST(HttpCall, RefusesAnUnknownMethod)
{
    TTestHttpServer server([](const TServerRequest&) { return Reply(200); });
    // Methods are case-sensitive, so "get" is as unknown as "TRACE". The fourth entry holds a line
    // break that would put an extra header line into the request if it were sent as given.
    for (const QByteArray method : {"TRACE", "CONNECT", "get", "GET /x HTTP/1.1\r\nX:", ""}) {
        THttpCall call(Message(method, Address(server)), Limits());
        EXPECT_FALSE(call.Start()) << method.toStdString();
        EXPECT_EQ(call.Refusal(), THttpRefusal::Method) << method.toStdString();
    }
    // The refusal comes from Start itself, before anything reaches the server.
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
} // namespace almanova
