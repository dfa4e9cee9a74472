#include "mainwindow/WeatherFeed.h"

#include "core/Clock.h"
#include "storage/Settings.h"
#include "weather/WeatherClient.h"
#include "weather/WeatherPage.h"

namespace almanova {

TWeatherFeed::TWeatherFeed(const TSettings& settings, QObject* parent)
    : QObject(parent)
    , FSettings(settings)
{
    connect(&FTimer, &QTimer::timeout, this, &TWeatherFeed::Timer_WeatherTimer);
    SetRequestTimeout(TWeatherClient::DefaultTimeoutMs);
}

void TWeatherFeed::Chk_WeatherChange(bool on)
{
    FOn = on;
    // The weather shown stays until the month is rebuilt.
    if (on) {
        StartSoon();
    } else {
        FTimer.stop();
        FLast.clear();
    }
}

void TWeatherFeed::CurrentMonthShown()
{
    if (FOn)
        StartSoon();
}

void TWeatherFeed::Stop()
{
    FOn = false;
    FTimer.stop();
    FLast.clear();
}

void TWeatherFeed::StartSoon()
{
    FTimer.setInterval(QuickStartInterval);
    FTimer.start();
}

void TWeatherFeed::Timer_WeatherTimer()
{
    FTimer.stop();
    FTimer.setInterval(RefreshInterval);
    // A request that cannot start (a host setting that names no host) would fail the same way every
    // three hours: the timer stays off until the weather is switched on again or the current month is
    // shown anew.
    if (RequestWeather(CityCode))
        FTimer.start();
}

bool TWeatherFeed::RequestWeather(const QString& City)
{
    // The network is only set up once the weather is first asked for.
    if (!wHTTP) {
        wHTTP = new TWeatherClient(FTimeoutMs, this);
        connect(wHTTP, &TWeatherClient::PageReceived, this, &TWeatherFeed::wHTTPRequestCompleted);
    }
    return wHTTP->Request(FSettings.Read(settings::WeatherHost), City);
}

void TWeatherFeed::wHTTPRequestCompleted(const QString& page)
{
    FLast = WeatherByDate(ParseWeatherEntries(page), CurrentDate());
    emit ForecastReceived(FLast);
}

bool TWeatherFeed::IsIdle() const { return !wHTTP || wHTTP->IsIdle(); }

void TWeatherFeed::SetRequestTimeout(int timeoutMs)
{
    FTimeoutMs = timeoutMs;
    if (wHTTP) {
        wHTTP->disconnect(this);
        wHTTP->deleteLater();
        wHTTP = nullptr;
    }
}

} // namespace almanova
