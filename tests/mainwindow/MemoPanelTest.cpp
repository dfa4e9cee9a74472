/*
 * Checks the memo panel inside the main window, alone on a plain parent widget, and with a
 * database that was never opened. The usual course is to click a day, type and save, and then to
 * compare the places that must agree: the rows, the panel's mode, the day's mark and the editor.
 * For a day an empty mode means that no row is known and EDIT that one is; a year plan without a
 * row has ADD, and its mode is empty while the day memo is shown. Failures are produced by SQL on
 * the connection the panel itself uses, so a test undoes them before the save that has to succeed.
 */
#include "tests/mainwindow/MemoFixture.h"

#include "core/Product.h"
#include "monthview/SongFont.h"
#include "platform/Controls.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/DbFixture.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <thread>

namespace almanova {
namespace {

class MemoPanelTest : public test::TMemoFixture {};

TEST_F(MemoPanelTest, PanelLaysOutItsControlsUnderTheCalendar)
{
    Start();
    ClickDay(20);
    const TMemoPanel& panel = Panel();
    // The parts join without gaps. Downwards the title takes 0 to 33, the editor 33 to 214 and the
    // footer 214 to 239, the panel's height. Across the top the title ends at 203, where the save
    // button starts, followed by the plan button at 226 and the close button at 249. Changing one
    // size means moving its neighbours.
    EXPECT_EQ(panel.geometry(), QRect(3, 253, 274, 239));
    EXPECT_EQ(panel.Opacity(), 0.8);
    EXPECT_EQ(panel.Txt_Title->geometry(), QRect(10, 0, 193, 33));
    // A QLabel left to itself guesses whether its text is markup; the title must show as it is.
    EXPECT_EQ(panel.Txt_Title->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel.Btn_Close->geometry(), QRect(249, 5, 20, 23));
    EXPECT_EQ(panel.Btn_YearPlan->geometry(), QRect(226, 6, 23, 22));
    EXPECT_EQ(panel.Btn_SaveMemo->geometry(), QRect(203, 6, 23, 22));
    EXPECT_EQ(panel.Edt_Memo->geometry(), QRect(12, 33, 250, 181));
    EXPECT_EQ(panel.Text1->geometry(), QRect(0, 214, 274, 25));

    EXPECT_EQ(panel.Btn_Close->text(), QStringLiteral("X"));
    EXPECT_EQ(panel.Btn_Close->toolTip(), QStringLiteral("关闭"));
    EXPECT_EQ(panel.Btn_YearPlan->toolTip(), QStringLiteral("年计划"));
    EXPECT_EQ(panel.Btn_SaveMemo->toolTip(), QStringLiteral("保存"));
    EXPECT_FALSE(panel.Btn_YearPlan->icon().isNull());
    EXPECT_FALSE(panel.Btn_SaveMemo->icon().isNull());

    // A filled viewport would cover the panel's see-through card.
    EXPECT_FALSE(panel.Edt_Memo->viewport()->autoFillBackground());
    EXPECT_TRUE(panel.Edt_Memo->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(panel.Edt_Memo->isReadOnly());

    EXPECT_EQ(panel.Text1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(panel.Text1->palette().color(QPalette::WindowText), QColor(0x5F, 0x9E, 0xA0));
    EXPECT_TRUE(panel.Text1->text().contains(QStringView(product::Company).toString()));
}

TEST_F(MemoPanelTest, FooterOpensTheVendorPage)
{
    test::TUrlRecorder browser;
    // From here on https addresses go to the recorder instead of a browser. The handler holds for
    // the whole process and the recorder is a local, so it is taken out again before the test
    // ends.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    Start();
    ClickDay(20);
    QTest::mouseClick(Panel().Text1, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(browser.Opened, QUrl(QString::fromLatin1(product::VendorPage)));
}

TEST_F(MemoPanelTest, OnlyAHiddenPanelSpinsIn)
{
    Start();
    ClickDay(20);
    auto* spin = Panel().findChild<QPropertyAnimation*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->targetObject(), &Panel());
    EXPECT_EQ(spin->propertyName(), QByteArray("RotationAngle"));
    EXPECT_EQ(spin->startValue().toDouble(), 0.0);
    EXPECT_EQ(spin->endValue().toDouble(), 360.0);
    EXPECT_EQ(spin->duration(), 300);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
    // The animation was seen running just above and moves on only with the event loop, so a spy
    // set up here still catches its end.
    QSignalSpy finished(spin, &QAbstractAnimation::finished);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(Panel().RotationAngle(), 0.0); // a full turn ends on the plain drawing

    const QRect place = Panel().geometry();
    // The panel is already visible, so another day only changes its content: no turn, and the same
    // place.
    ClickDay(21);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(Panel().geometry(), place);

    Panel().Btn_CloseClick();
    EXPECT_TRUE(Panel().isHidden());
    // Closing hid the panel, which makes this opening spin again with the same animation object.
    ClickDay(22);
    EXPECT_EQ(spin->state(), QAbstractAnimation::Running);
}

TEST_F(MemoPanelTest, ChineseMemoIsStoredMarkedAndShownAgain)
{
    Start();
    ClickDay(20);
    EXPECT_EQ(Panel().MemoMode(), QString());
    test::CommitText(Panel().Edt_Memo, QStringLiteral("买菜"));
    QTest::keyClick(Panel().Edt_Memo, Qt::Key_Return);
    test::CommitText(Panel().Edt_Memo, QStringLiteral("看电影"));
    Save();
    // The editor separates lines with a line feed, the table with carriage return and line feed.
    // Saving converts one way, and loading the day again further down converts back.
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("买菜\r\n看电影")});
    // A marked day has the hint "1", an unmarked one an empty hint.
    EXPECT_EQ(Hint(20), QStringLiteral("1"));
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));

