/*
 * Checks the picker that moves the calendar to a typed date, a chosen year and month, or today.
 * ParseGoTo is tried on its own against a table of texts; the other tests run the real window with
 * the fixture's time set to 20 December 2026. They open the picker, work its controls, let it go
 * away and then read the month and the selected day from the date grid, so what counts is where
 * the calendar ended up.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "core/DateFormat.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/MonthPicker.h"
#include "monthview/DateGrid.h"
#include "platform/Shape.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace almanova {
namespace {

TEST(ParseGoTo, ReadsADayOrAMonth)
{
    // The flag in TGoTo tells a month from a day: "2027-2" gives 1 February with true, "2027-2-6"
    // gives the 6th with false. Years run from 1900 to 2100, and 30 February is refused, not
    // rolled over into March.
    const struct {
        const char* Text;
        std::optional<TGoTo> To;
    } cases[] = {
        {"2027-02-06", TGoTo{QDate(2027, 2, 6), false}},
        {"2027-2-6", TGoTo{QDate(2027, 2, 6), false}},
        {" 2027/2/6 ", TGoTo{QDate(2027, 2, 6), false}},
        {"2027年2月6日", TGoTo{QDate(2027, 2, 6), false}},
        {"2027-2", TGoTo{QDate(2027, 2, 1), true}},
        {"2027-02", TGoTo{QDate(2027, 2, 1), true}},
        {"2027年2月", TGoTo{QDate(2027, 2, 1), true}},
        {"1900-1", TGoTo{QDate(1900, 1, 1), true}},
        {"2100-12-31", TGoTo{QDate(2100, 12, 31), false}},
        {"1899-12", std::nullopt},
        {"2101-1", std::nullopt},
        {"2027-13", std::nullopt},
        {"2027-2-30", std::nullopt},
        {"2027", std::nullopt},
        {"27-2-6", std::nullopt},
        {"2027-2-6x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGoTo(QString::fromUtf8(c.Text)), c.To) << c.Text;
}

class MonthPickerTest : public test::TMainWindowFixture {
protected:
    // Other tests lean on this day: the boxes must open at 2026 and December, and one month
    // further crosses into a new year.
    MonthPickerTest()
        : TMainWindowFixture(QDateTime(QDate(2026, 12, 20), QTime(10, 0)))
    {
    }
    QString ShownMonth() const { return MonthKey(DateOf(Inside(*Window).DateGrid()->Date)); }
    // A negative SelectIndex means that no day is selected; it gives an empty text and reads no
    // cell.
    QString SelectedDay() const
    {
        const TAbmCellList& cells = Inside(*Window).DateGrid()->Cells;
        return cells.SelectIndex < 0 ? QString() : DayKey(DateOf(cells.Items.GetItem(cells.SelectIndex).Date));
    }
    // Searched afresh on every call, so null means that no picker exists.
    TMonthPicker* Picker() const { return Window->findChild<TMonthPicker*>(); }
    // Ctrl+G on the calendar: the first action.
    TMonthPicker& OpenByKey()
    {
        QTest::keyClick(Inside(*Window).R_ToolBar, Qt::Key_G, Qt::ControlModifier);
        EXPECT_NE(Picker(), nullptr);
        return *Picker();
    }
    // A reference from OpenByKey must not be used after this call.
    void WaitClosed()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return Picker() == nullptr; })); // deletes itself
    }
};

// Three actions each: Ctrl+G, the date typed, Enter.
TEST_F(MonthPickerTest, AnyMonthIsThreeActionsAway)
{
    Start();
    for (const char* typed : {"2100-1", "1900-1"}) {
        TMonthPicker& picker = OpenByKey();
        EXPECT_EQ(picker.focusWidget(), picker.Edt_Date); // typing goes to the date at once
        QTest::keyClicks(picker.Edt_Date, QString::fromLatin1(typed));
        QTest::keyClick(picker.Edt_Date, Qt::Key_Return);
        WaitClosed();
        // The grid's month is zero-padded, so the typed "2100-1" is compared as "2100-01".
        EXPECT_EQ(ShownMonth(), QString::fromLatin1(typed).replace(QStringLiteral("-1"), QStringLiteral("-01")));
    }
}

TEST_F(MonthPickerTest, ATypedDaySelectsItATypedMonthOnlyShowsIt)
{
    Start();
    TMonthPicker& picker = OpenByKey();
    QTest::keyClicks(picker.Edt_Date, QStringLiteral("2027-02-06"));
    QTest::mouseClick(picker.Btn_Go, Qt::LeftButton);
    WaitClosed();
    EXPECT_EQ(SelectedDay(), QStringLiteral("2027-02-06"));

    TMonthPicker& again = OpenByKey();
    QTest::keyClicks(again.Edt_Date, QStringLiteral("2030-7"));
    QTest::mouseClick(again.Btn_Go, Qt::LeftButton);
    WaitClosed();
    EXPECT_EQ(ShownMonth(), QStringLiteral("2030-07"));
    // Going to a month leaves no day selected, not even the one chosen before.
    EXPECT_EQ(SelectedDay(), QString());
}

TEST_F(MonthPickerTest, AnUnreadableDateStaysToBeMended)
{
    Start();
    TMonthPicker& picker = OpenByKey();
    QTest::keyClicks(picker.Edt_Date, QStringLiteral("2101-1"));
    QTest::mouseClick(picker.Btn_Go, Qt::LeftButton);
    EXPECT_EQ(Picker(), &picker);
    EXPECT_EQ(ShownMonth(), QStringLiteral("2026-12"));
    // The refused text is selected whole, so the next typing replaces it.
    EXPECT_EQ(picker.Edt_Date->selectedText(), QStringLiteral("2101-1"));
}

TEST_F(MonthPickerTest, YearMonthAndTodayAndEscape)
{
    Start();
    TMonthPicker& picker = OpenByKey();
    EXPECT_EQ(picker.Edt_Year->value(), 2026);
    // The month list counts from 0: 11 is December, and the 2 set below is March.
    EXPECT_EQ(picker.Cmb_Month->currentIndex(), 11);
    EXPECT_EQ(picker.Edt_Year->minimum(), 1900);
    EXPECT_EQ(picker.Edt_Year->maximum(), 2100);
    picker.Edt_Year->setValue(2031);
    picker.Cmb_Month->setCurrentIndex(2);
    QTest::mouseClick(picker.Btn_Go, Qt::LeftButton);
    WaitClosed();
    EXPECT_EQ(ShownMonth(), QStringLiteral("2031-03"));

    QTest::mouseClick(OpenByKey().Btn_Today, Qt::LeftButton);
    WaitClosed();
    EXPECT_EQ(SelectedDay(), QStringLiteral("2026-12-20"));

    // Moving to January first tells a plain dismissal from a jump back to today's month.
    Inside(*Window).Btn_NextClick();
    TMonthPicker& dismissed = OpenByKey();
    QTest::keyClick(&dismissed, Qt::Key_Escape);
    WaitClosed();
    EXPECT_EQ(ShownMonth(), QStringLiteral("2027-01"));
}

TEST_F(MonthPickerTest, AClickOnTheYearLineOpensIt)
{
    TFrm_ToolBar& window = Start();
    const TRectF year = Inside(window).DateGrid()->YearLinePlace();
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {},
                      QPoint(qRound((year.Left + year.Right) / 2), qRound((year.Top + year.Bottom) / 2)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Picker() != nullptr; }));
    // The same click must not open the memo panel as well.
    EXPECT_TRUE(Inside(window).R_Memo->isHidden());
}

} // namespace
} // namespace almanova
