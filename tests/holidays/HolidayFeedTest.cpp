/*
 * Checks the parts of the holiday feed that need no network: which replies are accepted and how
 * they are written, which years are due, and how a year's address is formed. ApplyHolidayReply
 * takes the raw bytes of a reply and either replaces the cached file as a whole or logs a line and
 * leaves it alone; a store then shows which marks result. HolidayYearsToFetch judges the cached
 * files by their date and content under a scoped clock. Each test works in its own folder, so
 * files and log lines do not carry over.
 */
#include "holidays/HolidayFeed.h"

#include "core/Clock.h"
#include "holidays/HolidayStore.h"
#include "storage/Settings.h"
#include "tests/holidays/HolidayTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace almanova {
namespace {

using test::HolidayDocument;
using test::TFileSizeLimit;
using test::THolidayFolder;
using test::Utf8;

// What the cached 2026 file says before a reply arrives: 2026-10-12 is a day off.
const QByteArray& OldYear()
{
    static const QByteArray old = HolidayDocument(2026, {{"旧数据", "2026-10-12", true}});
    return old;
}

QByteArray Padded(QByteArray document, qsizetype size)
{
    // The size must not be below the document's own. The spaces land before the last byte, where
    // JSON allows them, so a padded document still parses.
    document.insert(document.size() - 1, QByteArray(size - document.size(), ' '));
    return document;
}

TEST(HolidayFeed, AValidReplyReplacesTheCachedYearAndIsUsed)
{
    THolidayFolder folder;
    folder.WriteYear(2026, OldYear());
    THolidayStore store(folder.Path(), folder.Log());
    ASSERT_EQ(store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::OffDay);

    // The New Year break of a notice may name the December before and the January after its year.
    const QByteArray reply = HolidayDocument(2026, {{"元旦", "2025-12-31", true},
                                                    {" 国庆节 ", "2026-10-01", true},
                                                    {"国庆节", "2026-10-10", false},
                                                    {"元旦", "2027-01-01", true}});
    // This call only writes the file. The store has to be told through Reload before it answers
    // from the new content.
    ASSERT_TRUE(ApplyHolidayReply(folder.Path(), 2026, reply, folder.Log()));
    // The bytes are kept exactly as they came, with the blanks around one of the names; those are
    // trimmed when the file is read.
    EXPECT_EQ(folder.ReadYear(2026), reply);
    EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("2026.json")});
    EXPECT_TRUE(folder.Logged.isEmpty());

    store.Reload(2026);
    // 12 October was named only by the old file. A reply replaces the year as a whole and is not
    // merged with it.
    EXPECT_EQ(store.Lookup(QDate(2026, 10, 12)).Mark, THolidayMark::None);
    EXPECT_EQ(store.Lookup(QDate(2026, 10, 10)).Mark, THolidayMark::WorkingWeekend);
    EXPECT_EQ(Utf8(store.Lookup(QDate(2026, 10, 1)).Name), "国庆节");
    // The day lies in 2025 but is answered from the 2026 file, so a lookup also considers the
    // notice of the following year.
    EXPECT_EQ(store.Lookup(QDate(2025, 12, 31)).Mark, THolidayMark::OffDay);
}

TEST(HolidayFeed, TheFirstReplyCreatesTheHolidaysFolder)
{
    THolidayFolder folder;
    const QByteArray reply = HolidayDocument(2027, {{"元旦", "2027-01-01", true}});
    ASSERT_TRUE(ApplyHolidayReply(folder.Path(), 2027, reply, folder.Log()));
    EXPECT_EQ(folder.ReadYear(2027), reply);
}

TEST(HolidayFeed, AReplyOfExactlyTheLimitIsTaken)
{
    THolidayFolder folder;
    // Together with the refused case of one byte more, this fixes the limit as inclusive.
    const QByteArray reply = Padded(HolidayDocument(2026, {{"国庆节", "2026-10-01", true}}), kMaxHolidayFileBytes);
    ASSERT_TRUE(ApplyHolidayReply(folder.Path(), 2026, reply, folder.Log()));
    EXPECT_EQ(THolidayStore(folder.Path()).Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::OffDay);
}

struct TRefusedReply {
    const char* Label;
    QByteArray Reply;
};