    ClickDay(21);
    EXPECT_EQ(Editor(), QString());
    EXPECT_EQ(Panel().MemoMode(), QString());
    ClickDay(20);
    EXPECT_EQ(Editor(), QStringLiteral("买菜\n看电影"));
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
}

TEST_F(MemoPanelTest, StoredTextIsTrimmedAndSplitWhenLoaded)
{
    // The row is written past the panel to bring in line ends that its own save does not produce.
    // The outer blanks go; inside, the lone carriage return counts as one break, and the line feed
    // followed by a carriage return and line feed counts as two, which leaves an empty line before
    // the last character.
    StoreMemo("2019-12-20", QStringLiteral(" \r\n早\r午\n\r\n晚\t\r\n"));
    Start();
    ClickDay(20);
    EXPECT_EQ(Editor(), QStringLiteral("早\n午\n\n晚"));
}

TEST_F(MemoPanelTest, SavedTextLosesOnlyItsOuterBlankLines)
{
    // In the first case the indent of the first line goes with the outer blanks, while the indent
    // of the inner line and the empty line before it stay. The second keeps a tab and two empty
    // lines in a row, the third shows that quotes and markup reach the table as plain text.
    const struct {
        QString Typed;
        QString Stored;
    } cases[] = {
        {QStringLiteral("\n\n  first\n\n  second  \n \n\n"), QStringLiteral("first\r\n\r\n  second")},
        {QStringLiteral("a\tb\n\n\nc"), QStringLiteral("a\tb\r\n\r\n\r\nc")},
        {QStringLiteral("<b>x</b>\n'; drop table RJ_Table;--"), QStringLiteral("<b>x</b>\r\n'; drop table RJ_Table;--")},
        {QStringLiteral("ends in V"), QStringLiteral("ends in V")},
    };
    Start();
    for (const auto& c : cases) {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table"), {}));
        // The last case left the panel in EDIT for a row that has just been deleted. Loading the
        // day anew brings the mode back to empty, so that the save inserts.
        ClickDay(21);
        ClickDay(20);
        Type(c.Typed);
        Save();
        EXPECT_EQ(Memos("2019-12-20"), QStringList{c.Stored}) << c.Typed.toStdString();
        ClickDay(21);
        ClickDay(20);
        // The expected editor text is the stored one with plain line feeds. The replacement works
        // on a copy because it changes the string in place.
        EXPECT_EQ(Editor(), QString(c.Stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) << c.Typed.toStdString();
    }
}

TEST_F(MemoPanelTest, BlankMemoCountsAsEmpty)
{
    const QString blanks[] = {QString(), QStringLiteral("   "), QStringLiteral("\n\n"), QStringLiteral(" \t\n \n")};
    Start();
    for (const QString& blank : blanks) {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from RJ_Table"), {}));
        StoreMemo("2019-12-20", QStringLiteral("旧的"));
        // Without the refresh the day would have no mark to begin with in the first round, and the
        // check that the save takes it away would prove nothing.
        Inside(*Window).RefreshMonth(Now()); // the mark of the stored memo
        ClickDay(20);
        ASSERT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
        Type(blank);
        Save();
        EXPECT_EQ(Memos("2019-12-20"), QStringList()) << blank.toStdString();
        EXPECT_EQ(Hint(20), QString()) << blank.toStdString();
        EXPECT_EQ(Panel().MemoMode(), QString()) << blank.toStdString();

        // No day is clicked in between: the delete itself has to put the mode back to empty, or
        // this save would try to update a row that is gone.
        Type(QStringLiteral("新的"));
        Save();
        EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("新的")}) << blank.toStdString();
        EXPECT_EQ(Hint(20), QStringLiteral("1")) << blank.toStdString();
    }
}

