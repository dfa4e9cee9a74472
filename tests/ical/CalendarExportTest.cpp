// The export read back by a second, independent parser (Python's icalendar) and compared field by
// field, and the lunar festivals compared with the month grid's captions over the years.
#include "ical/CalendarExport.h"
#include "ical/CalendarWriter.h"
#include "tests/support/ModuleEntry.h"

#include "calendar/Lunar.h"
#include "calendar/UserFestival.h"
#include "core/Clock.h"
#include "monthview/DateGrid.h"
#include "storage/FestivalStore.h"
#include "tests/monthview/RecordingCanvas.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestValues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <map>

namespace almanova {
namespace {

using test::Day;

struct TEvent {
    QString Summary;
    QJsonValue Description;
    QString Start;
    QString End;
    QJsonValue Rule;
};

class CalendarExportTest : public test::TDbFixture {
protected:
    void SetUp() override
    {
        TDbFixture::SetUp();
        // A backslash, but not before "n": Debian's icalendar 4.0 reads an escaped backslash and an "n" as a
        // line break (libical writes it right).
        AddMemo(QStringLiteral("2019-05-07"), QString::fromUtf16(u"买菜, 牛奶; 鸡蛋\r\n下午三点：取件 C:\\备份\r\n\r\n末行"));
        AddMemo(QStringLiteral("2020-02-29"), LongLine);
        // A NUL would end the text in the C strings the writer hands on; NUL and the other control
        // characters are no iCalendar text, so they are written as U+FFFD.
        AddMemo(QStringLiteral("2019-05-08"), QString::fromUtf16(u"前\0后\x01中\x7F末\t尾", 9));
        AddMemo(QStringLiteral("2019-13-01"), QStringLiteral("no such day")); // left out, as the grid shows none
        AddMemo(QStringLiteral("2019-05-09 10:00:00"), QStringLiteral("at a time")); // left out too
        AddMemo(QStringLiteral("2019-05-10"), QStringLiteral(" \r\n ")); // no text: left out
        AddFestival(QString::fromUtf16(u"劳动节"), 0, QStringLiteral("05-01"));
        AddFestival(QString::fromUtf16(u"闰日"), 0, QStringLiteral("02-29"));
        AddFestival(QString::fromUtf16(u"中秋"), 1, QStringLiteral("08-15"));
        AddFestival(QString::fromUtf16(u"腊月三十"), 1, QStringLiteral("12-30")); // many years' 12th month has 29 days
        AddFestival(QString::fromUtf16(u"生日, 小明; 快乐"), 1, QStringLiteral("04-10")); // 2020 repeats the 4th month
        // A summary is one line (some readers skip an event whose summary holds a line break): the
        // first line, the whole name in the description; a lone CR is a line break too.
        AddFestival(QString::fromUtf16(u"元宵\r灯会\r\n猜谜"), 0, QStringLiteral("06-01"));
        AddFestival(QString::fromUtf16(u"无日"), 0, QStringLiteral("13-01")); // no such day: left out
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into YearPlan_Table(F_Year,F_Memo) values(:year,:memo)"),
                             {"2019", QString::fromUtf16(u"读书, 跑步;\r\n存钱")}));
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into YearPlan_Table(F_Year,F_Memo) values(:year,:memo)"),
                             {"20x9", QStringLiteral("no such year")}));
    }

    void AddFestival(const QString& name, int type, const QString& monthDay)
    {
        ASSERT_TRUE(almanova::AddFestival(Db, name, monthDay, type));
    }

    void AddMemo(const QString& day, const QString& memo)
    {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_Memo,F_Date) values(:memo,:date)"), {memo, day}));
    }

    QString FestivalId(const QString& name)
    {
        std::unique_ptr<TSqlQuery> q;
        Db.GetSQL(q, QStringLiteral("select F_ID from JR_Table where F_Name='") + name + u'\'');
        return q->FieldByName(QStringLiteral("F_ID"));
    }

    // Exports and reads the file back with Python's icalendar: UID -> event.
    std::map<QString, TEvent> ExportAndParse()
    {
        const QString path = Dir.File(QStringLiteral("calendar.ics"));
        const TExportResult result = ExportCalendar(Db, path);
        EXPECT_TRUE(result.Ok) << result.Error.toStdString();
        Notes = result.Notes;
        // The user's memos: readable by the user alone.
        EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser),
                  QFileDevice::Permissions());
        Raw = Dir.Read(QStringLiteral("calendar.ics"));
        QProcess python;
        python.start(QStringLiteral(ALMANOVA_SYSTEM_PYTHON), {QStringLiteral(ALMANOVA_READ_ICS), path});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QJsonObject calendar = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        EXPECT_EQ(calendar[u"version"].toString(), QStringLiteral("2.0"));
        EXPECT_TRUE(calendar[u"prodid"].toString().contains(QStringLiteral("Almanova")));
        std::map<QString, TEvent> events;
        for (const QJsonValue& value : calendar[u"events"].toArray()) {
            const QJsonObject e = value.toObject();
            EXPECT_TRUE(e[u"dtstamp"].toBool());
            const bool fresh = events.emplace(e[u"uid"].toString(), TEvent{e[u"summary"].toString(), e[u"description"],
                                                                           e[u"dtstart"].toString(), e[u"dtend"].toString(),
                                                                           e[u"rrule"]})
                                   .second;
            EXPECT_TRUE(fresh) << "two events with the UID " << e[u"uid"].toString().toStdString();
        }
        return events;
    }

    // The days of a festival in the export, from its occurrence UIDs.
    static QSet<QString> ExportedDays(const std::map<QString, TEvent>& events, const QString& id, const QString& name)
    {
        QSet<QString> days;
        const QString prefix = QStringLiteral("festival-%1-").arg(id);
        for (const auto& [uid, event] : events) {
            if (!uid.startsWith(prefix))
                continue;
            EXPECT_EQ(event.Summary, name);
            EXPECT_TRUE(event.Description.isNull());
            EXPECT_TRUE(event.Rule.isNull());
            EXPECT_EQ(QDate::fromString(event.End, Qt::ISODate), QDate::fromString(event.Start, Qt::ISODate).addDays(1));
            EXPECT_EQ(uid, prefix + QString(event.Start).remove(u'-') + QStringLiteral("@almanova"));
            days << event.Start;
        }
        return days;
    }

    const QString LongLine = QString::fromUtf16(u"闰年二月二十九日，").repeated(12);
    TScopedClock Clock{QDateTime(QDate(2019, 6, 15), QTime(9, 30))};
    QByteArray Raw;
    TExportNotes Notes;
};

