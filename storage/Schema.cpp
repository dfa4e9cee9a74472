/*
 * Holds the SQL text of the calendar database: its tables, its indexes and the statements for
 * memos and festivals. Nothing is run here; callers bind the values and execute. Day memos and
 * year plans share one set of statement patterns, into which two small helpers put the table and
 * key column.
 */
#include "storage/Schema.h"

namespace almanova {

const std::array<TableDefinition, 4>& CalendarTables()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::array<TableDefinition, 4> tables{{
        {QStringLiteral("JR_Table"),
         QStringLiteral("Create Table JR_Table (F_ID integer PRIMARY KEY autoincrement,F_Name string(30) "
                        "null,F_Date string(10) null,F_Type integer)")},
        {QStringLiteral("RJ_Table"),
         QStringLiteral("Create Table RJ_Table (F_ID integer PRIMARY KEY autoincrement,F_Memo varchar(4000) "
                        "null,F_Date varchar(10) null)")},
        {QStringLiteral("YearPlan_Table"),
         QStringLiteral("Create Table YearPlan_Table (F_ID integer PRIMARY KEY autoincrement,F_Memo "
                        "varchar(4000) null,F_Year char(4) not null)")},
        {QStringLiteral("Note_Table"),
         QStringLiteral("Create Table Note_Table (F_ID integer PRIMARY KEY autoincrement,F_Memo TEXT,F_Date TEXT)")},
    }};
    return tables;
}

const std::array<QString, 4>& CalendarIndexes()
{
    // SQLite uses an index on an expression only when the query has the same expression, so
    // substr(F_Date,1,7) must stay alike here and in MonthMemosSelect.
    static const std::array<QString, 4> indexes{
        QStringLiteral("create index if not exists RJ_Table_Month on RJ_Table(substr(F_Date,1,7))"),
        QStringLiteral("create index if not exists JR_Table_Date on JR_Table(F_Date)"),
        QStringLiteral("create index if not exists RJ_Table_Date on RJ_Table(F_Date)"),
        QStringLiteral("create index if not exists YearPlan_Table_Year on YearPlan_Table(F_Year)"),
    };
    return indexes;
}

QString MonthMemosSelect()
{
    // The first seven characters are the month: "2024-05-17" is found under "2024-05".
    return QStringLiteral("select F_ID,F_Date from RJ_Table where substr(F_Date,1,7)=:month order by F_Date");
}

namespace {
// A memo table and the column of its key: the day memos and the year plans are stored alike.
QString MemoTable(TMemoKind kind)
{
    return kind == TMemoKind::Day ? QStringLiteral("RJ_Table") : QStringLiteral("YearPlan_Table");
}
QString MemoKey(TMemoKind kind) { return kind == TMemoKind::Day ? QStringLiteral("F_Date") : QStringLiteral("F_Year"); }
} // namespace

// The oldest row first, should a key ever hold more than one.
QString MemoSelect(TMemoKind kind)
{
    // Table and column names cannot be bound, so they are filled in as text, while :key stays for
    // binding. For a day this gives "select F_Memo from RJ_Table where F_Date=:key order by F_ID".
    return QStringLiteral("select F_Memo from %1 where %2=:key order by F_ID").arg(MemoTable(kind), MemoKey(kind));
}

QString FestivalsSelect() { return QStringLiteral("select F_ID,F_Name,F_Type,F_Date from JR_Table order by F_Date"); }

QString MemoUpdate(TMemoKind kind)
{
    return QStringLiteral("update %1 Set F_Memo=:memo where %2=:key").arg(MemoTable(kind), MemoKey(kind));
}

QString MemoDelete(TMemoKind kind)
{
    return QStringLiteral("delete from %1 where %2=:key").arg(MemoTable(kind), MemoKey(kind));
}

QString MemoInsert(TMemoKind kind)
{
    // The placeholders come in the same order as in MemoUpdate, memo and then key, and SaveMemo
    // lists its values that way for both.
    return QStringLiteral("INSERT INTO %1(F_Memo,%2) VALUES(:memo,:key)").arg(MemoTable(kind), MemoKey(kind));
}

} // namespace almanova
