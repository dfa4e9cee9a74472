/*
 * Exercises the encrypted database wrapper and the log against real files: statements and their
 * results, files that must be refused, locks held elsewhere, an integrity check on its own thread,
 * and folders that cannot be written. A test acts through TSqlLiteDB or WriteLog and then compares
 * return values, the rows or bytes on disk, and Log.txt in the temporary program folder. The lock
 * tests depend on their order: the file is created first, then the lock is taken, and only then
 * comes the call that has to wait.
 */
#include "storage/SqlLiteDB.h"

#include "core/AppPath.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "tests/support/DbFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>
#include <unistd.h>

namespace almanova {
namespace {

using test::TDbFixture;
using test::TestPassword;
using test::TTempAppDir;

// Google Test builds a new fixture for each test, so row ids start at 1 again and no test sees
// another's rows or log.
class SqlLiteDBTest : public TDbFixture {};

// SQLite's change counter keeps its value from the last insert, update or delete. Read right after
// a create table it would still say 1, so the result has to come from what this statement changed.
TEST_F(SqlLiteDBTest, PlainDOSQLCountsOnlyTheStatementsOwnChanges)
{
    EXPECT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_Memo,F_Date) values('a','2019-05-07')")));
    // A table definition right after an insert has changed no row.
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("create table T(x)")));
    // The table is there although DOSQL said false: for the plain form, false means that no row
    // changed, not that the statement failed.
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("T")));
    // A valid update that matches no row counts as false as well, the same answer as for the
    // missing table below.
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("update RJ_Table set F_Memo='b' where F_Date='1900-01-01'")));
    EXPECT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_Memo,F_Date) values('c','2019-05-07')")));
    EXPECT_TRUE(Db.DOSQL(QStringLiteral("update RJ_Table set F_Memo='d' where F_Date='2019-05-07'")));
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("update NoSuchTable set x=1")));
    EXPECT_EQ(Log(), QString()); // plain DOSQL leaves no trace, not even for an error
}

TEST_F(SqlLiteDBTest, PlainDOSQLRunsOneStatementOnly)
{
    Db.DOSQL(QStringLiteral("insert into JR_Table(F_Name,F_Date,F_Type) values('x','01-01',0)"));
    // The row inserted above has F_ID 1, so its survival shows that the first statement did not
    // run either: a text with a second statement is refused as a whole.
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("delete from JR_Table where F_ID=1; drop table RJ_Table")));
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("RJ_Table")));
    EXPECT_EQ(Column(QStringLiteral("select F_Name from JR_Table"), QStringLiteral("F_Name")), QStringList{"x"});
}

TEST_F(SqlLiteDBTest, ParametersBindInOrderOfFirstAppearance)
{
    const QString insert = QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)");
    // Values are matched to placeholders by position, so here the memo must come first and the
    // date second.
    ASSERT_TRUE(Db.DOSQL(insert, {QStringLiteral("first"), QStringLiteral("2019-05-07")}));
    ASSERT_TRUE(Db.DOSQL(insert, {QStringLiteral("second"), QStringLiteral("2019-05-07")}));
    ASSERT_TRUE(Db.DOSQL(insert, {QStringLiteral("other"), QStringLiteral("2019-05-08")}));
    // The names play no part: :date comes first here, so it takes the first value.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("update RJ_Table Set F_Memo=:memo where F_Date=:date"),
                         {QStringLiteral("changed"), QStringLiteral("2019-05-08")}));
    EXPECT_EQ(Column(QStringLiteral("select F_Memo from RJ_Table where F_Date='2019-05-08'"), "F_Memo"),
              QStringList{"changed"});

    // Two of the three rows carry this date; both go, and the row changed above is the one left.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {QStringLiteral("2019-05-07")}));
    EXPECT_EQ(Column(QStringLiteral("select F_Date from RJ_Table"), "F_Date"), QStringList{"2019-05-08"});
}

