#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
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

TEST(SingleInstanceTest, TakesOverTheLockOfACrashedInstance)
{
    const QString name = QStringLiteral("AlmanovaCrashedTest");
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(directory);
    QFile stale(directory + u'/' + name + QStringLiteral(".lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The lock file of a process that no longer exists (pid, application name, host name).
    stale.write("2147483000\nAlmanova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    TSingleInstance instance;
    EXPECT_TRUE(instance.TryLock(name));
}

} // namespace
} // namespace almanova
