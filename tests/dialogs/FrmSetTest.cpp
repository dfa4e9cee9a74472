/*
 * Checks TFrm_Set, the dialog that lists, adds, edits and deletes the festivals of JR_Table. An
 * action button sets the mode ("ADD", "EDIT" or "DEL"), Btn_YesClick carries it out on the name,
 * kind and date in the fields, and Btn_NO drops it. Tests drive this by calls or by real clicks
 * and keys, then read the table back as "name|MM-DD|type", where type 0 is Gregorian and 1 lunar.
 * The festival clicked last is remembered in a TFestivalState that outlives the dialog, so several
 * tests close and reopen it. Much of the rest concerns which days a month may have.
 */
#include "dialogs/FestivalList.h"
#include "dialogs/Frm_Set.h"
#include "dialogs/MonthDayEdit.h"

#include "core/Clock.h"
#include "platform/Shape.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/DbFixture.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <optional>
#include <string>

namespace almanova {
namespace {

using test::CommitText;

// Owns the fixed clock, the state handed to each dialog and a pointer to the current dialog. Most
// helpers use that pointer unchecked, so Open() has to come first.
class FrmSetTest : public test::TDbFixture {
protected:
    void SetUp() override
    {
        TDbFixture::SetUp();
        SetToday(QDate(2023, 6, 15)); // 2023 is a common year
    }
    // Does nothing if the dialog was closed and has deleted itself, since the QPointer is null by
    // then.
    void TearDown() override { delete Dialog.data(); }

    void SetToday(const QDate& today) { Clock.emplace(QDateTime(today, QTime(10, 0))); }

    TFrm_Set& Open()
    {
        // The same State goes into each dialog of a test; it is what lets a reopened dialog know
        // the festival clicked before.
        Dialog = new TFrm_Set(Db, State);
        Dialog->show();
        return *Dialog;
    }
    void Reopen()
    {
        // The old dialog must be deleted before Open() overwrites the pointer, or TearDown could
        // no longer reach it.
        ASSERT_TRUE(test::CloseAndWaitForDeletion(Dialog));
        Open();
    }

    // Stores the values as given, without the dialog's trimming or date checks, so a test can have
    // rows such as " 08-15" or "13-01".
    void Seed(const QString& name, const QString& monthDay, int type)
    {
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into JR_Table(F_Name,F_Date,F_Type) values(:n,:d,:t)"),
                             {name, monthDay, type}));
    }

    void TypeName(const QString& name)
    {
        Dialog->Edt_Name->clear();
        CommitText(Dialog->Edt_Name, name);
    }

    // Adds a festival through the dialog's own steps. The kind is set before the date, because a
    // change of kind may alter the day. Only the month and day of the QDate count; a lunar 02-30
    // does not exist as a QDate and has to be typed or seeded.
    void Add(const QString& name, const QDate& date, bool lunar)
    {
        Dialog->Btn_AddClick();
        TypeName(name);
        (lunar ? Dialog->Rad_NL : Dialog->Rad_GL)->setChecked(true);
        Dialog->DTP_Date->SetMonthDay(date.month(), date.day());
        Dialog->Btn_YesClick();
    }

