#include "mainwindow/WeatherFeed.h"

#include "core/Clock.h"
#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/SettingsPanel.h"
#include "weather/WeatherClient.h"
#include "weather/WeatherPage.h"
#include "monthview/DateGrid.h"
#include "storage/Settings.h"

#include <QCheckBox>

namespace almanova {

TWeatherFeed::TWeatherFeed(TFrm_ToolBar& owner)
    : QObject(&owner)
    , FOwner(owner)
{
    Timer_Weather.setInterval(3000);
    connect(&Timer_Weather, &QTimer::timeout, this, &TWeatherFeed::Timer_WeatherTimer);
    SetRequestTimeout(TWeatherClient::DefaultTimeoutMs);
}

void TWeatherFeed::Chk_WeatherChange()
{
    const bool on = FOwner.R_Box->Chk_Weather->isChecked();
    TSettings(FOwner.IniFile()).Write(settings::Weather, on);
    // Switching off stops further requests; the weather shown stays until the month is rebuilt.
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
    // A request that cannot start (a host setting that names no host) would fail the same way every
    // three hours: the timer stays off until the box is checked again or the current month is shown anew.
    if (RequestWeather(CityCode))
        Timer_Weather.start();
}

QString TWeatherFeed::WeatherHost() const
{
    return TSettings(FOwner.IniFile()).Read(settings::WeatherHost);
}

bool TWeatherFeed::RequestWeather(const QString& City) { return wHTTP->Request(WeatherHost(), City); }

void TWeatherFeed::wHTTPRequestCompleted(const QString& page) { ParseWeather(page); }

void TWeatherFeed::ParseWeather(const QString& Page)
{
    TDateGrid* grid = FOwner.DateGrid();
    if (!grid)
        return; // the window closed while the request ran
    const QVector<std::pair<QDate, QString>> days = WeatherByDate(ParseWeatherEntries(Page), CurrentDate());
    TAbmCellList& cells = grid->Cells;
    for (qint32 i = 0; i < cells.Count(); ++i) {
        const QDate day = DateOf(cells.Items.GetItem(i).Date);
        for (const auto& [date, weather] : days) {
            if (date == day)
                cells.SetWeather(i, weather);
        }
    }
    FOwner.RepaintCalendar();
}

bool TWeatherFeed::IsIdle() const { return wHTTP->IsIdle(); }

void TWeatherFeed::SetRequestTimeout(int timeoutMs)
{
    if (wHTTP) {
        wHTTP->disconnect(this);
        wHTTP->deleteLater();
    }
    wHTTP = new TWeatherClient(timeoutMs, this);
    connect(wHTTP, &TWeatherClient::PageReceived, this, &TWeatherFeed::wHTTPRequestCompleted);
}

} // namespace almanova
