#pragma once

#include <QObject>
#include <QTimer>

namespace almanova {

class TFrm_ToolBar;

// The weather of today and the next days, fetched from the forecast page while Chk_Weather is on: a
// second after it is switched on, then every three hours.
class TWeatherFeed : public QObject {
    Q_OBJECT

public:
    explicit TWeatherFeed(TFrm_ToolBar& owner);

    void Chk_WeatherChange();
    void Timer_WeatherTimer();

    static constexpr int QuickStartInterval = 1000;
    static constexpr int RefreshInterval = 10800000;

    QTimer Timer_Weather;

private:
    void RequestWeather(const QString& CityCode);

    TFrm_ToolBar& FOwner;
};

} // namespace almanova