    // Clicks the list item with this name, as the user would.
    void ClickItem(const QString& name)
    {
        const auto found = Dialog->LV_Data->findItems(name, Qt::MatchExactly);
        // The name must be unique in the list. A failure returns only from this helper, so the
        // test goes on without the click.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QListWidget* list = Dialog->LV_Data;
        // An item view gets its mouse events through the viewport, and visualItemRect() is given
        // in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // Every row as "name|MM-DD|type", in the order of the ids.
    QStringList Rows()
    {
        return Column(QStringLiteral("select F_Name||'|'||F_Date||'|'||F_Type as R from JR_Table order by F_ID"),
                      QStringLiteral("R"));
    }

    // Every list item as "name / memo".
    QStringList Listed() const
    {
        QStringList items;
        for (int i = 0; i < Dialog->LV_Data->count(); ++i) {
            const QListWidgetItem* item = Dialog->LV_Data->item(i);
            // The memo is not part of the item's text but is kept under a role of its own; it
            // holds the kind and the date, such as "公历 03-28".
            items.append(item->text() + QStringLiteral(" / ") + item->data(FestivalMemoRole).toString());
        }
        return items;
    }

    // The date field's text, as the user sees and types it.
    QLineEdit* DateText() const { return Dialog->findChild<QAbstractSpinBox*>()->findChild<QLineEdit*>(); }

    // Where TypeDate() clicks: right of the digits, or inside the month's or the day's two digits.
    enum class TPlace { BehindTheText, OnTheMonth, OnTheDay };
    // Clicks into the date field as the user would and types keys into what has the focus then.
    void TypeDate(TPlace place, const QString& keys)
    {
        // Without an active window there is no focus widget, and the keys would have nowhere to
        // go.
        QApplication::setActiveWindow(Dialog);
        QLineEdit* text = DateText();
        const int y = text->height() / 2;
        int x = text->width() - 4;
        if (place != TPlace::BehindTheText) {
            // In "06-15" cursor position 1 lies between 0 and 6, and position 4 between 1 and 5.
            const int inside = place == TPlace::OnTheMonth ? 1 : 4; // between the two digits
            // Tries the pixels from the left until one maps to the wanted cursor position, so the
            // click does not depend on the font or the margins.
            for (x = 0; x < text->width() && text->cursorPositionAt(QPoint(x, y)) < inside; ++x) {
            }
        }
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, y));
        ASSERT_TRUE(QApplication::focusWidget());
        // The keys go to whatever has the focus after the click: the line edit of a spin box hands
        // its focus on to the spin box.
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }

    // True while the four actions are offered: their box is shown, the confirmation is hidden and
    // no mode is set. All three must hold, so a half finished return to this state is noticed.
    bool Choosing() const
    {
        return Dialog->R_Box->isVisible() && !Dialog->R_Ok->isVisible() && Dialog->FestivalMode().isEmpty();
    }

    std::optional<TScopedClock> Clock;
    // Lives as long as the test, not the dialog.
    TFestivalState State;
    QPointer<TFrm_Set> Dialog;
};

TEST_F(FrmSetTest, OpensCentredAsABorderlessSeeThroughWindowOfferingTheFourActions)
{
    Open();
    EXPECT_EQ(Dialog->objectName(), QStringLiteral("Frm_Set"));
    EXPECT_EQ(Dialog->size(), QSize(500, 289));
    EXPECT_TRUE(Dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(Dialog->testAttribute(Qt::WA_TranslucentBackground));
    const QRect screen = Dialog->screen()->availableGeometry();
    // The halves are cut down to whole pixels: on a free area of 1920 x 1080 the offsets are 1420
    // / 2 = 710 and 791 / 2 = 395.
    EXPECT_EQ(Dialog->pos(), screen.topLeft() + QPoint((screen.width() - 500) / 2, (screen.height() - 289) / 2));
    EXPECT_TRUE(Choosing());
    EXPECT_EQ(Dialog->Lab_Title->text(), QStringLiteral("重要节日设置"));
    EXPECT_TRUE(Dialog->Rad_GL->isChecked());
    EXPECT_EQ(Dialog->DTP_Date->MonthDay(), QStringLiteral("06-15")); // today
}

// Up and down step the month or the day under the cursor, never beyond the kind's days.
TEST_F(FrmSetTest, UpAndDownStepTheNumberUnderTheCursorWithinTheKindsDays)
{
    // Cursor 0 or 1 steps the month, 4 the day. Stepping the month of 01-31 up gives 02-29,
    // because the day is cut to what February may have. At the ends nothing wraps around: 12-30
    // and 01-01 stay.
    const struct {
        bool Lunar;
        const char* From;
        int Cursor;
        Qt::Key Key;
        const char* To;
    } cases[] = {
        {false, "02-28", 4, Qt::Key_Up, "02-29"}, {false, "02-29", 4, Qt::Key_Up, "02-29"},
        {true, "02-29", 4, Qt::Key_Up, "02-30"},  {true, "02-30", 4, Qt::Key_Up, "02-30"},
        {false, "01-31", 1, Qt::Key_Up, "02-29"}, {true, "12-30", 1, Qt::Key_Up, "12-30"},
        {false, "01-01", 4, Qt::Key_Down, "01-01"}, {false, "03-15", 0, Qt::Key_Down, "02-15"},
    };
    Open();
    QApplication::setActiveWindow(Dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + (c.Lunar ? " lunar" : ""));
        (c.Lunar ? Dialog->Rad_NL : Dialog->Rad_GL)->setChecked(true);
        // Comes after the kind, since 02-30 can be set only while the kind is lunar.
        ASSERT_TRUE(Dialog->DTP_Date->SetMonthDay(QString::fromLatin1(c.From)));
        Dialog->DTP_Date->setFocus();
        // Set last, so that taking the focus cannot move the cursor before the key arrives.
        DateText()->setCursorPosition(c.Cursor);
        QTest::keyClick(Dialog->DTP_Date, c.Key);
        EXPECT_EQ(DateText()->text(), QString::fromLatin1(c.To));
    }
}