TEST_F(SqlLiteDBTest, ValuesAreStoredAndReadBackExactly)
{
    // These texts would break SQL put together by hand, or get lost in a conversion: quotes, a
    // closing quote with a second statement, line ends, control characters and a character outside
    // the 16-bit range. The control text is split into two literals because a hex escape takes in
    // every hex digit after it, and the e of "end" is one.
    const QString values[] = {
        QStringLiteral("it's \"quoted\""),
        QStringLiteral("'; drop table RJ_Table;--"),
        QStringLiteral("line one\r\nline two"),
        QString::fromUtf16(u"ctrl\x01\x07\x1b" u"end"),
        QString::fromUtf16(u"农历八月十五 ★ 😀"),
        QStringLiteral("<b>x</b>"),
    };
    const QString insert = QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)");
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        // In the first round there is no row to delete, yet this must be true: with parameters
        // DOSQL reports that the statement ran, not that it changed a row as the plain form does.
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {QStringLiteral("d")}));
        ASSERT_TRUE(Db.DOSQL(insert, {value, QStringLiteral("d")}));
        EXPECT_EQ(Column(QStringLiteral("select F_Memo from RJ_Table where F_Date='d'"), "F_Memo"), QStringList{value});
    }
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("RJ_Table")));
}

// One placeholder is given no value, then two. Both calls must fail without running the delete,
// and each leaves its own entry in the log, unlike an error in the plain form.
TEST_F(SqlLiteDBTest, ParameterMismatchIsALoggedFailure)
{
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {}));
    EXPECT_FALSE(Db.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {"a", "b"}));
    EXPECT_EQ(Log().count(QStringLiteral(" Err:[")), 2);
}

TEST_F(SqlLiteDBTest, QueryReadsColumnsAsText)
{
    Db.DOSQL(QStringLiteral("insert into JR_Table(F_Name,F_Date,F_Type) values(null,'08-15',1)"));
    std::unique_ptr<TSqlQuery> q;
    // GetSQL answers whether the result is empty, so false is the good case here: a row was found.
    // Since an error gives false as well, Active is what tells the two apart.
    EXPECT_FALSE(Db.GetSQL(q, QStringLiteral("select * from JR_Table")));
    ASSERT_TRUE(q->Active());
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName(QStringLiteral("f_id")), QStringLiteral("1"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Type")), QStringLiteral("1"));
    // NULL reads as empty text, and so do an unknown column and any column past the end. A null
    // QString equals an empty one, so a caller cannot tell these cases apart by comparing.
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Name")), QString());
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Date")), QStringLiteral("08-15"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("NoSuchColumn")), QString());
    q->Next();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Date")), QString());
}

TEST_F(SqlLiteDBTest, SelectWithoutRowsIsAtEndAtOnce)
{
    std::unique_ptr<TSqlQuery> q;
    // The one case where GetSQL says true: the select ran and found nothing. The query is still
    // handed over, active and already at its end.
    EXPECT_TRUE(Db.GetSQL(q, QStringLiteral("select * from RJ_Table where F_Date='2019-05-07'")));
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->Active());
    EXPECT_TRUE(q->Eof());
}

TEST_F(SqlLiteDBTest, MisspeltSelectLogsTheErrorAndTheStatement)
{
    // Stops the clock at a known time, so that the whole log can be matched, time stamps included.
    const TScopedClock clock(QDateTime(QDate(2019, 5, 1), QTime(0, 0)));
    const QString sql = QStringLiteral("selec * from RJ_Table");
    std::unique_ptr<TSqlQuery> q;
    EXPECT_FALSE(Db.GetSQL(q, sql));
    ASSERT_TRUE(q); // still handed over, for the caller to free
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_ID")), QString());
    // Moving on in a failed query must be harmless, because a caller's loop may do so without
    // asking Active.
    q->Next();

    EXPECT_FALSE(Db.GetSQL(q, sql));
    // The pattern leaves the wording of the error open but fixes the rest: time, error in
    // brackets, the statement on its own line, and one full entry for each of the two calls.
    static const QRegularExpression entry(QStringLiteral(
        "^2019-05-01 00:00:00   Err:\\[[^\\r\\n]+\\]\\r\\nselec \\* from RJ_Table\\r\\n"
        "2019-05-01 00:00:00   Err:\\[[^\\r\\n]+\\]\\r\\nselec \\* from RJ_Table\\r\\n$"));
    EXPECT_TRUE(entry.match(Log()).hasMatch()) << Log().toStdString();
}

