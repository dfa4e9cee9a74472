#include "mainwindow/Frm_ToolBar.h"

#include "core/Product.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FilePlaces.h"
#include "core/Log.h"
#include "core/Text.h"
#include "dialogs/Dialogs.h"
#include "dialogs/Frm_Set.h"
#include "holidays/HolidayFeed.h"
#include "ical/CalendarExport.h"
#include "mainwindow/CalendarAccess.h"
#include "mainwindow/CalendarKeys.h"
#include "mainwindow/DayWatch.h"
#include "mainwindow/Icons.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/MonthPicker.h"
#include "mainwindow/ReminderBars.h"
#include "mainwindow/SettingsPanel.h"
#include "mainwindow/WeatherFeed.h"
#include "monthview/DateGrid.h"
#include "monthview/DayText.h"
#include "monthview/QtCanvas.h"
#include "platform/ClickThrough.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ScreenClamp.h"
#include "platform/Shape.h"
#include "platform/ShapeEffect.h"
#include "platform/WindowDrag.h"
#include "storage/FestivalStore.h"
#include "storage/MemoStore.h"
#include "storage/Settings.h"
#include "storage/SqlLiteDB.h"
#include "weather/WeatherClient.h"

#include <QAction>
#include <QLabel>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace almanova {
namespace {

constexpr int WindowWidth = 280;
constexpr int GridHeight = 250;  // the window's height while the month grid takes its measure
constexpr int Margin = 3;

void LogLine(const QString& line) { WriteLog(line, LogFileName); }

void SetButtonOpacity(QToolButton& button, qreal opacity)
{
    auto* effect = qobject_cast<TShapeEffect*>(button.graphicsEffect());
    if (!effect) {
        effect = new TShapeEffect(&button);
        button.setGraphicsEffect(effect);
    }
    effect->SetOpacity(opacity);
}

QToolButton* MonthButton(QWidget* parent, const QString& name, const QString& text, Qt::ArrowType arrow)
{
    QToolButton* button = NewToolButton(parent, name, text, {18, 60});
    // The arrow is all it shows; the name is its hint and its accessible name. A text, never shown,
    // would still be laid out when the button is painted through its opacity effect, in the default
    // face: a second Chinese font opened before the first paint.
    button->setArrowType(arrow);
    return button;
}

} // namespace

TFrm_ToolBar::TFrm_ToolBar(TSqlLiteDB& db, const QString& iniFile, QWidget* parent, bool databaseOpen)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , FDb(db)
    , FSettings(iniFile)
    , FHolidayStore(FilePlaces().Data, LogLine)
    , FDatabaseOpen(databaseOpen)
{
    setObjectName(QStringLiteral("Frm_ToolBar"));
    setWindowTitle(QStringLiteral("工具条"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips); // a tool window is never active, yet its days explain themselves

    R_ToolBar = new TShape(this);
    R_ToolBar->setObjectName(QStringLiteral("R_ToolBar"));
    R_ToolBar->SetFill(0xFFFFFFFF);
    R_ToolBar->SetOpacity(0.3);
    R_ToolBar->SetRadii(8, 8);
    R_ToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    R_ToolBar->SetPaintHandler([this] { R_ToolBarPaint(); });
    connect(R_ToolBar, &TShape::MouseDown, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            R_ToolBarMouseDown(event->position().toPoint());
    });
    connect(R_ToolBar, &TShape::DoubleClicked, this, [this] { R_ToolBarDblClick(); });
    R_ToolBar->installEventFilter(this); // the day tooltip
    FAccess = new TCalendarAccess(*R_ToolBar, [this] { return FDateGrid.get(); });
    connect(R_ToolBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1()->popup(R_ToolBar->mapToGlobal(at)); });

    R_Memo = new TMemoPanel(FDb, this);
    R_Box = new TSettingsPanel(FSettings, this);
    R_Memo->installEventFilter(this); // Escape that no control of a panel takes closes it
    R_Box->installEventFilter(this);

    Btn_Pre = MonthButton(this, QStringLiteral("Btn_Pre"), QStringLiteral("上月"), Qt::LeftArrow);
    Btn_Next = MonthButton(this, QStringLiteral("Btn_Next"), QStringLiteral("下月"), Qt::RightArrow);
    connect(Btn_Pre, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_PreClick);
    connect(Btn_Next, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_NextClick);
    Btn_Now = NewToolButton(this, QStringLiteral("Btn_Now"), QStringLiteral("记事本"), {32, 32});
    Btn_Now->setText(QStringLiteral("当前月"));
    Btn_Now->setIcon(NotesIcon());
    Btn_Now->setIconSize(QSize(26, 26));
    connect(Btn_Now, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_NowClick);

    Reminders = new TReminderBars(FDb, *this, [this](int day) { return ReminderDayOf(day); });
    Weather = new TWeatherFeed(FSettings, LogLine, this);
    Holidays = new THolidayFeed(FHolidayStore, FilePlaces().Data,
                                [this] { return FSettings.Read(settings::HolidaySource); }, LogLine,
                                TWeatherClient::DefaultTimeoutMs, this);
    Day = new TDayWatch(this);
    FDrag = new TWindowDrag(*this);
    connect(FDrag, &TWindowDrag::Finished, this, &TFrm_ToolBar::DragFinished);
    new TClickThrough(*this); // owned by the window

    BuildMenu();
    WireComponents();
    FormCreate();
}

