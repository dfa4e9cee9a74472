/*
 * Drives the real main window through clicks, menu actions and direct handler calls, then checks
 * the month grid, side panels, timers, message boxes and settings file. Settings and most database
 * rows go in before Start(), which builds the window from them; Quit() closes and destroys it, so
 * a loop can start afresh with other settings. Inside() opens the window's inner parts to the
 * tests. The fixture fixes the clock at 15 December 2019, 10:00, so expectations about today and
 * the first month shown don't depend on the day the tests run.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/Product.h"
#include "dialogs/Frm_Set.h"
#include "tests/support/TestHttpServer.h"
#include "core/DateFormat.h"
#include "holidays/HolidayFeed.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/ReminderBars.h"
#include "mainwindow/SettingsPanel.h"
#include "mainwindow/WeatherFeed.h"
#include "monthview/DateGrid.h"
#include "platform/Shape.h"
#include "platform/ShapeEffect.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

namespace almanova {
namespace {

using test::ButtonOpacity;
using test::TMainWindowFixture;

// The area left free by taskbars and docks. QRect::right() and bottom() are the last pixel inside,
// so edge sums below add 1: on an area 1920 wide from x 0, right() is 1919 and a 280 wide window
// at the right edge starts at 1919 + 1 - 280 = 1640.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The month on display as "yyyy-MM", taken from the grid's own date, so it follows navigation
// whether or not a day is selected.
QString ShownMonth(TFrm_ToolBar& window) { return MonthKey(DateOf(Inside(window).DateGrid()->Date)); }

// The selected day as "yyyy-MM-dd", or a null string when the month has no selection. SelectIndex
// is then negative and must not be used as an index.
QString SelectedDay(TFrm_ToolBar& window)
{
    const TAbmCellList& cells = Inside(window).DateGrid()->Cells;
    return cells.SelectIndex < 0 ? QString() : DayKey(DateOf(cells.Items.GetItem(cells.SelectIndex).Date));
}

// The centre of a day's cell, in the calendar's coordinates.
QPoint CellCentre(TFrm_ToolBar& window, int day)
{
    // The list holds the month's days in order from index 0, so day 20 is item 19. The day must
    // exist in the month on display.
    const TRectF r = Inside(window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
    return QPoint(qRound((r.Left + r.Right) / 2), qRound((r.Top + r.Bottom) / 2));
}

class MainWindowTest : public TMainWindowFixture {};

TEST_F(MainWindowTest, FirstStartStandsAtTheRightEdgeWithDefaults)
{
    // No setting but the holiday source is written beforehand, so the values checked below are the
    // program's defaults.
    TFrm_ToolBar& window = Start();
    EXPECT_EQ(window.objectName(), QStringLiteral("Frm_ToolBar"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.width(), 280);
    EXPECT_EQ(window.height(), Screen().height() - 100);
    EXPECT_EQ(window.pos(), QPoint(Screen().right() + 1 - 280, Screen().top()));
    // The calendar sits 3 pixels in from the window's left, top and right: 3 + 274 + 3 = 280. Its
    // bottom is at 3 + 247 = 250.
    EXPECT_EQ(Inside(window).R_ToolBar->geometry(), QRect(3, 3, 274, 247));
    EXPECT_TRUE(Inside(window).R_Memo->isHidden());
    EXPECT_TRUE(Inside(window).R_Box->isHidden());
    // The hidden panels and the menu are built when first used, not at start-up.
    EXPECT_TRUE(Inside(window).R_Memo->findChildren<QWidget*>().isEmpty());
    // An empty child list shows that hiding isn't enough here: widgets created early and merely
    // hidden would fail.
    EXPECT_TRUE(Inside(window).R_Box->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(window.findChildren<QMenu*>().isEmpty());
    EXPECT_DOUBLE_EQ(Inside(window).R_ToolBar->Opacity(), 0.2);
    // The buttons run opposite to the calendar: 1 - 0.2 = 0.8. The tolerance allows for rounding
    // in the effect's stored value.
    EXPECT_NEAR(ButtonOpacity(*Inside(window).Btn_Pre), 0.8, 1e-6);

    const TDateGrid& grid = *Inside(window).DateGrid();
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-12"));
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2019-12-15"));
    // Colours are alpha, red, green, blue from the high byte down, so this is opaque red. The
    // alpha byte stays FF because the transparency is kept apart, in the tmd values below.
    EXPECT_EQ(grid.NLColor, 0xFFFF0000u);
    EXPECT_EQ(grid.XQColor, 0xFFFF0000u);
    EXPECT_EQ(grid.YFColor, 0xFF808080u);
    EXPECT_EQ(grid.GLColor, 0xFF000000u);
    EXPECT_FLOAT_EQ(grid.XQtmd, 0.6f);
    EXPECT_FLOAT_EQ(grid.YFtmd, 0.3f);
    EXPECT_FLOAT_EQ(grid.NLtmd, 0.6f);
    EXPECT_EQ(grid.BackFile, QString());
    // The cells take their measure from a 280 x 250 surface: 34 x 35, day columns from x 18.
    const TRectF first = grid.Cells.Items.GetItem(0).Rect; // 2019-12-01 is a Sunday
    // A Sunday in a week that starts on Sunday falls in column 0, and the first week is row 1:
    // left 18 + 34 * 0 = 18, top 1 + 35 * 1 = 36. Adding 34 and 35 gives the right and bottom
    // edges. The row above, y 1 to 36, belongs to the weekday header.
    EXPECT_FLOAT_EQ(first.Left, 18);
    EXPECT_FLOAT_EQ(first.Right, 52);
    EXPECT_FLOAT_EQ(first.Top, 36);
    EXPECT_FLOAT_EQ(first.Bottom, 71);

    EXPECT_FALSE(Inside(window).R_Box->Controls().Chk_Top->isChecked());
    EXPECT_FALSE(Inside(window).R_Box->Controls().Chk_Weather->isChecked());
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
    EXPECT_TRUE(Inside(window).Reminders->Timer_Msg().isActive());
    EXPECT_EQ(Inside(window).Reminders->Timer_Msg().interval(), 6000);
    EXPECT_EQ(Ini("Main", "TOPMOST"), QString()); // nothing written at start but what the boxes write
}

TEST_F(MainWindowTest, TopMostCountsInAnyCaseWithBlanks)
{
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {" true ", true}, {"TRUE", true}, {"False", false}, {"yes", false}, {"", false}};
    for (const auto& [text, topMost] : cases) {
        // Has to be set again on each pass, since the window of the pass before may have written
        // its own value back.
        SetIni("Main", "TOPMOST", text);
        TFrm_ToolBar& window = Start();
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), topMost) << text;
        EXPECT_EQ(Inside(window).R_Box->Controls().Chk_Top->isChecked(), topMost) << text;
        if (topMost) {
            // Whatever spelling was read, such as " true " or "TRUE", the file ends up with the
            // one form "True".
            EXPECT_EQ(Ini("Main", "TOPMOST"), QStringLiteral("True")); // the box writes it back
        }
        // Start() builds the new window before the old one is released, so without this two
        // windows would exist at once on the same file. The reference taken above is dead from
        // here on.
        Quit();
    }
}

// Blanks around the value are ignored as for TOPMOST, but here the case counts: "true" and "TRUE"
// leave the weather off.
TEST_F(MainWindowTest, WeatherIsOnOnlyForTrue)
{
    const std::pair<const char*, bool> cases[] = {{"True", true}, {" True ", true}, {"true", false}, {"TRUE", false}};
    for (const auto& [text, on] : cases) {
        SetIni("Main", "Weather", text);
        TFrm_ToolBar& window = Start();
        EXPECT_EQ(Inside(window).R_Box->Controls().Chk_Weather->isChecked(), on) << text;
        EXPECT_EQ(Inside(window).Weather->Timer_Weather().isActive(), on) << text;
        if (on) {
            // The timer starts with a short one second wait, so the first request follows soon
            // after the window opens; the long interval is set only afterwards.
            EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), 1000);
        }
        Quit();
    }
}

// Tells three outcomes apart: text that can't be parsed gives the default, a number out of range
// is brought to the nearest limit, and a known colour name is accepted.
TEST_F(MainWindowTest, SettingsThatCannotBeReadTakeTheirDefaults)
{
    SetIni("Main", "FormLeft", "left");
    // Digits followed by other text don't count as a number: "12px" gives the default top, not 12.
    SetIni("Main", "FormTop", "12px");
    SetIni("Color", "NL", "Reddish");
    SetIni("Color", "GL", "claBlue");
    SetIni("TMD", "TMD", "lots");
    SetIni("TMD", "NLTMD", "10");
    TFrm_ToolBar& window = Start();
    EXPECT_EQ(window.pos(), QPoint(Screen().right() + 1 - 280, Screen().top()));
    EXPECT_EQ(Inside(window).DateGrid()->NLColor, 0xFFFF0000u);
    // "claBlue" is a name the reader knows, so GL takes opaque blue instead of its default black.
    // This also shows that the bad NL value beside it doesn't spoil its neighbour.
    EXPECT_EQ(Inside(window).DateGrid()->GLColor, 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(Inside(window).R_ToolBar->Opacity(), 0.2);
    // "10" is a valid number but too large for an opacity, so it ends at the upper limit 1.0 and
    // not at the default 0.6.
    EXPECT_FLOAT_EQ(Inside(window).DateGrid()->NLtmd, 1.0f);
}

TEST_F(MainWindowTest, ThePositionWrittenAtCloseIsWhereTheNextStartOpens)
{
    // The move alone stores nothing that is checked here; the two keys are read after Quit(),
    // whose close handler writes them. The point must lie on the screen, or the next start would
    // shift it.
    Start().move(100, 200);
    Quit();
    EXPECT_EQ(Ini("Main", "FormLeft"), QStringLiteral("100"));
    EXPECT_EQ(Ini("Main", "FormTop"), QStringLiteral("200"));
    EXPECT_EQ(Start().pos(), QPoint(100, 200));
}

TEST_F(MainWindowTest, APositionOffEveryScreenIsBroughtBackOnIt)
{
    // The vertical limit keeps the 250 pixels of the calendar on the screen, not the whole window,
    // which is much taller. With a free area of 1920 x 1080 at the origin, the first case lands at
    // (1640, 830). The last case uses the ends of the int range, where adding a width or height
    // before comparing would overflow.
    const struct {
        const char* Left;
        const char* Top;
        QPoint Expected;
    } cases[] = {
        {"100000", "100000", {Screen().right() + 1 - 280, Screen().bottom() + 1 - 250}},
        {"-100000", "-100000", Screen().topLeft()},
        {"-2147483648", "2147483647", {Screen().left(), Screen().bottom() + 1 - 250}},
    };
    for (const auto& c : cases) {
        SetIni("Main", "FormLeft", c.Left);
        SetIni("Main", "FormTop", c.Top);
        EXPECT_EQ(Start().pos(), c.Expected) << c.Left << "," << c.Top;
        Quit();
    }
}

TEST_F(MainWindowTest, ClosingStopsTheTimersAndFreesTheGrid)
{
    SetIni("Main", "Weather", "True");
    TFrm_ToolBar& window = Start();
    // Must come before the assertions below: the holiday timer isn't started by opening the
    // window, only by painting it.
    Inside(window).R_ToolBar->grab(); // the first paint starts the holiday check
    ASSERT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
    ASSERT_TRUE(Inside(window).Reminders->Timer_Msg().isActive());
    ASSERT_TRUE(Inside(window).Holidays->Timer_Holiday().isActive());
    bool closed = false;
    QObject::connect(&window, &TFrm_ToolBar::Closed, [&closed] { closed = true; });
    // The handler is called directly instead of Quit(), which would also destroy the window, and
    // the feeds and timers inside it must still be there to be examined.
    Inside(window).Menu_CloseClick();
    EXPECT_TRUE(closed);
    // The grid is gone while the window still exists, so code that can run after the close has to
    // cope with a null DateGrid().
    EXPECT_EQ(Inside(window).DateGrid(), nullptr);
    EXPECT_FALSE(Inside(window).Weather->Timer_Weather().isActive());
    EXPECT_FALSE(Inside(window).Reminders->Timer_Msg().isActive());
    EXPECT_FALSE(Inside(window).Holidays->Timer_Holiday().isActive());
    Inside(window).R_ToolBar->grab(); // painting after the close draws no month and does not crash
}

// The background picture fills the calendar up to its edges but leaves its rounded corners see-through.
TEST_F(MainWindowTest, BackgroundKeepsTheRoundedCorners)
{
    // RGB32 has no alpha channel, so a transparent corner in the result can only come from the
    // calendar's clipping, not from the picture.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    ASSERT_TRUE(picture.save(Dir.File(QStringLiteral("back.png"))));
    SetIni("Main", "BackFile", Dir.File(QStringLiteral("back.png")));
    SetIni("TMD", "TMD", "0"); // no fill of its own under the picture
    TFrm_ToolBar& window = Start();
    const QImage image = Inside(window).R_ToolBar->grab().toImage();
    // Taken from the grabbed image and not from the widget, because on a scaled display the image
    // has more pixels than the widget has units.
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // Just inside the rounding (radius 8) and along the edges the picture is there.
        const QPoint inward(corner.x() == 0 ? 3 : right - 3, corner.y() == 0 ? 3 : bottom - 3);
        // For the top left corner, the arc of radius 8 is centred on (8, 8). The point (3, 3) is
        // about 7.1 away and so inside, while (0, 0) is about 11.3 away and outside.
        EXPECT_EQ(image.pixelColor(inward), QColor(0, 160, 0)) << inward.x() << "," << inward.y();
        // Halfway down the outermost left or right column, far from the rounding: a gap or border
        // beside the picture would show here.
        const QPoint edge(corner.x() == 0 ? 0 : right, image.height() / 2);
        EXPECT_EQ(image.pixelColor(edge), QColor(0, 160, 0)) << edge.x() << "," << edge.y();
    }
}

TEST_F(MainWindowTest, MonthButtonsStepAcrossTheYear)
{
    TFrm_ToolBar& window = Start();
    QTest::mouseClick(Inside(window).Btn_Next, Qt::LeftButton);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2020-01"));
    // Today isn't in January 2020, so nothing is selected. Going back to December selects the 15th
    // again without a click.
    EXPECT_EQ(Inside(window).DateGrid()->Cells.SelectIndex, -1);
    QTest::mouseClick(Inside(window).Btn_Pre, Qt::LeftButton);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-12"));
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2019-12-15"));
}

TEST_F(MainWindowTest, NavigationHasNoBounds)
{
    TFrm_ToolBar& window = Start();
    // February 1900 is only the starting point; the step under test is the one back to January,
    // and likewise from December 2050 to January 2051.
    Inside(window).RefreshMonth(EncodeDate(QDate(1900, 2, 1)));
    Inside(window).Btn_PreClick();
    EXPECT_EQ(ShownMonth(window), QStringLiteral("1900-01"));
    EXPECT_EQ(Inside(window).DateGrid()->Cells.Count(), 31);
    Inside(window).RefreshMonth(EncodeDate(QDate(2050, 12, 1)));
    Inside(window).Btn_NextClick();
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2051-01"));
    // Painting draws the cells of January 2051, so trouble that shows only while drawing would
    // come up here and not just in the month arithmetic.
    Inside(window).R_ToolBar->grab();
}

TEST_F(MainWindowTest, DoubleClickReturnsToToday)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Btn_NextClick();
    Inside(window).Btn_NextClick();
    // The point is in the weekday header, above the first days at y 36, so the presses that make
    // up the double click don't hit a day. Starting from February 2020 shows that it jumps home
    // and doesn't just step back one month.
    QTest::mouseDClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-12"));
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2019-12-15"));
}

TEST_F(MainWindowTest, CurrentMonthShownAnewFetchesTheWeatherAgain)
{
    SetIni("Main", "Weather", "True");
    // Nothing listens on a closed port, so the request fails at once on this machine and no
    // outside weather service is reached.
    SetIni("Main", "WeatherHost", QStringLiteral("127.0.0.1:%1").arg(test::ClosedPort()));
    TFrm_ToolBar& window = Start();
    // Runs the timer's handler by hand instead of waiting out the first second. The interval must
    // be the long one before the navigation, or the 1000 checked at the end would prove nothing.
    Inside(window).Weather->Timer_WeatherTimer(); // the first request: the next in three hours
    Inside(window).Btn_NextClick();
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), TWeatherFeed::RefreshInterval); // another month
    Inside(window).Btn_PreClick();
    // Coming back to the month that holds today shortens the wait to one second again, whereas
    // showing another month left it alone.
    EXPECT_EQ(Inside(window).Weather->Timer_Weather().interval(), 1000);
    EXPECT_TRUE(Inside(window).Weather->Timer_Weather().isActive());
}

TEST_F(MainWindowTest, PressOnADaySelectsItAndTitlesThePanel)
{
    TFrm_ToolBar& window = Start();
    TAbmCellList& cells = Inside(window).DateGrid()->Cells;
    cells.SetWeather(19, QStringLiteral("晴"));                // 2019-12-20
    cells.SetCaption(21, QStringLiteral("冬至"));              // 2019-12-22
    cells.SetWeather(21, QStringLiteral("多云"));

    // The title is date, caption and weather joined by blanks. Without a caption both blanks stay,
    // giving two before the weather on the 20th; with neither part, the blanks at the end are
    // dropped, as on the 3rd.
    const struct {
        int Day;
        QString Title;
    } cases[] = {
        {20, QStringLiteral("2019-12-20  晴")},
        {22, QStringLiteral("2019-12-22 冬至 多云")},
        {3, QStringLiteral("2019-12-03")},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, CellCentre(window, c.Day));
        EXPECT_EQ(SelectedDay(window), DayKey(QDate(2019, 12, c.Day)));
        EXPECT_EQ(Inside(window).R_Memo->Txt_Title->text(), c.Title);
        EXPECT_TRUE(Inside(window).R_Memo->isVisible());
    }
    EXPECT_EQ(Inside(window).R_Memo->y(), 3 + 247 + 3); // directly under the calendar
}

TEST_F(MainWindowTest, PressOutsideEveryCellChangesNothingButRepaints)
{
    TFrm_ToolBar& window = Start();
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, CellCentre(window, 20));
    const QString title = Inside(window).R_Memo->Txt_Title->text();
    // Lets the repaints caused by the first press finish before counting starts; otherwise they
    // could be taken for the effect of the second press.
    QTest::qWait(50);

    test::TPaintCounter paints(*Inside(window).R_ToolBar);
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, QPoint(100, 10)); // the weekday header

    EXPECT_GT(paints.Settle(), 0);
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2019-12-20"));
    EXPECT_EQ(Inside(window).R_Memo->Txt_Title->text(), title);
}

// Off by default; with the setting the day's 宜 and 忌 stand in one line under the memo panel's title.
TEST_F(MainWindowTest, TheAlmanacLineFollowsItsSetting)
{
    for (const char* text : {"", "True"}) {
        SetIni("Main", "AlmanacLine", text);
        TFrm_ToolBar& window = Start();
        QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, CellCentre(window, 20));
        // An empty value counts as off, so the first pass covers the default and the second the
        // setting switched on.
        const bool on = *text != 0;
        // Switched off, the line is empty as well as hidden, so the text itself is checked apart
        // from the label's visibility below.
        EXPECT_EQ(Inside(window).R_Memo->AlmanacLine().toStdString(),
                  on ? "宜 祭祀 入殓 移柩 馀事勿取  忌 入宅 修造 动土 破土 安门 上梁" : "");
        EXPECT_EQ(Inside(window).R_Memo->Txt_Almanac->isVisible(), on) << text;
        Quit();
    }
}

TEST_F(MainWindowTest, WhileTheSettingsPanelShowsAPressOnlyMovesTheRing)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Menu_SetClick();
    // Selecting a day normally also fills and opens the memo panel. With the settings open only
    // the selection may change, or the memo panel would compete with them for the place under the
    // calendar.
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, CellCentre(window, 20));
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2019-12-20"));
    EXPECT_TRUE(Inside(window).R_Memo->isHidden());
    EXPECT_EQ(Inside(window).R_Memo->Title(), QStringLiteral("我的标题呀")); // no day was given to the panel
}

TEST_F(MainWindowTest, MonthButtonsNeverFadeOut)
{
    TFrm_ToolBar& window = Start();
    // The buttons get 1 minus the calendar's opacity, but not less than 0.2: at 0.9 the difference
    // would be 0.1 and is raised to 0.2, while at 0.2 it is 0.8 and stays.
    const std::pair<qreal, qreal> cases[] = {{0.9, 0.2}, {0.2, 0.8}, {1.0, 0.2}, {0.0, 1.0}};
    for (const auto& [calendar, buttons] : cases) {
        Inside(window).SetCalendarOpacity(calendar);
        EXPECT_NEAR(ButtonOpacity(*Inside(window).Btn_Pre), buttons, 1e-9) << calendar;
        EXPECT_NEAR(ButtonOpacity(*Inside(window).Btn_Next), buttons, 1e-9) << calendar;
    }
}

// The month buttons at the calendar's sides and the notes button inside it, none of them on a day:
// in the months whose days reach the last column of the fifth and sixth week rows (31 October,
// 29 August, 31 January 2026), with the week from Sunday and from Monday, where today's ring runs along
// the edge of a last-column cell.
TEST_F(MainWindowTest, ButtonsStandAtTheCalendarsSidesAndOnNoDay)
{
    TFrm_ToolBar& window = Start();
    // Both buttons fit exactly beside the days. In window coordinates the day columns begin at 3 +
    // 18 = 21, where this button ends, and finish at 3 + 18 + 7 * 34 = 259, where the next one
    // begins.
    EXPECT_EQ(Inside(window).Btn_Pre->geometry(), QRect(3, 98, 18, 60));
    EXPECT_EQ(Inside(window).Btn_Next->geometry(), QRect(259, 98, 18, 60));
    const QRect calendar = Inside(window).R_ToolBar->geometry();
    for (QToolButton* button : {Inside(window).Btn_Pre, Inside(window).Btn_Next, Inside(window).Btn_Now})
        EXPECT_TRUE(calendar.contains(button->geometry())) << button->objectName().toStdString();
    for (const int firstDay : {0, 1}) {
        Inside(window).DateGrid()->SetFirstDay(firstDay);
        // March 2026 begins on a Sunday. With Monday first, its 1st falls in the last column and
        // the month needs 6 + 31 = 37 places, so it runs into a sixth row after the 35 places of
        // five rows.
        for (const QDate& month : {QDate(2026, 10, 1), QDate(2026, 8, 1), QDate(2026, 1, 1), QDate(2026, 3, 1)}) {
            Inside(window).RefreshMonth(EncodeDate(month));
            for (const AbmCell& cell : Inside(window).DateGrid()->Cells.Items) {
                // Cells are measured from the calendar's corner but the buttons from the window's,
                // so the cell is moved by the calendar's position before comparing.
                const QRectF day = QRectF(QPointF(cell.Rect.Left, cell.Rect.Top), QPointF(cell.Rect.Right, cell.Rect.Bottom))
                                       .translated(calendar.topLeft());
                // QRectF::intersects is false for rectangles that only share an edge, so a button
                // that ends exactly where a column begins still passes.
                for (QToolButton* button : {Inside(window).Btn_Pre, Inside(window).Btn_Next, Inside(window).Btn_Now})
                    EXPECT_FALSE(day.intersects(QRectF(button->geometry())))
                        << button->objectName().toStdString() << " on " << DayKey(DateOf(cell.Date)).toStdString()
                        << (firstDay == 1 ? ", Monday first" : "");
            }
        }
    }
}

TEST_F(MainWindowTest, MenuHoldsItsSevenEntries)
{
    TFrm_ToolBar& window = Start();
    QStringList texts;
    // Separators have no text of their own and are listed as "-", so the comparison covers their
    // place in the order too; the seven entries include this one.
    for (const QAction* action : Inside(window).PopupMenu1()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"设置节日", "系统设置", "版本升级", "关于", "导出日历…", "-", "退出"}));
    // The pictures are drawn when the menu is first about to show, not at start-up.
    EXPECT_TRUE(Inside(window).Menu_JR->icon().isNull());
    // Sending the signal by hand runs the icon drawing without opening the menu on the screen.
    emit Inside(window).PopupMenu1()->aboutToShow();
    EXPECT_FALSE(Inside(window).Menu_JR->icon().isNull());
    EXPECT_FALSE(Inside(window).Menu_Set->icon().isNull());
    EXPECT_FALSE(Inside(window).Menu_Close->icon().isNull());
}

TEST_F(MainWindowTest, DayTooltipDescribesTheDayUnderThePointer)
{
    // Two user festivals on one day, one of them with markup that must stay text.
    for (const char* name : {"<b>团圆</b>", "家宴"})
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into JR_Table (F_Name,F_Date,F_Type) values (?,'12-22',0)"),
                             {QString::fromUtf8(name)}));
    TFrm_ToolBar& window = Start();
    Inside(window).DateGrid()->Cells.SetWeather(21, QStringLiteral("多云"));

    const QString text = Inside(window).DayTooltipAt(CellCentre(window, 22));
    // The tags are looked for as typed: a tooltip that dropped or interpreted them would lose the
    // festival's real name. Both festivals must appear beside the day's own caption, so one
    // doesn't replace the other.
    for (const char* line : {"2019年12月22日 周日", "冬至", "<b>团圆</b>", "家宴", "多云"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << " in " << text.toStdString();
    EXPECT_TRUE(Inside(window).DayTooltipAt(QPoint(1, 1)).isEmpty()); // the corner holds no day
}

TEST_F(MainWindowTest, ExportWritesTheMemosToACalendarFile)
{
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table (F_Memo,F_Date) values (?,'2019-12-20')"),
                         {QStringLiteral("年终聚餐\r\n带礼物")}));
    // A date of the right shape that no calendar has. The export has to skip this memo and report
    // it, and still succeed for the other one.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table (F_Memo,F_Date) values (?,'2019-12-32')"),
                         {QStringLiteral("没有这一天")}));
    TFrm_ToolBar& window = Start();
    const QString path = Dir.File(QStringLiteral("out.ics"));
    // Has to exist before the export, which reports its result in a message box that nobody is
    // there to close.
    test::TMessageBoxCatcher boxes;
    ASSERT_TRUE(Inside(window).ExportCalendarTo(path));
    const QString ics = QString::fromUtf8(Dir.Read(QStringLiteral("out.ics")));
    EXPECT_TRUE(ics.startsWith(QStringLiteral("BEGIN:VCALENDAR")));
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:年终聚餐")));
    // VALUE=DATE marks a whole-day entry in the iCalendar format: the date stands without time or
    // time zone, so it can't slip to a neighbouring day elsewhere.
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTART;VALUE=DATE:20191220")));
    // The result says where the file is and counts the memo it could not write.
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_EQ(boxes.TextFormat, Qt::PlainText);
    const QStringList lines = boxes.Texts[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << boxes.Texts[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("日历已导出到 ") + path);
    EXPECT_EQ(lines[1], QStringLiteral("未导出：1 条记事（2019-12-32），没有可写出的日子或内容")) << lines[1].toStdString();

    // A failed export names the file it could not write, and why.
    const QString nowhere = Dir.File(QStringLiteral("missing/out.ics"));
    // The folder "missing" doesn't exist, so the file can't be created. The catcher keeps the text
    // of the earlier success, which is why the failure is the second entry.
    EXPECT_FALSE(Inside(window).ExportCalendarTo(nowhere));
    ASSERT_EQ(boxes.Texts.size(), 2);
    EXPECT_TRUE(boxes.Texts[1].startsWith(QStringLiteral("导出失败：") + nowhere)) << boxes.Texts[1].toStdString();
}

TEST_F(MainWindowTest, AboutBoxShowsTheProductFacts)
{
    TFrm_ToolBar& window = Start();
    test::TMessageBoxCatcher boxes;
    Inside(window).MenuItem3Click();
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_EQ(boxes.TextFormat, Qt::PlainText);
    const QStringList lines = boxes.Texts[0].split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    // The blank after the version is part of the expected text.
    EXPECT_EQ(lines[0], QStringLiteral("名称：Almanova ") + QString::fromLatin1(product::Version) + u' ');
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("公司：")));
    EXPECT_EQ(lines[2], QString::fromLatin1(product::VendorPage));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("QQ：")));
}

TEST_F(MainWindowTest, VendorPageOpensInTheBrowser)
{
    test::TUrlRecorder browser;
    // The handler is registered for the whole application and finds "Open" by name, so that method
    // must stay invokable through Qt's meta-object system. It catches only https addresses, so the
    // vendor page has to be one.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    Inside(Start()).MenuItem2Click();
    // Must happen before the recorder goes out of scope, or later tests would leave Qt with a
    // handler whose object is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(browser.Opened, QUrl(QString::fromLatin1(product::VendorPage)));
}

// Counts only visible windows, because a closed one can remain in the application's list until its
// deletion has been carried out.
int OpenWindows(const QString& name)
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName() == name && widget->isVisible();
    return count;
}

TEST_F(MainWindowTest, MenuAndNotebookButtonOpenTheirWindowsOnce)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Menu_JR->trigger();
    Inside(window).Menu_JR->trigger();
    EXPECT_EQ(OpenWindows(QStringLiteral("Frm_Set")), 1);
    QTest::mouseClick(Inside(window).Btn_Now, Qt::LeftButton);
    QTest::mouseClick(Inside(window).Btn_Now, Qt::LeftButton);
    EXPECT_EQ(OpenWindows(QStringLiteral("Frm_Box")), 1);
    // These are windows of their own, apart from the main window, and would otherwise stay open
    // into the next test. topLevelWidgets() returns a copy of the list, so closing while looping
    // over it is fine.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Frm_Set") || widget->objectName() == QStringLiteral("Frm_Box"))
            widget->close();
    }
    // Deletions put off with deleteLater() wait for an event loop, and none is running here, so
    // they are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A festival added, renamed or deleted in the dialog shows on the month at once, without a change of month.
TEST_F(MainWindowTest, AFestivalChangedInTheDialogShowsOnTheMonthAtOnce)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Menu_JR->trigger();
    // A QPointer turns null when the dialog is deleted, so it can't be left pointing at a dead
    // object once the dialog closes at the end.
    QPointer<TFrm_Set> dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<TFrm_Set*>(widget); found && found->isVisible())
            dialog = found;
    }
    ASSERT_TRUE(dialog);
    // Looks the cell up anew on each call, so it sees the month's current content even if the
    // cells have been rebuilt after a change.
    const auto caption = [&window] { return Inside(window).DateGrid()->Cells.Items.GetItem(14).Caption; }; // 2019-12-15, today
    // The same steps serve adding, renaming and deleting: choose the action, enter the name,
    // confirm. The field is cleared first so that the new name replaces the old one and isn't
    // added to it.
    const auto confirm = [&dialog](QPushButton* action, const QString& name) {
        QTest::mouseClick(action, Qt::LeftButton);
        dialog->Edt_Name->clear();
        test::CommitText(dialog->Edt_Name, name);
        QTest::mouseClick(dialog->Btn_Yes, Qt::LeftButton);
    };
    test::TPaintCounter paints(*Inside(window).R_ToolBar);
    // Lets paints still due from opening the window and the dialog run out before the festival is
    // changed.
    paints.Settle();

    confirm(dialog->Btn_Add, QStringLiteral("结婚纪念日")); // on the date field's first date, today
    EXPECT_EQ(caption(), QStringLiteral("结婚纪念日"));
    EXPECT_GT(paints.Settle(), 0);

    QListWidget* list = dialog->LV_Data;
    ASSERT_EQ(list->count(), 1);
    // Renaming and deleting work on the selected row, so one has to be picked first. The click
    // goes to the viewport because that is the widget which receives a list's mouse events and
    // whose coordinates visualItemRect() uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    confirm(dialog->Btn_Edit, QStringLiteral("纪念日"));
    EXPECT_EQ(caption(), QStringLiteral("纪念日"));

    confirm(dialog->Btn_Del, QStringLiteral("纪念日"));
    // With its only festival removed, the cell must be empty again and not keep the last caption.
    EXPECT_TRUE(caption().isEmpty());
    EXPECT_GT(paints.Settle(), 0);
    ASSERT_TRUE(test::CloseAndWaitForDeletion(dialog));
}

} // namespace
} // namespace almanova
