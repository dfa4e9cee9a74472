/*
 * Checks the per-name lock that TSingleInstance takes, and the title that ApplicationTitle makes
 * from a program path. The fixture points XDG_RUNTIME_DIR at a temporary folder, so the tests know
 * where the lock file must appear and can plant one there first. They cover a second holder,
 * leftover files, a file held through flock, and the move to the data folder when the runtime
 * folder is unset or open to others. The last test leaves neither folder fit and expects a refusal
 * with a reason.
 */
#include "platform/SingleInstance.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TempUser.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <QDateTime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace almanova {
namespace {

TEST(ApplicationTitleTest, IsTheFileNameCutAtItsFirstDot)
{
    EXPECT_EQ(ApplicationTitle("C:/Apps/Calendar.exe"), QStringLiteral("Calendar"));
    // An all-capitals name comes out with just its first letter large.
    EXPECT_EQ(ApplicationTitle("CALENDAR.EXE"), QStringLiteral("Calendar"));
    EXPECT_EQ(ApplicationTitle("/opt/almanova/Almanova"), QStringLiteral("Almanova"));
    EXPECT_EQ(ApplicationTitle("/opt/my.cal.app"), QStringLiteral("my"));
}

// A runtime folder of the test's own, and a data folder: nothing of the real session is touched.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept apart from the value, because qgetenv gives an empty array both for an unset
        // variable and for an empty one; TearDown must unset the first and restore the second.
        FHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        FRuntime = qgetenv("XDG_RUNTIME_DIR");
        UseRuntime(Runtime.path());
    }
    void TearDown() override
    {
        if (FHadRuntime)
            qputenv("XDG_RUNTIME_DIR", FRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    static void UseRuntime(const QString& folder) { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder)); }
    QString LockPath(const QString& name) const { return Runtime.path() + u'/' + name + QStringLiteral(".lock"); }

    QTemporaryDir Runtime; // 0700, the user's own
    test::TTempAppDir Data;

private:
    bool FHadRuntime = false;
    QByteArray FRuntime;
};

TEST_F(SingleInstanceTest, OneHolderAtATime)
{
    const QString name = QStringLiteral("AlmanovaInstanceTest");
    // Held by pointer so that reset() can destroy the holder in mid-test and free the name for the
    // third instance.
    auto first = std::make_unique<TSingleInstance>();
    ASSERT_TRUE(first->TryLock(name));
    EXPECT_TRUE(QFileInfo::exists(LockPath(name)));
    TSingleInstance second;
    EXPECT_FALSE(second.TryLock(name));
    // A refused attempt leaves the object usable: the same one can still take another name.
    EXPECT_TRUE(second.TryLock(QStringLiteral("AnotherName")));
    first.reset();
    TSingleInstance third;
    EXPECT_TRUE(third.TryLock(name));
}

// Leaves a lock file behind, as a crash, a full disk or a stray editor may.
void WriteLockFile(const QString& path, const QByteArray& content, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The mere presence of a lock file must not block a start. Nobody holds any of these files, so
// each must be taken over whatever its content, and the empty and garbage ones whether fresh or
// two days old.
TEST_F(SingleInstanceTest, ALockWithoutALiveOwnerIsTakenOver)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* What;
        QByteArray Content;
        QDateTime Modified;
    } cases[] = {
        {"crashed instance", "2147483000\nAlmanova\n" + QSysInfo::machineHostName().toUtf8() + "\n", now},
        {"empty", "", now},
        {"empty, two days old", "", now.addDays(-2)},
        {"garbage", "\x01\xff not a lock \n\n", now},
        {"garbage, two days old", "#!@", now.addDays(-2)},
        {"cut short", "12", now},
    };
    const QString name = QStringLiteral("AlmanovaStaleTest");
    for (const auto& c : cases) {
        WriteLockFile(LockPath(name), c.Content, c.Modified);
        {
            // The inner scope destroys the holder before the check below it, which expects the
            // lock file to be gone; the next case then writes its own.
            TSingleInstance instance;
            EXPECT_TRUE(instance.TryLock(name)) << c.What;
            TSingleInstance second; // and the lock taken over is a real one
            EXPECT_FALSE(second.TryLock(name)) << c.What;
        }
        EXPECT_FALSE(QFile::exists(LockPath(name))) << c.What;
    }
}

