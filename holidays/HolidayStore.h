#pragma once

#include "holidays/HolidayYear.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace almanova {

enum class THolidayMark {
    None,            // an ordinary day: no notice mentions it
    OffDay,          // "休": a day off of a holiday break
    WorkingWeekend,  // "班": a weekend that is a working day
};

struct THolidayInfo {
    THolidayMark Mark = THolidayMark::None;
    QString Name;    // the holiday the day belongs to ("国庆节"); empty for THolidayMark::None
};

// How the day reads in a day's description: "国庆节 放假", "国庆节 调休上班"; empty for an ordinary day.
QString HolidayText(const THolidayInfo& info);

// "<dataFolder>/holidays/<year>.json": where the feed keeps a year and the store looks for it.
QString HolidayFilePath(const QString& dataFolder, int year);

// Answers, for a date, whether it is a day off or a working weekend and of which holiday. A year's days
// come from the cached file "holidays/<year>.json" in the data folder when it is there and valid, else
// from the built-in file of that year, else there are none. Files are read once and kept; Reload drops
// a year after its cached file was replaced.
class THolidayStore {
public:
    // dataFolder: the folder that holds "holidays/" (the program's directory). A cached file that is
    // refused is reported to log, once per reading.
    explicit THolidayStore(QString dataFolder, THolidayLog log = {});

    // A notice may reach into the neighbouring December or January; where two notices speak of one day,
    // the later one (the higher year) decides.
    THolidayInfo Lookup(QDate date) const;

    // Reads the year again on its next use.
    void Reload(int year);

private:
    using TDays = QHash<QDate, THolidayDay>;
    const TDays& DaysOf(int year) const;
    std::optional<THolidayYear> ReadYear(int year) const;

    QString FDataFolder;
    THolidayLog FLog;
    mutable QHash<int, TDays> FYears;
};

} // namespace almanova