// Each reply for 2026 is refused: logged once, the cached file byte for byte as before, the marks as
// before.
TEST(HolidayFeed, ARefusedReplyChangesNothing)
{
    const QByteArray good = HolidayDocument(2026, {{"国庆节", "2026-10-01", true}});
    // The accepted dates for 2026 run from December 2025 to January 2027, so 2025-11-30 and
    // 2027-02-01 each miss by a single day, and 2024-12-31 has the right month but the wrong year.
    // The raw texts at the end cover wrong JSON types and missing fields, which HolidayDocument
    // has no way to express.
    const TRefusedReply cases[] = {
        {"300 KiB", Padded(good, 300 * 1024)},
        {"one byte too many", Padded(good, kMaxHolidayFileBytes + 1)},
        {"empty", ""},
        {"invalid JSON", "{\"year\": 2026, \"papers\": [], \"days\": [{\"name\": \"国庆节\","},
        {"an error page", "<html><body>404 Not Found</body></html>"},
        {"wrong year", HolidayDocument(2025, {{"国庆节", "2026-10-01", true}})},
        {"fractional year", R"({"year": 2026.5, "papers": [], "days": []})"},
        {"a date of the year before", HolidayDocument(2026, {{"国庆节", "2025-11-30", true}})},
        {"a date of the year after", HolidayDocument(2026, {{"国庆节", "2027-02-01", true}})},
        {"December two years before", HolidayDocument(2026, {{"元旦", "2024-12-31", true}})},
        {"no real date", HolidayDocument(2026, {{"春节", "2026-02-30", true}})},
        {"a date without leading zeros", HolidayDocument(2026, {{"春节", "2026-2-3", true}})},
        {"a name with markup", HolidayDocument(2026, {{"<b>春节</b>", "2026-02-15", true}})},
        {"a name with an entity", HolidayDocument(2026, {{"春节&nbsp;", "2026-02-15", true}})},
        {"a name with a control character", HolidayDocument(2026, {{"春\\u0007节", "2026-02-15", true}})},
        {"a name with a line break", HolidayDocument(2026, {{"春节\\n", "2026-02-15", true}})},
        {"a name with a direction override", HolidayDocument(2026, {{"\\u202e春节", "2026-02-15", true}})},
        {"a name of 1,000 characters", HolidayDocument(2026, {{QByteArray(1000, 'x').constData(), "2026-02-15", true}})},
        {"a name of 33 characters", HolidayDocument(2026, {{QString(33, QChar(0x8282)).toUtf8().constData(), "2026-02-15", true}})},
        {"an empty name", HolidayDocument(2026, {{" ", "2026-02-15", true}})},
        {"a JSON array", "[2026]"},
        {"year as text", R"({"year": "2026", "papers": [], "days": []})"},
        {"no papers", R"({"year": 2026, "days": []})"},
        {"days not an array", R"({"year": 2026, "papers": [], "days": {"2026-10-01": true}})"},
        {"a day that is a text", R"({"year": 2026, "papers": [], "days": ["2026-10-01"]})"},
        {"isOffDay as text", R"({"year": 2026, "papers": [], "days": [{"name": "国庆节", "date": "2026-10-01", "isOffDay": "true"}]})"},
        {"a day without a name", R"({"year": 2026, "papers": [], "days": [{"date": "2026-10-01", "isOffDay": true}]})"},
        {"a paper that is a number", R"({"year": 2026, "papers": [7], "days": []})"},
    };
    for (const TRefusedReply& c : cases) {
        SCOPED_TRACE(c.Label);
        // A new folder for each case keeps the count of log lines at one and stops one case from
        // repairing or spoiling the next.
        THolidayFolder folder;
        folder.WriteYear(2026, OldYear());
        EXPECT_FALSE(ApplyHolidayReply(folder.Path(), 2026, c.Reply, folder.Log()));
        EXPECT_EQ(folder.ReadYear(2026), OldYear());
        EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("2026.json")});
        // This has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(folder.Logged.size(), 1);
        EXPECT_TRUE(folder.Logged[0].contains(QStringLiteral("2026"))) << Utf8(folder.Logged[0]);
        const THolidayStore store(folder.Path());
        // The name comes only from the old cached file, so it proves that the file is still
        // readable and in use, not merely present.
        EXPECT_EQ(Utf8(store.Lookup(QDate(2026, 10, 12)).Name), "旧数据");
        // The built-in 2026 marks this day, and so do many of the refused replies. No mark means
        // the cached year still stands in for both.
        EXPECT_EQ(store.Lookup(QDate(2026, 10, 1)).Mark, THolidayMark::None);
    }
}

