#include "app/DatabaseStart.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/MemoPanel.h"
#include "monthview/DateGrid.h"
#include "storage/Settings.h"
#include "storage/IniFile.h"
#include "tests/support/Frm_ToolBarTest.h"
#include "tests/support/TempAppDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

extern quintptr Q_CORE_EXPORT qtHookData[];

namespace almanova {
namespace {

using test::TTempAppDir;

const QString Password = settings::DefaultDatabasePassword.toString();

// Notes the threads other than the main one that construct a QObject while it lives (through the
// function Qt calls for every QObject it constructs, the hook debugging tools use).
class TForeignObjects {
public:
    TForeignObjects()
    {
        Main = std::this_thread::get_id();
        Threads.clear();
        FPrevious = qtHookData[3];
        qtHookData[3] = reinterpret_cast<quintptr>(&Seen);
    }
    ~TForeignObjects() { qtHookData[3] = FPrevious; }
    static bool MadeOn(std::thread::id thread)
    {
        std::lock_guard lock(Mutex);
        return Threads.count(thread) > 0;
    }

private:
    static void Seen(QObject*)
    {
        if (std::this_thread::get_id() == Main)
            return;
        std::lock_guard lock(Mutex);
        Threads.insert(std::this_thread::get_id());
    }
    static inline std::thread::id Main;
    static inline std::mutex Mutex;
    static inline std::set<std::thread::id> Threads;
    quintptr FPrevious;
};

// A calendar database with a memo on each of the given days, closed again.
void MakeDatabase(const TTempAppDir& dir, int days, const QDate& last)
{
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(dir.File(QStringLiteral("myData.sdb")), Password));
    db.StartTransaction();
    for (int i = 0; i < days; ++i)
        db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                 {QStringLiteral("备忘 %1 ").arg(i).repeated(8), DayKey(last.addDays(-i))});
    db.Commit();
}

// The start-up as the program runs it, on a database held locked by another connection until
// Release: the opening is slow, as it is behind a backup or on a slow disk.
class DatabaseStartTest : public ::testing::Test {
protected:
    DatabaseStartTest()
        : Clock(QDateTime(QDate(2019, 12, 15), QTime(10, 0)))
    {
    }
    void Lock()
    {
        ASSERT_TRUE(Holder.Open(Dir.File(QStringLiteral("myData.sdb")), Password));
        Holder.DOSQL(QStringLiteral("BEGIN EXCLUSIVE")); // changes no row, so it says false
        ASSERT_TRUE(Holder.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES('x','y')")));
    }
    void Release() { Holder.Rollback(); }
    // openDeadline: how long the first opening waits for a lock.
    void Start(bool show = true, std::chrono::milliseconds openDeadline = TSqlLiteDB::DefaultOpenDeadline)
    {
        // No holiday source: the window fetches nothing from outside the machine.
        WriteIni(QStringLiteral("Holiday"), QStringLiteral("Source"), QString(), Dir.File(QStringLiteral("Almanova.ini")));
        Database = std::make_unique<TDatabaseStart>(
            std::make_unique<TDataMain>(PortablePlaces(Dir.Path()), TDataMain::OpenLater));
        Database->Data().Db().SetOpenDeadline(openDeadline);
        Database->SetRetryPause(std::chrono::milliseconds(50));
        Window = std::make_unique<TFrm_ToolBar>(Database->Data().Db(), Database->Data().IniFile(), nullptr,
                                                Database->IsOpen());
        Database->Report(
            Window.get(), [this] { Window->DatabaseOpened(); }, [this] { Window->DatabaseWaiting(); },
            [this](const QString&) { Window->DatabaseLost(); });
        Database->StartAfterFirstPaint(*Window, Unpainted);
        if (show)
            Window->show();
    }
    // Ends the start-up; true when the database's thread ran and made no QObject.
    bool Finish()
    {
        const std::thread::id thread = Database->ThreadId();
        Window.reset();
        Database.reset();
        return thread != std::thread::id() && !TForeignObjects::MadeOn(thread);
    }
    QString Hint(int day) const { return Inside(*Window).DateGrid()->Cells.Items.GetItem(day - 1).Hint; }
    void ClickDay(int day) const
    {
        const TRectF r = Inside(*Window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
        QTest::mouseClick(Inside(*Window).R_ToolBar, Qt::LeftButton, {},
                          QPoint(qRound((r.Left + r.Right) / 2), qRound((r.Top + r.Bottom) / 2)));
    }

    std::chrono::milliseconds Unpainted = TDatabaseStart::UnpaintedStart;
    TScopedClock Clock;
    TTempAppDir Dir;
    TSqlLiteDB Holder;
    std::unique_ptr<TDatabaseStart> Database;
    std::unique_ptr<TFrm_ToolBar> Window; // destroyed before the database start
};

TEST_F(DatabaseStartTest, MonthIsPaintedBeforeTheDatabaseOpensAndAClickWaitsForIt)
{
    MakeDatabase(Dir, 40, QDate(2019, 12, 20));
    Lock();
    TForeignObjects foreign;
    Start();
    // Nothing of the database runs before the month is painted; it is there at once, without the
    // marks the database holds.
    EXPECT_EQ(Database->ThreadId(), std::thread::id());
    ASSERT_NE(Inside(*Window).DateGrid(), nullptr);
    const QImage painted = Inside(*Window).R_ToolBar->grab().toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Database->ThreadId() != std::thread::id(); }, 5000));
    EXPECT_FALSE(Database->IsOpen());
    EXPECT_FALSE(Window->DatabaseOpen());
    EXPECT_EQ(Inside(*Window).DateGrid()->Cells.Count(), 31);
    EXPECT_EQ(Hint(3), QString());

    // A click on a day before the database is open selects it and waits.
    ClickDay(3);
    EXPECT_EQ(Inside(*Window).DateGrid()->Cells.SelectIndex, 2);
    EXPECT_TRUE(Inside(*Window).R_Memo->isHidden());

    Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->DatabaseOpen(); }, 15000));
    EXPECT_FALSE(Hint(3).isEmpty());
    EXPECT_FALSE(Hint(20).isEmpty());
    EXPECT_EQ(Hint(21), QString());
    // The click was not lost: its memo is open now.
    EXPECT_TRUE(Inside(*Window).R_Memo->isVisible());
    EXPECT_EQ(Inside(*Window).R_Memo->MemoMode(), QStringLiteral("EDIT"));
    EXPECT_TRUE(Inside(*Window).R_Memo->Edt_Memo->toPlainText().startsWith(QStringLiteral("备忘 17")));
    EXPECT_NE(Inside(*Window).R_ToolBar->grab().toImage(), painted); // the stars came
    EXPECT_TRUE(Finish());
    EXPECT_EQ(Dir.Read(QStringLiteral("Log.txt")), QByteArray());
}

