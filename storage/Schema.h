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

// Indexes for the two selects the month view runs at every month change: the month's memo marks
// ("substr(F_Date,1,7)=" would otherwise read every memo ever written) and the festivals in date
// order. They change no result; a file without them (made by an older version) gets them at its
// next opening.
const std::array<QString, 2>& CalendarIndexes();

} // namespace almanova