TEST_F(SqlLiteDBTest, GetQueryCopiesTheWholeResult)
{
    for (const char* day : {"2019-05-01", "2019-05-02", "2019-05-03"})
        Db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"m", day});
    std::unique_ptr<TMemTable> table;
    // As with GetSQL, false here means that there are rows.
    EXPECT_FALSE(Db.GetQuery(table, QStringLiteral("select F_Date from RJ_Table order by F_Date")));
    ASSERT_TRUE(table);
    QStringList days;
    for (; !table->Eof(); table->Next())
        days.append(table->FieldByName(QStringLiteral("f_date")));
    EXPECT_EQ(days, (QStringList{"2019-05-01", "2019-05-02", "2019-05-03"}));

    EXPECT_FALSE(Db.GetQuery(table, QStringLiteral("select nothing from nowhere")));
    // On an error the table from the call before is dropped and the pointer left null, whereas
    // GetSQL hands over an inactive query. Callers of GetQuery must test the pointer first.
    EXPECT_FALSE(table);
    EXPECT_TRUE(Log().contains(QStringLiteral("select nothing from nowhere")));
}

TEST_F(SqlLiteDBTest, ScriptRunsAllLinesOrLogsThem)
{
    EXPECT_TRUE(Db.DOSQLs({QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('a','x');"),
                           QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('b','y');")}));
    EXPECT_EQ(Column(QStringLiteral("select F_Memo from Note_Table order by F_ID"), "F_Memo"), (QStringList{"a", "b"}));
    // The first line is valid and the second is not; the log must then hold the whole script, line
    // by line, and not just the line that failed.
    EXPECT_FALSE(Db.DOSQLs({QStringLiteral("delete from Note_Table;"), QStringLiteral("bogus;")}));
    EXPECT_TRUE(Log().contains(QStringLiteral("]\r\ndelete from Note_Table;\r\nbogus;\r\n")));
}

TEST_F(SqlLiteDBTest, RollbackUndoesTheTransaction)
{
    ASSERT_TRUE(Db.StartTransaction());
    Db.DOSQL(QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('a','x')"));
    ASSERT_TRUE(Db.Rollback());
    EXPECT_EQ(Column(QStringLiteral("select F_Memo from Note_Table"), "F_Memo"), QStringList());
    // Rollback has already ended the transaction, so there is nothing left to commit and the call
    // must say so.
    EXPECT_FALSE(Db.Commit()); // no transaction is open
}

TEST_F(SqlLiteDBTest, NameLookupsIgnoreCase)
{
    Db.DOSQL(QStringLiteral("create view V_Memo as select F_Memo from RJ_Table"));
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("jr_table")));
    // ExistTable accepts a view as well, while ExistView refuses a table. Only whole names count,
    // so JR does not find JR_Table.
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("v_memo")));
    EXPECT_FALSE(Db.ExistTable(QStringLiteral("JR")));
    EXPECT_TRUE(Db.ExistView(QStringLiteral("V_MEMO")));
    EXPECT_FALSE(Db.ExistView(QStringLiteral("JR_Table")));
    EXPECT_TRUE(Db.ExistField(QStringLiteral("jr_table"), QStringLiteral("f_type")));
    EXPECT_FALSE(Db.ExistField(QStringLiteral("JR_Table"), QStringLiteral("F_Memo")));
    // A table name with a quote and more SQL in it must be treated as a name that does not exist.
    // The next check shows that the drop inside it was not run.
    EXPECT_FALSE(Db.ExistField(QStringLiteral("JR_Table\"); drop table RJ_Table; --"), QStringLiteral("F_ID")));
    EXPECT_TRUE(Db.ExistTable(QStringLiteral("RJ_Table")));
}

TEST_F(SqlLiteDBTest, AQueryMayOutliveTheWrapper)
{
    Db.DOSQL(QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('a','x')"));
    Db.DOSQL(QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('b','y')"));
    std::unique_ptr<TSqlQuery> q;
    {
        TSqlLiteDB other;
        // A second connection to the file that the fixture's Db already has open; both must work
        // side by side.
        ASSERT_TRUE(other.Open(Dir.File(QStringLiteral("myData.sdb")), TestPassword));
        other.GetSQL(q, QStringLiteral("select F_Memo from Note_Table order by F_ID"));
    }
    // The wrapper is gone by now, and the second row is fetched only by Next, so the query has to
    // keep the connection alive by itself.
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("a"));
    q->Next();
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("b"));
}

