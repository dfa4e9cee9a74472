#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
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
    EXPECT_EQ(ApplicationTitle("CALENDAR.EXE"), QStringLiteral("Calendar"));
    EXPECT_EQ(ApplicationTitle("/opt/almanova/Almanova"), QStringLiteral("Almanova"));
    EXPECT_EQ(ApplicationTitle("/opt/my.cal.app"), QStringLiteral("my"));
}

TEST(SingleInstanceTest, OneHolderAtATime)
{
    const QString name = QStringLiteral("AlmanovaInstanceTest");
    auto first = std::make_unique<TSingleInstance>();
    ASSERT_TRUE(first->TryLock(name));
    TSingleInstance second;
    EXPECT_FALSE(second.TryLock(name));
    EXPECT_TRUE(second.TryLock(QStringLiteral("AnotherName")));
    first.reset();
    TSingleInstance third;
    EXPECT_TRUE(third.TryLock(name));
}

QString LockPath(const QString& name)
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(directory);
    return directory + u'/' + name + QStringLiteral(".lock");
}

// Leaves a lock file behind, as a crash, a full disk or a stray editor may.
void WriteLockFile(const QString& path, const QByteArray& content, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

TEST(SingleInstanceTest, ALockWithoutALiveOwnerIsTakenOver)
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
            TSingleInstance instance;
            EXPECT_TRUE(instance.TryLock(name)) << c.What;
            TSingleInstance second; // and the lock taken over is a real one
            EXPECT_FALSE(second.TryLock(name)) << c.What;
        }
        EXPECT_FALSE(QFile::exists(LockPath(name))) << c.What;
    }
}

TEST(SingleInstanceTest, AnEmptyLockThatIsHeldIsNotTakenOver)
{
    // An instance that has just created its lock file and holds it, but has not written it yet.
    const QString name = QStringLiteral("AlmanovaStartingTest");
    const QString path = LockPath(name);
    WriteLockFile(path, "", QDateTime::currentDateTime());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TSingleInstance instance;
    EXPECT_FALSE(instance.TryLock(name));
    ::close(fd);
    QFile::remove(path);
}

} // namespace
} // namespace almanova
