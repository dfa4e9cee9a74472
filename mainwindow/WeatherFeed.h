#pragma once

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <utility>

namespace almanova {

class TSettings;
class TWeatherClient;
struct TWeatherFailure;

// The weather of today and the next days, fetched from the forecast page while the weather is on: a
// second after it is switched on (or the current month is shown anew), then every three hours. Entry
// k of the page is the weather of today + k. The feed owns the switch and its setting ("Weather"):
// whoever shows it asks the feed and follows Switched. A request that brings no page is logged once
// for each kind of failure until a page comes again, not at every retry, and its reason stands in for
// the weather of the days the page would have given.
class TWeatherFeed : public QObject {
    Q_OBJECT

public:
    using TForecast = QVector<std::pair<QDate, QString>>;

    static constexpr int QuickStartInterval = 1000;
    static constexpr int RefreshInterval = 10800000;
    // The city whose forecast is shown.
    static inline const QString CityCode = QStringLiteral("101290101");

    using TLog = std::function<void(const QString& line)>;

    // The settings (the switch and the weather host) must outlive the feed; log takes the lines about
    // failures.
    TWeatherFeed(TSettings& settings, TLog log, QObject* parent);

    // Switches on when the settings say so.
    void Load();
    // Switches the weather on or off and stores it; off as Stop. The weather shown stays until the month
    // is rebuilt.
    void SetOn(bool on);
    bool IsOn() const { return FOn; }
    // The current month is shown anew: with the weather on, it is fetched again a second later.
    void CurrentMonthShown();
    // Off without storing it (the window closes): the request in flight is dropped, so its page never
    // comes, and the last forecast is forgotten.
    void Stop();
    void Timer_WeatherTimer();
    // A forecast page has arrived.
    void wHTTPRequestCompleted(const QString& page);

    // The last forecast received, by date; empty before the first and while the weather is off.
    const TForecast& LastForecast() const { return FLast; }
    // Why the last request brought no forecast, in a few words; empty when it brought one, before the
    // first and while the weather is off.
    const QString& Problem() const { return FProblem; }
    // The problem for the days a forecast gives (today and the days after it), else empty: what a day
    // without weather shows instead.
    QString ProblemOn(const QDate& day) const;
    // No request in flight.
    bool IsIdle() const;
    // Bounds the requests started from now on (ten seconds unless changed); one in flight is dropped.
    void SetRequestTimeout(int timeoutMs);

    // Started and stopped by the feed alone.
    const QTimer& Timer_Weather() const { return FTimer; }

signals:
    // The weather of the days the page gave, today first.
    void ForecastReceived(const TForecast& days);
    // The switch was set (also to what it was).
    void Switched(bool on);

private:
    // Starts one request in the background; false when it could not start.
    bool RequestWeather(const QString& City);
    void StartSoon();
    void RequestFailed(const TWeatherFailure& failure);
    // Drops the client and with it the request in flight; the next request makes a new one.
    void DropClient();

    TSettings& FSettings;
    TLog FLog;
    bool FOn = false;
    QTimer FTimer;
    TForecast FLast;
    QString FProblem;
    QSet<QString> FLogged; // the reasons logged since the last forecast
    int FTimeoutMs = 0;
    TWeatherClient* wHTTP = nullptr; // made by the first request
};

} // namespace almanova
