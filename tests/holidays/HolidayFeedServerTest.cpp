/*
 * Runs a real HolidayFeed against a local HTTP server and checks what reaches the cache folder,
 * the store, the log and the update signal. A tick of the feed asks for the years that are due,
 * the server passes each request to the replaceable Answer function, and an accepted reply is
 * written to the folder and picked up by the store. All of it runs on one event loop, so a test
 * must wait before it looks at results. The clock is fixed, which keeps the due years and the age
 * of cached files the same on any day the tests run.
 */
#include "core/Clock.h"
#include "holidays/HolidayFeed.h"
#include "holidays/HolidayStore.h"
#include "tests/holidays/HolidayTestSupport.h"
#include "tests/support/StallProbe.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace almanova {
namespace {

using test::HolidayDocument;
using test::THolidayFolder;
using test::THttpRequest;
using test::THttpResponse;
using test::TTestHttpServer;
using test::Utf8;

// Long enough that a fetch holding the event loop for the whole exchange of a server that never
// answers or never ends stalls it far beyond what a busy machine does.
constexpr int TimeoutMs = 2000;

THttpResponse Status(int status, const QByteArray& body = {})
{
    THttpResponse response;
    response.Status = status;
    response.Body = body;
    return response;
}

// The year and the marked date are independent, so a caller can build a document that contradicts
// itself, such as year 2025 with a day in 2026.
QByteArray GoodYear(int year, const char* marked)
{
    return HolidayDocument(year, {{"国庆节", marked, true}});
}

// The feed of one data folder against a local server, on 20 September 2026: it fetches 2026 and
// 2027 where their cached files are missing or old.
class HolidayFeedServer : public ::testing::Test {
protected:
    QString Source() const { return QStringLiteral("http://%1/h/").arg(Server.HostAndPort()); }

    // One check, waited for: the feed's daily tick.
    void Check()
    {
        Feed.Timer_HolidayTimer();
        // The wait keeps the event loop turning, which the feed and the server both need. Its
        // limit of 10 s leaves room for two fetches that each run into the 2 s timeout.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Feed.IsIdle(); }, 5 * TimeoutMs));
    }
    // Makes the cached file of the year look fetched days ago.
    void Age(int year, int days) const
    {
        // The age counts from the fixed clock, so 8 days gives 12 September 2026. ReadWrite opens
        // the file without emptying it, which leaves the cached content intact.
        QFile file(Folder.File(year));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(CurrentDateTime().addDays(-days), QFileDevice::FileModificationTime));
    }

    // Members are built in this order and destroyed in reverse. The clock must be set before
    // anything asks for the time, and the feed must go before the store, folder and server it
    // uses.
    TScopedClock Clock{QDateTime(QDate(2026, 9, 20), QTime(10, 0))};
    THolidayFolder Folder;
    THolidayStore Store{Folder.Path(), Folder.Log()};
    std::function<THttpResponse(const THttpRequest&)> Answer = [](const THttpRequest&) {
        return Status(404);
    };
    // Answer is looked up at each request, so a test can assign a new one while the server is
    // running.
    TTestHttpServer Server{[this](const THttpRequest& request) { return Answer(request); }};
    THolidayFeed Feed{Store, Folder.Path(), [this] { return Source(); }, Folder.Log(), TimeoutMs};
    QSignalSpy Updated{&Feed, &THolidayFeed::YearUpdated};
};