TEST(SqlLiteDBReopenTest, SecondOpenKeepsRowsAndCreatesNothing)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    {
        // The inner scope closes the first connection, so the row read later comes from the file
        // and not from a shared connection.
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, TestPassword));
        db.DOSQL(QStringLiteral("insert into Note_Table(F_Memo,F_Date) values('kept','x')"));
        EXPECT_FALSE(db.Open(file, TestPassword)); // one Open per instance
    }
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(file, TestPassword));
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select F_Memo from Note_Table"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("kept"));
}

// Files that are not our database: each must be refused, logged and left byte for byte.
class SqlLiteDBBadFileTest : public ::testing::TestWithParam<const char*> {};

// Returns the bytes for one kind of bad file. Plain text is returned directly; the other two start
// as a real database built in scratch, with 400 memos of 200 characters so that half of the file
// still holds many pages. The inner scope closes the database before its bytes are read.
QByteArray BadFileContent(const QString& kind, const QString& scratch)
{
    if (kind == QStringLiteral("text"))
        return QByteArrayLiteral("FormLeft=100\r\nthis is not a database\r\n");
    QString file = scratch + QStringLiteral("/source.sdb");
    {
        TSqlLiteDB db;
        db.Open(file, kind == QStringLiteral("other-password") ? QStringLiteral("secret") : TestPassword);
        db.StartTransaction(); // one commit: a sync per row would take seconds on a busy disk
        for (int i = 0; i < 400; ++i)
            db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                     {QString(200, u'x'), QStringLiteral("2019-05-07")});
        db.Commit();
    }
    QFile source(file);
    source.open(QIODevice::ReadOnly);
    QByteArray bytes = source.readAll();
    if (kind == QStringLiteral("truncated"))
        bytes.truncate(bytes.size() / 2);
    return bytes;
}

TEST_P(SqlLiteDBBadFileTest, IsRefusedLoggedAndLeftAsItWas)
{
    TTempAppDir dir;
    QTemporaryDir scratch;
    const QByteArray content = BadFileContent(QString::fromLatin1(GetParam()), scratch.path());
    // An empty file would be accepted as a new database, so a failed build of the content must
    // stop the test here.
    ASSERT_FALSE(content.isEmpty());
    dir.Write(QStringLiteral("myData.sdb"), content);

    TSqlLiteDB db;
    EXPECT_FALSE(db.Open(dir.File(QStringLiteral("myData.sdb")), TestPassword));
    EXPECT_FALSE(db.Connected());
    std::unique_ptr<TSqlQuery> q;
    // After a refused Open the object stays usable but closed: reads and writes fail, and must not
    // touch or recreate the file compared below.
    EXPECT_FALSE(db.GetSQL(q, QStringLiteral("select * from RJ_Table")));
    EXPECT_FALSE(db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"a", "b"}));

    EXPECT_EQ(dir.Read(QStringLiteral("myData.sdb")), content);
    const QString log = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt")));
    EXPECT_TRUE(log.contains(QString::fromUtf16(u"   Err:[创建或打开数据库错误:"))) << log.toStdString();
    // The error text may name the file but must not give away the password it was tried with.
    EXPECT_FALSE(log.contains(TestPassword));
}

// Each text is both the test's parameter and the kind asked of BadFileContent: a real database
// under another password, a file that was no database at all, and a real one cut to half its
// length.
INSTANTIATE_TEST_SUITE_P(Files, SqlLiteDBBadFileTest, ::testing::Values("other-password", "text", "truncated"));

// Another program holding the database's exclusive lock: the sqlcipher client inside an exclusive
// transaction for the given time. The constructor returns once the lock is taken.
class TLockingProcess {
public:
    TLockingProcess(const QString& file, int holdSeconds, const QString& marker)
    {
        const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        if (client.isEmpty())
            ADD_FAILURE() << "sqlcipher is not installed (scripts/setup installs it)";
        FProcess.start(client, {file});
        FProcess.waitForStarted(10000);
        // The client works through these lines in order: the marker file appears after BEGIN
        // EXCLUSIVE has run, the sleep keeps the transaction open, and COMMIT lets the lock go.
        FProcess.write(QStringLiteral("PRAGMA key='382640';\nBEGIN EXCLUSIVE;\nSELECT count(*) FROM sqlite_master;\n"
                                      ".system touch '%1'\n.system sleep %2\nCOMMIT;\n")
                           .arg(marker)
                           .arg(holdSeconds)
                           .toUtf8());
        // The end of input makes the client quit after COMMIT; without it the destructor would
        // wait for a process that waits for more lines.
        FProcess.closeWriteChannel();
        FProcess.waitForBytesWritten(10000);
        QElapsedTimer clock;
        clock.start();
        // Polls for the marker every 10 ms and gives up after ten seconds, so a client that never
        // starts cannot hang the tests.
        while (!QFile::exists(marker) && clock.elapsed() < 10000)
            QThread::msleep(10);
        // Starts slightly after the real lock, by up to one polling step or a little more. The
        // tests therefore ask for less than the full hold time: 1500 ms of 2000, and 700 of 1000.
        Locked.start();
    }
    ~TLockingProcess() { FProcess.waitForFinished(20000); }
    TLockingProcess(const TLockingProcess&) = delete;
    TLockingProcess& operator=(const TLockingProcess&) = delete;

