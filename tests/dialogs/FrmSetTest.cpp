#include "dialogs/FestivalList.h"
#include "dialogs/Frm_Set.h"

#include "core/Clock.h"
#include "platform/Shape.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/DbFixture.h"

#include <QDateEdit>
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

class FrmSetTest : public test::TDbFixture {
protected:
    void SetUp() override
    {
        TDbFixture::SetUp();
        SetToday(QDate(2023, 6, 15)); // 2023 is a common year
    }
    void TearDown() override { delete Dialog.data(); }

    void SetToday(const QDate& today) { Clock.emplace(QDateTime(today, QTime(10, 0))); }

    TFrm_Set& Open()
    {
        Dialog = new TFrm_Set(Db, State);
        Dialog->show();
        return *Dialog;
    }
    void Reopen()
    {
        ASSERT_TRUE(test::CloseAndWaitForDeletion(Dialog));
        Open();
    }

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

    void Add(const QString& name, const QDate& date, bool lunar)
    {
        Dialog->Btn_AddClick();
        TypeName(name);
        Dialog->DTP_Date->setDate(date);
        (lunar ? Dialog->Rad_NL : Dialog->Rad_GL)->setChecked(true);
        Dialog->Btn_YesClick();
    }

    // Clicks the list item with this name, as the user would.
    void ClickItem(const QString& name)
    {
        const auto found = Dialog->LV_Data->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QListWidget* list = Dialog->LV_Data;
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
            items.append(item->text() + QStringLiteral(" / ") + item->data(FestivalMemoRole).toString());
        }
        return items;
    }

    bool Choosing() const
    {
        return Dialog->R_Box->isVisible() && !Dialog->R_Ok->isVisible() && Dialog->FestivalMode().isEmpty();
    }

    std::optional<TScopedClock> Clock;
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
    EXPECT_EQ(Dialog->pos(), screen.topLeft() + QPoint((screen.width() - 500) / 2, (screen.height() - 289) / 2));
    EXPECT_TRUE(Choosing());
    EXPECT_EQ(Dialog->Lab_Title->text(), QStringLiteral("重要节日设置"));
    EXPECT_TRUE(Dialog->Rad_GL->isChecked());
    EXPECT_EQ(Dialog->DTP_Date->displayFormat(), QStringLiteral("MM-dd"));
    EXPECT_EQ(Dialog->DTP_Date->date(), QDate(2023, 6, 15));
}

TEST_F(FrmSetTest, DateFieldHoldsOnlyTheMonthDaysOfThisGregorianYear)
{
    Open();
    EXPECT_EQ(Dialog->DTP_Date->minimumDate(), QDate(2023, 1, 1));
    EXPECT_EQ(Dialog->DTP_Date->maximumDate(), QDate(2023, 12, 31));
    // No 29th of the second month this year, for a lunar festival either.
    Dialog->Rad_NL->setChecked(true);
    Dialog->DTP_Date->setDate(QDate(2023, 2, 28));
    Dialog->DTP_Date->setCurrentSection(QDateTimeEdit::DaySection);
    Dialog->DTP_Date->stepBy(1);
    EXPECT_EQ(Dialog->DTP_Date->date(), QDate(2023, 2, 28));
}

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
        Dialog->DTP_Date->setDate(QDate(2023, 3, 28));
        QTest::mouseClick(Dialog->Btn_Yes, Qt::LeftButton);
        EXPECT_TRUE(Choosing());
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
    Open();
    Add(QStringLiteral("国庆节"), QDate(2023, 10, 1), false);
    Add(QStringLiteral("中秋节"), QDate(2023, 8, 15), true);
    Add(QStringLiteral("祖母生日"), QDate(2023, 10, 1), true);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("国庆节|10-01|0"), QStringLiteral("中秋节|08-15|1"),
                                   QStringLiteral("祖母生日|10-01|1")}));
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
    Seed(QStringLiteral("  中秋节 "), QStringLiteral(" 08-15"), 1);
    Open();
    Dialog->Btn_DelClick();
    ClickItem(QStringLiteral("中秋节"));
    EXPECT_EQ(Dialog->Edt_Name->text(), QStringLiteral("中秋节"));
    EXPECT_EQ(Dialog->DTP_Date->date(), QDate(2023, 8, 15));
    EXPECT_TRUE(Dialog->Rad_NL->isChecked());
    EXPECT_EQ(Dialog->FestivalMode(), QStringLiteral("DEL"));
    EXPECT_TRUE(Dialog->R_Ok->isVisible());
}

