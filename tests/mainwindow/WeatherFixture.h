#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace almanova::test {

// Rows of case tables print as their names, which keeps test listings readable.
template <typename Row>
    requires requires(const Row& row) { row.Name; }
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.Name;
}

// The seven-day forecast page kept as test data, in the structure of the real page.
inline QString ForecastPage()
{
    QFile file(QStringLiteral(ALMANOVA_WEATHER_DATA "/weather-7d.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Its first six descriptions: the seventh day is not used.
inline QStringList ForecastEntries()
{
    return {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("晴转多云"), QStringLiteral("小雨"),
        QStringLiteral("阴转小雨"), QStringLiteral("多云")};
}

} // namespace almanova::test