    QElapsedTimer Locked; // since the lock was taken

private:
    QProcess FProcess;
};

TEST(SqlLiteDBLockTest, OpeningWaitsForALockHeldTwoSeconds)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    {
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, TestPassword));
        db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"kept", "2019-05-07"});
    }
    // The first connection is closed by now, so the other program can take its lock, and the Open
    // below is the call that meets it.
    TLockingProcess other(file, 2, dir.File(QStringLiteral("locked")));
    TSqlLiteDB db;
    EXPECT_TRUE(db.Open(file, TestPassword));
    EXPECT_GE(other.Locked.elapsed(), 1500); // it did wait for the other program
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select F_Memo from RJ_Table"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("kept"));
    // A wait that ends well is not an error and leaves no trace in the log.
    EXPECT_EQ(QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))), QString());
}

TEST(SqlLiteDBLockTest, ASaveWaitsForALockHeldOneSecond)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(file, TestPassword));
    // Here db is open before the lock is taken, so it is the insert that has to wait and not the
    // opening.
    TLockingProcess other(file, 1, dir.File(QStringLiteral("locked")));
    EXPECT_TRUE(db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"saved", "2019-05-07"}));
    EXPECT_GE(other.Locked.elapsed(), 700);
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select F_Memo from RJ_Table"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("saved"));
    EXPECT_EQ(QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))), QString());
}

// Another connection of this process holding the exclusive lock until Release.
class TLockHolder {
public:
    explicit TLockHolder(const QString& file)
    {
        EXPECT_TRUE(FDb.Open(file, TestPassword));
        FDb.DOSQL(QStringLiteral("BEGIN EXCLUSIVE")); // changes no row, so it says false
        // Proves that the transaction is open and can write. Release rolls it back, so this row
        // never reaches the file.
        EXPECT_TRUE(FDb.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES('x','y')")));
    }
    void Release() { FDb.Rollback(); }

private:
    TSqlLiteDB FDb;
};

// Past the deadline the opening gives up with one line in the log, and says it was a lock: a later
// try, once the lock is gone, opens the file and adds nothing to the log.
TEST(SqlLiteDBLockTest, ALockHeldPastTheDeadlineIsLoggedOnceAndTheFileOpensOnceFree)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    {
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, TestPassword));
    }
    TLockHolder other(file);
    TSqlLiteDB db;
    // Shortens the wait so that the test does not sit through the normal deadline; it must be set
    // before Open.
    db.SetOpenDeadline(std::chrono::milliseconds(200));
    EXPECT_FALSE(db.Open(file, TestPassword));
    EXPECT_TRUE(db.LockedAtOpen());
    db.SetOpenDeadline(std::chrono::milliseconds(0));
    // With a deadline of 0 the call has no time to wait, and it must fail for the same reason
    // without a second line in the log.
    EXPECT_FALSE(db.Open(file, TestPassword));
    EXPECT_TRUE(db.LockedAtOpen());
    const QStringList log = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 1) << log.join(u'|').toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("locked"))) << log[0].toStdString();

    other.Release();
    // The same object may try again after a failed Open; only a successful one rules out another.
    // Success also clears LockedAtOpen.
    EXPECT_TRUE(db.Open(file, TestPassword));
    EXPECT_FALSE(db.LockedAtOpen());
    EXPECT_TRUE(db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"saved", "2019-05-07"}));
    EXPECT_EQ(QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))).count(QStringLiteral("\r\n")), 1);
}

