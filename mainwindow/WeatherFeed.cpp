#include "mainwindow/WeatherFeed.h"

#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/SettingsPanel.h"
#include "storage/IniFile.h"

#include <QCheckBox>

namespace almanova {

TWeatherFeed::TWeatherFeed(TFrm_ToolBar& owner)
    : QObject(&owner)
    , FOwner(owner)
{
    Timer_Weather.setInterval(3000);
    connect(&Timer_Weather, &QTimer::timeout, this, &TWeatherFeed::Timer_WeatherTimer);
}

void TWeatherFeed::Chk_WeatherChange()
{
    const bool on = FOwner.R_Box->Chk_Weather->isChecked();
    WriteIni(QStringLiteral("Main"), QStringLiteral("Weather"), on ? QStringLiteral("True") : QStringLiteral("False"),
             FOwner.IniFile());
    if (on) {
        Timer_Weather.setInterval(QuickStartInterval);
        Timer_Weather.start();
    } else {
        Timer_Weather.stop();
    }
}

void TWeatherFeed::Timer_WeatherTimer()
{
    Timer_Weather.stop();
    Timer_Weather.setInterval(RefreshInterval);
    RequestWeather(QStringLiteral("101290101"));
    Timer_Weather.start();
}

void TWeatherFeed::RequestWeather(const QString& CityCode)
{
    Q_UNUSED(CityCode);
}

} // namespace almanova
