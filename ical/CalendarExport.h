#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace almanova {

class TSqlLiteDB;

// What the calendar export takes from the database, each value trimmed.
struct TCalendarContent {
    struct TMemo {
        QString Day; // "YYYY-MM-DD"
        QString Text;
    };
    struct TFestival {
        QString Id; // F_ID: a festival keeps it through every change
        QString Name;
        QString Type; // "0" Gregorian, otherwise lunar
        QString MonthDay;
    };
    struct TYearPlan {
        QString Year; // "YYYY"
        QString Text;
    };
    QList<TMemo> Memos;
    QList<TFestival> Festivals;
    QList<TYearPlan> Plans;
};

TCalendarContent ReadCalendarContent(TSqlLiteDB& db);

// The last year for which lunar festivals are written out.
constexpr int LastExportYear = 2100;

// Writes every memo, festival and year plan of the database to an .ics file at path, lunar festivals
// from the current year to LastExportYear. The file is replaced only when the whole calendar was
// written; false with a readable reason otherwise.
bool ExportCalendar(TSqlLiteDB& db, const QString& path, QString& error);

} // namespace almanova
