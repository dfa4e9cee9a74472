#pragma once

#include "core/CalendarRows.h"
#include "storage/SqlLiteDB.h"

#include <QList>
#include <QString>

namespace almanova {

// The user's own festivals (JR_Table). Type 0 is a Gregorian month-day, 1 a lunar one.

// Every festival in month-day order; none when the select fails (logged).
QList<TFestivalRow> Festivals(TSqlLiteDB& db);
// Every festival in the order of its id, as the export writes them.
QList<TFestivalRow> FestivalsInIdOrder(TSqlLiteDB& db);

// Each true when its statement ran; a failure is logged.
bool AddFestival(TSqlLiteDB& db, const QString& name, const QString& monthDay, int type);
bool ChangeFestival(TSqlLiteDB& db, qint64 id, const QString& name, const QString& monthDay, int type);
bool DeleteFestival(TSqlLiteDB& db, qint64 id);

} // namespace almanova
