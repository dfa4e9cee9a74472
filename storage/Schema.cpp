#include "storage/Schema.h"

namespace almanova {

const std::array<TableDefinition, 4>& CalendarTables()
{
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
    static const std::array<QString, 4> indexes{
        QStringLiteral("create index if not exists RJ_Table_Month on RJ_Table(substr(F_Date,1,7))"),
        QStringLiteral("create index if not exists JR_Table_Date on JR_Table(F_Date)"),
        QStringLiteral("create index if not exists RJ_Table_Date on RJ_Table(F_Date)"),
        QStringLiteral("create index if not exists YearPlan_Table_Year on YearPlan_Table(F_Year)"),
    };
    return indexes;
}

QString MonthMemosSelect(const QString& month)
{
    return QStringLiteral("select F_ID,F_Date from RJ_Table where substr(F_Date,1,7)='") + month
        + QStringLiteral("' order by F_Date");
}

QString DayMemoSelect(const QString& day) { return QStringLiteral("select * from RJ_Table where F_Date='") + day + u'\''; }

QString DayMemoLinesSelect(const QString& day)
{
    return QStringLiteral("select F_Memo from RJ_Table where F_Date='") + day + QStringLiteral("' order by F_ID");
}

QString YearPlanSelect(const QString& year)
{
    return QStringLiteral("select F_Memo from YearPlan_Table where F_Year='") + year + u'\'';
}

QString FestivalsSelect() { return QStringLiteral("select F_Name,F_Type,F_Date from JR_Table order by F_Date"); }

} // namespace almanova
