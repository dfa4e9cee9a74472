#pragma once

#include "core/CalendarRows.h"
#include "storage/Schema.h"
#include "storage/SqlLiteDB.h"

#include <QList>
#include <QString>
#include <optional>

namespace almanova {

// The day memos (RJ_Table) and the year plans (YearPlan_Table). A day's key is "YYYY-MM-DD", a year's
// "yyyy", a month's "YYYY-MM": all formatted by the program, and bound, never spliced.

// Every memo of the month, in day order; none when the select fails (logged).
QList<TMemoMark> MonthMemoMarks(TSqlLiteDB& db, const QString& month);

// What a read of one memo found: Failed when the select could not run (the connection's LastFailure
// says why); otherwise its text as stored, or none when no row holds that key.
struct TStoredMemo {
    bool Failed = false;
    std::optional<QString> Text;
};
TStoredMemo StoredMemo(TSqlLiteDB& db, TMemoKind kind, const QString& key);

// Stores memo under key: a new row when none was stored, else the row's text replaced, or the row
// removed when memo is empty. Any thread; a statement of another thread cannot come between the write
// and the failure it reports.
TDbFailure SaveMemo(TSqlLiteDB& db, TMemoKind kind, const QString& key, const QString& memo, bool stored);

// Every memo of the kind, by key and then in the order stored, key and text trimmed; none when the
// select fails (logged).
struct TKeyedMemo {
    QString Key;
    QString Text;
};
QList<TKeyedMemo> AllMemos(TSqlLiteDB& db, TMemoKind kind);

} // namespace almanova
