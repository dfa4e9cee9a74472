/*
 * Tests the database's tables and indexes and the memo, festival and note functions that work on
 * them. The tests call these functions on the fixture's Db and compare the rows, turned into text
 * by the Keys overloads. One test asks SQLite for its query plans; others open a file a second
 * time to see what Open adds to it and what it leaves as it is. Last, the file is handed to the
 * command-line clients, which run as processes of their own.
 */
#include "storage/Schema.h"

#include "storage/FestivalStore.h"
#include "storage/MemoStore.h"
#include "storage/NoteStore.h"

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
    // sqlite_sequence is SQLite's own table, made once a table declares AUTOINCREMENT; the other
    // four are the program's.
    EXPECT_EQ(Column(AllTables, "name"),
              (QStringList{"JR_Table", "Note_Table", "RJ_Table", "YearPlan_Table", "sqlite_sequence"}));
}

// Every select the main thread runs, and the writes of a save, is answered through an index: with a
// million memos a scan of RJ_Table takes seconds.
TEST_F(SchemaTest, TheMainThreadsStatementsUseTheirIndexes)
{
    // Indexes that SQLite makes by itself for a constraint have no sql text and are left out.
    EXPECT_EQ(Column("select name from sqlite_master where type='index' and sql is not null order by name", "name"),
              (QStringList{"JR_Table_Date", "RJ_Table_Date", "RJ_Table_Month", "YearPlan_Table_Year"}));
    const struct {
        QString Statement;
        QVariantList Values;
        QString Index;
    } cases[] = {
        {MonthMemosSelect(), {"2019-05"}, "RJ_Table_Month"},
        {MemoSelect(TMemoKind::Day), {"2019-05-07"}, "RJ_Table_Date"},
        {MemoSelect(TMemoKind::YearPlan), {"2019"}, "YearPlan_Table_Year"},
        {FestivalsSelect(), {}, "JR_Table_Date"},
        {MemoUpdate(TMemoKind::Day), {"x", "2019-05-07"}, "RJ_Table_Date"},
        {MemoDelete(TMemoKind::Day), {"2019-05-07"}, "RJ_Table_Date"},
        {MemoUpdate(TMemoKind::YearPlan), {"x", "2019"}, "YearPlan_Table_Year"},
        {MemoDelete(TMemoKind::YearPlan), {"2019"}, "YearPlan_Table_Year"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TSqlQuery> q;
        // Asks for the plan without running the statement, so the updates and deletes change
        // nothing.
        Db.GetSQL(q, "explain query plan " + c.Statement, c.Values);
        QStringList steps;
        for (; !q->Eof(); q->Next())
            steps << q->FieldByName("detail");
        const QString plan = steps.join(" | ");
        // SQLite says COVERING when the index alone holds the columns the statement needs; both
        // forms count.
        EXPECT_TRUE(plan.contains("USING INDEX " + c.Index) || plan.contains("USING COVERING INDEX " + c.Index))
            << c.Statement.toStdString() << ": " << plan.toStdString();
        // A step that reads a table reads it through the index, never whole; the festivals are few and
        // read in the index's order, without sorting.
        for (const QString& step : steps)
            EXPECT_TRUE(!step.startsWith("SCAN") || step.contains("USING")) << c.Statement.toStdString() << ": " << plan.toStdString();
        // SQLite reports sorting as a temporary b-tree; for the festivals that would mean the
        // index's order is not used.
        EXPECT_FALSE(plan.contains("TEMP B-TREE") && c.Index == "JR_Table_Date") << plan.toStdString();
    }
}

TEST_F(SchemaTest, AFileWithoutTheIndexesGetsThemAndKeepsItsRows)
{
    ASSERT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-05-07", "kept", false), TDbFailure::None);
    for (const char* index : {"RJ_Table_Month", "JR_Table_Date", "RJ_Table_Date", "YearPlan_Table_Year"})
        Db.DOSQL(QString("drop index ") + index);
    // A second connection to the same file: opening it is what makes the missing indexes again,
    // with no other call needed.
    TSqlLiteDB reopened;
    ASSERT_TRUE(reopened.Open(Dir.File("myData.sdb"), test::TestPassword));
    std::unique_ptr<TSqlQuery> q;
    reopened.GetSQL(q, "select count(*) as n from sqlite_master where type='index' and sql is not null");
    EXPECT_EQ(q->FieldByName("n"), QStringLiteral("4"));
    EXPECT_EQ(StoredMemo(reopened, TMemoKind::Day, "2019-05-07").Text, QString("kept"));
}

// The Keys overloads turn rows into text in the order they came, such as 1|2019-05-07, so one
// comparison covers content, number and order.
QStringList Keys(const QList<TMemoMark>& marks)
{
    QStringList keys;
    for (const TMemoMark& mark : marks)
        keys << mark.Id + u'|' + mark.Day;
    return keys;
}

QStringList Keys(const QList<TKeyedMemo>& memos)
{
    QStringList keys;
    for (const TKeyedMemo& memo : memos)
        keys << memo.Key + u'|' + memo.Text;
    return keys;
}

QStringList Keys(const QList<TFestivalRow>& festivals)
{
    QStringList keys;
    for (const TFestivalRow& festival : festivals)
        keys << festival.Id + u'|' + festival.Name + u'|' + festival.Type + u'|' + festival.MonthDay;
    return keys;
}

// Every statement the program runs against its tables, through the functions that run them.
TEST_F(SchemaTest, TheDayMemosAndYearPlansAreStoredReadAndRemoved)
{
    EXPECT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-05-07", "memo", false), TDbFailure::None);
    // The last argument is true where the day already has its row, and that row is changed: its
    // mark further down still has the id 1.
    EXPECT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-05-07", " memo 2 ", true), TDbFailure::None);
    EXPECT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-05-31", "last", false), TDbFailure::None);
    EXPECT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-06-01", "june", false), TDbFailure::None);
    EXPECT_EQ(SaveMemo(Db, TMemoKind::YearPlan, "2019", "plan", false), TDbFailure::None);
    EXPECT_EQ(SaveMemo(Db, TMemoKind::YearPlan, "2019", "plan 2", true), TDbFailure::None);

    EXPECT_EQ(Keys(MonthMemoMarks(Db, "2019-05")), (QStringList{"1|2019-05-07", "2|2019-05-31"}));
    // The text as stored, blanks and all: the memo panel shows it so.
    EXPECT_EQ(StoredMemo(Db, TMemoKind::Day, "2019-05-07").Text, QString(" memo 2 "));
    EXPECT_EQ(StoredMemo(Db, TMemoKind::YearPlan, "2019").Text, QString("plan 2"));
    EXPECT_FALSE(StoredMemo(Db, TMemoKind::Day, "2019-05-08").Text);
    // A day without a memo is no failure; Failed tells it from a read that could not be done.
    EXPECT_FALSE(StoredMemo(Db, TMemoKind::Day, "2019-05-08").Failed);
    // This list has the blanks around the text taken off, unlike StoredMemo above.
    EXPECT_EQ(Keys(AllMemos(Db, TMemoKind::Day)), (QStringList{"2019-05-07|memo 2", "2019-05-31|last", "2019-06-01|june"}));
    EXPECT_EQ(Keys(AllMemos(Db, TMemoKind::YearPlan)), QStringList{"2019|plan 2"});

    // An empty text removes the row.
    EXPECT_EQ(SaveMemo(Db, TMemoKind::Day, "2019-05-07", "", true), TDbFailure::None);
    EXPECT_EQ(SaveMemo(Db, TMemoKind::YearPlan, "2019", "", true), TDbFailure::None);
    EXPECT_FALSE(StoredMemo(Db, TMemoKind::Day, "2019-05-07").Text);
    EXPECT_EQ(Keys(MonthMemoMarks(Db, "2019-05")), QStringList{"2|2019-05-31"});
    EXPECT_EQ(Keys(AllMemos(Db, TMemoKind::YearPlan)), QStringList());
    EXPECT_EQ(Log(), QString());
}

TEST_F(SchemaTest, FestivalsAreAddedChangedAndDeletedByTheirId)
{
    EXPECT_TRUE(AddFestival(Db, "b", "10-02", 1));
    EXPECT_TRUE(AddFestival(Db, " a ", "10-01", 0));
    EXPECT_TRUE(AddFestival(Db, "c", "10-03", 0));
    EXPECT_TRUE(ChangeFestival(Db, 3, "c 2", "09-30", 1));
    // In order of the date within the year: 09-30, 10-01, 10-02. The ids 3, 2, 1 show that the
    // order of adding plays no part.
    EXPECT_EQ(Keys(Festivals(Db)), (QStringList{"3|c 2|1|09-30", "2|a|0|10-01", "1|b|1|10-02"}));
    EXPECT_EQ(Keys(FestivalsInIdOrder(Db)), (QStringList{"1|b|1|10-02", "2|a|0|10-01", "3|c 2|1|09-30"}));
    EXPECT_TRUE(DeleteFestival(Db, 2));
    EXPECT_EQ(Keys(Festivals(Db)), (QStringList{"3|c 2|1|09-30", "1|b|1|10-02"}));
    EXPECT_EQ(Log(), QString());
}

TEST_F(SchemaTest, NotesAreLeafedThroughByIdAndChangedByTheirId)
{
    // Two notes begun in the same second share a stamp; the newest is the later row.
    const std::optional<qint64> first = AddNote(Db, "first", "2019-05-01 08:03:09");
    const std::optional<qint64> second = AddNote(Db, "second", "2019-05-01 08:03:09");
    const std::optional<qint64> older = AddNote(Db, "older", "2019-04-30 23:00:00");
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    ASSERT_EQ(older, 3);
    EXPECT_TRUE(ChangeNote(Db, 1, " first 2 "));

    const std::optional<TNote> newest = NewestNote(Db);
    ASSERT_TRUE(newest);
    // The stamp decides first, and the id between equal stamps: notes 1 and 2 share the latest
    // stamp, so 2 wins, while 3 loses with its earlier stamp despite the higher id.
    EXPECT_EQ(newest->Id, 2);
    EXPECT_EQ(newest->Stamp, QString("2019-05-01 08:03:09"));
    const std::optional<TNote> before = NoteBefore(Db, 2);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Text, QString("first 2"));
    EXPECT_FALSE(NoteBefore(Db, 1));
    EXPECT_EQ(NoteBefore(Db, 3).value_or(TNote{}).Id, 2); // the nearest one, not the first
    const std::optional<TNote> after = NoteAfter(Db, 2);
    ASSERT_TRUE(after);
    // Leafing goes by id and not by stamp, so the note after the newest is one with an earlier
    // stamp.
    EXPECT_EQ(after->Text, QString("older"));
    EXPECT_FALSE(NoteAfter(Db, 3));
    EXPECT_EQ(Log(), QString());
}

