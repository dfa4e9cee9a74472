#include "holidays/HolidayFeed.h"

#include "core/Clock.h"
#include "core/PrivateFile.h"
#include "core/Text.h"
#include "holidays/HolidayStore.h"

#include <QDir>
#include <QFileInfo>

namespace almanova {

QUrl HolidayUrl(const QString& source, int year)
{
    const QString base = Trim(source);
    if (base.isEmpty())
        return {};
    const QUrl url(base + QString::number(year) + QStringLiteral(".json"), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return {};
    return url;
}

QList<int> HolidayYearsToFetch(const QString& dataFolder)
{
    const QDateTime now = CurrentDateTime();
    QList<int> years;
    for (const int year : {now.date().year(), now.date().year() + 1}) {
        const QString path = HolidayFilePath(dataFolder, year);
        const QFileInfo file(path);
        // A damaged cached file counts as none: the store ignores it, so it must be fetched again.
        const bool cached = file.exists() && ReadHolidayFile(path, year);
        if (!cached || file.lastModified().secsTo(now) > qint64(kHolidayMaxAgeDays) * 24 * 60 * 60)
            years.append(year);
    }
    return years;
}

bool ApplyHolidayReply(const QString& dataFolder, int year, const QByteArray& reply, const THolidayLog& log)
{
    QString error;
    bool applied = ParseHolidayYear(reply, year, &error).has_value();
    if (applied) {
        const QString path = HolidayFilePath(dataFolder, year);
        applied = QDir().mkpath(QFileInfo(path).absolutePath()) && ReplaceFile(path, reply);
        if (!applied)
            error = path + QStringLiteral(": 无法写入");
    }
    if (!applied && log)
        log(QStringLiteral(" Err:[节假日数据 %1 未采用: %2]").arg(year).arg(error));
    return applied;
}

} // namespace almanova
