// A FIFO, a device or a folder where the settings file or the database should be: nothing waits on it,
// it is refused with a log line and left as it is.
#include "storage/IniFile.h"
#include "storage/SqlLiteDB.h"

#include "tests/support/DbFixture.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempAppDir.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

using test::MakeSpecial;
using test::SpecialCases;
using test::TTempAppDir;

struct TReader {
    const char* Name;
    const char* File;
    // Reads (and tries to write) the file; true when it was refused as it should be.
    std::function<bool(const QString& path)> Refuses;
};

const TReader Readers[] = {
    {"settings", "Almanova.ini",
     [](const QString& path) {
         const bool read = !ReadIni(QStringLiteral("Main"), QStringLiteral("FormLeft"), path).isEmpty();
         const bool written = WriteIni(QStringLiteral("Main"), QStringLiteral("FormLeft"), QStringLiteral("7"), path);
         return !read && !written;
     }},
    {"database", "myData.sdb",
     [](const QString& path) {
         TSqlLiteDB db;
         return !db.Open(path, test::TestPassword) && !db.Connected();
     }},
};

TEST(SpecialFileTest, IsRefusedWithALogLineAndNothingWaits)
{
    for (const TReader& reader : Readers) {
        for (const auto& c : SpecialCases) {
            SCOPED_TRACE(std::string(reader.Name) + " is " + c.Name);
            TTempAppDir dir;
            const QString path = dir.File(QString::fromLatin1(reader.File));
            const QString fifo = MakeSpecial(path, c.Kind);
            const QFileInfo before(path);
            const bool wasLink = before.isSymLink();
            const bool wasFolder = before.isDir();
            bool refused = false;
            EXPECT_TRUE(test::FinishesWithoutWaiting([&] { refused = reader.Refuses(path); }, fifo));
            EXPECT_TRUE(refused);
            const QString log = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt")));
            EXPECT_TRUE(log.contains(path)) << log.toStdString();
            const QFileInfo after(path);
            EXPECT_EQ(after.isSymLink(), wasLink);
            EXPECT_EQ(after.isDir(), wasFolder);
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        }
    }
}

} // namespace
} // namespace almanova
