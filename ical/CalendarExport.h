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

// The content as an iCalendar (RFC 5545) file: every day memo an all-day event on its day (summary its
// first line, description the whole memo), every Gregorian festival a yearly all-day event from its
// first day in firstYear or later, every lunar festival one all-day event on each day from firstYear
// to lastYear on which the month grid shows it, every year plan an all-day event on 1 January of its
// year. UIDs depend only on what an event stands for, so importing a later export again replaces
// events instead of adding them. Rows that name no real day are left out.
QByteArray CalendarText(const TCalendarContent& content, int firstYear, int lastYear);

// The last year for which lunar festivals are written out.
constexpr int LastExportYear = 2100;

// Writes every memo, festival and year plan of the database to an .ics file at path, lunar festivals
// from the current year to LastExportYear. The file is replaced only when the whole calendar was
// written; false with a readable reason otherwise.
bool ExportCalendar(TSqlLiteDB& db, const QString& path, QString& error);

} // namespace almanova