// The second name would end the statement early if it were pasted into the SQL, so it can be
// stored as typed only if it is bound as a value. The last one must keep its tags as plain
// characters in the list.
TEST_F(FrmSetTest, NamesAreStoredTrimmedAndListedExactlyAsTyped)
{
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("妈妈's \"生日\""), QStringLiteral("妈妈's \"生日\"")},
        {QStringLiteral("'); drop table JR_Table; --"), QStringLiteral("'); drop table JR_Table; --")},
        {QStringLiteral("  \t结婚纪念日 "), QStringLiteral("结婚纪念日")},
        {QStringLiteral("<b>加粗</b>"), QStringLiteral("<b>加粗</b>")},
    };
    Open();
    QStringList expectedRows;
    for (const auto& c : cases) {
        QTest::mouseClick(Dialog->Btn_Add, Qt::LeftButton);
        TypeName(c.typed);
        Dialog->DTP_Date->SetMonthDay(3, 28);
        QTest::mouseClick(Dialog->Btn_Yes, Qt::LeftButton);
        EXPECT_TRUE(Choosing());
        // The kind is never touched here, so it stays Gregorian and the type is 0.
        expectedRows.append(c.stored + QStringLiteral("|03-28|0"));
    }
    EXPECT_EQ(Rows(), expectedRows);
    QStringList expectedItems;
    for (const auto& c : cases)
        expectedItems.append(c.stored + QStringLiteral(" / 公历 03-28"));
    EXPECT_EQ(Listed(), expectedItems);
}

TEST_F(FrmSetTest, KindsAreStoredAsBareNumbersAndListedInMonthDayOrder)
{
    // Added in another order than the list shows: by month and day 08-15 comes before 10-01,
    // whatever the kind, while the rows keep the order of the ids.
    Open();
    Add(QStringLiteral("国庆节"), QDate(2023, 10, 1), false);
    Add(QStringLiteral("中秋节"), QDate(2023, 8, 15), true);
    Add(QStringLiteral("祖母生日"), QDate(2023, 10, 1), true);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("国庆节|10-01|0"), QStringLiteral("中秋节|08-15|1"),
                                   QStringLiteral("祖母生日|10-01|1")}));
    // A type stored as the text '0' would look the same in Rows(), so the storage class is asked
    // for. A single distinct value covers all three rows.
    EXPECT_EQ(Column(QStringLiteral("select distinct typeof(F_Type) as T from JR_Table"), QStringLiteral("T")),
              QStringList{QStringLiteral("integer")});
    const QStringList listed = Listed();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0], QStringLiteral("中秋节 / 农历 08-15"));
    // Both festivals of 10-01 are listed, whichever comes first.
    EXPECT_TRUE(listed.mid(1).contains(QStringLiteral("国庆节 / 公历 10-01")));
    EXPECT_TRUE(listed.mid(1).contains(QStringLiteral("祖母生日 / 农历 10-01")));
}