// A window the platform never paints (one placed on a workspace not shown) still gets its database.
TEST_F(DatabaseStartTest, AWindowNeverPaintedStillOpensTheDatabase)
{
    MakeDatabase(Dir, 5, QDate(2019, 12, 15));
    Unpainted = std::chrono::milliseconds(50);
    Start(false);
    EXPECT_EQ(Database->ThreadId(), std::thread::id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->DatabaseOpen(); }, 15000));
    EXPECT_TRUE(Database->Data().Db().Connected());
}

// The first read checks the key; the rest of the file is checked once the month is painted. Damage
// found then refuses every write, with one line in the log, and leaves what can be read readable.
TEST_F(DatabaseStartTest, DamageFoundAfterTheFirstPaintRefusesWritesAndKeepsWhatCanBeRead)
{
    MakeDatabase(Dir, 3000, QDate(2019, 12, 20));
    QByteArray bytes = Dir.Read(QStringLiteral("myData.sdb"));
    ASSERT_GT(bytes.size(), 100000);
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    Dir.Write(QStringLiteral("myData.sdb"), bytes);
    {
        // The damage is past what the opening reads: only the whole check finds it.
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(Dir.File(QStringLiteral("myData.sdb")), Password));
        EXPECT_NE(db.CheckIntegrity(Dir.File(QStringLiteral("myData.sdb")), Password), QString());
        ASSERT_EQ(Dir.Read(QStringLiteral("Log.txt")), QByteArray());
    }

    TForeignObjects foreign;
    Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->DatabaseOpen(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dir.Read(QStringLiteral("Log.txt")).isEmpty(); }, 15000));
    QTest::qWait(50); // the refusal's repaint
    const QString log = QString::fromUtf8(Dir.Read(QStringLiteral("Log.txt")));
    EXPECT_TRUE(log.contains(QString::fromUtf16(u"创建或打开数据库错误"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(Password));
    EXPECT_TRUE(Database->Data().Db().Connected());
    EXPECT_FALSE(Hint(20).isEmpty()); // the month shows what can be read
    // Nothing more is written: the save is refused and says why.
    ClickDay(20);
    EXPECT_TRUE(Inside(*Window).R_Memo->Edt_Memo->toPlainText().startsWith(QStringLiteral("备忘 0")));
    Inside(*Window).R_Memo->Edt_Memo->setPlainText(QStringLiteral("新的"));
    Inside(*Window).R_Memo->Btn_SaveMemoClick();
    EXPECT_EQ(Inside(*Window).R_Memo->Problem(), QString::fromUtf16(u"保存失败：数据库已损坏"));
    EXPECT_TRUE(Finish());
    EXPECT_EQ(Dir.Read(QStringLiteral("myData.sdb")), bytes);
}

// A lock held past the first deadline: the thread goes on trying, a day click opens the panel,
// which says so, and once the lock is gone the database is taken and the marks appear.
TEST_F(DatabaseStartTest, ALockHeldPastTheDeadlineIsTriedAgainUntilItIsGone)
{
    MakeDatabase(Dir, 40, QDate(2019, 12, 20));
    Lock();
    Start(true, std::chrono::milliseconds(100));
    // The lock is logged once the first deadline has passed; the tries go on every 50 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dir.Read(QStringLiteral("Log.txt")).isEmpty(); }, 15000));
    QTest::qWait(300);
    ClickDay(3);
    ASSERT_TRUE(Inside(*Window).R_Memo->isVisible());
    EXPECT_EQ(Inside(*Window).R_Memo->Problem(), TFrm_ToolBar::DatabaseLockedNotice.toString());
    EXPECT_FALSE(Window->DatabaseOpen());
    EXPECT_EQ(Hint(3), QString());
    Inside(*Window).Btn_NextClick(); // a month click reads nothing meanwhile
    Inside(*Window).Btn_PreClick();

    Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->DatabaseOpen(); }, 15000));
    EXPECT_TRUE(Database->Data().Db().Connected());
    EXPECT_FALSE(Hint(3).isEmpty());
    EXPECT_EQ(Inside(*Window).R_Memo->Problem(), QString());
    EXPECT_EQ(Inside(*Window).R_Memo->MemoMode(), QStringLiteral("EDIT"));
    EXPECT_TRUE(Inside(*Window).R_Memo->Edt_Memo->toPlainText().startsWith(QStringLiteral("备忘 17")));
    // One line for the lock; none for the tries or the month clicks.
    EXPECT_EQ(Dir.Read(QStringLiteral("Log.txt")).count("\r\n"), 1);
    EXPECT_TRUE(Finish());
}