// Today's bars would lie over an open panel's controls: they go while one is open and come back after.
void TFrm_ToolBar::PanelOpened()
{
    Reminders->ClearReminders();
    StackPanels();
}

void TFrm_ToolBar::PanelClosed()
{
    StackPanels();
    Reminders->RestartReminderTimer(SelectedDay());
}

void TFrm_ToolBar::WireComponents()
{
    connect(R_Memo, &TMemoPanel::Opened, this, &TFrm_ToolBar::PanelOpened);
    connect(R_Memo, &TMemoPanel::Closed, this, &TFrm_ToolBar::PanelClosed);
    connect(R_Memo, &TMemoPanel::MemoMarkChanged, this, &TFrm_ToolBar::MarkMemoDay);
    connect(R_Memo, &TMemoPanel::TitlePressed, this, [this](QWidget* title) { Txt_TitleMouseDown(*title); });

    connect(R_Box, &TSettingsPanel::Opened, this, &TFrm_ToolBar::PanelOpened);
    connect(R_Box, &TSettingsPanel::Closed, this, &TFrm_ToolBar::PanelClosed);
    connect(R_Box, &TSettingsPanel::CalendarOpacityChanged, this, &TFrm_ToolBar::SetCalendarOpacity);
    connect(R_Box, &TSettingsPanel::LookChanged, this, &TFrm_ToolBar::SetLook);
    connect(R_Box, &TSettingsPanel::StayOnTopAsked, this, &TFrm_ToolBar::SetStaysOnTop);
    connect(R_Box, &TSettingsPanel::WeatherAsked, Weather, &TWeatherFeed::SetOn);

    connect(Weather, &TWeatherFeed::Switched, R_Box, &TSettingsPanel::ShowWeather);
    connect(Weather, &TWeatherFeed::ForecastReceived, this, &TFrm_ToolBar::ShowForecast);
    connect(Holidays, &THolidayFeed::YearUpdated, this, &TFrm_ToolBar::RepaintCalendar);
    connect(Reminders, &TReminderBars::MemoRequested, this, &TFrm_ToolBar::OpenDayMemo);
    connect(Day, &TDayWatch::DayChanged, this, &TFrm_ToolBar::DayChanged);

    auto* keys = new TCalendarKeys(*R_ToolBar, [this] { return KeyboardDay(); });
    connect(keys, &TCalendarKeys::DayRequested, this, &TFrm_ToolBar::SelectDay);
    connect(keys, &TCalendarKeys::MemoRequested, this, [this] {
        if (const auto day = KeyboardDay())
            OpenDayMemo(*day);
    });
    connect(keys, &TCalendarKeys::CloseRequested, this, &TFrm_ToolBar::ClosePanel);
    connect(keys, &TCalendarKeys::PickerRequested, this, &TFrm_ToolBar::OpenMonthPicker);
    connect(keys, &TCalendarKeys::MenuRequested, this,
            [this] { PopupMenu1()->popup(R_ToolBar->mapToGlobal(R_ToolBar->rect().center())); });
    connect(keys, &TCalendarKeys::MonthsRequested, this, [this](int months) {
        if (FDateGrid)
            RefreshMonth(EncodeDate(DateOf(FDateGrid->Date).addMonths(months)));
    });
}

