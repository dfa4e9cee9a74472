#include "storage/AutoRun.h"

#include "core/Product.h"
#include "storage/IniFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempAppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utility>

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

// A program inside the build folder it was built in is a development build; anywhere else, also in a
// folder whose name only starts like the build folder's, it may register itself.
TEST(RegistersAtFirstStartTest, NotFromInsideTheBuildFolder)
{
    const QString build = QFileInfo(QString::fromUtf16(product::BuildFolder)).canonicalFilePath();
    ASSERT_FALSE(build.isEmpty());
    QTemporaryDir sibling(build + "-other-XXXXXX");
    ASSERT_TRUE(sibling.isValid());
    ASSERT_TRUE(QFile(sibling.filePath("Almanova")).open(QIODevice::WriteOnly));
    const struct {
        QString Program;
        bool Registers;
    } cases[] = {
        {QCoreApplication::applicationFilePath(), false},
        {build + "/app/Almanova", false},
        {build + "/app/../app/Almanova", false},
        {sibling.filePath("Almanova"), true},
        {"/usr/bin/almanova", true},
        {"/opt/almanova/Almanova", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistersAtFirstStart(c.Program), c.Registers) << c.Program.toStdString();
}

TEST_F(AutoRunTest, EnableWritesAnEntryAndDisableRemovesIt)
{
    EXPECT_FALSE(IsAutoRun("Almanova"));
    SetAutoRun("Almanova", true, "/opt/almanova/Almanova");
    EXPECT_TRUE(IsAutoRun("Almanova"));
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")), QStringLiteral("\"/opt/almanova/Almanova\""));
    // Once the program is removed, its entry starts nothing.
    EXPECT_EQ(ReadIni("Desktop Entry", "TryExec", Entry("Almanova")), QStringLiteral("/opt/almanova/Almanova"));

    SetAutoRun("Almanova", true, "/moved/Almanova"); // a moved program gets its new path
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")), QStringLiteral("\"/moved/Almanova\""));

    SetAutoRun("Almanova", false);
    EXPECT_FALSE(IsAutoRun("Almanova"));
    EXPECT_FALSE(QFile::exists(Entry("Almanova")));
    SetAutoRun("Almanova", false); // removing a missing entry is no error
}

// Registering again: an entry that says the same stays the same file (nothing written or synced) but
// is made private; one that differs is replaced.
TEST_F(AutoRunTest, RegisteringAgainKeepsAnUnchangedEntry)
{
    const auto inodeAndMode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(Entry("Almanova")).constData(), &st), 0);
        return std::pair(st.st_ino, st.st_mode & 0777);
    };
    SetAutoRun("Almanova", true, "/opt/almanova/Almanova");
    const auto [inode, mode] = inodeAndMode();
    EXPECT_EQ(mode, 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(Entry("Almanova")).constData(), 0644), 0);

    SetAutoRun("Almanova", true, "/opt/almanova/Almanova");
    const auto [sameInode, madePrivate] = inodeAndMode();
    EXPECT_EQ(sameInode, inode);
    EXPECT_EQ(madePrivate, 0600u);

    QFile edited(Entry("Almanova"));
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("Hidden=true\n");
    edited.close();
    SetAutoRun("Almanova", true, "/opt/almanova/Almanova");
    EXPECT_TRUE(IsAutoRun("Almanova"));
    EXPECT_NE(inodeAndMode().first, inode);
}

TEST_F(AutoRunTest, ThePathIsOneQuotedArgument)
{
    SetAutoRun("Almanova", true, "/home/me/my \"apps\"/$HOME/100%/a\\b/Almanova");
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", Entry("Almanova")),
              QStringLiteral("\"/home/me/my \\\\\"apps\\\\\"/\\\\$HOME/100%%/a\\\\\\\\b/Almanova\""));
    EXPECT_EQ(ReadIni("Desktop Entry", "TryExec", Entry("Almanova")),
              QStringLiteral("/home/me/my \"apps\"/$HOME/100%/a\\\\b/Almanova"));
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

// Every start registers again: a FIFO in the entry's place must not hold the start up.
TEST_F(AutoRunTest, AFifoInTheEntrysPlaceIsNotWaitedOn)
{
    const test::TTempAppDir log; // the refusal's log line lands here
    const QString fifo = test::MakeSpecial(Entry("Almanova"), test::TSpecial::Fifo);
    bool registered = true;
    EXPECT_TRUE(test::FinishesWithoutWaiting(
        [&] {
            SetAutoRun("Almanova", true, "/opt/Almanova");
            registered = IsAutoRun("Almanova");
        },
        fifo));
    EXPECT_FALSE(registered);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Entry("Almanova")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
} // namespace almanova
