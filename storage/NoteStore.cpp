/*
 * Fetches notes one at a time and adds or changes them. NewestNote picks by stamp, while the steps
 * before and after go by F_ID. The selects share FirstNote, which turns the first row into a note,
 * or gives none when there is no row.
 */
#include "storage/NoteStore.h"

#include "core/Text.h"

#include <memory>

namespace almanova {
namespace {

std::optional<TNote> FirstNote(TSqlLiteDB& db, const QString& select, const QVariantList& values = {})
{
    std::unique_ptr<TSqlQuery> q;
    db.GetSQL(q, select, values);
    if (q->Eof())
        return std::nullopt;
    return TNote{Trim(q->FieldByName(QStringLiteral("F_ID"))).toLongLong(), Trim(q->FieldByName(QStringLiteral("F_Memo"))),
                 Trim(q->FieldByName(QStringLiteral("F_Date")))};
}

} // namespace

std::optional<TNote> NewestNote(TSqlLiteDB& db)
{
    return FirstNote(db, QStringLiteral("select * from Note_Table order by F_Date desc, F_ID desc limit 0,1"));
}

std::optional<TNote> NoteBefore(TSqlLiteDB& db, qint64 id)
{
    // The nearest lower id, gaps included: with notes 3, 5 and 9, the one before 9 is 5. The id
    // itself need not exist.
    return FirstNote(db, QStringLiteral("select * from Note_Table where F_ID<:id order by F_ID desc limit 0,1"), {id});
}

std::optional<TNote> NoteAfter(TSqlLiteDB& db, qint64 id)
{
    return FirstNote(db, QStringLiteral("select * from Note_Table where F_ID>:id order by F_ID limit 0,1"), {id});
}

std::optional<qint64> AddNote(TSqlLiteDB& db, const QString& text, const QString& stamp)
{
    if (!db.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {text, stamp}))
        return std::nullopt;
    std::unique_ptr<TSqlQuery> q;
    // SQLite answers with the latest insert on this connection, so no other insert may run on db
    // in between.
    db.GetSQL(q, QStringLiteral("select last_insert_rowid() as F_ID"));
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("F_ID")).toLongLong();
}

bool ChangeNote(TSqlLiteDB& db, qint64 id, const QString& text)
{
    return db.DOSQL(QStringLiteral("update Note_Table Set F_Memo=:memo where F_ID=:id"), {text, id});
}

} // namespace almanova