TEST_F(MemoPanelTest, SavingANewMemoTwiceInsertsOnceThenUpdates)
{
    Start();
    ClickDay(20);
    Type(QStringLiteral("一"));
    Save();
    Type(QStringLiteral("二"));
    Save();
    // The list has an entry for each row, so a second insert would show the day twice.
    EXPECT_EQ(MemoDays(), QStringList{QStringLiteral("2019-12-20")});
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("二")});
}

TEST_F(MemoPanelTest, EmptySaveWithNothingStoredOnlyFocusesTheEditor)
{
    Start();
    ClickDay(20);
    // The focus is moved away first, since otherwise the editor might have it already and the
    // check below would say nothing about the save.
    Panel().Btn_Close->setFocus();
    Type(QStringLiteral(" \n "));
    Save();
    EXPECT_EQ(Window->focusWidget(), Panel().Edt_Memo);
    EXPECT_EQ(MemoDays(), QStringList());
    EXPECT_EQ(Hint(20), QString());
    EXPECT_EQ(Panel().MemoMode(), QString());
}

TEST_F(MemoPanelTest, ClickingAnotherDayDropsUnsavedText)
{
    Start();
    ClickDay(20);
    Type(QStringLiteral("没存"));
    ClickDay(21);
    EXPECT_EQ(Editor(), QString());
    // Coming back to the day shows that the text was neither stored nor remembered by the panel.
    ClickDay(20);
    EXPECT_EQ(Editor(), QString());
    EXPECT_EQ(MemoDays(), QStringList());
}

TEST_F(MemoPanelTest, DayClickInYearPlanModeReturnsToTheDayMemo)
{
    StoreMemo("2019-12-20", QStringLiteral("日记"));
    StorePlan("2019", QStringLiteral("全年"));
    Start();
    ClickDay(20);
    const QString title = Panel().Txt_Title->text();
    QTest::mouseClick(Panel().Btn_YearPlan, Qt::LeftButton);
    EXPECT_EQ(Editor(), QStringLiteral("全年"));
    EXPECT_EQ(Panel().YearPlanMode(), QStringLiteral("EDIT"));
    // The day's mode survives while the plan is shown. The plan's mode is what tells the two
    // apart: it is filled now and empty again after the next day click.
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
    EXPECT_EQ(Panel().Txt_Title->text(), title);

    ClickDay(20);
    EXPECT_EQ(Editor(), QStringLiteral("日记"));
    EXPECT_EQ(Panel().YearPlanMode(), QString());
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
    Type(QStringLiteral("日记二"));
    Save();
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("日记二")});
    // The save after the day click went to the day's row alone; a panel still in plan mode would
    // have overwritten this one.
    EXPECT_EQ(Plans("2019"), QStringList{QStringLiteral("全年")});
}

TEST_F(MemoPanelTest, YearPlanIsThatOfTheDisplayedYear)
{
    StorePlan("2019", QStringLiteral("plan 2019"));
    StorePlan("2020", QStringLiteral("plan 2020"));
    Start();
    ClickDay(20);
    Inside(*Window).Btn_NextClick(); // January 2020
    // The clicked day lies in 2019 but the calendar now shows 2020: the year comes from the month
    // on display at the moment the plan is loaded.
    Panel().Btn_YearPlanClick();
    EXPECT_EQ(Editor(), QStringLiteral("plan 2020"));
    Type(QStringLiteral("new 2020"));
    Save();
    EXPECT_EQ(Plans("2020"), QStringList{QStringLiteral("new 2020")});
    EXPECT_EQ(Plans("2019"), QStringList{QStringLiteral("plan 2019")});
    EXPECT_EQ(MemoDays(), QStringList()); // a plan touches no day
}

