#include "storage/Schema.h"

#include "tests/support/DbFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace almanova {
namespace {

using test::TDbFixture;
using test::TTempAppDir;

class SchemaTest : public TDbFixture {};

const QString AllTables = QStringLiteral("select name from sqlite_master where type='table' order by name");

TEST_F(SchemaTest, AFreshFileHoldsExactlyTheFourTables)
{
    EXPECT_EQ(Column(AllTables, "name"),
              (QStringList{"JR_Table", "Note_Table", "RJ_Table", "YearPlan_Table", "sqlite_sequence"}));
}

// Every select the main thread runs, and the writes of a save, is answered through an index: with a
// million memos a scan of RJ_Table takes seconds.
TEST_F(SchemaTest, TheMainThreadsStatementsUseTheirIndexes)
{
    EXPECT_EQ(Column("select name from sqlite_master where type='index' and sql is not null order by name", "name"),
              (QStringList{"JR_Table_Date", "RJ_Table_Date", "RJ_Table_Month", "YearPlan_Table_Year"}));
    const struct {
        QString Statement;
        QString Index;
    } cases[] = {
        {MonthMemosSelect("2019-05"), "RJ_Table_Month"},
        {DayMemoSelect("2019-05-07"), "RJ_Table_Date"},
        {DayMemoLinesSelect("2019-05-07"), "RJ_Table_Date"},
        {YearPlanSelect("2019"), "YearPlan_Table_Year"},
        {FestivalsSelect(), "JR_Table_Date"},
        {"update RJ_Table Set F_Memo='x' where F_Date='2019-05-07'", "RJ_Table_Date"},
        {"delete from RJ_Table where F_Date='2019-05-07'", "RJ_Table_Date"},
        {"update YearPlan_Table Set F_Memo='x' where F_Year='2019'", "YearPlan_Table_Year"},
        {"delete from YearPlan_Table where F_Year='2019'", "YearPlan_Table_Year"},
    };
    for (const auto& c : cases) {
        const QStringList steps = Column("explain query plan " + c.Statement, "detail");
        const QString plan = steps.join(" | ");
        EXPECT_TRUE(plan.contains("USING INDEX " + c.Index) || plan.contains("USING COVERING INDEX " + c.Index))
            << c.Statement.toStdString() << ": " << plan.toStdString();
        // A step that reads a table reads it through the index, never whole; the festivals are few and
        // read in the index's order, without sorting.
        for (const QString& step : steps)
            EXPECT_TRUE(!step.startsWith("SCAN") || step.contains("USING")) << c.Statement.toStdString() << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE") && c.Index == "JR_Table_Date") << plan.toStdString();
    }
}

TEST_F(SchemaTest, AFileWithoutTheIndexesGetsThemAndKeepsItsRows)
{
    Db.DOSQL("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)", {"kept", "2019-05-07"});
    for (const char* index : {"RJ_Table_Month", "JR_Table_Date", "RJ_Table_Date", "YearPlan_Table_Year"})
        Db.DOSQL(QString("drop index ") + index);
    TSqlLiteDB reopened;
    ASSERT_TRUE(reopened.Open(Dir.File("myData.sdb"), test::TestPassword));
    std::unique_ptr<TSqlQuery> q;
    reopened.GetSQL(q, "select count(*) as n from sqlite_master where type='index' and sql is not null");
    EXPECT_EQ(q->FieldByName("n"), QStringLiteral("4"));
    reopened.GetSQL(q, "select F_Memo from RJ_Table where substr(F_Date,1,7)='2019-05'");
    EXPECT_EQ(q->FieldByName("F_Memo"), QStringLiteral("kept"));
}

// Every statement the program runs against its tables, word for word, with the values it binds.
TEST_F(SchemaTest, EveryStatementOfTheProgramRunsOnTheSchema)
{
    struct Statement {
        QString Sql;
        QVariantList Params;
    };
    const Statement writes[] = {
        {"INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)", {"memo", "2019-05-07"}},
        {"update RJ_Table Set F_Memo=:memo where F_Date=:date", {"memo 2", "2019-05-07"}},
        {"INSERT INTO YearPlan_Table(F_Memo,F_Year) VALUES(:memo,:date)", {"plan", "2019"}},
        {"update YearPlan_Table Set F_Memo=:memo where F_Year=:date", {"plan 2", "2019"}},
        {"INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,:date)", {"note", "2019-05-01 08:03:09"}},
        {"update Note_Table Set F_Memo=:memo where F_Date=:date", {"note 2", "2019-05-01 08:03:09"}},
    };
    for (const auto& w : writes)
        EXPECT_TRUE(Db.DOSQL(w.Sql, w.Params)) << w.Sql.toStdString();

    EXPECT_EQ(Column("select F_ID,F_Date from RJ_Table where substr(F_Date,1,7)='2019-05' order by F_Date", "F_Date"),
              QStringList{"2019-05-07"});
    EXPECT_EQ(Column("select * from RJ_Table where F_Date='2019-05-07'", "F_Memo"), QStringList{"memo 2"});
    EXPECT_EQ(Column("select F_Memo from RJ_Table where F_Date='2019-05-07' order by F_ID", "F_Memo"),
              QStringList{"memo 2"});
    EXPECT_EQ(Column("select F_Memo from YearPlan_Table where F_Year='2019'", "F_Memo"), QStringList{"plan 2"});
    EXPECT_EQ(Column("select * from Note_Table  order by F_Date desc limit 0,1", "F_Date"),
              QStringList{"2019-05-01 08:03:09"});
    EXPECT_EQ(Column("select * from Note_Table  where F_ID>0 order by F_Date desc limit 0,1", "F_Memo"),
              QStringList{"note 2"});

    EXPECT_TRUE(Db.DOSQL("delete from RJ_Table where F_Date=:date", {"2019-05-07"}));
    EXPECT_TRUE(Db.DOSQL("delete from YearPlan_Table where F_Year=:date", {"2019"}));
    EXPECT_EQ(Column("select * from RJ_Table", "F_ID"), QStringList());
    EXPECT_EQ(Log(), QString());
}

TEST_F(SchemaTest, FestivalColumnsKeepTheirDeclaredAffinity)
{
    Db.DOSQL("insert into JR_Table(F_Name,F_Date,F_Type) values(:n,:d,:t)", {"0815", "08-15", 1});
    EXPECT_EQ(Column("select F_Name,F_Type,F_Date from JR_Table order by F_Date", "F_Name"), QStringList{"815"});
    EXPECT_EQ(Column("select F_Name,F_Type,F_Date from JR_Table order by F_Date", "F_Type"), QStringList{"1"});
}

TEST_F(SchemaTest, DeletedFestivalIdsAreNeverHandedOutAgain)
{
    const QString insert = "insert into JR_Table(F_Name,F_Date,F_Type) values(:n,:d,:t)";
    Db.DOSQL(insert, {"a", "10-01", 0});
    Db.DOSQL(insert, {"b", "10-02", 0});
    Db.DOSQL("delete from JR_Table where F_ID=2");
    Db.DOSQL(insert, {"c", "10-03", 0});
    EXPECT_EQ(Column("select F_ID from JR_Table where F_Name='c'", "F_ID"), QStringList{"3"});
}

TEST_F(SchemaTest, AnExistingTableIsUsedUnchanged)
{
    TTempAppDir dir;
    const QString file = dir.File("other.sdb");
    {
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, test::TestPassword));
        db.DOSQL("drop table Note_Table");
        db.DOSQL("create table Note_Table (F_ID integer primary key, Other TEXT)");
    }
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(file, test::TestPassword));
    EXPECT_TRUE(db.ExistField("Note_Table", "Other"));
    EXPECT_FALSE(db.DOSQL("INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,:date)", {"a", "b"}));
}

