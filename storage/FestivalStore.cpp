/*
 * Reads JR_Table into lists of trimmed texts and changes its rows with bound statements. Both
 * listings go through one reader and differ only in the order of their select. A change leaves
 * lists read earlier as they were, so they must be read again.
 */
#include "storage/FestivalStore.h"

#include "core/Text.h"
#include "storage/Schema.h"

#include <memory>

namespace almanova {
namespace {

QList<TFestivalRow> ReadFestivals(TSqlLiteDB& db, const QString& select)
{
    QList<TFestivalRow> rows;
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, select);
    // Reads from the row q stands on, so its results move on with Next.
    const auto field = [&q](const char* name) { return Trim(q->FieldByName(QString::fromLatin1(name))); };
    for (; !q->Eof(); q->Next())
        rows.append({field("F_ID"), field("F_Name"), field("F_Type"), field("F_Date")});
    return rows;
}

} // namespace

QList<TFestivalRow> Festivals(TSqlLiteDB& db) { return ReadFestivals(db, FestivalsSelect()); }

QList<TFestivalRow> FestivalsInIdOrder(TSqlLiteDB& db)
{
    return ReadFestivals(db, QStringLiteral("select F_ID,F_Name,F_Type,F_Date from JR_Table order by F_ID"));
}

bool AddFestival(TSqlLiteDB& db, const QString& name, const QString& monthDay, int type)
{
    return db.DOSQL(QStringLiteral("insert into JR_Table(F_Name,F_Date,F_Type) values(:name,:date,:type)"),
                    {name, monthDay, type});
}

bool ChangeFestival(TSqlLiteDB& db, qint64 id, const QString& name, const QString& monthDay, int type)
{
    return db.DOSQL(QStringLiteral("update JR_Table set F_Name=:name,F_Date=:date,F_Type=:type where F_ID=:id"),
                    {name, monthDay, type, id});
}

bool DeleteFestival(TSqlLiteDB& db, qint64 id)
{
    // An id that matches no row is no error in SQL: true does not prove that a row went.
    return db.DOSQL(QStringLiteral("delete from JR_Table where F_ID=:id"), {id});
}

} // namespace almanova
