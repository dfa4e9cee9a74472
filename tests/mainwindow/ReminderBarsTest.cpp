#include "tests/mainwindow/MemoFixture.h"

#include "mainwindow/SettingsPanel.h"
#include "monthview/SongFont.h"
#include "platform/Shape.h"
#include "tests/support/WidgetTestSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScreen>

namespace almanova {
namespace {

class ReminderBarsTest : public test::TMemoFixture {
protected:
    const TArrayEx<TRow>& Rows() const { return Bars().ReminderRows(); }
    TRow Row(qsizetype i) const { return Rows().GetItem(i); }

    QStringList Texts() const
    {
        QStringList texts;
        for (qsizetype i = 0; i < Rows().Count(); ++i)
            texts.append(Row(i).Txt->text());
        return texts;
    }
    QList<int> Ys() const
    {
        QList<int> ys;
        for (qsizetype i = 0; i < Rows().Count(); ++i)
            ys.append(Row(i).Rect->y());
        return ys;
    }
    static QList<int> Slots(int count)
    {
        QList<int> ys;
        for (int i = 0; i < count; ++i)
            ys.append(247 + 45 * (i + 1));
        return ys;
    }
    bool Moving() const
    {
        for (qsizetype i = 0; i < Rows().Count(); ++i) {
            if (Row(i).FA->state() == QAbstractAnimation::Running)
                return true;
        }
        return false;
    }
    // Runs an animation to its end at once, with its finish notification.
    static void Finish(QPropertyAnimation* animation) { animation->setCurrentTime(animation->duration()); }
    void FinishAll() const
    {
        for (qsizetype i = Rows().Count() - 1; i >= 0; --i) {
            if (Row(i).FA->state() == QAbstractAnimation::Running)
                Finish(Row(i).FA);
        }
    }
    void Click(qsizetype i) const { QTest::mouseClick(Row(i).Txt, Qt::LeftButton); }
    // Bars on the window that are still shown, released ones included until they are gone.
    int VisibleBars() const
    {
        int count = 0;
        for (const TShape* shape : Window->findChildren<TShape*>(QString(), Qt::FindDirectChildrenOnly))
            count += shape->objectName().startsWith(QStringLiteral("Rect")) && shape->isVisible();
        return count;
    }
    void ShowToday() { Bars().Timer_MsgTimer(); }
};

TEST_F(ReminderBarsTest, WeatherFestivalAndMemoSlideInUnderTheCalendar)
{
    StoreMemo("2019-12-15", QStringLiteral("买菜"));
    Start();
    const int height = QGuiApplication::primaryScreen()->availableGeometry().height() - 100;
    ASSERT_EQ(Window->size(), QSize(280, height));
    Cells().SetWeather(14, QStringLiteral("晴"));
    Cells().SetCaption(14, QStringLiteral("生日"));
    ShowToday();
    EXPECT_FALSE(Bars().Timer_Msg().isActive());
    ASSERT_EQ(Texts(), (QStringList{"晴", "生日", "买菜"}));

    const QRegularExpression rectName(QStringLiteral("^Rect(\\d{1,5})$"));
    for (qsizetype i = 0; i < Rows().Count(); ++i) {
        const TRow row = Row(i);
        EXPECT_EQ(row.Rect->parentWidget(), Window.get());
        EXPECT_EQ(row.Rect->x(), 5);
        EXPECT_EQ(row.Rect->size(), QSize(270, 35));
        EXPECT_DOUBLE_EQ(row.Rect->Opacity(), 0.7);
        EXPECT_EQ(row.Rect->cursor().shape(), Qt::PointingHandCursor);
        const QRegularExpressionMatch match = rectName.match(row.Rect->objectName());
        ASSERT_TRUE(match.hasMatch()) << row.Rect->objectName().toStdString();
        EXPECT_LE(match.captured(1).toInt(), 99999);
        EXPECT_EQ(row.Txt->objectName(), QStringLiteral("Txt") + match.captured(1));
        EXPECT_EQ(row.Txt->parentWidget(), row.Rect);
        EXPECT_EQ(row.Txt->textFormat(), Qt::PlainText);
        EXPECT_EQ(row.Txt->geometry(), QRect(5, 0, 260, 35));
        EXPECT_EQ(row.FA->parent(), row.Rect);
        EXPECT_EQ(row.FA->targetObject(), row.Rect);
        EXPECT_EQ(row.FA->propertyName(), QByteArray("PositionY"));
        EXPECT_EQ(row.FA->startValue().toInt(), height); // the window's bottom
        EXPECT_EQ(row.FA->endValue().toInt(), Slots(3)[i]);
        EXPECT_EQ(row.FA->duration(), 1200);
        EXPECT_EQ(row.FA->easingCurve().type(), QEasingCurve::InOutBack);
        EXPECT_EQ(row.FA->state(), QAbstractAnimation::Running);
        EXPECT_EQ((row.Name + row.Value), QString());
        EXPECT_EQ(row.index + row.stat, 0);
    }
    FinishAll();
    EXPECT_EQ(Ys(), (QList<int>{292, 337, 382}));
}

TEST_F(ReminderBarsTest, LinesMakeBarsAsTheyStandWithoutGaps)
{
    const struct {
        QString Weather;
        QString Caption;
        QString Memo;
        QStringList Bars;
    } cases[] = {
        // Blank lines take no slot; lines ending in a capital V make no bar; inner blanks stay.
        {{}, {}, QStringLiteral("first\r\n\r\n  mid  \r\n \t \r\nendsV\r\nlower v\r\nV then blank V \r\nlast"),
         {"first", "  mid  ", "lower v", "V then blank V ", "last"}},
        {{}, {}, QStringLiteral("aV\r\nbV"), {}},
        {QStringLiteral("  "), QStringLiteral("元旦"), QStringLiteral("\r\n 记得 \r\n"), {"元旦", "记得"}},
        {QStringLiteral("多云"), {}, QStringLiteral("甲\r乙\n丙"), {"多云", "甲", "乙", "丙"}},
        {{}, {}, {}, {}},
    };
    Start();
    for (const auto& c : cases) {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table"), {}));
        if (!c.Memo.isEmpty())
            StoreMemo("2019-12-15", c.Memo);
        Cells().SetWeather(14, c.Weather);
        Cells().SetCaption(14, c.Caption);
        ShowToday();
        FinishAll();
        EXPECT_EQ(Texts(), c.Bars) << c.Memo.toStdString();
        EXPECT_EQ(Ys(), Slots(c.Bars.size())) << c.Memo.toStdString();
    }
}

// Far above the time of reading and splitting 150,000 lines (about 0.1 s, several times that under the
// sanitizers or on a busy machine) and far below the time of any work per line that builds a bar or
// grows faster than the lines (a bar per line, even when the extra bars go again: minutes).
constexpr int BarsWithinMs = 5000;

// However long today's memo, the bars fill at most the window below the calendar: when they do not
// all fit, the last slot says how many more there are and opens the memo.
TEST_F(ReminderBarsTest, ALongMemoGivesAScreenfulAndOneBarForTheRest)
{
    Start();
    const int fit = (Window->height() - 247 - 35) / 45; // slots whose bar ends inside the window
    ASSERT_GT(fit, 2);
    const auto memoOf = [](int lines) {
        QStringList memo;
        for (int i = 1; i <= lines; ++i)
            memo.append(QString::number(i));
        return memo.join(QStringLiteral("\r\n"));
    };
    const struct {
        int Lines;
        int More; // 0: no bar for the rest
    } cases[] = {{fit, 0}, {fit + 1, 2}, {150000, 150000 - (fit - 1)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table"), {}));
        StoreMemo("2019-12-15", memoOf(c.Lines));
        QElapsedTimer clock;
        clock.start();
        ShowToday();
        EXPECT_LT(clock.elapsed(), BarsWithinMs) << c.Lines;
        ASSERT_EQ(Rows().Count(), fit) << c.Lines;
        FinishAll();
        EXPECT_EQ(Ys(), Slots(fit));
        EXPECT_LE(Row(fit - 1).Rect->geometry().bottom(), Window->height());
        EXPECT_EQ(Row(fit - 2).Txt->text(), QString::number(fit - 1));
        EXPECT_EQ(Row(fit - 1).Txt->text(),
            c.More ? QStringLiteral("还有 %1 条…").arg(c.More) : QString::number(fit)) << c.Lines;
    }

    // The bar for the rest opens today's memo instead of spinning away.
    Click(fit - 1);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
    EXPECT_TRUE(Editor().startsWith(QStringLiteral("1\n2\n3\n")));
    EXPECT_EQ(Cells().SelectIndex, 14);
    EXPECT_EQ(Rows().Count(), 0);
}

TEST_F(ReminderBarsTest, TheMiddleOfThreeSpinsAwayAndTheThirdMovesUp)
{
    StoreMemo("2019-12-15", QStringLiteral("一\r\n二\r\n三"));
    Start();
    ShowToday();
    FinishAll();
    const TRow middle = Row(1);
    Click(1);
    EXPECT_EQ(middle.FA->propertyName(), QByteArray("RotationAngle"));
    EXPECT_EQ(middle.FA->startValue().toDouble(), 0.0);
    EXPECT_EQ(middle.FA->endValue().toDouble(), 360.0);
    EXPECT_EQ(middle.FA->duration(), 1000);
    EXPECT_EQ(middle.FA->easingCurve().type(), QEasingCurve::InOutBack);
    EXPECT_EQ(Rows().Count(), 3); // gone only when the spin ends

    QPointer<TShape> released = middle.Rect;
    Finish(middle.FA);
    EXPECT_EQ(Texts(), (QStringList{"一", "三"}));
    EXPECT_TRUE(released->isHidden());
    const TRow third = Row(1);
    EXPECT_EQ(third.FA->propertyName(), QByteArray("PositionY"));
    EXPECT_EQ(third.FA->startValue().toInt(), 382);
    EXPECT_EQ(third.FA->endValue().toInt(), 337);
    EXPECT_EQ(third.FA->duration(), 1200);
    EXPECT_EQ(Row(0).FA->state(), QAbstractAnimation::Stopped); // the bar above stays
    FinishAll();
    EXPECT_EQ(Ys(), (QList<int>{292, 337}));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());
}

TEST_F(ReminderBarsTest, TwoSpinningBarsAreRemovedEachWhenItsSpinEnds)
{
    StoreMemo("2019-12-15", QStringLiteral("a\r\nb\r\nc\r\nd"));
    Start();
    ShowToday();
    FinishAll();
    const TRow b = Row(1);
    const TRow c = Row(2);
    Click(1);
    Click(2);
    Click(2); // a second click on a spinning bar changes nothing
    Finish(b.FA);
    EXPECT_EQ(Texts(), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(c.FA->propertyName(), QByteArray("RotationAngle")); // still spinning, not moved
    Finish(c.FA);
    EXPECT_EQ(Texts(), (QStringList{"a", "d"}));
    FinishAll();
    EXPECT_EQ(Ys(), Slots(2));
}

TEST_F(ReminderBarsTest, BarsClickedWhileSlidingInEndInConsecutiveSlots)
{
    StoreMemo("2019-12-15", QStringLiteral("a\r\nb\r\nc\r\nd"));
    Start();
    ShowToday();
    QTest::qWait(100);
    Click(0);
    QTest::qWait(100);
    Click(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows().Count() == 2 && !Moving(); }, 6000));
    EXPECT_EQ(Texts(), (QStringList{"b", "d"}));
    EXPECT_EQ(Ys(), Slots(2));
    EXPECT_EQ(VisibleBars(), 2);
}

TEST_F(ReminderBarsTest, ARepeatedNumberIsDrawnAgain)
{
    StoreMemo("2019-12-15", QStringLiteral("x\r\ny\r\nz"));
    Start();
    QList<quint32> draws{7, 7, 7, 42, 7, 42, 9};
    Bars().SetNumberDraw([&draws](quint32 bound) {
        EXPECT_EQ(bound, 100000u);
        return draws.takeFirst();
    });
    ShowToday();
    ASSERT_EQ(Rows().Count(), 3);
    EXPECT_EQ(Row(0).Rect->objectName(), QStringLiteral("Rect7"));
    EXPECT_EQ(Row(1).Rect->objectName(), QStringLiteral("Rect42"));
    EXPECT_EQ(Row(2).Rect->objectName(), QStringLiteral("Rect9"));
    EXPECT_EQ(Row(1).Txt->objectName(), QStringLiteral("Txt42"));
    EXPECT_TRUE(draws.isEmpty());

    Click(1);
    EXPECT_EQ(Row(0).FA->propertyName(), QByteArray("PositionY"));
    EXPECT_EQ(Row(1).FA->propertyName(), QByteArray("RotationAngle"));
    EXPECT_EQ(Row(2).FA->propertyName(), QByteArray("PositionY"));
}

TEST_F(ReminderBarsTest, TheMemoPanelTakesTheBarsAwayAndClosingOnTodayBringsThemBack)
{
    StoreMemo("2019-12-15", QStringLiteral("一\r\n二"));
    Start();
    ShowToday();
    ASSERT_EQ(Rows().Count(), 2);
    ClickDay(15);
    EXPECT_EQ(Rows().Count(), 0);
    EXPECT_EQ(VisibleBars(), 0);
    EXPECT_FALSE(Bars().Timer_Msg().isActive());

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(Panel().Btn_Close, Qt::LeftButton);
    EXPECT_EQ(Bars().Timer_Msg().interval(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows().Count() > 0; }, 3000));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(Texts(), (QStringList{"一", "二"}));
    EXPECT_TRUE(Moving()); // sliding in again

