#include "app/DataMain.h"

#include "storage/IniFile.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QObject>
#include <atomic>
#include <gtest/gtest.h>
#include <functional>
#include <thread>

// Qt calls the function stored here for every QObject it constructs (the hook debugging tools use).
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace almanova {
namespace {

constexpr int AddQObjectHook = 3;
thread_local bool OnWatchedThread = false;
std::atomic<int> ObjectsOnWatchedThread{0};

void CountObject(QObject*)
{
    if (OnWatchedThread)
        ++ObjectsOnWatchedThread;
}

// The QObjects that work creates when it runs on a thread of its own.
int QObjectsCreatedOnAThread(const std::function<void()>& work)
{
    ObjectsOnWatchedThread = 0;
    const quintptr previous = qtHookData[AddQObjectHook];
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&CountObject);
    std::thread([&] {
        OnWatchedThread = true;
        work();
    }).join();
    qtHookData[AddQObjectHook] = previous;
    return ObjectsOnWatchedThread;
}

using test::TTempAppDir;

QStringList Tables(TSqlLiteDB& db)
{
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select name from sqlite_master where type='table' order by name"));
    QStringList names;
    for (; !q->Eof(); q->Next())
        names.append(q->FieldByName(QStringLiteral("name")));
    return names;
}

TEST(DataMainTest, FirstStartCreatesTheDatabaseAndASecondKeepsItsRows)
{
    TTempAppDir dir;
    {
        TDataMain data(dir.Path());
        EXPECT_EQ(data.AppPath(), dir.Path());
        EXPECT_EQ(data.IniFile(), dir.File(QStringLiteral("Almanova.ini")));
        EXPECT_EQ(Tables(data.Db()),
                  (QStringList{"JR_Table", "Note_Table", "RJ_Table", "YearPlan_Table", "sqlite_sequence"}));
        data.Db().DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"kept", "2019-05-07"});
    }
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("Almanova.ini")))); // start-up reads, never writes it
    TDataMain data(dir.Path());
    std::unique_ptr<TSqlQuery> q;
    data.Db().GetSQL(q, QStringLiteral("select * from RJ_Table where F_Date='2019-05-07'"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("kept"));
    EXPECT_EQ(dir.Read(QStringLiteral("Log.txt")), QByteArray());
}

TEST(DataMainTest, ThePasswordComesFromTheSettingsFile)
{
    TTempAppDir dir;
    EXPECT_EQ(DatabasePassword(dir.File(QStringLiteral("Almanova.ini"))), QStringLiteral("382640"));
    { TDataMain data(dir.Path()); }
    WriteIni(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("other"),
             dir.File(QStringLiteral("Almanova.ini")));
    const QByteArray before = dir.Read(QStringLiteral("myData.sdb"));

    TDataMain data(dir.Path()); // the file was made with the default password
    EXPECT_FALSE(data.Db().Connected());
    EXPECT_EQ(dir.Read(QStringLiteral("myData.sdb")), before);
    const QString log = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt")));
    EXPECT_TRUE(log.contains(QString::fromUtf16(u"创建或打开数据库错误")));
    EXPECT_FALSE(log.contains(QStringLiteral("other")));
}

// The start-up opens the database on a thread of its own while the application object is being built.
// Qt takes the thread that makes the first QObject for its main thread, so that thread must make none,
// whatever the opening meets.
TEST(DataMainTest, OpeningTheDatabaseCreatesNoQObject)
{
    // The watch itself works: one object, and the thread object Qt adopts the thread with.
    ASSERT_EQ(QObjectsCreatedOnAThread([] { QObject watched; }), 2);
    const struct {
        const char* What;
        QByteArray Settings;
        QByteArray Database; // empty: none yet
    } cases[] = {
        {"first start", {}, {}},
        {"own password, second start", "[Database]\r\nPassword=mine\r\n", {}},
        {"damaged database, logged", {}, "this is no database, it is much too short to be one"},
    };
    for (const auto& c : cases) {
        TTempAppDir dir;
        if (!c.Settings.isEmpty())
            dir.Write(QStringLiteral("Almanova.ini"), c.Settings);
        if (!c.Database.isEmpty())
            dir.Write(QStringLiteral("myData.sdb"), c.Database);
        for (int start = 0; start < 2; ++start) {
            TDataMain data(PortablePlaces(dir.Path()), TDataMain::OpenLater); // reads the settings here
            EXPECT_EQ(QObjectsCreatedOnAThread([&] { data.OpenDatabase(); }), 0) << c.What;
            EXPECT_EQ(data.Db().Connected(), c.Database.isEmpty()) << c.What;
        }
        EXPECT_EQ(dir.Read(QStringLiteral("Log.txt")).isEmpty(), c.Database.isEmpty()) << c.What;
    }
}

} // namespace
} // namespace almanova