// Without a connection every read finds nothing and says so in the log; the memo read says it failed.
TEST(StoresWithoutDatabase, ReadNothingAndLogIt)
{
    TTempAppDir dir;
    TSqlLiteDB closed;
    EXPECT_TRUE(MonthMemoMarks(closed, "2019-05").isEmpty());
    EXPECT_TRUE(Festivals(closed).isEmpty());
    EXPECT_TRUE(StoredMemo(closed, TMemoKind::Day, "2019-05-07").Failed);
    EXPECT_FALSE(NewestNote(closed));
    EXPECT_FALSE(AddNote(closed, "note", "2019-05-01 08:03:09"));
    EXPECT_NE(SaveMemo(closed, TMemoKind::Day, "2019-05-07", "memo", false), TDbFailure::None);
    EXPECT_FALSE(dir.Read("Log.txt").isEmpty());
}

TEST_F(SchemaTest, FestivalColumnsKeepTheirDeclaredAffinity)
{
    AddFestival(Db, "0815", "08-15", 1);
    // The name column has numeric affinity, so SQLite stores the text 0815 as the number 815.
    // 08-15 is no number and stays text.
    EXPECT_EQ(Keys(Festivals(Db)), QStringList{"1|815|1|08-15"});
}

TEST_F(SchemaTest, DeletedFestivalIdsAreNeverHandedOutAgain)
{
    AddFestival(Db, "a", "10-01", 0);
    AddFestival(Db, "b", "10-02", 0);
    // Deletes the highest id. A plain integer primary key would give the next row the highest
    // remaining id plus one, 2 again; AUTOINCREMENT remembers 2 and goes on with 3.
    DeleteFestival(Db, 2);
    AddFestival(Db, "c", "10-03", 0);
    EXPECT_EQ(Keys(FestivalsInIdOrder(Db)), (QStringList{"1|a|0|10-01", "3|c|0|10-03"}));
}