std::optional<QDate> TFrm_ToolBar::KeyboardDay() const
{
    if (!FDateGrid)
        return std::nullopt;
    const QDate selected = SelectedDay();
    return selected.isValid() ? selected : DateOf(FDateGrid->Date);
}

void TFrm_ToolBar::SelectDay(const QDate& day)
{
    if (!FDateGrid || !day.isValid())
        return;
    if (MonthKey(DateOf(FDateGrid->Date)) != MonthKey(day))
        RefreshMonth(EncodeDate(day));
    const qint32 index = FDateGrid->Cells.CellIDIndexOf(day.day());
    if (index < 0)
        return;
    const TRectF r = FDateGrid->Cells.Items.GetItem(index).Rect;
    FDateGrid->Cells.SelectCell((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    RepaintCalendar();
}

void TFrm_ToolBar::OpenMonthPicker()
{
    if (!FDateGrid)
        return;
    auto* picker = new TMonthPicker(DateOf(FDateGrid->Date), this);
    connect(picker, &TMonthPicker::MonthRequested, this, [this](const QDate& month) { RefreshMonth(EncodeDate(month)); });
    connect(picker, &TMonthPicker::DayRequested, this, &TFrm_ToolBar::SelectDay);
    // Over the year line, as far into the calendar as it needs.
    const TRectF year = FDateGrid->YearLinePlace();
    picker->adjustSize();
    const QPoint at = R_ToolBar->mapToGlobal(QPoint(qRound(year.Left), qRound(year.Bottom)));
    picker->move(at - QPoint(0, picker->height()));
    picker->show();
}

void TFrm_ToolBar::ClosePanel()
{
    if (R_Memo->isVisible())
        R_Memo->Btn_CloseClick();
    else if (R_Box->isVisible())
        R_Box->Btn_SaveClick(); // the panel's one way out: its changes are on show already
}

void TFrm_ToolBar::MonthBuilt()
{
    if (FDateGrid && FDatabaseOpen)
        ReadMonthMarks();
    R_Memo->SetShownMonth(FDateGrid ? DateOf(FDateGrid->Date) : QDate());
}

void TFrm_ToolBar::SetLook(const TGridLook& look)
{
    FLook = look;
    if (FDateGrid) {
        const bool widthChanges = FLook.WeekNumbers != FDateGrid->WeekNumbers();
        if (widthChanges)
            FitWidth(FLook.WeekNumbers); // first: the grid takes its measure from the canvas
        ApplyLook(FLook, *FDateGrid);
        if (widthChanges) {
            PlaceMonthButtons();
            if (FStripHeight > 0)
                StackPanels();
        }
    }
    RepaintCalendar();
}

bool TFrm_ToolBar::StaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TFrm_ToolBar::SetStaysOnTop(bool onTop)
{
    SetStayOnTop(*this, onTop);
    FSettings.Write(settings::TopMost, onTop);
    R_Box->ShowStayOnTop(StaysOnTop());
}

void TFrm_ToolBar::MarkMemoDay(const QDate& day, bool hasMemo)
{
    if (!FDateGrid || MonthKey(DateOf(FDateGrid->Date)) != MonthKey(day))
        return;
    FDateGrid->Cells.SetHint(FDateGrid->Cells.CellIDIndexOf(day.day()), hasMemo ? QStringLiteral("1") : QString());
    RepaintCalendar();
}

QDate TFrm_ToolBar::SelectedDay() const
{
    if (!FDateGrid)
        return {};
    const TAbmCellList& cells = FDateGrid->Cells;
    if (cells.SelectIndex < 0 || cells.SelectIndex >= cells.Count())
        return {};
    return DateOf(cells.Items.GetItem(cells.SelectIndex).Date);
}

std::optional<TReminderDay> TFrm_ToolBar::ReminderDayOf(int day) const
{
    if (!FDateGrid || day < 1 || day > FDateGrid->Cells.Count())
        return std::nullopt;
    const AbmCell cell = FDateGrid->Cells.Items.GetItem(day - 1);
    return TReminderDay{DateOf(cell.Date), cell.Weather, FDateGrid->HolidayOf(cell), cell.Caption};
}

TFrm_ToolBar::~TFrm_ToolBar() = default;

void TFrm_ToolBar::BuildMenu()
{
    const auto entry = [this](const QString& text, void (TFrm_ToolBar::*click)()) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, click);
        return action;
    };
    Menu_JR = entry(QStringLiteral("设置节日"), &TFrm_ToolBar::Menu_JRClick);
    Menu_Set = entry(QStringLiteral("系统设置"), &TFrm_ToolBar::Menu_SetClick);
    MenuItem2 = entry(QStringLiteral("版本升级"), &TFrm_ToolBar::MenuItem2Click);
    MenuItem3 = entry(QStringLiteral("关于"), &TFrm_ToolBar::MenuItem3Click);
    Menu_Export = entry(QStringLiteral("导出日历…"), &TFrm_ToolBar::Menu_ExportClick);
    MenuItem1 = new QAction(this);
    MenuItem1->setSeparator(true);
    Menu_Close = entry(QStringLiteral("退出"), &TFrm_ToolBar::Menu_CloseClick);
}

