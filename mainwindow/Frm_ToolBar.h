#pragma once

#include "core/DateTime.h"
#include "holidays/HolidayStore.h"
#include "mainwindow/GridLook.h"
#include "mainwindow/ReminderBars.h"
#include "mainwindow/WeatherFeed.h"
#include "storage/Settings.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace almanova {

namespace test {
class TFrm_ToolBarTest;
}

class TCalendarAccess;
class TDateGrid;
class TDayWatch;
class THolidayFeed;
class TMemoPanel;
class TQtCanvas;
class TSettingsPanel;
class TShape;
class TSqlLiteDB;
class TWindowDrag;

// The widget itself: a borderless, see-through tool window at the screen edge. From the top: the month
// calendar R_ToolBar with its month buttons, the day memo panel R_Memo and the settings panel R_Box
// (both hidden at first), and below them today's reminder bars. It lives from the first show to
// "退出"; Closed is the moment the program should end.
//
// Who owns what, and how they talk. The window is the one place that wires its components; none of
// them includes another's header or this one, none writes the grid: they get narrow inputs and ask the
// window through their signals. The components and handlers are the window's own.
//   TFrm_ToolBar   the month grid (built at show, dropped at close) and its look, the calendar shape,
//                  the month buttons, the menu, the window's position (FormLeft/FormTop) and the drag,
//                  stay-on-top (its window flags, stored as TOPMOST), and the holiday store the grid
//                  marks its days from. Connects the components' signals and puts what they ask into
//                  the grid.
//   TCalendarKeys  the calendar's keys and wheel; says which day, month, panel or menu is asked for.
//   TMonthPicker   the jump to any month; says MonthRequested or DayRequested.
//   TCalendarAccess the grid as assistive technology reads it: reads the grid, never writes it.
//   TMemoPanel     the day memo and the year plan: reads and writes RJ_Table and YearPlan_Table; is
//                  told the month shown. Says Opened, Closed, MemoMarkChanged, TitlePressed.
//   TSettingsPanel the look of the grid, edited as a copy, and the three behaviour boxes; stores the
//                  look and start at login, shows the weather and stay-on-top switches of their
//                  owners. Says Opened, Closed, CalendarOpacityChanged, LookChanged, StayOnTopAsked,
//                  WeatherAsked.
//   TWeatherFeed   the weather switch (Weather), Timer_Weather and the forecast requests (WeatherHost);
//                  logs their failures. Says Switched and ForecastReceived; the window puts the weather
//                  into the grid's cells, and why none came (ProblemOn) into the memo title of a day
//                  without weather.
//   TReminderBars  Timer_Msg and today's bars below the calendar; reads today's memo, is given what
//                  today's cell says and the selected day. Says MemoRequested when its bar for the
//                  lines that did not fit is clicked.
//   THolidayFeed   Timer_Holiday and the yearly holiday files (Holiday/Source), first fetched once the
//                  calendar is painted, then daily. Says YearUpdated; the window repaints.
//   TDayWatch      Timer_Day at local midnight and the machine's wake-ups. Says DayChanged; the window
//                  moves today: the month, the bars, the weather days, the holiday files.
// Each timer is started and stopped by its owner only; the window asks through the owner's methods.
//
// The database may still be opening on another thread when the window is built and first painted:
// the month is painted without its marks, nothing touches the database, and whatever needs it (a day
// click, the reminders, the dialogs, the export) waits, in order, until DatabaseOpened. While another
// program still holds the file after the first wait (DatabaseWaiting), a day click opens the memo
// panel, which says so; the month's marks come once the file is taken.
class TFrm_ToolBar : public QWidget {
    Q_OBJECT

public:
    // The database and the settings file are the program's; both must outlive the window. With
    // databaseOpen false the window does not touch db before DatabaseOpened.
    TFrm_ToolBar(TSqlLiteDB& db, const QString& iniFile, QWidget* parent = nullptr, bool databaseOpen = true);
    ~TFrm_ToolBar() override;

    // The database has been opened (or failed to open; its statements then fail as logged): the marks
    // of the month shown are put in and what waited for the database runs. Once; main thread.
    void DatabaseOpened();
    bool DatabaseOpen() const { return FDatabaseOpen; }
    // The database is still locked by another program after the first wait and is being tried again:
    // a day click opens the memo panel, which says so and touches nothing. Main thread.
    void DatabaseWaiting();
    static constexpr QStringView DatabaseLockedNotice = u"数据库被其他程序占用，正在重试…";
    // The database's writes were refused after the start (a damaged file): the month is read again
    // and shows what can be read.
    void DatabaseLost();
    // The database's key lies in the settings file because no keyring could be used: the settings panel
    // says so.
    void KeyInSettingsFile();

signals:
    void Closed();
    // The calendar has been painted for the first time.
    void FirstPainted();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tests reach the components and handlers through it alone.
    friend class test::TFrm_ToolBarTest;

