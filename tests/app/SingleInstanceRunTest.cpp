// Runs the real program twice: the second start must leave at once and touch nothing.
#include "tests/app/ProgramRunFixture.h"

#include <QElapsedTimer>
#include <QTest>

namespace almanova {
namespace {

class SingleInstanceRunTest : public test::TProgramRunFixture {
protected:
    void SetUp() override
    {
        TProgramRunFixture::SetUp();
        Second.setProcessEnvironment(Environment);
    }

    QProcess Second;
};

TEST_F(SingleInstanceRunTest, SecondStartLeavesAtOnceAndWritesNothing)
{
    // An empty holiday source: the test program fetches nothing from outside the machine.
    Dir.Write(QStringLiteral("Almanova.ini"), "[Main]\r\nTOPMOST=True\r\nFormLeft=10\r\n[Holiday]\r\nSource=\r\n");
    First.start(Program, {});
    ASSERT_TRUE(First.waitForStarted(5000));
    // The first instance is up once its database holds its tables and has stopped changing; the file
    // itself appears, empty, before that.
    QByteArray db;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QByteArray before = Dir.Read(QStringLiteral("myData.sdb"));
            QTest::qWait(300);
            db = Dir.Read(QStringLiteral("myData.sdb"));
            return !db.isEmpty() && db == before;
        },
        20000));
    const QByteArray ini = Dir.Read(QStringLiteral("Almanova.ini"));

    QElapsedTimer clock;
    clock.start();
    Second.start(Program, {});
    ASSERT_TRUE(Second.waitForFinished(20000));
    // Room for a slow start on a busy machine; a second start that waits for the first one's lock
    // (for ever, or with a time-out of some seconds) does not leave at once.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Second.exitCode(), 0);
    EXPECT_EQ(Dir.Read(QStringLiteral("Almanova.ini")), ini);
    EXPECT_EQ(Dir.Read(QStringLiteral("myData.sdb")), db);
    EXPECT_EQ(First.state(), QProcess::Running);
}

} // namespace
} // namespace almanova
