#pragma once

#include <QString>
#include <array>

namespace almanova {

struct TableDefinition {
    QString Name;
    QString Create;
};

// The four tables of the calendar database, in the order they are created. The column types are
// part of the stored format: SQLite derives each column's affinity from them.
const std::array<TableDefinition, 4>& CalendarTables();

// Indexes for the selects the main thread runs: the month's memo marks ("substr(F_Date,1,7)=" would
// otherwise read every memo ever written), the festivals in date order, the day's memo (also its
// reminder lines, its update and delete) and the year's plan. They change no result, and older
// programs read and write a file that has them; a file without them (made by an older version) gets
// them at its next opening, on the database's thread.
const std::array<QString, 4>& CalendarIndexes();

enum class TMemoKind { Day, YearPlan };

// The statements the main thread runs, their values bound: the memos of a month (":month", "YYYY-MM"),
// a memo by its key (":key", "YYYY-MM-DD" for a day, "yyyy" for a year plan) and the festivals in date
// order, each answered through an index; and a memo save's new row, change and removal, the last two
// finding their row through the key's index.
QString MonthMemosSelect();
QString MemoSelect(TMemoKind kind);
QString FestivalsSelect();
QString MemoInsert(TMemoKind kind);
QString MemoUpdate(TMemoKind kind);
QString MemoDelete(TMemoKind kind);

} // namespace almanova
