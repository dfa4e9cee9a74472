#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace almanova {

// Forecast days the widget shows: today and the five days after it.
inline constexpr qsizetype MaxWeatherEntries = 6;

// The weather descriptions of the forecast page, in page order, at most MaxWeatherEntries of them.
// Each forecast day starts at `<li class="sky skyid`; its description is the text after the next
// `<p title="` up to the next double quote (empty when no quote follows). A day with no `<p title="`
// after it ends the scan. Descriptions are taken verbatim: no trimming, no entity decoding.
QStringList ParseWeatherEntries(const QString& page);

// Entry k of the page is the weather of today + k; entries past MaxWeatherEntries are not used.
QVector<std::pair<QDate, QString>> WeatherByDate(const QStringList& entries, const QDate& today);

} // namespace almanova