TEST_F(MemoPanelTest, EmptiedYearPlanIsDeletedThenInsertedAgain)
{
    StorePlan("2019", QStringLiteral("计划"));
    Start();
    ClickDay(20);
    Panel().Btn_YearPlanClick();
    Type(QStringLiteral("\n \n"));
    Save();
    EXPECT_EQ(PlanYears(), QStringList());
    // The row is gone but the plan stays on display, so the mode is ADD and not empty as it would
    // be for a day.
    EXPECT_EQ(Panel().YearPlanMode(), QStringLiteral("ADD"));

    // Nothing to save in insert mode: no row, and the focus stays where it was.
    Panel().Btn_Close->setFocus();
    Save();
    EXPECT_EQ(PlanYears(), QStringList());
    EXPECT_EQ(Window->focusWidget(), Panel().Btn_Close);

    Type(QStringLiteral("又一个"));
    // This save inserts and moves the mode on to EDIT, so the next one updates the same row
    // instead of adding another.
    Save();
    EXPECT_EQ(Plans("2019"), QStringList{QStringLiteral("又一个")});
    EXPECT_EQ(Panel().YearPlanMode(), QStringLiteral("EDIT"));
    Type(QStringLiteral("再改"));
    Save();
    EXPECT_EQ(Plans("2019"), QStringList{QStringLiteral("再改")});
}

TEST_F(MemoPanelTest, SaveAfterMovingToAnotherMonthGoesToTheDayLoaded)
{
    StoreMemo("2019-05-07", QStringLiteral("五月七日"));
    Start();
    ShowMonth(2019, 5);
    ClickDay(7);
    // June has a 7th as well. A save that went by the cell or by the month on display would write
    // to the wrong day or mark the wrong cell.
    Inside(*Window).Btn_NextClick(); // June 2019
    Type(QStringLiteral("改过"));
    Save();
    EXPECT_EQ(MemoDays(), QStringList{QStringLiteral("2019-05-07")});
    EXPECT_EQ(Memos("2019-05-07"), QStringList{QStringLiteral("改过")});
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(Hint(day), QString()) << day; // no June day took the mark

    // Emptying the text deletes the May row while June is on display; going back then has to show
    // the 7th without its mark.
    Type(QString());
    Save();
    EXPECT_EQ(MemoDays(), QStringList());
    Inside(*Window).Btn_PreClick();
    EXPECT_EQ(Hint(7), QString());

    // A day without a memo: the insert goes to that day too, and its mark is set while it is shown.
    ClickDay(8);
    Inside(*Window).Btn_NextClick();
    Type(QStringLiteral("八日"));
    Save();
    EXPECT_EQ(MemoDays(), QStringList{QStringLiteral("2019-05-08")});
    Inside(*Window).Btn_PreClick();
    // The 8th was not clicked again. The panel still holds the day and the EDIT mode from its
    // insert, so this is an update, made with the day's own month on display.
    Type(QStringLiteral("八日二"));
    Save();
    EXPECT_EQ(Memos("2019-05-08"), QStringList{QStringLiteral("八日二")});
    EXPECT_EQ(Hint(8), QStringLiteral("1"));
}

TEST_F(MemoPanelTest, YearPlanSaveAfterMovingToAnotherYearGoesToTheYearLoaded)
{
    Start();
    ClickDay(20);
    Panel().Btn_YearPlanClick();
    // The counterpart of loading after the move: the plan was loaded while 2019 was shown, and its
    // year stays fixed from then on.
    Inside(*Window).Btn_NextClick(); // January 2020
    Type(QStringLiteral("2019 的计划"));
    Save();
    EXPECT_EQ(PlanYears(), QStringList{QStringLiteral("2019")});
    EXPECT_EQ(Plans("2019"), QStringList{QStringLiteral("2019 的计划")});
}

TEST_F(MemoPanelTest, TextsThatAreNoDayLoadNothingAndSaveNothing)
{
    StoreMemo("2019-12-20", QStringLiteral("秘密"));
    // A day must be a real date written in full as year, two-digit month and two-digit day. So
    // "2019-2-3" fails for its missing zeros, "2019-02-30" because there is no such date, and a
    // leading blank or an added time fails too. Three of the texts contain the stored day, and
    // loading its memo for them would show in the editor.
    const QString texts[] = {QStringLiteral("2019-12-20' or '1'='1"), QStringLiteral("2019-2-3"),
                             QStringLiteral(" 2019-12-20"), QStringLiteral("2019-12-20 10:00:00"),
                             QStringLiteral("2019-02-30"), QString()};
    Start();
    ClickDay(20);
    for (const QString& text : texts) {
        Panel().LoadDayMemo(text);
        EXPECT_EQ(Editor(), QString()) << text.toStdString();
        // With text in the editor the save has something to write; the unchanged list of days
        // shows that it wrote no row, not even to the day clicked before.
        Type(QStringLiteral("别处"));
        Save();
        EXPECT_EQ(MemoDays(), QStringList{QStringLiteral("2019-12-20")}) << text.toStdString();
    }
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("秘密")});
}

