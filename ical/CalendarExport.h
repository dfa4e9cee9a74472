#pragma once

#include "core/CalendarRows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace almanova {

class TSqlLiteDB;

// What the calendar export takes from the database, each value trimmed.
struct TCalendarContent {
    struct TMemo {
        QString Day; // "YYYY-MM-DD"
        QString Text;
    };
    using TFestival = TFestivalRow;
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

// What an export could not write as the database holds it.
struct TExportNotes {
    QStringList LeftOutMemos;     // F_Date of each memo not written: it names no plain day, or has no text
    QStringList LeftOutPlans;     // F_Year of each year plan not written: no year, or no text
    QStringList LeftOutFestivals; // F_Name of each festival that falls on no day written
    int ReplacedTexts = 0;        // texts written with their control characters (NUL and the like) as U+FFFD
};

struct TExportResult {
    bool Ok = false;
    QString Error;      // why not, when not Ok
    TExportNotes Notes; // when Ok
};

// Writes every memo, festival and year plan of the database to an .ics file at path, lunar festivals
// from the current year to LastExportYear; the file is readable by its owner only. It is replaced only
// when the whole calendar was written; not Ok with a readable reason otherwise.
TExportResult ExportCalendar(TSqlLiteDB& db, const QString& path);

// What the user is told after an export to path, in plain text: where the file is and every row left
// out or changed, or why it failed.
QString ExportMessage(const QString& path, const TExportResult& result);

} // namespace almanova
