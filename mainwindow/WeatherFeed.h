#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace almanova {

class TFrm_ToolBar;
class TWeatherClient;

// The weather of today and the next days, fetched from the forecast page while Chk_Weather is on: a
// second after it is switched on (or the current month is shown anew), then every three hours. Entry
// k of the page is the weather of today + k; it goes to that day's cell when the day is on display.
class TWeatherFeed : public QObject {
    Q_OBJECT

public:
    static constexpr int QuickStartInterval = 1000;
    static constexpr int RefreshInterval = 10800000;
    // The city whose forecast is shown.
    static inline const QString CityCode = QStringLiteral("101290101");

    explicit TWeatherFeed(TFrm_ToolBar& owner);

    void Chk_WeatherChange();
    void Timer_WeatherTimer();
    // A forecast page has arrived.
    void wHTTPRequestCompleted(const QString& page);

    // No request in flight.
    bool IsIdle() const;
    // Bounds the requests started from now on (ten seconds unless changed); one in flight is dropped.
    void SetRequestTimeout(int timeoutMs);

    QTimer Timer_Weather;

private:
    // Starts one request in the background; false when it could not start.
    bool RequestWeather(const QString& City);
    void ParseWeather(const QString& Page);
    // The weather service's "host[:port]" from the settings file.
    QString WeatherHost() const;

    TFrm_ToolBar& FOwner;
    TWeatherClient* wHTTP = nullptr;
};

} // namespace almanova