TEST_F(FrmSetTest, ClickingAFestivalFillsTheFieldsWithoutChangingTheMode)
{
    // Spaces around the stored name and date must show up neither in the list nor in the fields.
    Seed(QStringLiteral("  中秋节 "), QStringLiteral(" 08-15"), 1);
    Open();
    Dialog->Btn_DelClick();
    ClickItem(QStringLiteral("中秋节"));
    EXPECT_EQ(Dialog->Edt_Name->text(), QStringLiteral("中秋节"));
    EXPECT_EQ(Dialog->DTP_Date->MonthDay(), QStringLiteral("08-15"));
    EXPECT_TRUE(Dialog->Rad_NL->isChecked());
    // The pending delete stays pending: a click chooses what it acts on and does not cancel it.
    EXPECT_EQ(Dialog->FestivalMode(), QStringLiteral("DEL"));
    EXPECT_TRUE(Dialog->R_Ok->isVisible());
}

TEST_F(FrmSetTest, EditOrDeleteBeforeAnyFestivalWasClickedChangesNothing)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Open();
    for (auto action : {&TFrm_Set::Btn_EditClick, &TFrm_Set::Btn_DelClick}) {
        (Dialog->*action)();
        // The name must not be blank, or the confirmation would stop at the name check and never
        // come to the missing choice.
        TypeName(QStringLiteral("新名字"));
        Dialog->Btn_YesClick();
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
        // The confirmation ends the action even though there was nothing to act on, so the next
        // pass starts from the four buttons.
        EXPECT_TRUE(Choosing());
    }
}

TEST_F(FrmSetTest, AfterReopeningEditAndDeleteActOnTheFestivalClickedBefore)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Seed(QStringLiteral("端午节"), QStringLiteral("05-05"), 1);
    Open();
    ClickItem(QStringLiteral("端午节"));
    Dialog->Btn_DelClick(); // left pending at the close
    Reopen();
    // The pending delete is not carried over, while the clicked festival is: the edit below finds
    // its row although the fields are empty.
    EXPECT_TRUE(Choosing());
    EXPECT_TRUE(Dialog->Edt_Name->text().isEmpty());

    Dialog->Btn_EditClick();
    TypeName(QStringLiteral("龙舟节"));
    Dialog->DTP_Date->SetMonthDay(6, 22);
    Dialog->Btn_YesClick();
    // The row was lunar, but a reopened dialog starts with Gregorian chosen, and an edit stores
    // the kind in the fields; hence the type 0.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("春节|01-01|1"), QStringLiteral("龙舟节|06-22|0")}));

    Reopen();
    Dialog->Btn_DelClick();
    TypeName(QStringLiteral("x")); // the name check comes first, also for a delete
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("春节 / 农历 01-01")});
}

// The delete must also forget the clicked festival. Its name is still in the field and passes the
// name check, so only the missing choice keeps the next confirmation from acting.
TEST_F(FrmSetTest, AfterADeleteFurtherEditsAndDeletesWithoutANewClickChangeNothing)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Seed(QStringLiteral("元宵节"), QStringLiteral("01-15"), 1);
    Open();
    ClickItem(QStringLiteral("元宵节"));
    Dialog->Btn_DelClick();
    Dialog->Btn_YesClick();
    ASSERT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});

    for (auto action : {&TFrm_Set::Btn_EditClick, &TFrm_Set::Btn_DelClick}) {
        (Dialog->*action)();
        Dialog->Btn_YesClick(); // the fields still hold the deleted festival
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
        EXPECT_TRUE(Choosing());
    }
}