TEST_F(MemoPanelTest, FailedInsertSetsNoMarkAndIsTriedAgain)
{
    Start();
    ClickDay(20);
    // With the table away, SQLite turns the insert down while the connection stays open, and
    // renaming it back restores everything as it was.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("alter table RJ_Table rename to RJ_Away"), {}));
    Type(QStringLiteral("存不进去"));
    Save();
    EXPECT_EQ(Hint(20), QString());
    EXPECT_EQ(Panel().MemoMode(), QString());
    EXPECT_TRUE(QString::fromUtf8(Dir.Read(QStringLiteral("Log.txt"))).contains(QStringLiteral("RJ_Table")));

    ASSERT_TRUE(Db.DOSQL(QStringLiteral("alter table RJ_Away rename to RJ_Table"), {}));
    // Nothing is typed again: the editor kept the text and the mode stayed empty, so the same
    // insert is simply repeated.
    Save();
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("存不进去")});
    EXPECT_EQ(Hint(20), QStringLiteral("1"));
}

// A save while the file's pages are being checked (the check here waits for another connection's
// lock) returns at once and says so; the editor stays in use; the check's thread writes it after the
// verdict and the result comes into the title, the mode and the mark.
TEST_F(MemoPanelTest, ASaveDuringTheCheckIsWrittenAfterItWithoutWaiting)
{
    Start();
    ClickDay(25);
    Type(QStringLiteral("检查时写的"));
    // A second connection to the same file. Its open exclusive transaction is the lock that the
    // check has to wait for.
    TSqlLiteDB holder;
    ASSERT_TRUE(holder.Open(Dir.File(QStringLiteral("myData.sdb")), test::TestPassword));
    holder.DOSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(holder.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES('x','y')")));
    // The check blocks until the lock is released, so it needs a thread of its own; this one must
    // stay free to click and to release the lock.
    std::thread check([this] { Db.CheckIntegrity(Dir.File(QStringLiteral("myData.sdb")), test::TestPassword); });
    // The save must not come before the check has begun, or it would be an ordinary save and there
    // would be nothing to postpone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Db.Checking(); }, 5000));

    Save();
    EXPECT_TRUE(Db.Checking()); // the click did not wait for the check
    EXPECT_TRUE(Panel().SavePending());
    EXPECT_EQ(Panel().Problem(), TMemoPanel::SaveAfterCheck.toString());
    EXPECT_TRUE(Panel().Edt_Memo->isEnabled());
    // The button is off while a save is pending, so a second one cannot be started by a click;
    // typing goes on.
    EXPECT_FALSE(Panel().Btn_SaveMemo->isEnabled());
    EXPECT_EQ(Hint(25), QString());

    // Ends the exclusive lock and discards the helper row, after which the check can run through.
    holder.Rollback();
    // The wait keeps handling events, so the panel can take in the result while the test stands
    // here.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Panel().SavePending(); }, 15000));
    check.join();
    EXPECT_EQ(Panel().Problem(), QString());
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
    EXPECT_EQ(Hint(25), QStringLiteral("1"));
    EXPECT_TRUE(Panel().Btn_SaveMemo->isEnabled());
    EXPECT_EQ(Memos("2019-12-25"), QStringList{QStringLiteral("检查时写的")});
}

// The memo was stored after the month was built, so its day shows no mark yet: a failed update must
// not set one, a successful one does.
TEST_F(MemoPanelTest, FailedUpdateSetsNoMark)
{
    Start();
    StoreMemo(QStringLiteral("2019-12-20"), QStringLiteral("旧的"));
    ClickDay(20);
    ASSERT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
    ASSERT_EQ(Hint(20), QString());
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("alter table RJ_Table rename to RJ_Away"), {}));
    Type(QStringLiteral("新的"));
    Save();
    EXPECT_EQ(Hint(20), QString());
    // The row still exists in the renamed table, so the mode must stay EDIT: an empty mode would
    // turn the next save into an insert and leave two rows for the day.
    EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));

    ASSERT_TRUE(Db.DOSQL(QStringLiteral("alter table RJ_Away rename to RJ_Table"), {}));
    Save();
    EXPECT_EQ(Memos("2019-12-20"), QStringList{QStringLiteral("新的")});
    EXPECT_EQ(Hint(20), QStringLiteral("1"));
}