QMenu* TFrm_ToolBar::PopupMenu1()
{
    if (FPopupMenu)
        return FPopupMenu;
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    FPopupMenu->addActions({Menu_JR, Menu_Set, MenuItem2, MenuItem3, Menu_Export, MenuItem1, Menu_Close});
    // The pictures are drawn when the menu is first shown.
    connect(FPopupMenu, &QMenu::aboutToShow, this, [this] {
        if (!Menu_JR->icon().isNull())
            return;
        Menu_JR->setIcon(FestivalIcon());
        Menu_Set->setIcon(SettingsIcon());
        Menu_Close->setIcon(ExitIcon());
    });
    return FPopupMenu;
}

void TFrm_ToolBar::FormCreate()
{
    // The single instance is settled before the window exists (see main). What is left here is the
    // top-most state, applied and written back.
    if (FSettings.Read(settings::TopMost))
        SetStaysOnTop(true);
}

void TFrm_ToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changing the top-most flag shows the window again; the show handler runs once.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TFrm_ToolBar::FormShow()
{
    resize(WindowWidth, GridHeight);
    R_ToolBar->setGeometry(Margin, Margin, WindowWidth - 2 * Margin, GridHeight - Margin);
    R_Box->hide();
    R_Memo->hide();

    const QRect screen = ScreenArea();
    const QPoint stored(FSettings.Read(settings::FormLeft).value_or(screen.x() + screen.width() - width()),
                        FSettings.Read(settings::FormTop).value_or(screen.y()));
    move(KeepReachable(stored, size(), AvailableScreenAreas()).topLeft()); // never out of reach

    // The grid takes its measure from the window's size at this moment, as the calendar's canvas.
    FCanvas = std::make_unique<TQtCanvas>(*R_ToolBar, QSizeF(width(), height()));
    FCanvas->SetShape([this] { return R_ToolBar->Outline(); }); // the background keeps the rounded corners
    FDateGrid = std::make_unique<TDateGrid>(*FCanvas);
    FDateGrid->Holidays = &FHolidayStore;
    Reminders->SetCalendarHeight(R_ToolBar->height());
    R_Box->LoadStartAtLogin();
    // The stored look goes into the grid before its first month; the stored weather switch turns the feed on.
    SetLook(StoredLook(FSettings));
    SetCalendarOpacity(FSettings.Read(settings::CalendarTenths) * 0.1);
    Weather->Load();
    FDateGrid->Init(Now());
    MonthBuilt();
    Day->Start();
    PlaceMonthButtons();

    FStripHeight = ScreenArea().height() - 100;
    resize(width(), FStripHeight);
    StackPanels();
    WhenDatabaseOpen([this] { Reminders->Start(); });
}

