#include "mainwindow/WeatherFeed.h"

#include "core/Clock.h"
#include "storage/Settings.h"
#include "weather/WeatherClient.h"
#include "weather/WeatherPage.h"

namespace almanova {

TWeatherFeed::TWeatherFeed(TSettings& settings, TLog log, QObject* parent)
    : QObject(parent)
    , FSettings(settings)
    , FLog(std::move(log))
{
    connect(&FTimer, &QTimer::timeout, this, &TWeatherFeed::Timer_WeatherTimer);
    SetRequestTimeout(TWeatherClient::DefaultTimeoutMs);
}

void TWeatherFeed::Load()
{
    if (FSettings.Read(settings::Weather))
        SetOn(true);
}

void TWeatherFeed::SetOn(bool on)
{
    FSettings.Write(settings::Weather, on);
    if (on) {
        FOn = true;
        StartSoon();
    } else {
        Stop();
    }
    emit Switched(on);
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
    DropClient();
    FLast.clear();
    FProblem.clear();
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
    else
        RequestFailed(wHTTP->Refusal());
}

bool TWeatherFeed::RequestWeather(const QString& City)
{
    // The network is only set up once the weather is first asked for.
    if (!wHTTP) {
        wHTTP = new TWeatherClient(FTimeoutMs, this);
        connect(wHTTP, &TWeatherClient::PageReceived, this, &TWeatherFeed::wHTTPRequestCompleted);
        connect(wHTTP, &TWeatherClient::RequestFailed, this, &TWeatherFeed::RequestFailed);
    }
    return wHTTP->Request(FSettings.Read(settings::WeatherHost), City);
}

void TWeatherFeed::wHTTPRequestCompleted(const QString& page)
{
    if (!FOn)
        return; // switched off meanwhile
    FProblem.clear();
    FLogged.clear();
    FLast = WeatherByDate(ParseWeatherEntries(page), CurrentDate());
    emit ForecastReceived(FLast);
}

void TWeatherFeed::RequestFailed(const TWeatherFailure& failure)
{
    if (!FOn)
        return; // switched off meanwhile
    FProblem = failure.Reason;
    if (!FLogged.contains(failure.Reason)) {
        FLogged.insert(failure.Reason);
        if (FLog)
            FLog(QStringLiteral(" Err:[天气获取失败: %1, %2]").arg(failure.Reason, failure.Detail));
    }
}

QString TWeatherFeed::ProblemOn(const QDate& day) const
{
    const QDate today = CurrentDate();
    return day >= today && day < today.addDays(MaxWeatherEntries) ? FProblem : QString();
}

bool TWeatherFeed::IsIdle() const { return !wHTTP || wHTTP->IsIdle(); }

void TWeatherFeed::SetRequestTimeout(int timeoutMs)
{
    FTimeoutMs = timeoutMs;
    DropClient();
}

void TWeatherFeed::DropClient()
{
    if (!wHTTP)
        return;
    wHTTP->disconnect(this);
    wHTTP->deleteLater();
    wHTTP = nullptr;
}

} // namespace almanova
