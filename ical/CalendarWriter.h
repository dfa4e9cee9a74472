#pragma once

#include "ical/CalendarExport.h"

#include <QDateTime>

namespace almanova {

// The calendar file writer, in the program's module (it brings libical).

// The content as an iCalendar (RFC 5545) file: every day memo an all-day event on its day (summary its
// first line, description the whole memo), every Gregorian festival a yearly all-day event from its
// first day in firstYear or later, every lunar festival one all-day event on each day from firstYear
// to lastYear on which the month grid shows it, every year plan an all-day event on 1 January of its
// year; stamp is every event's DTSTAMP. UIDs depend only on what an event stands for, so importing a
// later export again replaces events instead of adding them. A summary is one line: a festival name of
// several lines gives its first, the whole name goes into the description. Rows that name no real day
// or hold no text are left out, and said in Notes.
struct TCalendarFile {
    QByteArray Text;
    TExportNotes Notes;
};
TCalendarFile CalendarText(const TCalendarContent& content, int firstYear, int lastYear, const QDateTime& stamp);

} // namespace almanova