void TFrm_ToolBar::WhenDatabaseOpen(std::function<void()> action)
{
    if (FDatabaseOpen)
        action();
    else
        FWaitingForDatabase.push_back(std::move(action));
}

void TFrm_ToolBar::DatabaseWaiting()
{
    if (FDatabaseOpen)
        return;
    FDatabaseWaiting = true;
    R_Memo->SetDatabaseAway(DatabaseLockedNotice.toString());
}

void TFrm_ToolBar::KeyInSettingsFile() { R_Box->SetKeyNote(QStringLiteral("数据库密钥存放在设置文件中")); }

void TFrm_ToolBar::DatabaseOpened()
{
    if (FDatabaseOpen)
        return;
    FDatabaseOpen = true;
    FDatabaseWaiting = false;
    R_Memo->SetDatabaseAway({});
    if (FDateGrid) {
        // The month stays as it is painted; only the stars and the festival days are added.
        ReadMonthMarks();
        RepaintCalendar();
    }
    // An action may itself wait (it never does once the database is open), so the list is taken first.
    const auto waiting = std::exchange(FWaitingForDatabase, {});
    for (const auto& action : waiting) {
        if (FClosed)
            break;
        action();
    }
}

void TFrm_ToolBar::DatabaseLost()
{
    // What can still be read stays on the screen; the month is read again, as far as it can be.
    if (FDateGrid)
        RefreshMonth(FDateGrid->Date);
}

void TFrm_ToolBar::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
    emit Closed();
}

void TFrm_ToolBar::FormClose()
{
    if (FClosed)
        return;
    FClosed = true;
    Weather->Stop();
    Holidays->Stop();
    Day->Stop();
    Reminders->ClearReminders(); // stops its timer too
    FDateGrid.reset();
    MonthBuilt();
    TSettingsEdit place;
    place.Set(settings::FormLeft, x());
    place.Set(settings::FormTop, y());
    FSettings.Write(place);
}

QRect TFrm_ToolBar::ScreenArea() const { return ScreenAreaOf(*this); }

// Beside the days, never over them: the month buttons at the calendar's sides, left and right of the
// day columns, and the notes button in the place of the grid where no day stands.
void TFrm_ToolBar::PlaceMonthButtons()
{
    if (!FDateGrid)
        return;
    const QPoint calendar = R_ToolBar->pos();
    const TRectF days = FDateGrid->DaysArea();
    const int y = (R_ToolBar->height() - Btn_Next->height()) / 2 + 5;
    Btn_Pre->move(calendar.x() + qFloor(FDateGrid->WeekColumnPlace().Left) - Btn_Pre->width(), y);
    Btn_Next->move(calendar.x() + qCeil(days.Right), y);
    const TRectF notes = FDateGrid->NotesPlace();
    const QPointF centre((notes.Left + notes.Right) / 2, (notes.Top + notes.Bottom) / 2);
    Btn_Now->move(calendar + (centre - QPointF(Btn_Now->width(), Btn_Now->height()) / 2).toPoint());
    Btn_Pre->raise();
    Btn_Next->raise();
    Btn_Now->raise();
}

