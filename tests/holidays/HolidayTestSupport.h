#pragma once

#include "core/Clock.h"
#include "holidays/HolidayStore.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestValues.h"

#include <QDir>
#include <QFile>
#include <string>

namespace almanova::test {

// One day of a hand-made yearly document.
struct TDayEntry {
    const char* Name;
    const char* Date;
    bool IsOffDay;
};

// {"year": year, "papers": [], "days": [...]} as the feed serves it.
inline QByteArray HolidayDocument(int year, std::initializer_list<TDayEntry> days)
{
    QByteArray json = "{\"year\": " + QByteArray::number(year) + ", \"papers\": [], \"days\": [";
    bool first = true;
    for (const TDayEntry& day : days) {
        json += (first ? "" : ", ") + QByteArray("{\"name\": \"") + day.Name + "\", \"date\": \"" + day.Date
            + "\", \"isOffDay\": " + (day.IsOffDay ? "true" : "false") + "}";
        first = false;
    }
    return json + "]}";
}

// A private data folder for the store and the feed, with the lines they log.
class THolidayFolder {
public:
    QString Path() const { return FDir.Path(); }
    QString File(int year) const { return HolidayFilePath(Path(), year); }

    // Dated now by the program's clock, as a fetch dates the file it writes.
    void WriteYear(int year, const QByteArray& content) const
    {
        QDir().mkpath(Path() + QStringLiteral("holidays"));
        FDir.Write(YearFile(year), content);
        QFile file(File(year));
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(CurrentDateTime(), QFileDevice::FileModificationTime);
    }
    QByteArray ReadYear(int year) const { return FDir.Read(YearFile(year)); }
    // Everything in "holidays/", to see that no temporary file is left behind.
    QStringList Files() const { return QDir(Path() + QStringLiteral("holidays")).entryList(QDir::Files); }

    THolidayLog Log()
    {
        return [this](const QString& line) { Logged.append(line); };
    }
    QStringList Logged;

private:
    static QString YearFile(int year) { return QStringLiteral("holidays/%1.json").arg(year); }

    TTempAppDir FDir;
};

} // namespace almanova::test
