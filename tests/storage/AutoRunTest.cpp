#include "storage/AutoRun.h"

#include "storage/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace almanova {
namespace {

class AutoRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPrevious = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FPrevious); }

    QString Entry(const QString& name) const { return Config.path() + "/autostart/" + name + ".desktop"; }

    QTemporaryDir Config;

private:
    QByteArray FPrevious;
};

TEST(AutoRunNameTest, IsTheFileNameWithoutItsExtension)
{
    EXPECT_EQ(AutoRunName("C:/Program Files/Calendar.exe"), QStringLiteral("Calendar"));
    EXPECT_EQ(AutoRunName("/opt/almanova/Almanova"), QStringLiteral("Almanova"));
    EXPECT_EQ(AutoRunName("/opt/a.b/my.app.exe"), QStringLiteral("my.app"));
    EXPECT_FALSE(IsWow64());
}

TEST_F(AutoRunTest, EnableWritesAnEntryAndDisableRemovesIt)
{
    EXPECT_FALSE(IsAutoRun("Almanova"));
    SetAutoRun("Almanova", true, "/opt/almanova/Almanova");
    EXPECT_TRUE(IsAutoRun("Almanova"));
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")), QStringLiteral("\"/opt/almanova/Almanova\""));

    SetAutoRun("Almanova", true, "/moved/Almanova"); // a moved program gets its new path
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")), QStringLiteral("\"/moved/Almanova\""));

    SetAutoRun("Almanova", false);
    EXPECT_FALSE(IsAutoRun("Almanova"));
    EXPECT_FALSE(QFile::exists(Entry("Almanova")));
    SetAutoRun("Almanova", false); // removing a missing entry is no error
}

TEST_F(AutoRunTest, ThePathIsOneQuotedArgument)
{
    SetAutoRun("Almanova", true, "/home/me/my \"apps\"/$HOME/100%/a\\b/Almanova");
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")),
              QStringLiteral("\"/home/me/my \\\\\"apps\\\\\"/\\\\$HOME/100%%/a\\\\\\\\b/Almanova\""));
}

TEST_F(AutoRunTest, AHiddenEntryDoesNotCount)
{
    QDir().mkpath(Config.path() + "/autostart");
    QFile file(Entry("Almanova"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nExec=/opt/Almanova\nHidden=true\n");
    file.close();
    EXPECT_FALSE(IsAutoRun("Almanova"));
}

TEST_F(AutoRunTest, NamesThatAreNoPlainFileNameChangeNothing)
{
    for (const char* name : {"", "..", "../evil", "a/b"}) {
        SetAutoRun(name, true, "/opt/Almanova");
        EXPECT_FALSE(IsAutoRun(name)) << name;
    }
    EXPECT_EQ(QDir(Config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(AutoRunTest, AFailedWriteReturnsNormally)
{
    QFile blocker(Config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    SetAutoRun("Almanova", true, "/opt/Almanova");
    EXPECT_FALSE(IsAutoRun("Almanova"));
}

} // namespace
} // namespace almanova