// The same with the program's own deadline, against another program that holds the file 15 s.
TEST_F(DatabaseStartTest, ALockHeldFifteenSecondsIsTakenOnceGone)
{
    MakeDatabase(Dir, 40, QDate(2019, 12, 20));
    Lock();
    Start();
    QElapsedTimer held;
    held.start();
    QTimer::singleShot(15000, [this] { Release(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->DatabaseOpen(); }, 40000));
    EXPECT_GE(held.elapsed(), 14000);
    EXPECT_TRUE(Database->Data().Db().Connected());
    EXPECT_FALSE(Hint(3).isEmpty());
    EXPECT_TRUE(Finish());
}

// A wrong password or a file that is no database is still found by the opening itself.
TEST_F(DatabaseStartTest, WrongPasswordAndForeignFileFailAtTheOpeningAndStayUnchanged)
{
    const struct {
        const char* What;
        QByteArray Settings;
        QByteArray Database; // empty: made with the default password
    } cases[] = {
        {"wrong password", "[Database]\r\nPassword=other\r\n", {}},
        {"foreign file", {}, QByteArray("SQLite format 3").append(QByteArray(4096, 'x'))},
    };
    for (const auto& c : cases) {
        TTempAppDir dir;
        if (c.Database.isEmpty())
            MakeDatabase(dir, 10, QDate(2019, 12, 20));
        else
            dir.Write(QStringLiteral("myData.sdb"), c.Database);
        dir.Write(QStringLiteral("Almanova.ini"), c.Settings);
        const QByteArray before = dir.Read(QStringLiteral("myData.sdb"));
        TDataMain data(PortablePlaces(dir.Path()), TDataMain::OpenLater);
        data.OpenDatabase();
        EXPECT_FALSE(data.Db().Connected()) << c.What;
        EXPECT_EQ(data.CheckDatabase(), QString()) << c.What;
        EXPECT_EQ(dir.Read(QStringLiteral("myData.sdb")), before) << c.What;
        EXPECT_TRUE(QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))).contains(QString::fromUtf16(u"创建或打开数据库错误")))
            << c.What;
    }
}

} // namespace
} // namespace almanova
