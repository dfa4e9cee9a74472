/*
 * Unpacks the reference almanac on first use and keeps it for the life of the process, so later
 * calls share one vector. Position in that vector is the only link to a date: ReferenceDate turns
 * an index into its day, and Key prints that day for failure messages.
 */
#include "tests/calendar/AlmanacReference.h"

#include "tests/support/TestValues.h"

#include <QFile>
#include <QStringList>

namespace almanova::test {

const std::vector<TReferenceDay>& AlmanacReference()
{
    static const std::vector<TReferenceDay> days = [] {
        std::vector<TReferenceDay> all;
        QFile file(QStringLiteral(ALMANOVA_ALMANAC_REFERENCE));
        if (!file.open(QIODevice::ReadOnly))
            return all;
        // The texts, one a line after their count; then a line a day of text numbers.
        const QStringList lines = QString::fromUtf8(qUncompress(file.readAll())).split(u'\n');
        const qsizetype textCount = lines.value(0).toInt();
        const QStringList texts = lines.mid(1, textCount);
        for (qsizetype i = 1 + textCount; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(u' ', Qt::SkipEmptyParts);
            // Skips the empty piece after a final line break. A skipped day line would shift later
            // days, but FailingDays then returns -1 for the wrong size.
            if (fields.size() != 11)
                continue;
            QStringList v;
            for (const QString& field : fields)
                v << texts.value(field.toInt());
            // The order must match the members of TReferenceDay, Year first and Moment last.
            all.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
        }
        return all;
    }();
    return days;
}

TDateTime ReferenceDate(int index)
{
    return Day(1900, 1, 1) + index;
}

std::string Key(TDateTime date)
{
    return DateOf(date).toString(Qt::ISODate).toStdString();
}

} // namespace almanova::test