// A write handed over while the check waits (here for another program's lock) returns at once; the
// check's thread runs it after the verdict, before the check returns.
TEST(SqlLiteDBCheckTest, AWriteQueuedDuringTheCheckRunsOnTheChecksThreadAfterIt)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    TSqlLiteDB db;
    ASSERT_TRUE(db.Open(file, TestPassword));
    // Taken after db is open, since Open itself would wait for this lock. It holds the check back
    // until Release, which gives the test time to queue a write.
    TLockHolder other(file);
    std::thread::id checkThread, writeThread;
    std::thread check([&] {
        checkThread = std::this_thread::get_id();
        db.CheckIntegrity(file, TestPassword);
    });
    QElapsedTimer clock;
    clock.start();
    // QueueWrite accepts work only while a check is going on, so the test waits until the new
    // thread has reached that point.
    while (!db.Checking() && clock.elapsed() < 10000)
        QThread::msleep(5);
    ASSERT_TRUE(db.Checking());
    // Starts with a value other than None, so that None at the end proves the queued write ran and
    // succeeded.
    TDbFailure failure = TDbFailure::Other;
    EXPECT_TRUE(db.QueueWrite([&] {
        writeThread = std::this_thread::get_id();
        failure = db.Write(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"queued", "2019-05-07"});
    }));
    EXPECT_EQ(writeThread, std::thread::id()); // not yet: the check still waits
    other.Release();
    // Once the thread has ended, its results can be read here, and the queued write must be among
    // them.
    check.join();
    EXPECT_EQ(writeThread, checkThread);
    EXPECT_EQ(failure, TDbFailure::None);
    EXPECT_FALSE(db.QueueWrite([] {})); // no check: the caller writes itself
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, QStringLiteral("select F_Memo from RJ_Table"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("F_Memo")), QStringLiteral("queued"));
}

// The file's pages are 1024 bytes (the cipher's default); one of them, in the middle of the memos,
// is overwritten. The check says so in one line, the file is refused every write, and every memo on
// another page is still read.
TEST(SqlLiteDBCheckTest, OneDamagedPageKeepsTheOtherRowsReadableAndRefusesWrites)
{
    TTempAppDir dir;
    const QString file = dir.File(QStringLiteral("myData.sdb"));
    constexpr int Days = 2000;
    const QDate first(2010, 1, 1);
    {
        TSqlLiteDB db;
        ASSERT_TRUE(db.Open(file, TestPassword));
        db.StartTransaction();
        for (int i = 0; i < Days; ++i)
            db.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"),
                     {QStringLiteral("memo %1 ").arg(i).repeated(6), first.addDays(i).toString(Qt::ISODate)});
        db.Commit();
    }
    QByteArray bytes = dir.Read(QStringLiteral("myData.sdb"));
    constexpr qsizetype PageSize = 1024;
    const qsizetype page = bytes.size() / PageSize / 2;
    // Changes 64 bytes inside one page; XOR with a value other than zero alters every one of them.
    // In a file of 300 pages, page is 150 and the bytes are 153700 to 153763.
    for (qsizetype i = page * PageSize + 100; i < page * PageSize + 164; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    dir.Write(QStringLiteral("myData.sdb"), bytes);

    TSqlLiteDB db;
    // Opening still succeeds, because the damage is in the middle of the data; it is the check
    // that finds it and turns writing off.
    ASSERT_TRUE(db.Open(file, TestPassword));
    const QString problem = db.CheckIntegrity(file, TestPassword);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(problem.contains(u'\n')) << problem.toStdString();
    EXPECT_EQ(db.Write(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {"new", "2019-05-07"}),
              TDbFailure::Damaged);
    EXPECT_FALSE(db.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {first.toString(Qt::ISODate)}));
    // Read before the loop below, so that anything its failing selects add does not count. The one
    // line is the check's: the two refused writes add none.
    const QByteArray log = dir.Read(QStringLiteral("Log.txt"));
    EXPECT_EQ(log.count("\r\n"), 1) << log.toStdString();
    EXPECT_TRUE(QString::fromUtf8(log).contains(QString::fromUtf16(u"创建或打开数据库错误"))) << log.toStdString();

    int readable = 0;
    for (int i = 0; i < Days; ++i) {
        std::unique_ptr<TSqlQuery> q;
        // One select per day, so that a failure costs that day alone and the loop goes on.
        db.GetSQL(q, QStringLiteral("select * from RJ_Table where F_Date='") + first.addDays(i).toString(Qt::ISODate) + u'\'');
        readable += q->FieldByName(QStringLiteral("F_Memo")).startsWith(QStringLiteral("memo %1 ").arg(i));
    }
    EXPECT_LT(readable, Days); // the damaged page is really read
    EXPECT_GT(readable, Days * 9 / 10); // and only the rows behind that one page are lost
    // The same bytes as before the check: neither the check nor the refused writes changed the
    // file.
    EXPECT_EQ(dir.Read(QStringLiteral("myData.sdb")), bytes);
}