TEST_F(SchemaTest, AnExistingTableIsUsedUnchanged)
{
    TTempAppDir dir;
    const QString file = dir.File("other.sdb");
    {
        // The block closes the database, so the open below finds the changed table already in the
        // file.
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, test::TestPassword));
        db.DOSQL("drop table Note_Table");
        db.DOSQL("create table Note_Table (F_ID integer primary key, Other TEXT)");
    }
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(file, test::TestPassword));
    EXPECT_TRUE(db.ExistField("Note_Table", "Other"));
    // The table kept its two columns and has no place for a text and a stamp, so adding a note
    // fails.
    EXPECT_FALSE(AddNote(db, "a", "b"));
}

// What the program writes must open in the real command-line client with the password, and only so.
class SqlCipherClientTest : public TDbFixture {
protected:
    // Starts the client on the file and feeds it the input as if typed. Closing the write channel
    // ends the input, which makes the client quit; otherwise the wait would run to its limit of 20
    // seconds. Error output is merged in, as the tests look for the error text there.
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

    // The key has to come before the first statement that reads the file, as SQLCipher needs it to
    // decrypt the first page.
    EXPECT_EQ(Run("sqlcipher", file, "PRAGMA key='382640';\n" + list),
              QStringLiteral("JR_Table\nNote_Table\nRJ_Table\nYearPlan_Table\nsqlite_sequence\n"));
    EXPECT_EQ(Run("sqlcipher", file, "PRAGMA key='382640';\nSELECT F_Memo FROM RJ_Table;\n"),
              QString::fromUtf16(u"备忘\n"));
    // With a wrong key, or in plain sqlite3, the encrypted content is not recognised as a
    // database, so not even the table names come out.
    EXPECT_TRUE(Run("sqlcipher", file, "PRAGMA key='wrong';\n" + list).contains("not a database"));
    EXPECT_TRUE(Run("sqlite3", file, list).contains("not a database"));
}

} // namespace
} // namespace almanova
