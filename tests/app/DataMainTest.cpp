#include "app/DataMain.h"

#include "storage/IniFile.h"
#include "tests/support/TempAppDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace almanova {
namespace {

using test::TTempAppDir;

QStringList Tables(TSqlLiteDB& db)
{
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select name from sqlite_master where type='table' order by name"));
    QStringList names;
    for (; !q->Eof(); q->Next())
        names.append(q->FieldByName(QStringLiteral("name")));
    return names;
}

TEST(DataMainTest, FirstStartCreatesTheDatabaseAndASecondKeepsItsRows)
{
    TTempAppDir dir;
    {
        TDataMain data(dir.Path());
        EXPECT_EQ(data.AppPath(), dir.Path());
        EXPECT_EQ(data.IniFile(), dir.File(QStringLiteral("Almanova.ini")));
        EXPECT_EQ(Tables(data.Db()),
                  (QStringList{"JR_Table", "Note_Table", "RJ_Table", "YearPlan_Table", "sqlite_sequence"}));
        data.Db().DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"kept", "2019-05-07"});
    }
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("Almanova.ini")))); // start-up reads, never writes it
    TDataMain data(dir.Path());
    std::unique_ptr<TSqlQuery> q;
    data.Db().GetSQL(q, QStringLiteral("select * from RJ_Table where F_Date='2019-05-07'"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("kept"));
    EXPECT_EQ(dir.Read(QStringLiteral("Log.txt")), QByteArray());
}

TEST(DataMainTest, ThePasswordComesFromTheSettingsFile)
{
    TTempAppDir dir;
    EXPECT_EQ(DatabasePassword(dir.File(QStringLiteral("Almanova.ini"))), QStringLiteral("382640"));
    { TDataMain data(dir.Path()); }
    WriteIni(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("other"),
             dir.File(QStringLiteral("Almanova.ini")));
    const QByteArray before = dir.Read(QStringLiteral("myData.sdb"));

    TDataMain data(dir.Path()); // the file was made with the default password
    EXPECT_FALSE(data.Db().Connected());
    EXPECT_EQ(dir.Read(QStringLiteral("myData.sdb")), before);
    const QString log = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt")));
    EXPECT_TRUE(log.contains(QString::fromUtf16(u"创建或打开数据库错误")));
    EXPECT_FALSE(log.contains(QStringLiteral("other")));
}

} // namespace
} // namespace almanova