TEST_F(CalendarExportTest, EveryMemoPlanAndGregorianFestivalSurvivesASecondParser)
{
    const auto events = ExportAndParse();
    struct TExpected {
        const char* Uid;
        QString Summary;
        QJsonValue Description;
        const char* Start;
        const char* End;
        QJsonValue Rule;
    };
    const TExpected expected[] = {
        {"memo-2019-05-07@almanova", QString::fromUtf16(u"买菜, 牛奶; 鸡蛋"),
         QString::fromUtf16(u"买菜, 牛奶; 鸡蛋\n下午三点：取件 C:\\备份\n\n末行"), "2019-05-07", "2019-05-08", QJsonValue()},
        {"memo-2020-02-29@almanova", LongLine, LongLine, "2020-02-29", "2020-03-01", QJsonValue()},
        {"memo-2019-05-08@almanova", QString::fromUtf16(u"前\uFFFD后\uFFFD中\uFFFD末\t尾"),
         QString::fromUtf16(u"前\uFFFD后\uFFFD中\uFFFD末\t尾"), "2019-05-08", "2019-05-09", QJsonValue()},
        {"yearplan-2019@almanova", QString::fromUtf16(u"读书, 跑步;"), QString::fromUtf16(u"读书, 跑步;\n存钱"),
         "2019-01-01", "2019-01-02", QJsonValue()},
        {"festival-1@almanova", QString::fromUtf16(u"劳动节"), QJsonValue(), "2019-05-01", "2019-05-02",
         QStringLiteral("FREQ=YEARLY")},
        // no 29 February in 2019: the series starts in the next leap year
        {"festival-2@almanova", QString::fromUtf16(u"闰日"), QJsonValue(), "2020-02-29", "2020-03-01",
         QStringLiteral("FREQ=YEARLY")},
        {"festival-6@almanova", QString::fromUtf16(u"元宵"), QString::fromUtf16(u"元宵\n灯会\n猜谜"), "2019-06-01",
         "2019-06-02", QStringLiteral("FREQ=YEARLY")},
    };
    QSet<QString> known;
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Uid);
        known << QString::fromLatin1(e.Uid);
        const auto found = events.find(QString::fromLatin1(e.Uid));
        ASSERT_NE(found, events.end());
        EXPECT_EQ(found->second.Summary, e.Summary);
        EXPECT_EQ(found->second.Description.isNull(), e.Description.isNull());
        EXPECT_EQ(found->second.Description.toString(), e.Description.toString());
        EXPECT_EQ(found->second.Start, QString::fromLatin1(e.Start));
        EXPECT_EQ(found->second.End, QString::fromLatin1(e.End));
        EXPECT_EQ(found->second.Rule.toString(), e.Rule.toString());
    }
    // Every row is written or said to be left out.
    EXPECT_EQ(Notes.LeftOutMemos, (QStringList{QStringLiteral("2019-05-09 10:00:00"), QStringLiteral("2019-05-10"),
                                               QStringLiteral("2019-13-01")}));
    EXPECT_EQ(Notes.LeftOutFestivals, QStringList{QString::fromUtf16(u"无日")});
    EXPECT_EQ(Notes.LeftOutPlans, QStringList{QStringLiteral("20x9")});
    EXPECT_EQ(Notes.ReplacedTexts, 1);
    // Nothing else but the lunar occurrences.
    for (const auto& [uid, event] : events) {
        const bool lunar = uid.startsWith(QStringLiteral("festival-3-")) || uid.startsWith(QStringLiteral("festival-4-"))
            || uid.startsWith(QStringLiteral("festival-5-"));
        EXPECT_TRUE(lunar || known.contains(uid)) << uid.toStdString();
    }

    // RFC 5545 lines: CR LF, at most 75 octets, folded between characters, never inside one; no control
    // character but tab.
    for (const QByteArray& line : Raw.split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        EXPECT_FALSE(std::any_of(line.begin(), line.end() - 1, [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; }))
            << line.toStdString();
        EXPECT_LE(line.size() - 1, 75) << line.toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(line);
        EXPECT_FALSE(utf8.hasError()) << text.toStdString();
    }
}

