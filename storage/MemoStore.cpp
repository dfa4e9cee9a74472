/*
 * Reads and saves memos with the statements Schema builds for each kind. SaveMemo does not look
 * for a row itself but relies on stored, which the Text of an earlier StoredMemo can supply.
 */
#include "storage/MemoStore.h"

#include "core/Text.h"

#include <memory>

namespace almanova {

QList<TMemoMark> MonthMemoMarks(TSqlLiteDB& db, const QString& month)
{
    QList<TMemoMark> marks;
    std::unique_ptr<TSqlQuery> query;
    db.GetSQL(query, MonthMemosSelect(), {month});
    for (; !query->Eof(); query->Next())
        marks.append({Trim(query->FieldByName(QStringLiteral("F_ID"))), Trim(query->FieldByName(QStringLiteral("F_Date")))});
    return marks;
}

TStoredMemo StoredMemo(TSqlLiteDB& db, TMemoKind kind, const QString& key)
{
    std::unique_ptr<TSqlQuery> query;
    db.GetSQL(query, MemoSelect(kind), {key});
    TStoredMemo found;
    // Asked apart from Eof, as a failed select and a missing key both leave Text without a value.
    found.Failed = !query->Active();
    // A row with an empty memo still gives Text a value, so a value means that a row exists.
    if (!query->Eof())
        found.Text = query->FieldByName(QStringLiteral("F_Memo"));
    return found;
}

TDbFailure SaveMemo(TSqlLiteDB& db, TMemoKind kind, const QString& key, const QString& memo, bool stored)
{
    if (!stored)
        return db.Write(MemoInsert(kind), {memo, key});
    // Update and delete match by key, so they reach every row that holds it.
    if (!memo.isEmpty())
        return db.Write(MemoUpdate(kind), {memo, key});
    return db.Write(MemoDelete(kind), {key});
}

QList<TKeyedMemo> AllMemos(TSqlLiteDB& db, TMemoKind kind)
{
    // The alias F_Key lets one loop read both tables.
    const QString select = kind == TMemoKind::Day
        ? QStringLiteral("select F_Date as F_Key,F_Memo from RJ_Table order by F_Date,F_ID")
        : QStringLiteral("select F_Year as F_Key,F_Memo from YearPlan_Table order by F_Year,F_ID");
    QList<TKeyedMemo> memos;
    std::unique_ptr<TSqlQuery> query;
    db.GetSQL(query, select);
    for (; !query->Eof(); query->Next())
        memos.append({Trim(query->FieldByName(QStringLiteral("F_Key"))), Trim(query->FieldByName(QStringLiteral("F_Memo")))});
    return memos;
}

} // namespace almanova