// Failures made real inside SQLite: a connection that may only read, and a file that may not grow.
struct SaveFailureCase {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    std::string Name;
    // Inject and Undo are SQL statements run on the panel's own connection. Undo has to work while
    // the fault is still on.
    QString Inject;
    QString Undo;
    QString Problem;
    bool DeleteFails; // a delete needs no room in the file
};

class MemoPanelSaveFailure : public test::TMemoFixture, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    void Inject() { ASSERT_TRUE(Db.DOSQL(GetParam().Inject, {})); }
    void Undo() { ASSERT_TRUE(Db.DOSQL(GetParam().Undo, {})); }
    // What each failure has in common: the reason in Problem, the same words in red at the start
    // of the title, and the editor still holding the text given as kept.
    void ExpectShown(const QString& kept)
    {
        EXPECT_EQ(Panel().Problem(), GetParam().Problem);
        EXPECT_TRUE(Panel().Txt_Title->text().startsWith(GetParam().Problem)) << Panel().Txt_Title->text().toStdString();
        EXPECT_EQ(Panel().Txt_Title->palette().color(QPalette::WindowText), QColor(0xD0, 0x10, 0x10));
        EXPECT_EQ(Editor(), kept);
    }
};

// Each statement of the ladder fails in turn, for the day and for the plan: the failure is said in the title, the editor keeps
// the text, mode and mark stay with what is stored; the next good save clears the line.
TEST_P(MemoPanelSaveFailure, IsShownInTheTitleWithTheTextKept)
{
    const QString big = QString(40000, u'记'); // more pages than a file that may not grow has
    Start();
    ClickDay(20);
    Inject();
    Type(big);
    Save();
    ExpectShown(big);
    EXPECT_EQ(Hint(20), QString());
    EXPECT_EQ(Panel().MemoMode(), QString());
    // Reading still works under both faults, so the table can be checked before they are undone.
    EXPECT_TRUE(Memos("2019-12-20").isEmpty());
    Undo();
    Save();
    EXPECT_EQ(Panel().Problem(), QString());
    EXPECT_EQ(Panel().Txt_Title->text(), QStringLiteral("2019-12-20"));
    EXPECT_EQ(Hint(20), QStringLiteral("1"));

    // No plan is stored for the year, so this part starts in ADD and its failing statement is an
    // insert into the other table.
    Panel().LoadYearPlan();
    Inject();
    Type(big);
    Save();
    ExpectShown(big);
    EXPECT_EQ(Panel().YearPlanMode(), QStringLiteral("ADD"));
    Undo();
    Save();
    EXPECT_EQ(Plans("2019"), QStringList{big});
    EXPECT_EQ(Panel().Problem(), QString());

    ClickDay(20);
    // Twice as long as the stored text, so the pages given up by the old text cannot hold the new
    // one.
    QStringList edits{big + big}; // an update
    // An empty text makes the save a delete. On a full file that would succeed, so it is tried
    // only where it has to fail.
    if (GetParam().DeleteFails)
        edits.append(QString());
    for (const QString& edit : edits) {
        Inject();
        Type(edit);
        Save();
        ExpectShown(edit);
        EXPECT_EQ(Hint(20), QStringLiteral("1")); // still stored
        EXPECT_EQ(Panel().MemoMode(), QStringLiteral("EDIT"));
        EXPECT_EQ(Memos("2019-12-20"), QStringList{big});
        // Lifts the fault before the next round, and leaves the connection as it was after the
        // last.
        Undo();
    }
}