TEST_F(CalendarExportTest, LunarFestivalsFallExactlyOnTheDaysTheGridCaptions)
{
    const auto events = ExportAndParse();
    for (const QString& name : {QString::fromUtf16(u"中秋"), QString::fromUtf16(u"腊月三十"), QString::fromUtf16(u"生日, 小明; 快乐")}) {
        SCOPED_TRACE(name.toStdString());
        QSet<QString> captioned;
        test::TRecordingCanvas canvas;
        TDateGrid Grid(canvas);
        Grid.SetFestivals(Festivals(Db));
        for (int year = 2019; year <= LastExportYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                Grid.Init(Day(year, month, 1));
                for (const AbmCell& cell : Grid.Cells.Items) {
                    if (cell.Caption == name)
                        captioned << DateOf(cell.Date).toString(Qt::ISODate);
                }
            }
        }
        EXPECT_EQ(ExportedDays(events, FestivalId(name), name), captioned);
        EXPECT_FALSE(captioned.isEmpty());
    }

    const QString birthdayName = QString::fromUtf16(u"生日, 小明; 快乐");
    const QSet<QString> birthday = ExportedDays(events, FestivalId(birthdayName), birthdayName);
    // The 4th month and its leap repeat both hold the festival in 2020.
    EXPECT_TRUE(birthday.contains(QStringLiteral("2020-05-02")));
    EXPECT_TRUE(birthday.contains(QStringLiteral("2020-06-01")));
    // Day 30 falls on the month's last day, the 29th where the month has no 30th: the eve of the lunar
    // new year, once in every year, also in the years whose eve is 廿九.
    const QString eveName = QString::fromUtf16(u"腊月三十");
    const QSet<QString> eve = ExportedDays(events, FestivalId(eveName), eveName);
    for (const QString& day : eve)
        EXPECT_EQ(LunarKey(EncodeDate(QDate::fromString(day, Qt::ISODate).addDays(1))), QStringLiteral("01-01")) << day.toStdString();
    EXPECT_EQ(eve.size(), LastExportYear - 2019 + 1);
    EXPECT_TRUE(eve.contains(QStringLiteral("2025-01-28"))); // 腊月廿九
}