TEST_F(FrmSetTest, EditOrDeleteBeforeAnyFestivalWasClickedChangesNothing)
{
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Open();
    for (auto action : {&TFrm_Set::Btn_EditClick, &TFrm_Set::Btn_DelClick}) {
        (Dialog->*action)();
        TypeName(QStringLiteral("新名字"));
        Dialog->Btn_YesClick();
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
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
    EXPECT_TRUE(Choosing());
    EXPECT_TRUE(Dialog->Edt_Name->text().isEmpty());

    Dialog->Btn_EditClick();
    TypeName(QStringLiteral("龙舟节"));
    Dialog->DTP_Date->setDate(QDate(2023, 6, 22));
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("春节|01-01|1"), QStringLiteral("龙舟节|06-22|0")}));

    Reopen();
    Dialog->Btn_DelClick();
    TypeName(QStringLiteral("x")); // the name check comes first, also for a delete
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("春节 / 农历 01-01")});
}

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

TEST_F(FrmSetTest, ANewFestivalAfterDeletingTheNewestGetsAHigherId)
{
    Open();
    Add(QStringLiteral("甲"), QDate(2023, 1, 2), false);
    Add(QStringLiteral("乙"), QDate(2023, 1, 3), false);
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
    ClickItem(QStringLiteral("春节"));
    for (const auto& c : cases) {
        (Dialog->*c.action)();
        TypeName(c.name);
        test::TMessageBoxCatcher boxes;
        Dialog->Btn_YesClick();
        EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("名称不能为空！")});
        EXPECT_EQ(boxes.Buttons, QMessageBox::Ok);
        EXPECT_EQ(boxes.TextFormat, Qt::PlainText);
        EXPECT_EQ(Dialog->focusWidget(), Dialog->Edt_Name);
        EXPECT_EQ(Dialog->FestivalMode(), c.mode);
        EXPECT_TRUE(Dialog->R_Ok->isVisible());
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("春节|01-01|1")});
        Dialog->Btn_NOClick();
    }
}

TEST_F(FrmSetTest, ALeapDayInACommonYearKeepsTheDateFieldAndIsKeptByAnEdit)
{
    Seed(QStringLiteral("闰日生日"), QStringLiteral("02-29"), 0);
    Seed(QStringLiteral("国庆节"), QStringLiteral("10-01"), 0);
    Open();
    ClickItem(QStringLiteral("国庆节"));
    ClickItem(QStringLiteral("闰日生日"));
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->Edt_Name->text(), QStringLiteral("闰日生日"));
    EXPECT_EQ(Dialog->DTP_Date->date(), QDate(2023, 10, 1));
    EXPECT_TRUE(Dialog->Lab_Note->text().contains(QStringLiteral("02-29")));

    Dialog->Btn_EditClick();
    TypeName(QStringLiteral("小明生日"));
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows().value(0), QStringLiteral("小明生日|02-29|0"));

    // A date picked by the user counts again.
    Dialog->Btn_EditClick();
    Dialog->DTP_Date->setDate(QDate(2023, 2, 28));
    Dialog->Btn_YesClick();
    EXPECT_EQ(Rows().value(0), QStringLiteral("小明生日|02-28|0"));
    EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
}

