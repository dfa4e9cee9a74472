#include "storage/AutoRun.h"
#include "storage/IniFile.h"
#include "core/PrivateFile.h"
#include "storage/SqlLiteDB.h"

#include "tests/support/DbFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace almanova {
namespace {

using test::TFileSizeLimit;
using test::TTempAppDir;

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void SetMode(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Each of the program's own files with the routine that writes it.
struct Writer {
    const char* Name;
    const char* File;  // in the program directory, or under the autostart folder
    std::function<bool(const QString& dir, const QString& text)> Write;
};

const Writer Writers[] = {
    {"settings", "Almanova.ini",
     [](const QString& dir, const QString& text) {
         return WriteIni(QStringLiteral("Main"), QStringLiteral("BackFile"), text, dir + QStringLiteral("Almanova.ini"));
     }},
    {"autostart entry", "config/autostart/Almanova.desktop",
     [](const QString& dir, const QString& text) {
         SetAutoRun(QStringLiteral("Almanova"), true, QStringLiteral("/opt/") + text + QStringLiteral("/Almanova"));
         return ReadAll(dir + QStringLiteral("config/autostart/Almanova.desktop")).contains(text.toUtf8());
     }},
    {"log", "Log.txt", [](const QString&, const QString& text) { return TSqlLiteDB::wLog(text, QStringLiteral("Log.txt")); }},
};

class PrivateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPreviousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.File(QStringLiteral("config"))));
        // Modes must not depend on a lenient umask.
        FPreviousUmask = ::umask(0);
    }
    void TearDown() override
    {
        ::umask(FPreviousUmask);
        qputenv("XDG_CONFIG_HOME", FPreviousConfig);
    }

    TTempAppDir Dir;

private:
    QByteArray FPreviousConfig;
    mode_t FPreviousUmask = 0;
};

TEST_F(PrivateFileTest, AWriteThatFailsHalfWayLeavesTheOldFileByteForByte)
{
    // The settings hold a GBK comment and path, as a Windows editor leaves them.
    const QByteArray old = "; \xce\xd2\xb5\xc4\xc9\xe8\xd6\xc3\r\n[Main]\r\nBackFile=C:\\\xcd\xbc\xc6\xac\\a.jpg\r\n"
                           "[Desktop Entry]\nExec=\"/opt/old/Almanova\"\n[Database]\r\nPassword=my own\r\n";
    const QString longText(3000, u'x');
    for (const Writer& writer : Writers) {
        const QString path = Dir.File(QString::fromLatin1(writer.File));
        WriteAll(path, old);
        const QDir folder = QFileInfo(path).absoluteDir();
        const QStringList files = folder.entryList(QDir::Files);
        bool written = true;
        {
            const TFileSizeLimit full(1024); // the new file stops a third of the way
            written = writer.Write(Dir.Path(), longText);
        }
        EXPECT_FALSE(written) << writer.Name;
        EXPECT_EQ(ReadAll(path), old) << writer.Name;
        EXPECT_EQ(folder.entryList(QDir::Files), files) << writer.Name << ": a temporary file was left";
        // Once there is room again the same write goes through.
        EXPECT_TRUE(writer.Write(Dir.Path(), longText)) << writer.Name;
        EXPECT_TRUE(QString::fromLatin1(ReadAll(path)).contains(longText)) << writer.Name;
    }
}

TEST_F(PrivateFileTest, NewFilesAreTheOwnersAloneAndStricterModesStay)
{
    const QString database = Dir.File(QStringLiteral("myData.sdb"));
    const auto openDatabase = [&] {
        TSqlLiteDB db;
        return db.Open(database, test::TestPassword);
    };
    for (const Writer& writer : Writers) {
        const QString path = Dir.File(QString::fromLatin1(writer.File));
        ASSERT_TRUE(writer.Write(Dir.Path(), QStringLiteral("first"))) << writer.Name;
        EXPECT_EQ(ModeOf(path), 0600u) << writer.Name << " created";
        SetMode(path, 0644); // as an older version left it: others may read it
        ASSERT_TRUE(writer.Write(Dir.Path(), QStringLiteral("second"))) << writer.Name;
        EXPECT_EQ(ModeOf(path), 0600u) << writer.Name << " rewritten";
        SetMode(path, 0400); // the owner made it stricter
        writer.Write(Dir.Path(), QStringLiteral("third"));
        EXPECT_EQ(ModeOf(path), 0400u) << writer.Name << " stricter";
    }
    ASSERT_TRUE(openDatabase());
    EXPECT_EQ(ModeOf(database), 0600u);
    SetMode(database, 0644);
    ASSERT_TRUE(openDatabase());
    EXPECT_EQ(ModeOf(database), 0600u);
}

TEST(ReplaceFileTest, RefusesWhatIsNoPlainFileAndFollowsALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    WriteAll(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(ReplaceFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArrayLiteral("new"));

    QDir().mkdir(dir.filePath(QStringLiteral("folder")));
    EXPECT_FALSE(ReplaceFile(dir.filePath(QStringLiteral("folder")), "x"));
    EXPECT_FALSE(ReplaceFile(dir.filePath(QStringLiteral("missing/file")), "x"));
}

} // namespace
} // namespace almanova