    // Rebuilds and repaints the month holding CurDate; for the current month with weather on, the
    // weather is fetched again a second later.
    void RefreshMonth(TDateTime CurDate);
    // Repaints the calendar (after a change of the cells or of the look).
    void RepaintCalendar();
    // The user's festivals changed: the month shown takes them in again, the rest stays as it is.
    void FestivalsChanged();
    // Lays the panels out from the top: a hidden panel gives its room to the next one. For the panels on
    // show the window grows below the calendar as far as the screen allows, and a panel that still does
    // not fit is made lower (its controls scroll or give way); with none on show the window is the
    // strip it was made at the show.
    void StackPanels();
    // The window, the calendar and its canvas as wide as the days and, when on, the week-number column.
    void FitWidth(bool weekNumbers);
    // The month buttons fade in as the calendar fades out, never below 0.2.
    void SetCalendarOpacity(qreal opacity);
    // The look of the grid, kept here and put into the grid: the one place it is set. The week
    // numbers widen or narrow the window by their column.
    void SetLook(const TGridLook& look);
    // The window's stay-on-top state (its flags) is the switch: set, stored and shown by the panel.
    void SetStaysOnTop(bool onTop);
    bool StaysOnTop() const;
    // A memo was saved or removed: the day's mark follows, when the day is on display.
    void MarkMemoDay(const QDate& day, bool hasMemo);
    // The selected day of the month on display; invalid when none.
    QDate SelectedDay() const;
    // What the day with that number of the month on display says, for the reminder bars.
    std::optional<TReminderDay> ReminderDayOf(int day) const;

    // Handlers, named after their controls.
    void FormCreate();
    void FormShow();
    void FormClose();
    void Btn_NextClick();
    void Btn_PreClick();
    void R_ToolBarDblClick();
    void R_ToolBarMouseDown(const QPoint& position);
    void R_ToolBarPaint();
    void Txt_TitleMouseDown(QWidget& title);
    void Menu_JRClick();
    void Menu_SetClick();
    void MenuItem2Click();
    void MenuItem3Click();
    void Menu_ExportClick();
    void Menu_CloseClick();
    void Btn_NowClick();

    // The four lines of the about box.
    static QString AboutText();
    // Writes the calendar to an .ics file at path and says where, and what it left out, in a message
    // box; on failure why, there and in the log.
    bool ExportCalendarTo(const QString& path);
    // The description of the day under a point of the calendar, empty where there is no day.
    QString DayTooltipAt(const QPoint& position) const;
    // The context menu, built when first asked for: a hidden menu would still measure its entries in
    // the default face whenever the window is painted through an effect. Its entries exist from the start.
    QMenu* PopupMenu1();

    // Runs action now when the database is open, else once it is.
    void WhenDatabaseOpen(std::function<void()> action);
    void OpenDayMemoAt(qint32 index);
    // The day the keyboard stands on: the selected day, else the first of the month shown.
    std::optional<QDate> KeyboardDay() const;
    // Selects the day, showing its month first when another is shown; the memo stays as it is.
    void SelectDay(const QDate& day);
    // Escape: the open panel closes.
    void ClosePanel();
    // The picker that goes to any month, over the year line; a click there or Ctrl+G opens it.
    void OpenMonthPicker();
    void BuildMenu();
    void WireComponents();
    void PanelOpened();
    void PanelClosed();
    // The month on display was built anew (or is gone): its marks are read while the database is open,
    // and the memo panel's year follows.
    void MonthBuilt();
    // Hands the grid the user festivals and the memo days of its month, as the database holds them now.
    void ReadMonthMarks();
    // Puts the weather of the days given into the cells of those days on display.
    void ShowForecast(const TWeatherFeed::TForecast& days);
    void PutForecast(const TWeatherFeed::TForecast& days);
    // Midnight has passed (or the clock was set): what showed the day that ended shows today.
    void DayChanged(const QDate& previous);
    void DragFinished();
    // Selects the cell under the point and opens its memo, as a click on it does.
    void OpenMemoAt(float x, float y);
    // The same for a day of the month on display.
    void OpenDayMemo(const QDate& day);
    void PlaceMonthButtons();
    QRect ScreenArea() const;

    TSqlLiteDB& FDb;
    TSettings FSettings;
    THolidayStore FHolidayStore;
    TGridLook FLook;
    std::unique_ptr<TQtCanvas> FCanvas;
    std::unique_ptr<TDateGrid> FDateGrid;

    TShape* R_ToolBar = nullptr;
    TMemoPanel* R_Memo = nullptr;
    TSettingsPanel* R_Box = nullptr;
    QToolButton* Btn_Pre = nullptr;
    QToolButton* Btn_Next = nullptr;
    QToolButton* Btn_Now = nullptr;
    QAction* Menu_JR = nullptr;
    QAction* Menu_Set = nullptr;
    QAction* MenuItem2 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* Menu_Export = nullptr;
    QAction* MenuItem1 = nullptr; // the separator
    QAction* Menu_Close = nullptr;
    TReminderBars* Reminders = nullptr;
    TWeatherFeed* Weather = nullptr;
    THolidayFeed* Holidays = nullptr;
    TDayWatch* Day = nullptr;

    TWindowDrag* FDrag = nullptr;
    TCalendarAccess* FAccess = nullptr; // owned by R_ToolBar
    QMenu* FPopupMenu = nullptr;
    int FStripHeight = 0; // the window's height with no panel on show
    bool FShown = false;
    bool FClosed = false;
    bool FDatabaseOpen = true;
    bool FDatabaseWaiting = false;
    bool FPainted = false;
    std::vector<std::function<void()>> FWaitingForDatabase;
    // What the drag that is running was started for.
    bool FSelectAfterDrag = false;
    QPoint FPressPosition;
};

} // namespace almanova