// Typed digits of a day the year lacks are shown as the month's last day, said so in the note line,
// and that shown day is what is stored; the next other date clears the note.
TEST_F(FrmSetTest, ATypedDayThisYearLacksIsShownCorrectedAndSaidSo)
{
    struct TCase {
        QDate Today;
        QString Keys;
        QString Shown;
        QString Note;  // empty: none
    };
    const TCase cases[] = {
        {QDate(2023, 6, 15), QStringLiteral("0229"), QStringLiteral("02-28"), QStringLiteral("今年没有 02-29 这一天，日期改为 02-28")},
        {QDate(2023, 6, 15), QStringLiteral("0431"), QStringLiteral("04-30"), QStringLiteral("今年没有 04-31 这一天，日期改为 04-30")},
        {QDate(2024, 6, 15), QStringLiteral("0229"), QStringLiteral("02-29"), QString()},
        {QDate(2023, 6, 15), QStringLiteral("0228"), QStringLiteral("02-28"), QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys.toStdString() + " in " + std::to_string(c.Today.year()));
        SetToday(c.Today);
        ASSERT_TRUE(Db.DOSQL(QStringLiteral("delete from JR_Table"), {}));
        delete Dialog.data();
        Open();
        Dialog->Btn_AddClick();
        TypeName(QStringLiteral("生日"));
        QApplication::setActiveWindow(Dialog);
        Dialog->DTP_Date->setFocus();
        Dialog->DTP_Date->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClicks(Dialog->DTP_Date, c.Keys);
        EXPECT_EQ(Dialog->DTP_Date->text(), c.Shown);
        EXPECT_EQ(Dialog->Lab_Note->text(), c.Note);
        Dialog->Btn_YesClick();
        EXPECT_EQ(Rows(), QStringList{QStringLiteral("生日|") + c.Shown + QStringLiteral("|0")});
        EXPECT_EQ(Dialog->Lab_Note->text(), c.Note) << "the note stays until the date changes";

        Dialog->DTP_Date->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(Dialog->DTP_Date, QStringLiteral("15"));
        EXPECT_EQ(Dialog->DTP_Date->text(), c.Shown.left(3) + QStringLiteral("15"));
        EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
    }
}

TEST_F(FrmSetTest, AddingAfterClickingALeapDayTakesTheDateField)
{
    Seed(QStringLiteral("闰日"), QStringLiteral("02-29"), 0);
    Open();
    ClickItem(QStringLiteral("闰日"));
    Add(QStringLiteral("今天"), QDate(2023, 6, 15), false); // today, the field's date already
    EXPECT_EQ(Rows().value(1), QStringLiteral("今天|06-15|0"));
    EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
}

TEST_F(FrmSetTest, ALeapDayInALeapYearIsShownInTheDateField)
{
    SetToday(QDate(2024, 3, 1));
    Seed(QStringLiteral("闰日"), QStringLiteral("02-29"), 0);
    Open();
    ClickItem(QStringLiteral("闰日"));
    EXPECT_EQ(Dialog->DTP_Date->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(Dialog->Lab_Note->text().isEmpty());
}

TEST_F(FrmSetTest, ARowWithoutANameCannotBeSelected)
{
    ASSERT_TRUE(Db.DOSQL(QStringLiteral("insert into JR_Table(F_Date,F_Type) values('07-01',0)")));
    Seed(QStringLiteral("春节"), QStringLiteral("01-01"), 1);
    Open();
    ClickItem(QStringLiteral("春节"));
    ClickItem(QString()); // the nameless row
    Dialog->Btn_DelClick();
    Dialog->Btn_YesClick();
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
    Dialog->Btn_EditClick();
    const QImage image = Dialog->grab().toImage();
    test::KeepScreenshot(image, QStringLiteral("almanova-festivals.png"));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, image.height() - 2)), 0);
    EXPECT_EQ(QColor(image.pixel(250, 12)), QColor(Qt::white)); // the panel, beside the title
}

TEST_F(FrmSetTest, PressingOnThePanelMovesTheWindow)
{
    Open();
    EXPECT_EQ(test::DragWindow(Dialog->R_Back, QPoint(120, 12), QPoint(30, 40)), QPoint(30, 40));
    EXPECT_EQ(test::DragWindow(Dialog->Lab_Title, QPoint(10, 10), QPoint(-5, 7)), QPoint(-5, 7));
}

TEST_F(FrmSetTest, ClosingFreesTheDialog)
{
    Open();
    QTest::mouseClick(Dialog->Btn_Close, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Dialog.isNull(); }));
    Open();
    QTest::mouseClick(Dialog->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Dialog.isNull(); }));
}

} // namespace
} // namespace almanova
