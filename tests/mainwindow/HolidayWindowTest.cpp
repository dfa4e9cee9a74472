#include "tests/mainwindow/MemoFixture.h"

#include "holidays/HolidayFeed.h"
#include "mainwindow/SettingsPanel.h"
#include "monthview/SongFont.h"
#include "platform/Shape.h"
#include "tests/support/BadgePixels.h"
#include "tests/support/TestHttpServer.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>

namespace almanova {
namespace {

using test::BadgeCornerPixels;
using test::IsBadgeRed;
using test::THttpRequest;
using test::THttpResponse;
using test::TTestHttpServer;

// The centre of column c (0 to 6) of week row r (1 to 6) on the calendar, from the fixed geometry of
// the 280 x 250 grid: day columns from x 18, 34 wide; rows from y 1, 35 high.
QPoint GridPoint(int column, int row) { return QPoint(18 + 34 * column + 17, 1 + 35 * row + 17); }

class HolidayWindowTest : public test::TMemoFixture {
protected:
    explicit HolidayWindowTest(const QDateTime& now = QDateTime(QDate(2026, 10, 1), QTime(10, 0)))
        : TMemoFixture(now)
    {
    }

    // Red badge pixels in the top-left corner of the day's cell of the month on display.
    int RedCorner(int day) const
    {
        const QImage image = Inside(*Window).R_ToolBar->grab().toImage();
        return BadgeCornerPixels(image, Cells().Items.GetItem(day - 1).Rect, image.devicePixelRatio(), IsBadgeRed);
    }
    QStringList BarTexts() const
    {
        QStringList texts;
        for (qsizetype i = 0; i < Bars().ReminderRows().Count(); ++i)
            texts.append(Bars().ReminderRows().GetItem(i).Txt->text());
        return texts;
    }
};

TEST_F(HolidayWindowTest, TheHolidayBarComesAfterTheWeather)
{
    ASSERT_FALSE(InstallSongFont().isEmpty());
    Start();
    Cells().SetWeather(0, QStringLiteral("晴"));
    Cells().SetCaption(0, QStringLiteral("纪念日"));
    Bars().ShowReminders(1);
    EXPECT_EQ(BarTexts(), (QStringList{"晴", "今天 国庆节 放假", "纪念日"}));

    // With the marks off, the bar goes too.
    Inside(*Window).Menu_SetClick();
    Inside(*Window).R_Box->Controls().Chk_Holidays->setChecked(false);
    Bars().ShowReminders(1);
    EXPECT_EQ(BarTexts(), (QStringList{"晴", "纪念日"}));
}

class WorkingSaturday : public HolidayWindowTest {
protected:
    WorkingSaturday() : HolidayWindowTest(QDateTime(QDate(2026, 10, 10), QTime(8, 0))) {}
};

TEST_F(WorkingSaturday, TheBarSaysSo)
{
    Start();
    Bars().ShowReminders(10);
    EXPECT_EQ(BarTexts(), QStringList{"今天 调休上班"});
}

// "节假日" and "周一开始": the calendar follows as soon as a box is ticked, the save stores both,
// and the next start begins with them.
TEST_F(HolidayWindowTest, TheSettingsBoxesActAtOnceAndAreStoredBySave)
{
    ASSERT_FALSE(InstallSongFont().isEmpty());
    TFrm_ToolBar& window = Start();
    TSettingsPanel& box = *Inside(window).R_Box;
    Inside(window).Menu_SetClick();
    EXPECT_TRUE(box.Controls().Chk_Holidays->isChecked());
    EXPECT_FALSE(box.Controls().Chk_Monday->isChecked());
    EXPECT_GT(RedCorner(5), 15);

    QTest::mouseClick(box.Controls().Chk_Holidays, Qt::LeftButton);
    EXPECT_LT(RedCorner(5), 5);
    QTest::mouseClick(box.Controls().Chk_Monday, Qt::LeftButton);
    EXPECT_EQ(Inside(window).DateGrid()->FirstDay(), 1);
    EXPECT_EQ(Ini("Main", "Holidays"), QString());  // nothing stored before the save
    QTest::mouseClick(box.Controls().Btn_Save, Qt::LeftButton);
    EXPECT_EQ(Ini("Main", "Holidays"), QStringLiteral("False"));
    EXPECT_EQ(Ini("Main", "FirstDay"), QStringLiteral("1"));

    Quit();
    TFrm_ToolBar& again = Start();
    EXPECT_FALSE(Inside(again).DateGrid()->ShowHolidays);
    EXPECT_EQ(Inside(again).DateGrid()->FirstDay(), 1);
    Inside(again).Menu_SetClick();
    EXPECT_FALSE(Inside(again).R_Box->Controls().Chk_Holidays->isChecked());
    EXPECT_TRUE(Inside(again).R_Box->Controls().Chk_Monday->isChecked());
}

// With Monday first, the first column is Monday: a press there opens that Monday's memo.
TEST_F(HolidayWindowTest, WithMondayFirstAPressInTheFirstColumnOpensThatMonday)
{
    SetIni("Main", "FirstDay", "1");
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into RJ_Table(F_Memo,F_Date) values(:memo,:date)"),
                         {QStringLiteral("周一的记事"), QStringLiteral("2026-10-12")}));
    TFrm_ToolBar& window = Start();
    QTest::mouseClick(Inside(window).R_ToolBar, Qt::LeftButton, {}, GridPoint(0, 3));  // third week, Monday 12 October
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_TRUE(Panel().Txt_Title->text().startsWith(QStringLiteral("2026-10-12"))) << Panel().Txt_Title->text().toStdString();
    EXPECT_EQ(Editor(), QStringLiteral("周一的记事"));
}