    ClickDay(20);
    EXPECT_EQ(Rows().Count(), 0);
    Panel().Btn_CloseClick();
    EXPECT_FALSE(Bars().Timer_Msg().isActive()); // another day selected: none come back
}

// Opened from the menu, the settings panel first closes the memo panel; no bar may come back over it.
TEST_F(ReminderBarsTest, TheSettingsPanelTakesTheBarsAwayAndClosingBringsThemBack)
{
    StoreMemo("2019-12-15", QStringLiteral("一"));
    Start();
    ShowToday();
    ASSERT_EQ(Rows().Count(), 1);
    Inside(*Window).Menu_SetClick();
    EXPECT_EQ(Rows().Count(), 0);
    EXPECT_FALSE(Bars().Timer_Msg().isActive());
    QTest::qWait(1200); // longer than the memo panel's return of the bars
    EXPECT_EQ(VisibleBars(), 0);

    Inside(*Window).R_Box->Btn_SaveClick();
    EXPECT_TRUE(Bars().Timer_Msg().isActive());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows().Count() > 0; }, 3000));
    EXPECT_EQ(Texts(), QStringList{"一"});
}

TEST_F(ReminderBarsTest, NoBarsUnlessTheMonthOnDisplayHoldsToday)
{
    StoreMemo("2019-12-15", QStringLiteral("今天"));
    StoreMemo("2020-01-15", QStringLiteral("下个月"));
    Start();
    Inside(*Window).Btn_NextClick();
    ShowToday();
    EXPECT_EQ(Rows().Count(), 0);

    // After closing the panel on a day of another month nothing is scheduled either.
    ClickDay(15);
    Panel().Btn_CloseClick();
    EXPECT_FALSE(Bars().Timer_Msg().isActive());
}