TEST_F(FrmSetTest, CancelReturnsToTheActionsAndStoresNothing)
{
    Open();
    Dialog->Btn_AddClick();
    TypeName(QStringLiteral("植树节"));
    QTest::mouseClick(Dialog->Btn_NO, Qt::LeftButton);
    EXPECT_TRUE(Choosing());
    EXPECT_TRUE(Rows().isEmpty());
}

// SQLite gives a new row the highest id plus one unless the table forbids reuse. With ids 1 and 2,
// deleting 2 would then give 2 out again. Here the third festival must get a higher id, so an id
// remembered from a deleted row cannot come to mean another festival.
TEST_F(FrmSetTest, ANewFestivalAfterDeletingTheNewestGetsAHigherId)
{
    Open();
    Add(QStringLiteral("甲"), QDate(2023, 1, 2), false);
    Add(QStringLiteral("乙"), QDate(2023, 1, 3), false);
    // Read before the delete, while the newest row still has the highest id.
    const QString deleted = Column(QStringLiteral("select max(F_ID) as M from JR_Table"), QStringLiteral("M")).value(0);
    ClickItem(QStringLiteral("乙"));
    Dialog->Btn_DelClick();
    Dialog->Btn_YesClick();
    Add(QStringLiteral("丙"), QDate(2023, 1, 4), false);
    const QString added =
        Column(QStringLiteral("select F_ID from JR_Table where F_Name='丙'"), QStringLiteral("F_ID")).value(0);
    EXPECT_GT(added.toInt(), deleted.toInt());
}

TEST_F(FrmSetTest, ABlankNameIsRefusedWithAMessageAndStoresNothing)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    const struct {
        void (TFrm_Set::*action)();
        QString name;
        QString mode;
    } cases[] = {
        {&TFrm_Set::Btn_AddClick, QString(), QStringLiteral("ADD")},
        {&TFrm_Set::Btn_AddClick, QStringLiteral(" \t "), QStringLiteral("ADD")},
        {&TFrm_Set::Btn_EditClick, QStringLiteral("  "), QStringLiteral("EDIT")},
        {&TFrm_Set::Btn_DelClick, QString(), QStringLiteral("DEL")},
    };
    Open();
    // Gives the edit and the delete a festival to act on, so the blank name alone is what stops
    // them.
    ClickItem(QStringLiteral("春节"));
    for (const auto& c : cases) {
        (Dialog->*c.action)();
        TypeName(c.name);
        // A new catcher for each pass, so Texts holds just the message of this confirmation.
        test::TMessageBoxCatcher boxes;
        Dialog->Btn_YesClick();
        EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("名称不能为空！")});
        EXPECT_EQ(boxes.Buttons, QMessageBox::Ok);
        EXPECT_EQ(boxes.TextFormat, Qt::PlainText);
        EXPECT_EQ(Dialog->focusWidget(), Dialog->Edt_Name);
        // The refusal keeps the mode and the confirmation buttons, so the user can fill in the
        // name and confirm again.
        EXPECT_EQ(Dialog->FestivalMode(), c.mode);
        EXPECT_TRUE(Dialog->R_Ok->isVisible());
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
        // Leaves the refused action, so the next case begins with the four actions.
        Dialog->Btn_NOClick();
    }
}

// Stored days the field has, in any year: a Gregorian 02-29 in a common year, a lunar 三十; the field shows
// them and an edit of the name keeps them.
TEST_F(FrmSetTest, AStoredLeapDayOrLunarThirtiethIsShownAndKeptByAnEdit)
{
    Seed(QStringLiteral("闰日生日"), QStringLiteral("02-29"), 0);
    Seed(QStringLiteral("除夕"), QStringLiteral("12-30"), 1);
    Open();
    for (const QString& name : {QStringLiteral("闰日生日"), QStringLiteral("除夕")}) {
        ClickItem(name);
        EXPECT_EQ(DateText()->text(), name == QStringLiteral("除夕") ? QStringLiteral("12-30") : QStringLiteral("02-29"));
        EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
        // Only the name is retyped; the kind and the date come from the click, and the saved row
        // must still have both.
        Dialog->Btn_EditClick();
        TypeName(name + QStringLiteral("快乐"));
        Dialog->Btn_YesClick();
    }
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("闰日生日快乐|02-29|0"), QStringLiteral("除夕快乐|12-30|1")}));
}

