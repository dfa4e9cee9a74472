/*
 * Checks that the files the program writes belong to their owner alone, survive a failed write and
 * are not written through a link. The Writers table gives the settings, the autostart entry and
 * the log one common call, so that a fixture test can run the same steps on them in a loop; the
 * database, opened through TSqlLiteDB, gets its own steps after the loop. The fixture moves the
 * autostart folder into the temporary directory and clears the umask, and TearDown puts both back.
 * The last test calls ReplaceFile and AppendToFile directly.
 */
#include "storage/AutoRun.h"
#include "storage/IniFile.h"
#include "core/PrivateFile.h"
#include "core/Log.h"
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

// Follows links, so for a link it gives the mode of the file it points to. A missing file gives 0,
// which matches none of the modes expected here.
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

// Creates the folder first, as the autostart folder may not exist yet. A failed ASSERT leaves just
// this function; the calling test goes on.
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
    // Returns whether the text reached the file. dir has to end in a slash, as file names are
    // appended to it directly.
    std::function<bool(const QString& dir, const QString& text)> Write;
};

const Writer Writers[] = {
    {"settings", "Almanova.ini",
     [](const QString& dir, const QString& text) {
         return WriteIni(QStringLiteral("Main"), QStringLiteral("BackFile"), text, dir + QStringLiteral("Almanova.ini"));
     }},
    {"autostart entry", "config/autostart/Almanova.desktop",
     [](const QString& dir, const QString& text) {
         // SetAutoRun's outcome is not used; the entry is read back and searched for the text
         // instead.
         SetAutoRun(QStringLiteral("Almanova"), true, QStringLiteral("/opt/") + text + QStringLiteral("/Almanova"));
         return ReadAll(dir + QStringLiteral("config/autostart/Almanova.desktop")).contains(text.toUtf8());
     }},
    {"log", "Log.txt", [](const QString&, const QString& text) { return WriteLog(text, QStringLiteral("Log.txt")); }},
};

class PrivateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPreviousConfig = qgetenv("XDG_CONFIG_HOME");
        // Has to match the config folder in the Writers table, where the tests look for the entry.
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
            // The limit ends with this block, before the retry below. The old content, about a
            // hundred bytes, fits under it; the 3000 characters of the new text do not.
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
    // The database object goes at the end of the call, so the second call opens the file anew.
    const auto openDatabase = [&] {
        TSqlLiteDB db;
        return db.Open(database, test::TestPassword);
    };
    // A rewrite takes rights away and adds none: 0644 is cut down to 0600, while 0400 stays 0400.
    for (const Writer& writer : Writers) {
        const QString path = Dir.File(QString::fromLatin1(writer.File));
        ASSERT_TRUE(writer.Write(Dir.Path(), QStringLiteral("first"))) << writer.Name;
        EXPECT_EQ(ModeOf(path), 0600u) << writer.Name << " created";
        SetMode(path, 0644); // as an older version left it: others may read it
        ASSERT_TRUE(writer.Write(Dir.Path(), QStringLiteral("second"))) << writer.Name;
        EXPECT_EQ(ModeOf(path), 0600u) << writer.Name << " rewritten";
        SetMode(path, 0400); // the owner made it stricter
        // The result is left open here: whether or not the write goes through, the mode must not
        // grow.
        writer.Write(Dir.Path(), QStringLiteral("third"));
        EXPECT_EQ(ModeOf(path), 0400u) << writer.Name << " stricter";
    }
    ASSERT_TRUE(openDatabase());
    EXPECT_EQ(ModeOf(database), 0600u);
    SetMode(database, 0644);
    ASSERT_TRUE(openDatabase());
    EXPECT_EQ(ModeOf(database), 0600u);
}

// A link in place of one of the program's files (left by another user, a tool, an old copy): the file it
// points to stays byte for byte and keeps its mode, whichever writer comes.
TEST_F(PrivateFileTest, NoWriterWritesThroughALink)
{
    const QString other = Dir.File(QStringLiteral("someone-elses.txt"));
    const QByteArray otherContent = "not the program's\n";
    for (const Writer& writer : Writers) {
        WriteAll(other, otherContent);
        SetMode(other, 0644);
        const QString path = Dir.File(QString::fromLatin1(writer.File));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::link does not overwrite, so the place has to be free.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(other, path)) << writer.Name;
        // A writer may refuse the link or put its own file in its place; the checks below look at
        // the target.
        writer.Write(Dir.Path(), QStringLiteral("written"));
        EXPECT_EQ(ReadAll(other), otherContent) << writer.Name;
        EXPECT_EQ(ModeOf(other), 0644u) << writer.Name;
        QFile::remove(path);
    }
    ASSERT_TRUE(QFile::link(other, Dir.File(QStringLiteral("myData.sdb"))));
    // The link is refused, since changing the mode through it would alter the other file.
    EXPECT_FALSE(MakePrivateFile(Dir.File(QStringLiteral("myData.sdb"))));
    EXPECT_EQ(ModeOf(other), 0644u);
}

TEST(ReplaceFileTest, ReplacesALinkItselfAndRefusesWhatIsNoPlainFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    WriteAll(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(ReplaceFile(link, "new"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), QByteArrayLiteral("new"));
    EXPECT_EQ(ModeOf(link), 0600u);
    EXPECT_EQ(ReadAll(target), QByteArrayLiteral("old"));

    // A link to nowhere creates nothing where it points.
    const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(nowhere, dangling));
    EXPECT_FALSE(AppendToFile(dangling, "x"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // Replacing works where appending was refused, as the new file takes the place of the link
    // itself.
    EXPECT_TRUE(ReplaceFile(dangling, "new"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(ReadAll(dangling), QByteArrayLiteral("new"));
    // The three are real.ini, link.ini and dangling. QDir::System also lists links whose target is
    // missing, so a leftover one would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3) << "a temporary file was left";

    QDir().mkdir(dir.filePath(QStringLiteral("folder")));
    EXPECT_FALSE(ReplaceFile(dir.filePath(QStringLiteral("folder")), "x"));
    EXPECT_FALSE(ReplaceFile(dir.filePath(QStringLiteral("missing/file")), "x"));
}

} // namespace
} // namespace almanova
