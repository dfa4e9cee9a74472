#include "ical/CalendarExport.h"

#include "core/Clock.h"
#include "core/ProgramModule.h"
#include "core/Text.h"
#include "ical/CalendarWriter.h"
#include "storage/SqlLiteDB.h"

#include <QSaveFile>

namespace almanova {
TCalendarContent ReadCalendarContent(TSqlLiteDB& db)
{
    TCalendarContent content;
    std::unique_ptr<TSqlQuery> q;
    const auto field = [&q](const char* name) { return Trim(q->FieldByName(QString::fromLatin1(name))); };
    db.GetSQL(q, QStringLiteral("select F_Date,F_Memo from RJ_Table order by F_Date,F_ID"));
    for (; q && !q->Eof(); q->Next())
        content.Memos.append({field("F_Date"), field("F_Memo")});
    db.GetSQL(q, QStringLiteral("select F_ID,F_Name,F_Type,F_Date from JR_Table order by F_ID"));
    for (; q && !q->Eof(); q->Next())
        content.Festivals.append({field("F_ID"), field("F_Name"), field("F_Type"), field("F_Date")});
    db.GetSQL(q, QStringLiteral("select F_Year,F_Memo from YearPlan_Table order by F_Year,F_ID"));
    for (; q && !q->Eof(); q->Next())
        content.Plans.append({field("F_Year"), field("F_Memo")});
    return content;
}

bool ExportCalendar(TSqlLiteDB& db, const QString& path, QString& error)
{
    if (!db.Connected()) {
        error = QStringLiteral("the database is not open");
        return false;
    }
    QString problem;
    const auto* module = ProgramModuleTable<TCalendarModule>(CalendarModuleEntry, CalendarModuleVersion, problem);
    if (!module) {
        error = QStringLiteral("the calendar writer cannot be loaded: ") + problem;
        return false;
    }
    const QByteArray text
        = module->CalendarText(ReadCalendarContent(db), CurrentDate().year(), LastExportYear, CurrentDateTime());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace almanova