// A stored text that names no month-day (from another program) leaves the date field as it was, is
// said so, and is kept by an edit until a date is chosen; "增加" takes the field's date.
TEST_F(FrmSetTest, AStoredDateTheFieldCannotShowKeepsTheFieldAndIsKeptByAnEdit)
{
    Seed(QStringLiteral("怪日子"), QStringLiteral("13-01"), 0);
    Seed(QStringLiteral("国庆节"), QStringLiteral("10-01"), 0);
    Open();
    // Puts 10-01 into the field first. It differs from today's 06-15, so the test can tell a field
    // left alone from one set back to today.
    ClickItem(QStringLiteral("国庆节"));
    ClickItem(QStringLiteral("怪日子"));
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->Edt_Name->text(), QStringLiteral("怪日子"));
    EXPECT_EQ(Dialog->DTP_Date->MonthDay(), QStringLiteral("10-01"));
    EXPECT_EQ(Dialog->Lab_Note->text(), QStringLiteral("没有 13-01 这一天，日期栏保持不变"));

    Dialog->Btn_EditClick();
    TypeName(QStringLiteral("小明生日"));
    Dialog->Btn_YesClick();
    // The field shows 10-01, yet the row keeps its own 13-01: the field's date belongs to another
    // festival and must not slip in with the new name.
    EXPECT_EQ(Rows().value(0), QStringLiteral("小明生日|13-01|0"));

    // A date picked by the user counts again.
    Dialog->Btn_EditClick();
    // Once the date is set, the field counts again and replaces the unreadable text, and the note
    // goes away.
    Dialog->DTP_Date->SetMonthDay(2, 28);
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows().value(0), QStringLiteral("小明生日|02-28|0"));
    EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());

    ClickItem(QStringLiteral("国庆节"));
    ClickItem(QStringLiteral("小明生日"));
    // Makes the row's date unreadable again behind the dialog's back; the reopening lets the list
    // read it.
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("update JR_Table set F_Date='13-01' where F_Name='小明生日'"), {}));
    Reopen();
    ClickItem(QStringLiteral("小明生日"));
    // A new row has no stored text to keep, so it gets the field's date.
    Add(QStringLiteral("今天"), QDate(2023, 6, 15), false);
    EXPECT_EQ(Rows().value(2), QStringLiteral("今天|06-15|0"));
    EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
}

// A change of kind takes the shown day into the new kind's days and says so.
TEST_F(FrmSetTest, ChangingTheKindTakesTheDayIntoItsDays)
{
    // The lunar 30th of the second month has no Gregorian match, so the day is cut to 29, the last
    // one February may have.
    Seed(QStringLiteral("二月三十"), QStringLiteral("02-30"), 1);
    Open();
    ClickItem(QStringLiteral("二月三十"));
    EXPECT_EQ(DateText()->text(), QStringLiteral("02-30"));
    QTest::mouseClick(Dialog->Rad_GL, Qt::LeftButton);
    EXPECT_EQ(DateText()->text(), QStringLiteral("02-29"));
    EXPECT_EQ(Dialog->Lab_Note->text(), QStringLiteral("没有 02-30 这一天，日期改为 02-29"));
    QTest::mouseClick(Dialog->Rad_NL, Qt::LeftButton);
    // The 30th is not remembered: going back to lunar keeps the 29th, which both kinds have.
    EXPECT_EQ(DateText()->text(), QStringLiteral("02-29"));
}