// What the program writes must open in the real command-line client with the password, and only so.
class SqlCipherClientTest : public TDbFixture {
protected:
    static QString Run(const QString& program, const QString& file, const QString& input)
    {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            ADD_FAILURE() << program.toStdString() << " is not installed (scripts/setup installs it)";
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(path, {file});
        process.write(input.toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAll());
    }
};

TEST_F(SqlCipherClientTest, OpensWithThePasswordOnly)
{
    Db.DOSQL("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)", {QString::fromUtf16(u"备忘"), "2019-05-07"});
    const QString file = Dir.File("myData.sdb");
    const QString list = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;\n");

    EXPECT_EQ(Run("sqlcipher", file, "PRAGMA key='382640';\n" + list),
              QStringLiteral("JR_Table\nNote_Table\nRJ_Table\nYearPlan_Table\nsqlite_sequence\n"));
    EXPECT_EQ(Run("sqlcipher", file, "PRAGMA key='382640';\nSELECT F_Memo FROM RJ_Table;\n"),
              QString::fromUtf16(u"备忘\n"));
    EXPECT_TRUE(Run("sqlcipher", file, "PRAGMA key='wrong';\n" + list).contains("not a database"));
    EXPECT_TRUE(Run("sqlite3", file, list).contains("not a database"));
}

} // namespace
} // namespace almanova