TEST(SqlLiteDBOpenTest, ZeroLengthFileBecomesANewDatabase)
{
    TTempAppDir dir;
    dir.Write(QStringLiteral("myData.sdb"), QByteArray());
    TSqlLiteDB db;
    // SQLite takes an empty file for a new database, so Open goes on to create the tables as if
    // there were no file.
    EXPECT_TRUE(db.Open(dir.File(QStringLiteral("myData.sdb")), TestPassword));
    EXPECT_TRUE(db.ExistTable(QStringLiteral("Note_Table")));
}

// A directory nobody may write to; as root only a kernel file system refuses writes.
QString ReadOnlyDirectory(QTemporaryDir& scratch)
{
    // Permission bits do not stop root, so taking away the write bit would have no effect there.
    if (geteuid() == 0)
        return QStringLiteral("/proc/self");
    QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::ExeOwner);
    return scratch.path();
}

TEST(SqlLiteDBOpenTest, ReadOnlyProgramDirectoryFailsQuietly)
{
    QTemporaryDir scratch;
    const QString readOnly = ReadOnlyDirectory(scratch);
    TTempAppDir dir;
    // Relative log names now lead to the unwritable folder instead of dir, so the failed Open
    // cannot log either, and must still just return false.
    SetAppPath(readOnly);
    TSqlLiteDB db;
    EXPECT_FALSE(db.Open(readOnly + QStringLiteral("/myData.sdb"), TestPassword));
    EXPECT_FALSE(WriteLog(QStringLiteral("message"), QStringLiteral("Log.txt")));
    std::unique_ptr<TSqlQuery> q;
    EXPECT_FALSE(db.GetSQL(q, QStringLiteral("select 1")));
    // Gives the write permission back so that QTemporaryDir can remove its folder.
    QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(WLogTest, RelativeNamesGoToTheProgramDirectoryWhateverTheCurrentOne)
{
    TTempAppDir dir;
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before elsewhere is deleted.
    QDir::setCurrent(elsewhere.path());
    const TScopedClock clock(QDateTime(QDate(2019, 5, 1), QTime(8, 3, 9)));
    EXPECT_TRUE(WriteLog(QStringLiteral(" one"), QStringLiteral("Log.txt")));
    EXPECT_TRUE(WriteLog(QStringLiteral(" two\r\nlines"), QStringLiteral("Log.txt")));
    const QString absolute = elsewhere.path() + QStringLiteral("/abs.txt");
    EXPECT_TRUE(WriteLog(QStringLiteral("x"), absolute));
    QDir::setCurrent(previous);

    // WriteLog puts two blanks after the time; the third is the one at the start of the message. A
    // message of two lines gets one time stamp, and its inner line break is kept.
    EXPECT_EQ(dir.Read(QStringLiteral("Log.txt")),
              QByteArrayLiteral("2019-05-01 08:03:09   one\r\n2019-05-01 08:03:09   two\r\nlines\r\n"));
    EXPECT_FALSE(QFile::exists(elsewhere.path() + QStringLiteral("/Log.txt")));
    EXPECT_TRUE(QFile::exists(absolute));
}

TEST(WLogTest, ADirectoryInPlaceOfTheLogIsAbsorbed)
{
    TTempAppDir dir;
    // A folder with the log's name makes opening the log for writing fail whatever the user's
    // rights.
    QDir().mkdir(dir.File(QStringLiteral("Log.txt")));
    EXPECT_FALSE(WriteLog(QStringLiteral("message"), QStringLiteral("Log.txt")));
    TSqlLiteDB db;
    std::unique_ptr<TSqlQuery> q;
    // The failure to log must not become a second error: the caller still gets false and a query
    // object it can ask.
    EXPECT_FALSE(db.GetSQL(q, QStringLiteral("select 1"))); // not open: logs, and the log cannot be written
    ASSERT_TRUE(q);
}

} // namespace
} // namespace almanova