TEST_F(SingleInstanceTest, AnEmptyLockThatIsHeldIsNotTakenOver)
{
    // An instance that has just created its lock file and holds it, but has not written it yet.
    const QString name = QStringLiteral("AlmanovaStartingTest");
    const QString path = LockPath(name);
    WriteLockFile(path, "", QDateTime::currentDateTime());
    // The flock belongs to this open file, not to the process, so it also conflicts with a
    // separate open of the same path made within this test. It is all that sets this file apart
    // from the "empty" case above, which is taken over.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TSingleInstance instance;
    EXPECT_FALSE(instance.TryLock(name));
    ::close(fd);
    QFile::remove(path);
}

// A lock file another process holds, as another user may plant one where the lock would lie.
class THeldLock {
public:
    explicit THeldLock(const QString& path)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (FFd >= 0)
            ::flock(FFd, LOCK_EX | LOCK_NB);
    }
    ~THeldLock()
    {
        // Closing the descriptor drops the flock but leaves the file in place, so whoever plants
        // one outside a temporary folder of the test's own must remove it.
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor a second time.
    THeldLock(const THeldLock&) = delete;
    THeldLock& operator=(const THeldLock&) = delete;
    bool Held() const { return FFd >= 0; }

private:
    int FFd;
};

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockLiesInTheDataFolder)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("AlmanovaPlaceTest");
    // What another user can plant in the shared temporary folder.
    const THeldLock planted(QDir::tempPath() + u'/' + name + QStringLiteral(".lock"));
    {
        TSingleInstance instance;
        // Succeeds although a file of the same name is held in the shared temporary folder, so
        // that folder has no say in the outcome.
        EXPECT_TRUE(instance.TryLock(name)) << instance.Problem().toStdString();
        EXPECT_TRUE(QFileInfo::exists(Data.File(name + QStringLiteral(".lock"))));
        TSingleInstance second;
        EXPECT_FALSE(second.TryLock(name));
        // An empty Problem() tells "already running" apart from "no lock could be made"; both
        // return false.
        EXPECT_TRUE(second.Problem().isEmpty()) << "a live instance is no problem";
    }
    QFile::remove(QDir::tempPath() + u'/' + name + QStringLiteral(".lock"));
}

// Each folder holds a locked file under the very name asked for. Were the folder used, TryLock
// would fail; success, with the lock file in the data folder, shows that it was passed over.
TEST_F(SingleInstanceTest, ARuntimeFolderThatIsNotTheUsersAloneIsNotUsed)
{
    test::TTempUser other;
    const struct {
        const char* What;
        mode_t Mode;
        bool OtherOwner;
    } cases[] = {
        {"open to everyone", 0777, false},
        {"open to the group", 0770, false},
        {"readable by others", 0755, false},
        {"another user's", 0700, true},
    };
    const QString name = QStringLiteral("AlmanovaPlantedTest");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.OtherOwner && !other.Made()) {
            // Leaves out this one case and goes on; GTEST_SKIP would end the whole test.
            std::printf("skipped \"%s\": %s\n", c.What, other.WhyNot().toLocal8Bit().constData());
            continue;
        }
        QTemporaryDir runtime;
        const QString planted = runtime.path() + u'/' + name + QStringLiteral(".lock");
        const THeldLock held(planted);
        ASSERT_TRUE(held.Held());
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), c.Mode), 0);
        if (c.OtherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), other.Uid(), other.Gid()), 0);
            // The mode stays 0700 here, so the owner alone is what makes this folder unfit.
            ASSERT_EQ(::chown(QFile::encodeName(runtime.path()).constData(), other.Uid(), other.Gid()), 0);
        }
        UseRuntime(runtime.path());
        // Destroyed at the end of each pass, which frees the name in the data folder for the next
        // case.
        TSingleInstance instance;
        EXPECT_TRUE(instance.TryLock(name)) << instance.Problem().toStdString();
        EXPECT_TRUE(QFileInfo::exists(Data.File(name + QStringLiteral(".lock"))));
    }
}

TEST_F(SingleInstanceTest, ALockThatCannotBeTakenSaysWhy)
{
    qunsetenv("XDG_RUNTIME_DIR");
    // No private place at all: the data folder is open to everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(Data.Path()).constData(), 0777), 0);
    TSingleInstance instance;
    EXPECT_FALSE(instance.TryLock(QStringLiteral("AlmanovaNoPlaceTest")));
    // The reason must name the folder that was refused, so that the user can find it.
    EXPECT_TRUE(instance.Problem().contains(Data.Path())) << instance.Problem().toStdString();
    // A refused attempt must not leave a lock file behind.
    EXPECT_TRUE(QDir(Data.Path()).isEmpty());
    ::chmod(QFile::encodeName(Data.Path()).constData(), 0700);
}

} // namespace
} // namespace almanova