class NextYearFile : public HolidayWindowTest {
protected:
    NextYearFile() : HolidayWindowTest(QDateTime(QDate(2026, 12, 20), QTime(10, 0))) {}

    bool Published = false;
    TTestHttpServer Server{[this](const THttpRequest& request) {
        if (Published && request.Target == "/h/2027.json")
            return TTestHttpServer::Page(
                R"({"year": 2027, "papers": [], "days": [{"name": "元旦", "date": "2027-01-01", "isOffDay": true}]})");
        THttpResponse missing;
        missing.Status = 404;
        return missing;
    }};
};

// The year's file is published while the program runs: the next daily check brings it into the grid.
TEST_F(NextYearFile, AppearsAfterTheNextDailyFetch)
{
    ASSERT_FALSE(InstallSongFont().isEmpty());
    SetIni("Holiday", "Source", QStringLiteral("http://%1/h/").arg(Server.HostAndPort()));
    TFrm_ToolBar& window = Start();
    // The first check goes out once the calendar is painted: 2026 and 2027, neither there yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Requests().size() == 2 && Inside(window).Holidays->IsIdle(); }, 5000));
    EXPECT_TRUE(Inside(window).Holidays->Timer_Holiday().isActive());
    QTest::mouseClick(Inside(window).Btn_Next, Qt::LeftButton);
    ASSERT_EQ(MonthKey(DateOf(Inside(window).DateGrid()->Date)), QStringLiteral("2027-01"));
    EXPECT_LT(RedCorner(1), 5);

    Published = true;
    SetClock(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    Inside(window).Holidays->Timer_HolidayTimer();  // the daily tick
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Requests().size() == 4 && Inside(window).Holidays->IsIdle(); }, 5000));
    EXPECT_GT(RedCorner(1), 15);
    const QString tooltip = Inside(window).DateGrid()->DayTooltipAt(Cells().Items.GetItem(0).Rect.Left + 17,
                                                            Cells().Items.GetItem(0).Rect.Top + 17);
    EXPECT_TRUE(tooltip.contains(QStringLiteral("元旦 放假"))) << tooltip.toStdString();
    EXPECT_TRUE(QFile::exists(Dir.File(QStringLiteral("holidays/2027.json"))));
}

} // namespace
} // namespace almanova