// SQLite does not lower max_page_count below the size the file already has, so 1 freezes the file
// at its present size: an insert or a longer text finds no new page, a delete needs none.
// query_only refuses all changes, the delete included, hence the different last value.
INSTANTIATE_TEST_SUITE_P(Faults, MemoPanelSaveFailure,
    ::testing::Values(SaveFailureCase{"ReadOnly", QStringLiteral("PRAGMA query_only=1"), QStringLiteral("PRAGMA query_only=0"),
                          QStringLiteral("保存失败：数据库只读"), true},
        SaveFailureCase{"DiskFull", QStringLiteral("PRAGMA max_page_count=1"),
            QStringLiteral("PRAGMA max_page_count=1073741823"), QStringLiteral("保存失败：磁盘已满"), false}),
    [](const ::testing::TestParamInfo<SaveFailureCase>& info) { return info.param.Name; });

// The panel on its own, without the window: what it does is told through its signals.
class MemoPanelAloneTest : public test::TDbFixture {};

TEST_F(MemoPanelAloneTest, TellsOpeningSavingAndClosing)
{
    QWidget parent;
    TMemoPanel panel(Db, &parent);
    // No window lays the panel out here, so the test gives it its size.
    panel.resize(274, TMemoPanel::PanelHeight); // as wide as under the calendar
    QSignalSpy opened(&panel, &TMemoPanel::Opened), changed(&panel, &TMemoPanel::MemoMarkChanged),
        closed(&panel, &TMemoPanel::Closed), pressed(&panel, &TMemoPanel::TitlePressed);
    parent.show();
    // The first text is the day that the row is stored under, the second is only what the title
    // shows.
    panel.OpenDayMemo(QStringLiteral("2020-01-02"), QStringLiteral("2020-01-02 初八"));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(panel.Txt_Title->text(), QStringLiteral("2020-01-02 初八"));
    panel.Edt_Memo->setPlainText(QStringLiteral("看书"));
    QTest::mouseClick(panel.Btn_SaveMemo, Qt::LeftButton);
    ASSERT_EQ(changed.size(), 1);
    // The panel has no calendar here: it reports the date and whether a memo is now stored, and
    // leaves the marking to whoever listens.
    EXPECT_EQ(changed[0], (QVariantList{QDate(2020, 1, 2), true})); // the day's mark is asked for
    EXPECT_EQ(Column(QStringLiteral("select F_Memo from RJ_Table where F_Date='2020-01-02'"), QStringLiteral("F_Memo")),
              QStringList{QStringLiteral("看书")});
    panel.Edt_Memo->clear();
    QTest::mouseClick(panel.Btn_SaveMemo, Qt::LeftButton);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1], (QVariantList{QDate(2020, 1, 2), false}));
    // A press without a release is enough, because a drag has to begin while the button is still
    // down.
    QTest::mousePress(panel.Txt_Title, Qt::LeftButton);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][0].value<QWidget*>(), panel.Txt_Title); // the window is dragged by it
    QTest::mouseClick(panel.Btn_Close, Qt::LeftButton);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(MemoPanelTest, MarkupAndQuotesAreStoredShownAndRemindedAsTyped)
{
    const QString lines[] = {QStringLiteral("<b>x</b>"), QStringLiteral("'; drop table RJ_Table;--")};
    Start();
    ClickDay(15); // today
    Type(lines[0] + u'\n' + lines[1]);
    Save();
    EXPECT_EQ(Memos("2019-12-15"), QStringList{lines[0] + QStringLiteral("\r\n") + lines[1]});
    ClickDay(16);
    ClickDay(15);
    EXPECT_EQ(Editor(), lines[0] + u'\n' + lines[1]);

    Panel().Btn_CloseClick();
    // The timer's handler is called directly, so the test does not have to wait for it to fire.
    Bars().Timer_MsgTimer();
    const TArrayEx<TRow>& rows = Bars().ReminderRows();
    // Each line of the memo gets a row of its own in the bars, so the two lines give two rows.
    ASSERT_EQ(rows.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows.GetItem(i).Txt->text(), lines[i]);
        EXPECT_EQ(rows.GetItem(i).Txt->textFormat(), Qt::PlainText);
    }
}

