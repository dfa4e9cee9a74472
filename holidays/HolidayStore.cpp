/*
 * Finds the holiday mark of a date in the yearly documents that may mention it, and words that
 * mark for display. Lookup chooses the candidate years, DaysOf gives each as a hash keyed by date,
 * and ReadYear supplies the document behind a hash. FYears is filled on demand inside const calls
 * without a lock, so calls on one store must not overlap across threads.
 */
#include "holidays/HolidayStore.h"

#include <QDir>
#include <QFile>

namespace almanova {

QString HolidayText(const THolidayInfo& info)
{
    switch (info.Mark) {
    case THolidayMark::OffDay:
        return info.Name + QStringLiteral(" 放假");
    case THolidayMark::WorkingWeekend:
        return info.Name + QStringLiteral(" 调休上班");
    case THolidayMark::None:
        break;
    }
    return {};
}

QString HolidayFilePath(const QString& dataFolder, int year)
{
    return QDir(dataFolder).filePath(QStringLiteral("holidays/%1.json").arg(year));
}

THolidayStore::THolidayStore(QString dataFolder, THolidayLog log)
    : FDataFolder(std::move(dataFolder))
    , FLog(std::move(log))
{
}

THolidayInfo THolidayStore::Lookup(QDate date) const
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    // The later notice first.
    QList<int> notices;
    // 2026-12-31 asks 2027 before 2026, and 2026-01-02 asks 2026 before 2025; the first hit ends
    // the search.
    if (date.month() == 12)
        notices.append(year + 1);
    notices.append(year);
    if (date.month() == 1)
        notices.append(year - 1);
    for (const int notice : notices) {
        // The reference points into FYears, which the next DaysOf call may rearrange by inserting,
        // so it is used within this pass only.
        const TDays& days = DaysOf(notice);
        const auto day = days.constFind(date);
        if (day != days.cend())
            return {day->IsOffDay ? THolidayMark::OffDay : THolidayMark::WorkingWeekend, day->Name};
    }
    return {};
}

void THolidayStore::Reload(int year) { FYears.remove(year); }

const THolidayStore::TDays& THolidayStore::DaysOf(int year) const
{
    const auto known = FYears.constFind(year);
    if (known != FYears.cend())
        return *known;
    TDays days;
    // When a document lists a date twice, the later entry replaces the earlier one.
    if (const std::optional<THolidayYear> document = ReadYear(year)) {
        for (const THolidayDay& day : document->Days)
            days.insert(day.Date, day);
    }
    // A year without a document is kept as an empty hash, so its files are not looked for again
    // until Reload.
    return *FYears.insert(year, days);
}

std::optional<THolidayYear> THolidayStore::ReadYear(int year) const
{
    const QString cached = HolidayFilePath(FDataFolder, year);
    if (QFile::exists(cached)) {
        QString error;
        if (std::optional<THolidayYear> document = ReadHolidayFile(cached, year, &error))
            return document;
        if (FLog)
            FLog(QStringLiteral(" Err:[节假日缓存文件无效, 改用内置数据: %1]").arg(error));
    }
    // Built-in years are checked by the suite; any other year simply has no file.
    return ReadHolidayFile(QStringLiteral(":/holidays/%1.json").arg(year), year);
}

} // namespace almanova
