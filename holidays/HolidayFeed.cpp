#include "holidays/HolidayFeed.h"

#include "core/Clock.h"
#include "core/Text.h"
#include "holidays/HolidayStore.h"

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

bool ApplyHolidayReply(const QString& dataFolder, int year, const QByteArray& reply, const THolidayLog& log,
                       const TFileWrite& write)
{
    QString error;
    const bool applied = ParseHolidayYear(reply, year, &error)
        && WriteFileAtomically(HolidayFilePath(dataFolder, year), reply, &error, write);
    if (!applied && log)
        log(QStringLiteral(" Err:[节假日数据 %1 未采用: %2]").arg(year).arg(error));
    return applied;
}

} // namespace almanova
