// The database's key and the desktop keyring, through the program's own start-up (almanova_key_move):
// the move of a file under the settings file's password to a key in the keyring, a kill after each of
// its steps, and the starts without a usable keyring. Each case name ends in the situation it needs;
// ctest runs it in that one (tests/support/keyring-session).
#include "platform/KeyRing.h"
#include "storage/DatabaseKey.h"
#include "storage/IniFile.h"
#include "storage/SqlLiteDB.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>

namespace almanova {
namespace {

using test::TTempAppDir;
using TKeyFit = TSqlLiteDB::TKeyFit;

const QString OldPassword = QStringLiteral("p4ss'word");
const QString Memo = QStringLiteral("买菜\r\n开会");

// A folder of an older version: the settings file's password, one memo and a setting of its own.
class KeyRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteIni(QStringLiteral("Database"), QStringLiteral("Password"), OldPassword, Ini()));
        ASSERT_TRUE(WriteIni(QStringLiteral("Main"), QStringLiteral("FirstDay"), QStringLiteral("1"), Ini()));
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(Database(), OldPassword));
        ASSERT_TRUE(db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                             {Memo, QStringLiteral("2024-02-10")}));
    }

    QString Database() const { return Dir.File(QStringLiteral("myData.sdb")); }
    QString Ini() const { return Dir.File(QStringLiteral("Almanova.ini")); }

    // Runs the program's start-up; killAfter: the step after which it kills itself.
    struct TRun {
        bool Killed = false;
        QByteArray Output;
    };
    TRun Start(int killAfter = -1) const
    {
        QProcess program;
        QStringList args{Dir.Path()};
        if (killAfter >= 0)
            args << QString::number(killAfter);
        program.start(QStringLiteral(ALMANOVA_KEY_MOVE), args);
        EXPECT_TRUE(program.waitForFinished(60000));
        return {program.exitStatus() == QProcess::CrashExit, program.readAllStandardOutput()};
    }

    // What the keyring holds for the database; Missing or Unreachable leave it empty.
    TKeyRingAnswer StoredKey() const
    {
        QObject context;
        std::optional<TKeyRingAnswer> answer;
        ReadSecret(Database(), &context, [&](const TKeyRingAnswer& a) { answer = a; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 30000));
        return answer.value_or(TKeyRingAnswer{});
    }

    QString MemoUnder(const QString& key) const
    {
        TSqlLiteDB db;
        db.SetOpenDeadline(std::chrono::milliseconds(0));
        if (!db.Open(Database(), key))
            return {};
        std::unique_ptr<TMemTable> q;
        db.GetQuery(q, QStringLiteral("select F_Memo from RJ_Table where F_Date='2024-02-10'"));
        return q ? q->FieldByName(QStringLiteral("F_Memo")) : QString();
    }

    // After the move: the key in the keyring opens the file and the old password does not; the settings
    // file holds no password, and the rest of it is kept.
    void ExpectMoved() const
    {
        const TKeyRingAnswer stored = StoredKey();
        ASSERT_EQ(stored.State, TKeyRingAnswer::TState::Found) << stored.Problem.toStdString();
        EXPECT_TRUE(IsRawKey(stored.Secret));
        EXPECT_EQ(TSqlLiteDB::TryKey(Database(), OldPassword), TKeyFit::Refused);
        EXPECT_EQ(MemoUnder(stored.Secret), Memo);
        EXPECT_FALSE(FindIni(QStringLiteral("Database"), QStringLiteral("Password"), Ini()).has_value());
        EXPECT_EQ(ReadIni(QStringLiteral("Main"), QStringLiteral("FirstDay"), Ini()), "1");
    }

    TTempAppDir Dir;
};

TEST_F(KeyRingTest, FirstStartMovesTheFileToAKeyInTheKeyRing_unlocked)
{
    const TRun run = Start();
    ASSERT_FALSE(run.Killed);
    EXPECT_TRUE(run.Output.contains("opened 1 0")) << run.Output.toStdString();
    ExpectMoved();
    // The next start opens the file with the stored key alone.
    const TRun again = Start();
    EXPECT_TRUE(again.Output.contains("opened 1 0")) << again.Output.toStdString();
    EXPECT_FALSE(again.Output.contains("step")) << again.Output.toStdString();
    EXPECT_FALSE(Dir.Read(QStringLiteral("Log.txt")).contains("Err")) << Dir.Read(QStringLiteral("Log.txt")).toStdString();
}