// A write that stops part-way (the disk fills up) leaves the old file, and no temporary file, behind.
TEST(HolidayFeed, AFailedWriteKeepsTheOldFile)
{
    const QByteArray reply = HolidayDocument(2026, {{"国庆节", "2026-10-01", true}});
    THolidayFolder folder;
    folder.WriteYear(2026, OldYear());
    THolidayFolder empty;
    {
        // Half the reply's size lets the write begin and then fail. The old file is written before
        // the limit applies, and the limit ends with this block so that the checks afterwards run
        // without it.
        const TFileSizeLimit full(reply.size() / 2);
        EXPECT_FALSE(ApplyHolidayReply(folder.Path(), 2026, reply, folder.Log()));
        // Without an old file, a failed write leaves none.
        EXPECT_FALSE(ApplyHolidayReply(empty.Path(), 2026, reply, empty.Log()));
    }
    EXPECT_EQ(folder.ReadYear(2026), OldYear());
    EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("2026.json")});
    EXPECT_EQ(folder.Logged.size(), 1);
    // A half-written file here would be taken for a cached year, so none may remain under the
    // final name.
    EXPECT_FALSE(QFile::exists(empty.File(2026)));
    EXPECT_TRUE(empty.Files().isEmpty());
}

// A link in the cache to another file of the user: the reply replaces the link, never what it points to.
TEST(HolidayFeed, AReplyReplacesALinkInTheCacheNotTheFileItPointsTo)
{
    THolidayFolder folder;
    const QString other = folder.Path() + QStringLiteral("other.txt");
    const QByteArray otherContent = "the user's own file\n";
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(otherContent);
    file.close();
    // Nothing has been cached yet, so the folder must be made first or the link could not be
    // created in it.
    QDir().mkpath(folder.Path() + QStringLiteral("holidays"));
    ASSERT_TRUE(QFile::link(other, folder.File(2026)));

    const QByteArray reply = HolidayDocument(2026, {{"国庆节", "2026-10-01", true}});
    EXPECT_TRUE(ApplyHolidayReply(folder.Path(), 2026, reply, folder.Log()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Writing through the link would have changed this content and left the link in place; both
    // are checked, since either alone could pass by chance.
    EXPECT_EQ(file.readAll(), otherContent);
    EXPECT_FALSE(QFileInfo(folder.File(2026)).isSymLink());
    EXPECT_EQ(folder.ReadYear(2026), reply);
    EXPECT_EQ(folder.Files(), QStringList{QStringLiteral("2026.json")});
}

TEST(HolidayFeed, TheCachedFileIsPrivate)
{
    THolidayFolder folder;
    ASSERT_TRUE(ApplyHolidayReply(folder.Path(), 2026, HolidayDocument(2026, {{"国庆节", "2026-10-01", true}}),
                                  folder.Log()));
    // Masking out the read and write bits of the owner must leave nothing, so any access for group
    // or others, or any execute bit, fails the test. Qt reports the owner's rights under both the
    // Owner and the User flags, hence the two pairs.
    EXPECT_EQ(QFile::permissions(folder.File(2026)) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
}

// The age of a cached file is measured by the program's clock, so a fetch dates its file by that clock.
TEST(HolidayFeed, TheCachedFileIsDatedByTheProgramsClock)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    // The clock must be set before the reply is applied. Dated by the system's clock instead, the
    // file would seem older or newer than it is when the due years are worked out.
    const TScopedClock clock(now);
    THolidayFolder folder;
    ASSERT_TRUE(ApplyHolidayReply(folder.Path(), 2026, HolidayDocument(2026, {{"国庆节", "2026-10-01", true}}),
                                  folder.Log()));
    // The difference is counted in whole seconds, so a file system that drops fractions of a
    // second does not matter.
    EXPECT_EQ(QFileInfo(folder.File(2026)).lastModified().secsTo(now), 0);
}

// Returns nothing because the ASSERT macros need a void function; a failure ends only this helper
// and the calling test goes on, already marked as failed.
void Stamp(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

class YearsToFetch : public ::testing::Test {
protected:
    // Cached 2026 and 2027 files, modified at the given times.
    void Cache(const QDateTime& modified2026, const QDateTime& modified2027)
    {
        FFolder.WriteYear(2026, HolidayDocument(2026, {{"国庆节", "2026-10-01", true}}));
        FFolder.WriteYear(2027, HolidayDocument(2027, {{"元旦", "2027-01-01", true}}));
        // The dates are set after both files are written, since writing a file renews its
        // modification time.
        Stamp(FFolder.File(2026), modified2026);
        Stamp(FFolder.File(2027), modified2027);
    }
    QList<int> At(const QDateTime& now) const
    {
        // The given time holds for this one call only. The list is complete before the clock is
        // released.
        const TScopedClock clock(now);
        return HolidayYearsToFetch(FFolder.Path());
    }

    THolidayFolder FFolder;
    const QDateTime FNow{QDate(2026, 6, 15), QTime(12, 0)};
};

TEST_F(YearsToFetch, TheCurrentAndTheNextYearWhenNothingIsCached)
{
    EXPECT_EQ(At(FNow), (QList<int>{2026, 2027}));
    // The pair of years changes at midnight: a minute before the new year it is still 2026 and
    // 2027, and at 00:00 it is 2027 and 2028.
    EXPECT_EQ(At(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), (QList<int>{2026, 2027}));
    EXPECT_EQ(At(QDateTime(QDate(2027, 1, 1), QTime(0, 0))), (QList<int>{2027, 2028}));
}

TEST_F(YearsToFetch, OnlyYearsCachedMoreThanSevenDaysAgo)
{
    Cache(FNow.addDays(-1), FNow.addDays(-6));
    EXPECT_TRUE(At(FNow).isEmpty());
    Cache(FNow.addDays(-8), FNow.addDays(-6));
    EXPECT_EQ(At(FNow), QList<int>{2026});
    // One file is a minute short of seven days old and the other a minute past, so the limit is
    // pinned from both sides. The year that is due is the other one this time, which rules out an
    // answer that favours the current year.
    Cache(FNow.addDays(-7).addSecs(60), FNow.addDays(-7).addSecs(-60));
    EXPECT_EQ(At(FNow), QList<int>{2027});
}

// The program keeps running: a daily check a week later fetches the same files again.
TEST_F(YearsToFetch, FreshFilesFallDueAsTheClockMovesOn)
{
    Cache(FNow.addSecs(-60), FNow.addSecs(-60));
    EXPECT_TRUE(At(FNow).isEmpty());
    // The files are now six days and one minute old, still within the limit; two days later they
    // are past it.
    EXPECT_TRUE(At(FNow.addDays(6)).isEmpty());
    EXPECT_EQ(At(FNow.addDays(8)), (QList<int>{2026, 2027}));
}

// A file dated after now was written under a clock that ran ahead: waiting for it to age would
// keep it for as long as the clock was off.
TEST_F(YearsToFetch, AFileDatedAfterNowIsFetchedAgain)
{
    // The 2027 file is dated exactly now. An age of zero counts as fresh, so only the file from
    // the future is due.
    Cache(FNow.addDays(400), FNow);
    EXPECT_EQ(At(FNow), QList<int>{2026});
    // A single minute ahead is enough; there is no allowance for small differences between clocks.
    Cache(FNow.addSecs(-60), FNow.addSecs(60));
    EXPECT_EQ(At(FNow), QList<int>{2027});
}

TEST_F(YearsToFetch, ADamagedCachedFileIsFetchedAgain)
{
    Cache(FNow.addSecs(-60), FNow.addSecs(-60));
    FFolder.WriteYear(2027, "{\"year\": 2027,");
    // With a date one minute old, the file is fresh by age, so only its broken content can make it
    // due. The check therefore reads the file as well as its date.
    Stamp(FFolder.File(2027), FNow.addSecs(-60));
    EXPECT_EQ(At(FNow), QList<int>{2027});
}

struct TUrlCase {
    const char* Source;
    const char* Expected;  // empty: no fetch
};

TEST(HolidayUrl, JoinsSourceAndYearForWebAddressesOnly)
{
    // The source is a plain prefix: blanks around it are trimmed and the year and ".json" are
    // appended, with no slash added, so "h-" gives "h-2026.json". The scheme may be in capitals
    // and comes out in small letters. Other schemes, a missing scheme, a missing host and a host
    // with a space give no address.
    const TUrlCase cases[] = {
        {"https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/",
         "https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/2026.json"},
        {"http://127.0.0.1:8080/holidays/", "http://127.0.0.1:8080/holidays/2026.json"},
        {"  https://example.org/h/  ", "https://example.org/h/2026.json"},
        {"HTTPS://example.org/", "https://example.org/2026.json"},
        {"https://example.org/h-", "https://example.org/h-2026.json"},
        {"", ""},
        {"   ", ""},
        {"ftp://example.org/", ""},
        {"file:///etc/", ""},
        {"javascript:alert(1)//", ""},
        {"example.org/", ""},
        {"https:///holidays/", ""},
        {"https://exa mple.org/", ""},
    };
    for (const TUrlCase& c : cases) {
        const QUrl url = HolidayUrl(QString::fromUtf8(c.Source), 2026);
        // A refused source gives a URL whose text is empty, so one comparison serves both kinds of
        // case.
        EXPECT_EQ(url.toString().toStdString(), c.Expected) << '"' << c.Source << '"';
    }
    // The default setting goes through the same rules, so a default that lost its final slash or
    // its scheme would be caught here.
    EXPECT_EQ(HolidayUrl(settings::HolidaySource.Default.toString(), 2027).toString().toStdString(),
              "https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/2027.json");
}

} // namespace
} // namespace almanova