// Wherever the user clicks into the date field, the typed digits make the date: behind the text they
// start at the month, on a number they start at that number; the hyphen may be typed or not.
TEST_F(FrmSetTest, DigitsTypedIntoTheDateFieldMakeTheStoredDate)
{
    // Starting from "06-15", "1224" typed on the month runs on into the day and gives 12-24, while
    // "28" typed on the day keeps the month and gives 06-28.
    const struct {
        TPlace Place;
        const char* Keys;
        bool Lunar;
        const char* Stored;
    } cases[] = {
        {TPlace::BehindTheText, "1001", false, "10-01|0"},
        {TPlace::BehindTheText, "03-08", false, "03-08|0"},
        {TPlace::OnTheMonth, "1224", false, "12-24|0"},
        {TPlace::OnTheDay, "28", false, "06-28|0"},
        {TPlace::BehindTheText, "0229", false, "02-29|0"}, // comes in leap years
        // Lunar 廿九 and 三十 of the second month, and the eve of the new year.
        {TPlace::BehindTheText, "0229", true, "02-29|1"},
        {TPlace::BehindTheText, "0230", true, "02-30|1"},
        {TPlace::BehindTheText, "12-30", true, "12-30|1"},
        {TPlace::OnTheDay, "30", true, "06-30|1"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        // Leaves the table empty, so Rows() holds just the festival of this pass.
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from JR_Table"), {}));
        QTest::mouseClick(c.Lunar ? Dialog->Rad_NL : Dialog->Rad_GL, Qt::LeftButton);
        QTest::mouseClick(Dialog->Btn_Add, Qt::LeftButton);
        TypeName(QStringLiteral("生日"));
        // Sets the same starting date for each case; the two that type on the day rely on its
        // month, 06.
        DateText()->setText(QStringLiteral("06-15"));
        TypeDate(c.Place, QString::fromLatin1(c.Keys));
        QTest::mouseClick(Dialog->Btn_Yes, Qt::LeftButton);
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("生日|") + QString::fromLatin1(c.Stored)});
        // The first five characters of "10-01|0" are the date, which the field must still show
        // after the save.
        EXPECT_EQ(DateText()->text(), QString::fromLatin1(c.Stored).left(5)) << "kept as typed";
        EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
    }
}

// The longest day each month may have: lunar months all the 30th, Gregorian ones their days in a leap
// year. A typed 31st beyond that becomes the month's last day once the typing ends, and the note says so.
TEST_F(FrmSetTest, ATypedDayBeyondTheMonthBecomesItsLastDayAndIsSaidSo)
{
    const int gregorianDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Open();
    for (const bool lunar : {false, true}) {
        QTest::mouseClick(lunar ? Dialog->Rad_NL : Dialog->Rad_GL, Qt::LeftButton);
        for (int month = 1; month <= 12; ++month) {
            const int last = lunar ? 30 : gregorianDays[month - 1];
            // The month is padded to two digits, so month 2 gives "02-31". Its first three
            // characters, "02-", and the last day then make "02-29", or "02-30" for lunar.
            const QString typed = QStringLiteral("%1-31").arg(month, 2, 10, QLatin1Char('0'));
            const QString shown = typed.left(3) + QString::number(last);
            SCOPED_TRACE(typed.toStdString() + (lunar ? " lunar" : " Gregorian"));
            ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from JR_Table"), {}));
            QTest::mouseClick(Dialog->Btn_Add, Qt::LeftButton);
            TypeName(QStringLiteral("月末"));
            TypeDate(TPlace::BehindTheText, typed);
            // Nothing else happens between the typing and this click, so the row must already get
            // the corrected day.
            QTest::mouseClick(Dialog->Btn_Yes, Qt::LeftButton);
            EXPECT_EQ(DateText()->text(), shown);
            EXPECT_EQ(Rows(), QStringList{QStringLiteral("月末|%1|%2").arg(shown).arg(lunar ? 1 : 0)});
            EXPECT_EQ(Dialog->Lab_Note->text(),
                      last == 31 ? QString() : QStringLiteral("没有 %1 这一天，日期改为 %2").arg(typed, shown));
        }
    }
}

