/*
 * Opens the inside of a TFrm_ToolBar to tests by copying its component pointers once and
 * forwarding calls to its handlers. Inside(window) builds the accessor where it is needed, as in
 * Inside(window).Btn_NextClick(). It holds a plain reference to the window, so the window must
 * outlive it.
 */
#pragma once

#include "mainwindow/Frm_ToolBar.h"

namespace almanova::test {

// The tests' one way into the main window: its components, as fixed at construction, and its handlers,
// which are the window's own otherwise.
class TFrm_ToolBarTest {
public:
    explicit TFrm_ToolBarTest(TFrm_ToolBar& window)
        : R_ToolBar(window.R_ToolBar)
        , R_Memo(window.R_Memo)
        , R_Box(window.R_Box)
        , Btn_Pre(window.Btn_Pre)
        , Btn_Next(window.Btn_Next)
        , Btn_Now(window.Btn_Now)
        , Menu_JR(window.Menu_JR)
        , Menu_Set(window.Menu_Set)
        , Menu_Close(window.Menu_Close)
        , Reminders(window.Reminders)
        , Weather(window.Weather)
        , Holidays(window.Holidays)
        , Day(window.Day)
        , FWindow(window)
    {
    }

    // The pointers are fixed but what they point to is not, so a test can still operate a
    // component. Building the accessor does not extend a component's life.
    TShape* const R_ToolBar;
    TMemoPanel* const R_Memo;
    TSettingsPanel* const R_Box;
    QToolButton* const Btn_Pre;
    QToolButton* const Btn_Next;
    QToolButton* const Btn_Now;
    QAction* const Menu_JR;
    QAction* const Menu_Set;
    QAction* const Menu_Close;
    TReminderBars* const Reminders;
    TWeatherFeed* const Weather;
    THolidayFeed* const Holidays;
    TDayWatch* const Day;

    // The month grid; null before the first show and after the close.
    TDateGrid* DateGrid() const { return FWindow.FDateGrid.get(); }
    QMenu* PopupMenu1() const { return FWindow.PopupMenu1(); }

    // const covers the accessor alone: the call goes through FWindow, a reference to a non-const
    // window, and may change that window.
    void RefreshMonth(TDateTime CurDate) const { FWindow.RefreshMonth(CurDate); }
    void SetCalendarOpacity(qreal opacity) const { FWindow.SetCalendarOpacity(opacity); }
    bool ExportCalendarTo(const QString& path) const { return FWindow.ExportCalendarTo(path); }
    QString DayTooltipAt(const QPoint& position) const { return FWindow.DayTooltipAt(position); }

    void Btn_NextClick() const { FWindow.Btn_NextClick(); }
    void Btn_PreClick() const { FWindow.Btn_PreClick(); }
    void R_ToolBarDblClick() const { FWindow.R_ToolBarDblClick(); }
    void Menu_SetClick() const { FWindow.Menu_SetClick(); }
    void MenuItem2Click() const { FWindow.MenuItem2Click(); }
    void MenuItem3Click() const { FWindow.MenuItem3Click(); }
    void Menu_CloseClick() const { FWindow.Menu_CloseClick(); }

private:
    TFrm_ToolBar& FWindow;
};

} // namespace almanova::test

namespace almanova {
// Returned by value, which copies just pointers and a reference, so several accessors can stand
// for the same window at once.
inline test::TFrm_ToolBarTest Inside(TFrm_ToolBar& window) { return test::TFrm_ToolBarTest(window); }
} // namespace almanova