TEST_F(CalendarExportTest, UidsStayTheSameAcrossExportsAndEdits)
{
    const auto first = ExportAndParse();
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("update JR_Table set F_Name=:name where F_Date='08-15'"), {QStringLiteral("Mid-autumn")}));
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("update RJ_Table set F_Memo=:memo where F_Date='2019-05-07'"), {QStringLiteral("changed")}));
    SetClock(QDateTime(QDate(2019, 6, 16), QTime(10, 0)));
    const auto second = ExportAndParse();
    QStringList firstUids, secondUids;
    for (const auto& [uid, event] : first)
        firstUids << uid;
    for (const auto& [uid, event] : second)
        secondUids << uid;
    EXPECT_EQ(firstUids, secondUids);
    EXPECT_EQ(second.at(QStringLiteral("memo-2019-05-07@almanova")).Summary, QStringLiteral("changed"));
}

TEST_F(CalendarExportTest, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    Dir.Write(QStringLiteral("old.ics"), "old");
    TExportResult result = ExportCalendar(Db, Dir.File(QStringLiteral("missing/calendar.ics")));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());

    TSqlLiteDB closed;
    result = ExportCalendar(closed, Dir.File(QStringLiteral("old.ics")));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_EQ(Dir.Read(QStringLiteral("old.ics")), QByteArray("old"));

    // Without the program's module there is no writer: said, and the old file stays.
    const test::TWithoutModule noModule;
    result = ExportCalendar(Db, Dir.File(QStringLiteral("old.ics")));
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains(QLatin1String(ProgramModuleFile))) << result.Error.toStdString();
    EXPECT_EQ(Dir.Read(QStringLiteral("old.ics")), QByteArray("old"));
}

struct TMessageCase {
    const char* Name;
    TExportResult Result;
    QStringList Lines;
};

TEST(ExportMessage, NamesTheFileAndEveryRowLeftOut)
{
    const QString path = QStringLiteral("/home/u/日历.ics");
    const QString longName = QString(30, u'长');
    const TMessageCase cases[] = {
        {"all written", {true, {}, {}}, {QStringLiteral("日历已导出到 /home/u/日历.ics")}},
        {"memos left out, the first three named",
         {true, {}, {{"2019-13-01", "2019-05-09 10:00:00", "", "2019-02-30"}, {}, {}, 0}},
         {QStringLiteral("日历已导出到 /home/u/日历.ics"),
          QStringLiteral("未导出：4 条记事（2019-13-01、2019-05-09 10:00:00、空 等），没有可写出的日子或内容")}},
        {"each kind, a long or broken name on one line and cut short",
         {true, {}, {{"2019-13-01"}, {"20x9"}, {longName, QStringLiteral("上\r\n下")}, 2}},
         {QStringLiteral("日历已导出到 /home/u/日历.ics"),
          QStringLiteral("未导出：1 条记事（2019-13-01）、1 条年度计划（20x9）、2 个节日（") + QString(20, u'长')
              + QStringLiteral("…、上 下），没有可写出的日子或内容"),
          QStringLiteral("已替换：2 条内容中的控制字符（如空字符）写作 \uFFFD")}},
        {"failed", {false, QStringLiteral("the file cannot be written"), {}},
         {QStringLiteral("导出失败：/home/u/日历.ics：the file cannot be written")}},
    };
    for (const TMessageCase& c : cases)
        EXPECT_EQ(ExportMessage(path, c.Result).split(u'\n'), c.Lines) << c.Name;
}

} // namespace
} // namespace almanova