// The user fills in the fields first and then chooses "增加": what was typed is what is stored.
TEST_F(FrmSetTest, WhatWasTypedBeforeAddIsStored)
{
    // The fields are usable before an action is chosen, so "增加" must change neither the name, the
    // date nor the kind. It only sets the mode and moves the focus to the name.
    Open();
    QTest::mouseClick(Dialog->Rad_NL, Qt::LeftButton);
    TypeName(QStringLiteral("外婆生日"));
    TypeDate(TPlace::BehindTheText, QStringLiteral("0230"));
    QTest::mouseClick(Dialog->Btn_Add, Qt::LeftButton);
    EXPECT_EQ(Dialog->Edt_Name->text(), QStringLiteral("外婆生日"));
    EXPECT_EQ(DateText()->text(), QStringLiteral("02-30"));
    EXPECT_EQ(QApplication::focusWidget(), Dialog->Edt_Name);
    test::TMessageBoxCatcher boxes;
    QTest::mouseClick(Dialog->Btn_Yes, Qt::LeftButton);
    // No message means that the name typed before the action passed the name check.
    EXPECT_TRUE(boxes.Texts.isEmpty());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("外婆生日|02-30|1")});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("外婆生日 / 农历 02-30")});
}

TEST_F(FrmSetTest, ARowWithoutANameCannotBeSelected)
{
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into JR_Table(F_Date,F_Type) values('07-01',0)")));
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Open();
    // Clicked first, so there is a choice that the click on the nameless row could change.
    ClickItem(QStringLiteral("春节"));
    // An empty text matches exactly one item, the row whose name was left out of the insert.
    ClickItem(QString()); // the nameless row
    Dialog->Btn_DelClick();
    Dialog->Btn_YesClick();
    // The delete took "春节" and left the nameless row: the second click changed neither the
    // remembered festival nor the name in the field.
    EXPECT_EQ(Column(QStringLiteral("select F_Date from JR_Table"), QStringLiteral("F_Date")),
              QStringList{QStringLiteral("07-01")});
}

TEST_F(FrmSetTest, TheWindowIsSeeThroughOutsideItsRoundedPanel)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Seed(QStringLiteral("妈妈的生日（农历）"), QStringLiteral("03-12"), 1);
    Seed(QStringLiteral("国庆节"), QStringLiteral("10-01"), 0);
    Seed(QStringLiteral("闰日纪念"), QStringLiteral("02-29"), 0);
    Open();
    ClickItem(QStringLiteral("闰日纪念"));
    // Brings up the confirmation buttons, so the picture shows the dialog in the middle of an
    // edit.
    Dialog->Btn_EditClick();
    const QImage image = Dialog->grab().toImage();
    test::KeepScreenshot(image, QStringLiteral("almanova-festivals.png"));
    // Two opposite corners, top left and bottom right, must be fully transparent.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, image.height() - 2)), 0);
    EXPECT_EQ(QColor(image.pixel(250, 12)), QColor(Qt::white)); // the panel, beside the title
}

TEST_F(FrmSetTest, PressingOnThePanelMovesTheWindow)
{
    Open();
    EXPECT_EQ(test::DragWindow(Dialog->R_Back, QPoint(120, 12), QPoint(30, 40)), QPoint(30, 40));
    // The title lies on the panel and gets the press itself, so it has to move the window as well.
    EXPECT_EQ(test::DragWindow(Dialog->Lab_Title, QPoint(10, 10), QPoint(-5, 7)), QPoint(-5, 7));
}

TEST_F(FrmSetTest, ClosingFreesTheDialog)
{
    Open();
    QTest::mouseClick(Dialog->Btn_Close, Qt::LeftButton);
    // The dialog deletes itself some time after the click, so the event loop has to run until the
    // QPointer is null.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Dialog.isNull(); }));
    Open();
    // A second button closes the dialog as well and must free it in the same way.
    QTest::mouseClick(Dialog->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Dialog.isNull(); }));
}

} // namespace
} // namespace almanova
