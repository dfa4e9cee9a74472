// The forecast page comes from the network. Whatever it holds, the parser returns at most
// MaxWeatherEntries descriptions found in the page, and a description that passes IsPictureName names
// a file inside "pic/" and nowhere else.
#include "fuzz/FuzzSupport.h"
#include "weather/WeatherPage.h"
#include "monthview/WeatherPicture.h"

#include <QDate>
#include <QDir>

namespace {
using namespace almanova;

void CheckPictureName(const QString& description)
{
    if (!IsPictureName(description))
        return;
    const QString path = QStringLiteral("pic/") + description + QStringLiteral(".png");
    ALMANOVA_CHECK(QDir::cleanPath(path) == path);
    ALMANOVA_CHECK(path.count(u'/') == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString page = fuzz::TextOf(data, size);
    CheckPictureName(page);

    const QStringList entries = ParseWeatherEntries(page);
    ALMANOVA_CHECK(entries.size() <= MaxWeatherEntries);
    for (const QString& entry : entries) {
        ALMANOVA_CHECK(!entry.contains(u'"'));
        ALMANOVA_CHECK(page.contains(QStringLiteral("<p title=\"") + entry));
        CheckPictureName(entry);
    }

    const QDate today(2024, 2, 10);
    const auto days = WeatherByDate(entries, today);
    ALMANOVA_CHECK(days.size() == entries.size());
    for (qsizetype k = 0; k < days.size(); ++k)
        ALMANOVA_CHECK(days[k].first == today.addDays(k) && days[k].second == entries[k]);
    ALMANOVA_CHECK(WeatherByDate(entries, QDate()).isEmpty());
    return 0;
}