TEST_F(MemoPanelTest, PanelShowsTheMemoOnAFadedWhiteCard)
{
    InstallSongFont();
    StoreMemo("2019-12-20", QStringLiteral("下午三点去银行办事\r\n\r\n给妈妈打电话\r\n买菜：西红柿、鸡蛋、豆腐"));
    Start();
    // Cell 19 is the 20th, the day clicked next.
    Cells().SetWeather(19, QStringLiteral("晴"));
    ClickDay(20);
    // Opening starts the turn, and a picture taken midway would show the panel at an angle.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Panel().RotationAngle() == 0.0; }, 2000));
    const QImage image = Window->grab().toImage();
    test::KeepScreenshot(image, QStringLiteral("almanova-memo.png"));

    // Inside the editor, below the text: the panel's white at 0.8, the editor adding no fill.
    const QPoint empty = Panel().Edt_Memo->mapTo(Window.get(), QPoint(200, 150));
    const QColor inside = image.pixelColor(empty);
    // 0.8 of 255 is 204. The colour is read back without the opacity worked into it, so white
    // still has to come out near 255 in the lines below.
    EXPECT_NEAR(inside.alpha(), 204, 8);
    EXPECT_GT(inside.red(), 240);
    EXPECT_GT(inside.blue(), 240);
    // Under the panel the window stays see-through.
    EXPECT_EQ(image.pixelColor(140, Panel().geometry().bottom() + 20).alpha(), 0);
}

// A database that could not be opened: the panel says so on opening and on every save, keeps the
// text and does not act as if it had stored anything.
TEST(MemoPanelWithoutDatabase, SaysSoAndSavesNothing)
{
    test::TTempAppDir dir;
    // Open is not called on it, so the panel gets a database object without a connection.
    TSqlLiteDB closed;
    QWidget parent;
    TMemoPanel panel(closed, &parent);
    panel.resize(274, TMemoPanel::PanelHeight);
    QSignalSpy changed(&panel, &TMemoPanel::MemoMarkChanged);
    parent.show();
    panel.OpenDayMemo(QStringLiteral("2020-01-02"), QStringLiteral("2020-01-02 初八"));
    const QString said = QStringLiteral("没有数据库：备忘不能保存");
    EXPECT_EQ(panel.Problem(), said);
    EXPECT_TRUE(panel.Txt_Title->text().startsWith(said));
    panel.Edt_Memo->setPlainText(QStringLiteral("看书"));
    QTest::mouseClick(panel.Btn_SaveMemo, Qt::LeftButton);
    // The save says the same again instead of clearing the line, and the checks below hold it to
    // leaving text, mode and mark alone.
    EXPECT_EQ(panel.Problem(), said);
    EXPECT_EQ(panel.Edt_Memo->toPlainText(), QStringLiteral("看书"));
    EXPECT_EQ(panel.MemoMode(), QString());
    // No signal means that no calendar would set a mark for a memo that is not stored.
    EXPECT_TRUE(changed.isEmpty());
}

// A title longer than its line loses its middle to "…" within the line; the tooltip holds all of it.
TEST_F(MemoPanelAloneTest, LongTitleIsElidedAndWholeInTheTooltip)
{
    QWidget parent;
    TMemoPanel panel(Db, &parent);
    panel.resize(274, TMemoPanel::PanelHeight);
    parent.show();
    const QString shortTitle = QStringLiteral("2020-01-02 初八 晴");
    const QString longTitle = QStringLiteral("2020-01-02 ") + QStringLiteral("世界知识产权与读书日纪念").repeated(4)
        + QStringLiteral(" 晴转多云");
    // The same panel shows both titles in turn, so the long one also has to replace the text and
    // tooltip of the short one.
    for (const QString& title : {shortTitle, longTitle}) {
        panel.OpenDayMemo(QStringLiteral("2020-01-02"), title);
        const QString shown = panel.Txt_Title->text();
        EXPECT_EQ(panel.Title(), title);
        EXPECT_EQ(panel.Txt_Title->toolTip(), PlainToolTip(title));
        // Measured with the label's own font, the shown text has to fit whatever the title's
        // length.
        EXPECT_LE(panel.Txt_Title->fontMetrics().horizontalAdvance(shown), panel.Txt_Title->width());
        if (title == shortTitle) {
            EXPECT_EQ(shown, title);
        } else {
            // The day and the weather stay; the middle gives way.
            const qsizetype cut = shown.indexOf(u'…');
            // indexOf gives -1 when there is no ellipsis, and the comparisons below would then not
            // test a cut at all. Zero would mean that the beginning was lost.
            ASSERT_GT(cut, 0) << shown.toStdString();
            // What stands before the ellipsis must begin the title and what follows it must end
            // the title, so one stretch in the middle is left out and nothing else is changed.
            EXPECT_TRUE(title.startsWith(shown.left(cut))) << shown.toStdString();
            EXPECT_TRUE(title.endsWith(shown.mid(cut + 1))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral("晴转多云"))) << shown.toStdString();
        }
    }
}

} // namespace
} // namespace almanova
