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

} // namespace almanova