TEST_F(ReminderBarsTest, ADayNumberBeyondTheMonthReadsNoCell)
{
    Start();
    ShowMonth(2019, 2);
    for (int day : {0, 29, 31, 32, -1}) {
        Bars().ShowReminders(day);
        EXPECT_EQ(Rows().Count(), 0) << day;
    }
}

TEST_F(ReminderBarsTest, ClosingTheWindowTakesTheBarsAway)
{
    StoreMemo("2019-12-15", QStringLiteral("一"));
    Start();
    ShowToday();
    Inside(*Window).Menu_CloseClick();
    EXPECT_EQ(Rows().Count(), 0);
    EXPECT_EQ(VisibleBars(), 0);
    ShowToday(); // after the close there is no month to remind of
    EXPECT_EQ(Rows().Count(), 0);
}

TEST_F(ReminderBarsTest, BarsAreTranslucentChartreuse)
{
    InstallSongFont();
    StoreMemo("2019-12-15", QStringLiteral("  下午三点去银行办事\r\n给妈妈打电话 <b>别忘了</b>"));
    Start();
    Cells().SetWeather(14, QStringLiteral("多云转晴"));
    ShowToday();
    FinishAll();
    ASSERT_EQ(Rows().Count(), 3);
    const QImage image = Window->grab().toImage();
    test::KeepScreenshot(image, QStringLiteral("almanova-bars.png"));

    for (int slot : Slots(3)) {
        const QColor fill = image.pixelColor(7, slot + 17); // left of the text
        EXPECT_NEAR(fill.alpha(), 178, 8) << slot;
        EXPECT_NEAR(fill.red(), 127, 8) << slot;
        EXPECT_NEAR(fill.green(), 255, 8) << slot;
        EXPECT_NEAR(fill.blue(), 0, 8) << slot;
        EXPECT_EQ(image.pixelColor(7, slot + 40).alpha(), 0) << slot; // the space between two bars
    }
}

} // namespace
} // namespace almanova