void TFrm_ToolBar::FitWidth(bool weekNumbers)
{
    // The days keep their size: the window, the calendar and its canvas grow by the column.
    const int wide = WindowWidth + (weekNumbers ? TDateGrid::WeekColumnWidth : 0);
    const bool grows = wide > width();
    resize(wide, height());
    R_ToolBar->resize(wide - 2 * Margin, R_ToolBar->height());
    FCanvas->SetSize(QSizeF(wide, GridHeight));
    if (grows)
        move(ClampToScreen(geometry(), ScreenArea())); // grown past the screen's right edge: back on it
}

void TFrm_ToolBar::SetCalendarOpacity(qreal opacity)
{
    R_ToolBar->SetOpacity(opacity);
    const qreal buttons = std::max<qreal>(1 - R_ToolBar->Opacity(), 0.2);
    SetButtonOpacity(*Btn_Pre, buttons);
    SetButtonOpacity(*Btn_Next, buttons);
}

void TFrm_ToolBar::StackPanels()
{
    struct TPanel {
        TShape* Shape;
        int Height;
        int Least;
    };
    const TPanel panels[] = {{R_Memo, TMemoPanel::PanelHeight, TMemoPanel::LeastHeight},
                             {R_Box, TSettingsPanel::PanelHeight, TSettingsPanel::LeastHeight}};
    const int calendarBottom = Margin + R_ToolBar->height();
    int needed = calendarBottom;
    for (const TPanel& panel : panels) {
        if (!panel.Shape->isHidden())
            needed += Margin + panel.Height + Margin;
    }
    const QRect screen = ScreenArea();
    const int below = screen.y() + screen.height() - y();
    resize(width(), std::max(FStripHeight, std::min(needed, below)));

    int top = calendarBottom;
    for (const TPanel& panel : panels) {
        if (panel.Shape->isHidden())
            continue;
        top += Margin;
        const int height = std::clamp(this->height() - top - Margin, panel.Least, panel.Height);
        panel.Shape->setGeometry(Margin, top, width() - 2 * Margin, height);
        top += height + Margin;
    }
}

void TFrm_ToolBar::RefreshMonth(TDateTime CurDate)
{
    if (!FDateGrid)
        return;
    FDateGrid->Init(CurDate);
    MonthBuilt();
    if (MonthKey(CurrentDate()) == MonthKey(DateOf(FDateGrid->Date))) {
        // Until the next reply, the days keep the weather last received for them.
        PutForecast(Weather->LastForecast());
        Weather->CurrentMonthShown();
    }
    RepaintCalendar();
}

void TFrm_ToolBar::ReadMonthMarks()
{
    FDateGrid->SetFestivals(Festivals(FDb));
    FDateGrid->PutMemoMarks(MonthMemoMarks(FDb, MonthKey(DateOf(FDateGrid->Date))));
}

void TFrm_ToolBar::RepaintCalendar()
{
    R_ToolBar->update();
    FAccess->Update();
}

void TFrm_ToolBar::DayChanged(const QDate& previous)
{
    if (!FDateGrid)
        return;
    // The month of the day that ended goes on to today's month; another month stays. Either way it is
    // built anew: the ring on today, this year's festivals, and for today's month its weather fetched again.
    const bool followToday = MonthKey(DateOf(FDateGrid->Date)) == MonthKey(previous);
    RefreshMonth(followToday ? Now() : FDateGrid->Date);
    // The bars on show were the day before's; under an open panel they come back when it closes.
    if (FDatabaseOpen && R_Memo->isHidden() && R_Box->isHidden()) {
        Reminders->ClearReminders();
        Reminders->RestartReminderTimer(SelectedDay());
    }
    // A new year wants the next year's file; the daily check starts over from now.
    if (FPainted)
        Holidays->Timer_HolidayTimer();
}