TEST_F(HolidayFeedServer, FetchesTheMissingYearsAndTheStoreUsesThem)
{
    ASSERT_TRUE(Server.IsListening());
    Answer = [](const THttpRequest& request) {
        if (request.Target == "/h/2026.json")
            return TTestHttpServer::Page(GoodYear(2026, "2026-10-12"));
        if (request.Target == "/h/2027.json")
            return TTestHttpServer::Page(GoodYear(2027, "2027-10-12"));
        return Status(404);
    };
    Feed.Start();
    // Two signals mean both years have been stored; the checks below would otherwise run before
    // the replies had arrived.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Updated.size() == 2; }, 5 * TimeoutMs));
    EXPECT_EQ(Updated[0][0].toInt(), 2026);
    EXPECT_EQ(Updated[1][0].toInt(), 2027);
    EXPECT_EQ(Folder.ReadYear(2026), GoodYear(2026, "2026-10-12"));
    EXPECT_EQ(Store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::OffDay);
    EXPECT_EQ(Store.Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::None);  // the reply replaced the built-in year
    EXPECT_EQ(Store.Lookup(QDate(2027, 10, 12)).Mark, THolidayMark::OffDay);
    EXPECT_TRUE(Folder.Logged.isEmpty()) << Utf8(Folder.Logged.join(u'\n'));
    // The daily timer runs on.
    EXPECT_TRUE(Feed.Timer_Holiday().isActive());
    EXPECT_EQ(Feed.Timer_Holiday().interval(), THolidayFeed::DailyInterval);

    // Fresh files are not fetched again; a week later they are.
    Check();
    // The server's list keeps growing through a test, so 2 here means the second check sent
    // nothing.
    EXPECT_EQ(Server.Requests().size(), 2);
    // Eight days is past the age at which a file is due, while 2027 stays fresh, so exactly one
    // more request follows.
    Age(2026, 8);
    Check();
    ASSERT_EQ(Server.Requests().size(), 3);
    EXPECT_EQ(Server.Requests().last().Target, QByteArray("/h/2026.json"));
}

TEST_F(HolidayFeedServer, AnEmptySourceFetchesNothing)
{
    THolidayFeed off{Store, Folder.Path(), [] { return QString(); }, Folder.Log(), TimeoutMs};
    off.Timer_HolidayTimer();
    EXPECT_TRUE(off.IsIdle());
    // Without this pause the request list would be empty simply because the event loop had not run
    // yet.
    QTest::qWait(100);
    EXPECT_TRUE(Server.Requests().isEmpty());
    EXPECT_TRUE(Folder.Logged.isEmpty());
}

struct TBadServer {
    const char* Name;
    // The server is passed in because the redirect case needs its port.
    std::function<THttpResponse(const TTestHttpServer&)> Answer;
};

