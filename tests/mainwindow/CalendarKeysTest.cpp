/*
 * Checks that the calendar and its panels can be worked from the keyboard, and that the wheel
 * turns the months. KeyTarget, the plain function from key and date to new date, is tested by
 * itself first. The other tests start the window, send keys or wheel events straight to a widget,
 * and read the result from the grid's cells, from the panels' visibility or from grabbed pictures.
 * Panels are given time to hide, so their closing is waited for and not checked at once.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/DateFormat.h"
#include "mainwindow/CalendarKeys.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/CaptionSlider.h"
#include "mainwindow/ColorComboBox.h"
#include "mainwindow/SettingsPanel.h"
#include "monthview/DateGrid.h"
#include "platform/Shape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QMenu>
#include <QWheelEvent>

namespace almanova {
namespace {

using test::TMainWindowFixture;

QString ShownMonth(TFrm_ToolBar& window) { return MonthKey(DateOf(Inside(window).DateGrid()->Date)); }

// An empty string stands for no selection, which the grid marks with a negative index.
QString SelectedDay(TFrm_ToolBar& window)
{
    const TAbmCellList& cells = Inside(window).DateGrid()->Cells;
    return cells.SelectIndex < 0 ? QString() : DayKey(DateOf(cells.Items.GetItem(cells.SelectIndex).Date));
}

// The grid's items hold the shown month's days from index 0, so day must lie in that month. The
// floating-point cell is rounded to whole pixels for grab().
QRect CellArea(TFrm_ToolBar& window, int day)
{
    const TRectF r = Inside(window).DateGrid()->Cells.Items.GetItem(day - 1).Rect;
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).toRect();
}

// Sends a wheel event at the widget's centre and returns once it is handled. The delta is in Qt's
// eighths of a degree, 120 for a notch of a common mouse wheel; a negative one turns the wheel
// towards the user.
void Wheel(QWidget& widget, int delta)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST(KeyTarget, MovesByDayWeekMonthAndYear)
{
    // Where the target month is shorter, the day is cut to its last: 31 January 2020 and a month
    // gives 29 February, and from there a year gives 28 February 2021. Home ignores the starting
    // day, and a key that moves nothing gives nullopt, which differs from a date that stays the
    // same.
    const QDate today(2026, 12, 20);
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QDate From;
        std::optional<QDate> To;
    } cases[] = {
        {Qt::Key_Left, {}, QDate(2026, 12, 1), QDate(2026, 11, 30)},
        {Qt::Key_Right, {}, QDate(2026, 12, 31), QDate(2027, 1, 1)},
        {Qt::Key_Up, {}, QDate(2026, 12, 3), QDate(2026, 11, 26)},
        {Qt::Key_Down, {}, QDate(2026, 12, 29), QDate(2027, 1, 5)},
        {Qt::Key_PageDown, {}, QDate(2020, 1, 31), QDate(2020, 2, 29)},
        {Qt::Key_PageUp, {}, QDate(2026, 1, 15), QDate(2025, 12, 15)},
        {Qt::Key_PageDown, Qt::ShiftModifier, QDate(2020, 2, 29), QDate(2021, 2, 28)},
        {Qt::Key_PageUp, Qt::ShiftModifier, QDate(2026, 12, 6), QDate(2025, 12, 6)},
        {Qt::Key_Home, {}, QDate(1901, 3, 4), today},
        {Qt::Key_A, {}, QDate(2026, 12, 6), std::nullopt},
        {Qt::Key_Tab, {}, QDate(2026, 12, 6), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyTarget(c.Key, c.Modifiers, c.From, today), c.To) << c.Key << " from " << c.From.toString(Qt::ISODate).toStdString();
}

class CalendarKeysTest : public TMainWindowFixture {};

TEST_F(CalendarKeysTest, TheCalendarTakesTheFocusOnlyWhenClicked)
{
    TFrm_ToolBar& window = Start();
    // ClickFocus keeps the calendar out of the Tab order, and no other widget may hold the focus
    // after the start either.
    EXPECT_EQ(Inside(window).R_ToolBar->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(Inside(window).R_ToolBar->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(CalendarKeysTest, ArrowsAndPagesMoveTheSelectionAcrossMonths)
{
    TFrm_ToolBar& window = Start(); // today 2019-12-15
    QWidget& calendar = *Inside(window).R_ToolBar;
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Day;
    } steps[] = {
        {Qt::Key_Right, {}, QStringLiteral("2019-12-16")},
        {Qt::Key_Down, {}, QStringLiteral("2019-12-23")},
        {Qt::Key_Down, {}, QStringLiteral("2019-12-30")},
        {Qt::Key_Down, {}, QStringLiteral("2020-01-06")}, // over the month's edge
        {Qt::Key_Left, {}, QStringLiteral("2020-01-05")},
        {Qt::Key_PageDown, Qt::ShiftModifier, QStringLiteral("2021-01-05")},
        {Qt::Key_PageUp, {}, QStringLiteral("2020-12-05")},
        {Qt::Key_Home, {}, QStringLiteral("2019-12-15")},
    };
    // The steps build on each other, each starting from the day the one before selected. The shown
    // month has to follow the selection, which the first seven characters of the day, "2020-01" of
    // "2020-01-06", check.
    for (const auto& step : steps) {
        QTest::keyClick(&calendar, static_cast<Qt::Key>(step.Key), step.Modifiers);
        EXPECT_EQ(SelectedDay(window), step.Day);
        EXPECT_EQ(ShownMonth(window), step.Day.left(7));
    }
    EXPECT_TRUE(Inside(window).R_Memo->isHidden()); // moving never opens the memo
}

TEST_F(CalendarKeysTest, FromAMonthWithoutSelectionTheKeysStartAtItsFirstDay)
{
    TFrm_ToolBar& window = Start();
    Inside(window).Btn_NextClick();
    // Turning the page selects nothing. The first key then counts from 1 January and still moves,
    // so Right lands on the 2nd, not the 1st.
    ASSERT_EQ(Inside(window).DateGrid()->Cells.SelectIndex, -1);
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Right);
    EXPECT_EQ(SelectedDay(window), QStringLiteral("2020-01-02"));
}

TEST_F(CalendarKeysTest, EnterOpensTheDaysMemoAndEscapeClosesThePanel)
{
    TFrm_ToolBar& window = Start();
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Left);
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Return);
    ASSERT_TRUE(Inside(window).R_Memo->isVisible());
    EXPECT_TRUE(Inside(window).R_Memo->Txt_Title->text().startsWith(QStringLiteral("2019-12-14")));
    // The key goes to the calendar, not to the panel, so Escape has to close an open panel from
    // there as well.
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Inside(window).R_Memo->isHidden(); }));

    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Space);
    EXPECT_TRUE(Inside(window).R_Memo->isVisible());

    Inside(window).Menu_SetClick();
    ASSERT_TRUE(Inside(window).R_Box->isVisible());
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Inside(window).R_Box->isHidden(); }));
}

// The context menu by keyboard, and each of its entries reached with the arrows from the top.
TEST_F(CalendarKeysTest, TheMenuKeyOpensTheContextMenu)
{
    TFrm_ToolBar& window = Start();
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}, std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(Inside(window).R_ToolBar, key, modifiers);
        QMenu* menu = Inside(window).PopupMenu1();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QStringList reached;
        // One press for each of the six entries. A fresh menu has no active entry, so the first
        // Down reaches the top one; the joined texts check the order too.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction())
                reached << menu->activeAction()->text();
        }
        EXPECT_EQ(reached.join(u','), QStringLiteral("设置节日,系统设置,版本升级,关于,导出日历…,退出"));
        // Closed so that the second key has to open the menu itself and does not find it still
        // showing.
        menu->close();
    }
}

// The controls of a panel that Tab reaches, in the order it reaches them, from the first.
QList<QWidget*> TabChain(QWidget& panel, QWidget& first)
{
    QList<QWidget*> chain;
    QWidget* at = &first;
    do {
        // The focus chain is a ring through the whole window, so widgets outside the panel are
        // skipped, as are hidden, disabled and click-only ones. Visibility is judged relative to
        // the panel, whatever the state of the windows above it.
        if (panel.isAncestorOf(at) && at->isVisibleTo(&panel) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            chain << at;
        at = at->nextInFocusChain();
    } while (at != &first && chain.size() < 100);
    return chain;
}

TEST_F(CalendarKeysTest, ThePanelsAreWalkedByKeyboardAlone)
{
    TFrm_ToolBar& window = Start();
    TMemoPanel& memo = *Inside(window).R_Memo;
    QTest::keyClick(Inside(window).R_ToolBar, Qt::Key_Return);
    ASSERT_TRUE(memo.isVisible());
    EXPECT_EQ(TabChain(memo, *memo.Edt_Memo),
              (QList<QWidget*>{memo.Edt_Memo, memo.Btn_SaveMemo, memo.Btn_YearPlan, memo.Btn_Close}));
    // Otherwise Tab would type a tab character into the memo, and the keyboard could not leave the
    // editor.
    EXPECT_TRUE(memo.Edt_Memo->tabChangesFocus());
    QTest::keyClick(memo.Btn_YearPlan, Qt::Key_Space);
    EXPECT_EQ(memo.YearPlanMode(), QStringLiteral("ADD"));
    QTest::keyClick(memo.Edt_Memo, Qt::Key_Escape); // the editor leaves Escape to the panel
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo.isHidden(); }));

    Inside(window).Menu_SetClick();
    TSettingsPanel& box = *Inside(window).R_Box;
    const TSettingsPanel::TControls& c = box.Controls();
    const QList<QWidget*> chain = TabChain(box, *c.Btn_Save);
    // Only membership is checked here, not the order as for the memo panel.
    for (QWidget* control : std::initializer_list<QWidget*>{c.TB_TMD, c.TB_YF, c.TB_XQ, c.TB_NL, c.Cmb_XQ, c.Cmb_YF, c.Cmb_GL,
                                                            c.Cmb_NL, c.Edt_BackFile, c.SpeedButton1, c.Chk_Auto,
                                                            c.Chk_Weather, c.Chk_Top, c.Chk_Holidays, c.Chk_Monday})
        EXPECT_TRUE(chain.contains(control)) << control->objectName().toStdString();
    // Stands in for the file dialog, which would wait for a user; the path it returns has to
    // appear in the field.
    box.OpenDialog1 = [] { return QStringLiteral("/tmp/back.png"); };
    QTest::keyClick(c.Edt_BackFile, Qt::Key_Return); // the picture is chosen without the mouse
    EXPECT_EQ(c.Edt_BackFile->text(), QStringLiteral("/tmp/back.png"));
    QTest::keyClick(c.TB_NL, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isHidden(); }));
}

TEST_F(CalendarKeysTest, TheWheelStepsTheMonthANotchAtATime)
{
    TFrm_ToolBar& window = Start();
    Wheel(*Inside(window).R_ToolBar, -120);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2020-01"));
    // Two notches in one event turn two months back, from January 2020 to November 2019.
    Wheel(*Inside(window).R_ToolBar, 240);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-11"));
    // A fine wheel's small steps add up to one notch.
    Wheel(*Inside(window).R_ToolBar, -60);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-11"));
    Wheel(*Inside(window).R_ToolBar, -60);
    EXPECT_EQ(ShownMonth(window), QStringLiteral("2019-12"));
}

TEST_F(CalendarKeysTest, AFocusMarkShowsWhereTheKeyboardStands)
{
    TFrm_ToolBar& window = Start();
    QWidget& calendar = *Inside(window).R_ToolBar;
    const QRect cell = CellArea(window, 15);
    // Taken before the calendar has the focus. The 15th is today and selected in both pictures, so
    // the focus mark is what should tell them apart.
    const QImage before = calendar.grab(cell).toImage();
    window.activateWindow();
    calendar.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar.hasFocus(); }));
    const QImage focused = calendar.grab(cell).toImage();
    EXPECT_NE(focused, before);

    QTest::keyClick(&calendar, Qt::Key_Right); // the mark goes with the day
    // The 16th is grabbed with the focus and again without it. The selection stays on that day, so
    // a difference comes from the mark and not from the move.
    const QImage next = calendar.grab(CellArea(window, 16)).toImage();
    calendar.clearFocus();
    EXPECT_NE(next, calendar.grab(CellArea(window, 16)).toImage());
}

} // namespace
} // namespace almanova