void TFrm_ToolBar::FestivalsChanged()
{
    if (!FDateGrid || !FDatabaseOpen)
        return;
    FDateGrid->SetFestivals(Festivals(FDb));
    RepaintCalendar();
}

void TFrm_ToolBar::Btn_NextClick()
{
    if (FDateGrid)
        RefreshMonth(EncodeDate(DateOf(FDateGrid->Date).addMonths(1)));
}

void TFrm_ToolBar::Btn_PreClick()
{
    if (FDateGrid)
        RefreshMonth(EncodeDate(DateOf(FDateGrid->Date).addMonths(-1)));
}

void TFrm_ToolBar::R_ToolBarDblClick() { RefreshMonth(Now()); }

void TFrm_ToolBar::R_ToolBarMouseDown(const QPoint& position)
{
    // The day is selected once the drag is over, at the place the button went down.
    FPressPosition = position;
    FSelectAfterDrag = true;
    FDrag->Start(*R_ToolBar);
}

void TFrm_ToolBar::Txt_TitleMouseDown(QWidget& title)
{
    FSelectAfterDrag = false;
    FDrag->Start(title);
}

void TFrm_ToolBar::DragFinished()
{
    StackPanels(); // the room below the window's new place
    if (!FSelectAfterDrag)
        return;
    FSelectAfterDrag = false;
    move(ClampToScreen(geometry(), ScreenArea()));
    if (!FDateGrid)
        return;
    if (FDateGrid->YearLinePlace().Contains(FPressPosition.x(), FPressPosition.y()))
        return OpenMonthPicker();
    OpenMemoAt(FPressPosition.x(), FPressPosition.y());
}

void TFrm_ToolBar::OpenMemoAt(float x, float y)
{
    const qint32 index = FDateGrid->Cells.SelectCell(x, y);
    if (index >= 0 && R_Box->isHidden()) {
        // Before the database is open the day is selected at once, its memo opens as soon as it is;
        // while another program holds the file the panel opens and says so.
        const TDateTime month = FDateGrid->Date;
        if (FDatabaseWaiting)
            OpenDayMemoAt(index);
        else
            WhenDatabaseOpen([this, index, month] {
                if (FDateGrid && FDateGrid->Date == month && R_Box->isHidden())
                    OpenDayMemoAt(index);
            });
    }
    RepaintCalendar();
}

void TFrm_ToolBar::OpenDayMemoAt(qint32 index)
{
    const AbmCell cell = FDateGrid->Cells.Items.GetItem(index);
    const QString day = DayKey(DateOf(cell.Date));
    const QString weather = cell.Weather.isEmpty() ? Weather->ProblemOn(DateOf(cell.Date)) : cell.Weather;
    R_Memo->OpenDayMemo(day, Trim(day + u' ' + cell.Caption + u' ' + weather),
                        FSettings.Read(settings::AlmanacLine) ? DayYiJiLine(cell.Date) : QString());
}

void TFrm_ToolBar::OpenDayMemo(const QDate& day)
{
    if (!FDateGrid || MonthKey(DateOf(FDateGrid->Date)) != MonthKey(day))
        return;
    const qint32 index = FDateGrid->Cells.CellIDIndexOf(day.day());
    if (index < 0)
        return;
    const TRectF r = FDateGrid->Cells.Items.GetItem(index).Rect;
    OpenMemoAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void TFrm_ToolBar::R_ToolBarPaint()
{
    if (!FDateGrid)
        return;
    FDateGrid->DrawGrid();
    const qint32 focused = R_ToolBar->hasFocus() ? FDateGrid->Cells.CellIDIndexOf(KeyboardDay()->day()) : -1;
    if (focused >= 0) {
        const TRectF r = FDateGrid->Cells.Items.GetItem(focused).Rect;
        QPainter painter(R_ToolBar);
        TCalendarKeys::PaintFocusMark(painter, QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)));
    }
    // The holiday files are looked at, the database checked and the wake-up from sleep heard once the
    // month is on the screen.
    if (!FPainted) {
        FPainted = true;
        Holidays->Start();
        Day->ListenForWakeUp();
        emit FirstPainted();
    }
}