// A cached 2026 that is due again, a fresh 2027: only 2026 is asked for, and whatever the server does,
// the failure is logged, the cached file and the marks stay, and the event loop never stalls.
TEST_F(HolidayFeedServer, AFailedFetchChangesNothing)
{
    const QByteArray cached = GoodYear(2026, "2026-10-12");
    const auto padded = [](QByteArray document, qsizetype size) {
        // The spaces go in before the last byte, where JSON allows them, so the size is the only
        // thing wrong with the reply.
        document.insert(document.size() - 1, QByteArray(size - document.size(), ' '));
        return document;
    };
    const TBadServer cases[] = {
        {"404", [](const TTestHttpServer&) { return Status(404); }},
        {"500", [](const TTestHttpServer&) { return Status(500, GoodYear(2026, "2026-10-01")); }},
        {"no answer", [](const TTestHttpServer&) { THttpResponse r; r.Silent = true; return r; }},
        {"300 KiB", [&](const TTestHttpServer&) { return TTestHttpServer::Page(padded(GoodYear(2026, "2026-10-01"), 300 * 1024)); }},
        {"300 KiB without a length", [](const TTestHttpServer&) {
             THttpResponse r;
             // With no declared length, the size can only be judged while the bytes come in.
             r.StreamBytes = 300 * 1024;
             r.StreamDeclaresLength = false;
             return r;
         }},
        {"invalid JSON", [](const TTestHttpServer&) { return TTestHttpServer::Page("{\"year\": 2026, \"days\": [{"); }},
        {"wrong year", [](const TTestHttpServer&) { return TTestHttpServer::Page(GoodYear(2025, "2026-10-01")); }},
        {"a date of another year", [](const TTestHttpServer&) { return TTestHttpServer::Page(GoodYear(2026, "2028-10-01")); }},
        {"a name with markup", [](const TTestHttpServer&) {
             return TTestHttpServer::Page(HolidayDocument(2026, {{"<img src=x>", "2026-10-01", true}}));
         }},
        {"a name of 1,000 characters", [](const TTestHttpServer&) {
             return TTestHttpServer::Page(HolidayDocument(2026, {{QByteArray(1000, 'x').constData(), "2026-10-01", true}}));
         }},
        {"a redirect to another host", [](const TTestHttpServer& server) {
             THttpResponse r = Status(302);
             // The target is this server's own port under another host name, so a redirect that
             // was followed would show up as a second request.
             r.Headers = {{"Location", "http://localhost:" + QByteArray::number(server.Port()) + "/h/2026.json"}};
             return r;
         }},
        {"a reply that never ends", [](const TTestHttpServer&) {
             THttpResponse r;
             r.StreamBytes = 1 << 30;
             // Sixteen bytes every 20 ms is about 800 bytes a second, some 1,600 within the
             // timeout. That is too little to reach the size limit and too steady to look idle, so
             // only a limit on the whole exchange ends it.
             r.StreamPiece = 16;
             r.StreamPauseMs = 20;
             r.StreamDeclaresLength = false;
             return r;
         }},
    };
    for (const TBadServer& c : cases) {
        SCOPED_TRACE(c.Name);
        Folder.Logged.clear();
        Folder.WriteYear(2026, cached);
        Age(2026, 8);
        Folder.WriteYear(2027, GoodYear(2027, "2027-10-12"));
        // The store must take up the file just written, or the marks of the previous case could
        // hide a failure.
        Store.Reload(2026);
        ASSERT_EQ(Store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::OffDay);
        const qsizetype before = Server.Requests().size();
        Answer = [&](const THttpRequest&) { return c.Answer(Server); };

        // The probe has to exist before the check starts. A fetch that blocked until its timeout
        // would leave a gap of about 2,000 ms, twice what is allowed.
        const test::TStallProbe probe(20);
        Check();
        EXPECT_LT(probe.LongestGap(), TimeoutMs / 2);
        EXPECT_EQ(Server.Requests().size(), before + 1);
        EXPECT_EQ(Server.Requests().last().Target, QByteArray("/h/2026.json"));
        ASSERT_EQ(Folder.Logged.size(), 1);
        EXPECT_TRUE(Folder.Logged[0].contains(QStringLiteral("2026"))) << Utf8(Folder.Logged[0]);
        EXPECT_EQ(Folder.ReadYear(2026), cached);
        EXPECT_EQ(Folder.Files(), (QStringList{QStringLiteral("2026.json"), QStringLiteral("2027.json")}));
        EXPECT_TRUE(Updated.isEmpty());
        EXPECT_EQ(Store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::OffDay);
        // Several of the bad replies mark 1 October, and so does the built-in year, so no mark
        // here shows that neither took the place of the cached file.
        EXPECT_EQ(Store.Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::None);
    }
}

// Closing the window stops the feed: a reply that comes after is not used.
TEST_F(HolidayFeedServer, AReplyAfterStopIsDropped)
{
    Answer = [](const THttpRequest&) { return TTestHttpServer::Page(GoodYear(2026, "2026-10-12")); };
    Feed.Timer_HolidayTimer();
    // No event loop turn lies between the tick and the stop, so the reply cannot have been handled
    // yet.
    Feed.Stop();
    EXPECT_TRUE(Feed.IsIdle());
    EXPECT_FALSE(Feed.Timer_Holiday().isActive());
    QTest::qWait(300);
    EXPECT_TRUE(Updated.isEmpty());
    EXPECT_TRUE(Folder.Files().isEmpty());
}

} // namespace
} // namespace almanova
