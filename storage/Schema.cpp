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

const std::array<QString, 2>& CalendarIndexes()
{
    static const std::array<QString, 2> indexes{
        QStringLiteral("create index if not exists RJ_Table_Month on RJ_Table(substr(F_Date,1,7))"),
        QStringLiteral("create index if not exists JR_Table_Date on JR_Table(F_Date)"),
    };
    return indexes;
}

} // namespace almanova