void TFrm_ToolBar::ShowForecast(const TWeatherFeed::TForecast& days)
{
    if (!FDateGrid)
        return; // the window closed while the request ran
    PutForecast(days);
    RepaintCalendar();
}

void TFrm_ToolBar::PutForecast(const TWeatherFeed::TForecast& days)
{
    TAbmCellList& cells = FDateGrid->Cells;
    for (qint32 i = 0; i < cells.Count(); ++i) {
        const QDate day = DateOf(cells.Items.GetItem(i).Date);
        for (const auto& [date, weather] : days) {
            if (date == day)
                cells.SetWeather(i, weather);
        }
    }
}

void TFrm_ToolBar::Menu_JRClick()
{
    WhenDatabaseOpen([this] {
        if (TFrm_Set* dialog = ShowFestivalDialog(FDb, StaysOnTop()))
            connect(dialog, &TFrm_Set::FestivalsChanged, this, &TFrm_ToolBar::FestivalsChanged);
    });
}

void TFrm_ToolBar::Menu_SetClick()
{
    if (!FDateGrid)
        return;
    if (R_Memo->isVisible())
        R_Memo->Close();
    R_Box->Menu_SetClick(R_ToolBar->Opacity(), FLook);
}

void TFrm_ToolBar::MenuItem2Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(product::VendorPage))); }

QString TFrm_ToolBar::AboutText()
{
    return QStringList{QStringLiteral("名称：") + QString::fromUtf16(product::Name) + u' '
                           + QString::fromLatin1(product::Version) + u' ',
                       QStringLiteral("公司：") + QString::fromUtf16(product::Company),
                       QString::fromLatin1(product::VendorPage),
                       QStringLiteral("QQ：") + QString::fromLatin1(product::Contact)}
        .join(u'\n');
}

void TFrm_ToolBar::MenuItem3Click()
{
    ShowMessage(this, QMessageBox::Information, QString::fromUtf16(product::Name), AboutText());
}

void TFrm_ToolBar::Menu_CloseClick() { close(); }

void TFrm_ToolBar::Menu_ExportClick()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出日历"),
                                                      QDir::home().filePath(QStringLiteral("Almanova.ics")),
                                                      QStringLiteral("iCalendar (*.ics)"));
    if (!path.isEmpty())
        WhenDatabaseOpen([this, path] { ExportCalendarTo(path); });
}

bool TFrm_ToolBar::ExportCalendarTo(const QString& path)
{
    const TExportResult result = ExportCalendar(FDb, path);
    if (!result.Ok)
        LogLine(QStringLiteral(" Err:[导出日历失败: ") + result.Error + u']');
    ShowMessage(this, result.Ok ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("导出日历"),
                ExportMessage(path, result));
    return result.Ok;
}

QString TFrm_ToolBar::DayTooltipAt(const QPoint& position) const
{
    return FDateGrid ? FDateGrid->DayTooltipAt(position.x(), position.y()) : QString();
}

bool TFrm_ToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == R_Memo || watched == R_Box) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ClosePanel();
        return true;
    }
    if (watched == R_ToolBar && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = DayTooltipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip(text), R_ToolBar);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrm_ToolBar::Btn_NowClick()
{
    WhenDatabaseOpen([this] { ShowNotesWindow(FDb, FSettings.FileName(), StaysOnTop()); });
}

} // namespace almanova