TEST_F(KeyRingTest, FirstStartOfANewFolderKeysTheNewFileInTheKeyRing_unlocked)
{
    TTempAppDir fresh;
    QProcess program;
    program.start(QStringLiteral(ALMANOVA_KEY_MOVE), {fresh.Path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_TRUE(program.readAllStandardOutput().contains("opened 1 0"));
    EXPECT_EQ(TSqlLiteDB::TryKey(fresh.File(QStringLiteral("myData.sdb")), QStringLiteral("382640")),
              TKeyFit::Refused);
    EXPECT_TRUE(fresh.Read(QStringLiteral("Almanova.ini")).isEmpty());
}

// A kill after any step leaves a file that opens with the stored key or the old password, and the next
// start finishes the move.
class KeyRingKillTest : public KeyRingTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyRingKillTest, KilledAfterTheStepTheNextStartFinishes_unlocked)
{
    const TRun killed = Start(GetParam());
    ASSERT_TRUE(killed.Killed) << killed.Output.toStdString();
    const TKeyRingAnswer stored = StoredKey();
    const bool underStored = stored.State == TKeyRingAnswer::TState::Found && MemoUnder(stored.Secret) == Memo;
    const bool underOld = MemoUnder(OldPassword) == Memo;
    EXPECT_TRUE(underStored || underOld);
    // Until the file is under the stored key, the password stays in the settings file.
    if (!underStored) {
        EXPECT_EQ(ReadIni(QStringLiteral("Database"), QStringLiteral("Password"), Ini()), OldPassword);
    }

    const TRun next = Start();
    EXPECT_TRUE(next.Output.contains("opened 1 0")) << next.Output.toStdString();
    ExpectMoved();
}

// Written, read back, moved, password forgotten.
INSTANTIATE_TEST_SUITE_P(EachStep, KeyRingKillTest, ::testing::Values(0, 1, 2, 3));

// A kill in the middle of the move, while the pages are written under the new key, leaves the file under
// the old password, and the next start moves it.
TEST_F(KeyRingTest, KilledDuringTheMoveTheNextStartFinishes_unlocked)
{
    {
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(Database(), OldPassword));
        ASSERT_TRUE(db.StartTransaction());
        for (int n = 0; n < 30000; ++n)
            db.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,'2019-05-01 08:03:09')"),
                     {QString(100, u'记')});
        ASSERT_TRUE(db.Commit());
    }
    const QByteArray original = Dir.Read(QStringLiteral("myData.sdb"));
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        Dir.Write(QStringLiteral("myData.sdb"), original);
        ASSERT_TRUE(WriteIni(QStringLiteral("Database"), QStringLiteral("Password"), OldPassword, Ini()));
        // Kills at moments spread over the start: before, during and after the move.
        QProcess program;
        program.start(QStringLiteral(ALMANOVA_KEY_MOVE), {Dir.Path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        QTest::qWait(100 * run);
        if (program.state() == QProcess::Running && program.processId() > 0)
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        program.waitForFinished(10000);
        std::printf("run %d: %s\n", run, program.readAllStandardOutput().replace('\n', ' ').constData());
        const TKeyRingAnswer stored = StoredKey();
        EXPECT_TRUE(MemoUnder(stored.Secret) == Memo || MemoUnder(OldPassword) == Memo);
        const TRun next = Start();
        EXPECT_TRUE(next.Output.contains("opened 1 0")) << next.Output.toStdString();
        ExpectMoved();
    }
}

// Without a usable keyring the program runs with the settings file's password, says so once in the log,
// and writes no secret anywhere else.
class KeyRingAbsentTest : public KeyRingTest {
protected:
    void ExpectPasswordKept() const
    {
        const TRun run = Start();
        EXPECT_TRUE(run.Output.contains("opened 1 1")) << run.Output.toStdString();
        EXPECT_EQ(MemoUnder(OldPassword), Memo);
        EXPECT_EQ(ReadIni(QStringLiteral("Database"), QStringLiteral("Password"), Ini()), OldPassword);
        EXPECT_EQ(Dir.Read(QStringLiteral("Log.txt")).count("桌面钥匙环不可用"), 1);
        EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"Almanova.ini", "Log.txt", "myData.sdb"}));
    }
};

TEST_F(KeyRingAbsentTest, CollectionLockedAndNoPromptCanOpen_locked) { ExpectPasswordKept(); }
TEST_F(KeyRingAbsentTest, NoSecretService_none) { ExpectPasswordKept(); }
TEST_F(KeyRingAbsentTest, NoSessionBus_nobus) { ExpectPasswordKept(); }

} // namespace
} // namespace almanova
