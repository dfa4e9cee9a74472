/*
 * Checks the notes window TFrm_Box against a real table, Note_Table, and an ini file in the
 * fixture's directory. A test sets the clock, seeds rows or writes the ini file, and only then
 * opens the window, because the title, the note shown and the bounds are settled on opening. It
 * then works the buttons and compares both the window and the stored rows as "stamp|text". An
 * empty NoteMode means that the next save inserts a row, "EDIT" that it updates the current one.
 * The last tests cover dragging, the editor's glow and the transparent corners.
 */
#include "dialogs/Frm_Box.h"

#include "core/Clock.h"
#include "platform/Shape.h"
#include "storage/IniFile.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/support/DbFixture.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QToolButton>
#include <optional>

namespace almanova {
namespace {

using test::CommitText;

// A time in June 2023, the month of the tests' stamps: At(15, 10, 20, 30) is shown as "2023-06-15
// 10:20:30".
QDateTime At(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2023, 6, day), QTime(hour, minute, second));
}

// Holds the fixed clock and the one window of a test. Open() replaces the pointer without
// deleting, so a test that opens twice must first get rid of the earlier window.
class FrmBoxTest : public test::TDbFixture {
protected:
    void SetUp() override
    {
        TDbFixture::SetUp();
        // Set before a window exists, since an empty table makes the opening itself take the time
        // for the new note.
        SetNow(At(15, 10, 20, 30));
    }
    // The QPointer is null if the window has already deleted itself, and deleting null does
    // nothing.
    void TearDown() override { delete Box.data(); }

    // emplace destroys the old TScopedClock before it builds the new one, so two are never in
    // force together.
    void SetNow(const QDateTime& now) { Clock.emplace(now); }
    QString IniFile() const { return Dir.File(QStringLiteral("Almanova.ini")); }

    TFrm_Box& Open()
    {
        Box = new TFrm_Box(Db, IniFile());
        Box->show();
        return *Box;
    }

    void Type(const QString& text)
    {
        // Cleared first, so that the text replaces what the editor held and is not added to it.
        Box->Edt_Memo->clear();
        CommitText(Box->Edt_Memo, text);
    }

    // Writes past the window, so a test can store stray spaces and mixed line breaks that a save
    // would have tidied. A failed assertion leaves only this function, not the calling test.
    void Seed(const QString& memo, const QString& stamp)
    {
        ASSERT_TRUE(
            Db.DOSQL(QStringLiteral("INSERT INTO Note_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {memo, stamp}));
    }

    // Every note as "stamp|text", in the order of the ids.
    QStringList Notes()
    {
        return Column(QStringLiteral("select F_Date||'|'||F_Memo as R from Note_Table order by F_ID"),
                      QStringLiteral("R"));
    }

    // Has the same "stamp|text" form as Notes(), but lines are parted by a bare \n here, while the
    // table holds \r\n.
    QString Shown() const { return Box->Txt_Title->text() + u'|' + Box->Edt_Memo->toPlainText(); }

    // The place of a 400 x 300 window without stored bounds. On a free area of 1920 x 1080 at 0,0
    // it is (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390. It needs an open Box, whose screen
    // it asks.
    QRect CentredDefault() const
    {
        const QRect screen = Box->screen()->availableGeometry();
        return {screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 300) / 2, 400, 300};
    }

    std::optional<TScopedClock> Clock;
    QPointer<TFrm_Box> Box;
};

TEST_F(FrmBoxTest, AnEmptyTableOpensANewNoteTitledWithTheTimeAndTheArrowsChangeNothing)
{
    Open();
    EXPECT_EQ(Box->objectName(), QStringLiteral("Frm_Box"));
    EXPECT_TRUE(Box->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(Box->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-15 10:20:30|"));
    EXPECT_TRUE(Box->NoteMode().isEmpty());

    Type(QStringLiteral("还没保存的字"));
    QTest::mouseClick(Box->Btn_Pre, Qt::LeftButton);
    QTest::mouseClick(Box->Btn_Next, Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-15 10:20:30|还没保存的字"));
    EXPECT_TRUE(Box->NoteMode().isEmpty());

    // Nearly five minutes pass before the save, so the stored 10:20:30 can only be the time of
    // opening.
    SetNow(At(15, 10, 25, 0));
    QTest::mouseClick(Box->Btn_Save, Qt::LeftButton);
    EXPECT_EQ(Notes(), QStringList{QStringLiteral("2023-06-15 10:20:30|还没保存的字")});
    EXPECT_EQ(Box->NoteMode(), QStringLiteral("EDIT"));
}

TEST_F(FrmBoxTest, SavingTwiceUpdatesTheOneRowAndKeepsItsStamp)
{
    Open();
    Type(QStringLiteral("初稿"));
    Box->Btn_SaveClick();
    // The next day: a save that stamped the row anew would show up as 2023-06-16.
    SetNow(At(16, 8, 0, 0));
    Type(QStringLiteral("定稿"));
    Box->Btn_SaveClick();
    EXPECT_EQ(Notes(), QStringList{QStringLiteral("2023-06-15 10:20:30|定稿")});
    EXPECT_EQ(Box->Txt_Title->text(), QStringLiteral("2023-06-15 10:20:30"));
}

TEST_F(FrmBoxTest, ANoteSavedAfterNewCarriesTheTimeOfNew)
{
    const struct {
        QDateTime pressed;
        QString stamp;
    } cases[] = {
        {At(15, 11, 0, 5), QStringLiteral("2023-06-15 11:00:05")},
        {At(16, 0, 0, 0), QStringLiteral("2023-06-16")}, // exactly midnight: the date alone
    };
    Seed(QStringLiteral("旧的"), QStringLiteral("2023-06-01 09:00:00"));
    Open();
    // Grows by one row a pass, so the older notes are compared again after each save and must stay
    // as they were.
    QStringList expected{QStringLiteral("2023-06-01 09:00:00|旧的")};
    for (const auto& c : cases) {
        SetNow(c.pressed);
        QTest::mouseClick(Box->Btn_New, Qt::LeftButton);
        EXPECT_EQ(Shown(), c.stamp + u'|');
        // The window's own focusWidget() names the child that would get the keys, so this holds
        // even if the window is not active.
        EXPECT_EQ(Box->focusWidget(), Box->Edt_Memo);
        // An hour passes between the button and the save; the stored stamp must still be that of
        // the button.
        SetNow(c.pressed.addSecs(3600));
        Type(QStringLiteral("新的"));
        Box->Btn_SaveClick();
        expected.append(c.stamp + QStringLiteral("|新的"));
        EXPECT_EQ(Notes(), expected);
    }
}

TEST_F(FrmBoxTest, TheArrowsStepOneNoteAtATimeAndStopAtTheEndsKeepingUnsavedText)
{
    Seed(QStringLiteral("一"), QStringLiteral("2023-06-01 08:00:00"));
    Seed(QStringLiteral("二"), QStringLiteral("2023-06-02 08:00:00"));
    Seed(QStringLiteral("三"), QStringLiteral("2023-06-03 08:00:00"));
    Open();
    // With rows present, the window opens on the one with the highest id and starts no new note.
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-03 08:00:00|三"));

    Type(QStringLiteral("三，改了没存"));
    // There is no later note, so nothing is loaded and the unsaved text stays. A step that does
    // reach another note drops such text: on the way back the third note reads "三" again.
    Box->Btn_NextClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-03 08:00:00|三，改了没存"));

    Box->Btn_PreClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-02 08:00:00|二"));
    Box->Btn_PreClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-01 08:00:00|一"));
    Type(QStringLiteral("一，改了没存"));
    Box->Btn_PreClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-01 08:00:00|一，改了没存"));

    Box->Btn_NextClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-02 08:00:00|二"));
    Box->Btn_NextClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-03 08:00:00|三"));
    // The edit of the first note was left by stepping on without a save, so its row must be
    // unchanged.
    EXPECT_EQ(Notes().value(0), QStringLiteral("2023-06-01 08:00:00|一"));
}

TEST_F(FrmBoxTest, BrowsingContinuesFromANoteJustInserted)
{
    Seed(QStringLiteral("旧的"), QStringLiteral("2023-06-01 08:00:00"));
    Open();
    Box->Btn_NewClick();
    Type(QStringLiteral("甲"));
    Box->Btn_SaveClick();
    // Gives the second note another stamp than the first, 10:21:00 against 10:20:30, so the titles
    // tell them apart while browsing.
    SetNow(At(15, 10, 21, 0));
    Box->Btn_NewClick();
    Type(QStringLiteral("乙"));
    Box->Btn_SaveClick();

    Box->Btn_PreClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-15 10:20:30|甲"));
    Box->Btn_NextClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-15 10:21:00|乙"));
    Box->Btn_NextClick();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-15 10:21:00|乙"));
}

// The clock stands still, so both rows carry 10:20:30 and only their ids differ. An update or a
// step that went by the stamp would mix them up: "乙二" must reach the second row and "甲二" the
// first.
TEST_F(FrmBoxTest, NotesBegunInTheSameSecondKeepTheirOwnTexts)
{
    Open();
    Type(QStringLiteral("甲"));
    Box->Btn_SaveClick();
    Box->Btn_NewClick();
    Type(QStringLiteral("乙"));
    Box->Btn_SaveClick();
    Type(QStringLiteral("乙二"));
    Box->Btn_SaveClick();
    Box->Btn_PreClick();
    EXPECT_EQ(Box->Edt_Memo->toPlainText(), QStringLiteral("甲"));
    Type(QStringLiteral("甲二"));
    Box->Btn_SaveClick();
    EXPECT_EQ(Notes(), (QStringList{QStringLiteral("2023-06-15 10:20:30|甲二"),
                                    QStringLiteral("2023-06-15 10:20:30|乙二")}));
}

TEST_F(FrmBoxTest, AFailedInsertIsTriedAgainAndNeverOverwritesTheNoteShownBefore)
{
    Seed(QStringLiteral("甲"), QStringLiteral("2023-06-01 08:00:00"));
    Open();
    Box->Btn_NewClick();
    Type(QStringLiteral("乙"));
    // The trigger makes SQLite abort the insert, while reading and the table itself stay as they
    // are.
    Db.DOSQL(QStringLiteral(
        "create trigger Refuse before insert on Note_Table begin select raise(abort, 'disk full'); end"));
    Box->Btn_SaveClick();
    // The mode must stay empty after the failure: with "EDIT" the second save would update a row
    // where the new note still has to be inserted.
    EXPECT_TRUE(Box->NoteMode().isEmpty());
    Db.DOSQL(QStringLiteral("drop trigger Refuse"));
    Box->Btn_SaveClick();
    EXPECT_EQ(Notes(), (QStringList{QStringLiteral("2023-06-01 08:00:00|甲"),
                                    QStringLiteral("2023-06-15 10:20:30|乙")}));
    EXPECT_TRUE(Log().contains(QStringLiteral("disk full")));
}

TEST_F(FrmBoxTest, LinesAreStoredWithCrLfAndTrimmedAndSplitAtAnyBreakWhenLoaded)
{
    // One text with all three kinds of break, \r, \n and \r\n, and with spaces and a break at its
    // ends. The stamp is padded too and must be shown trimmed.
    Seed(QStringLiteral("  甲\r乙\n丙\r\n丁 \n"), QStringLiteral(" 2023-06-01 08:00:00 "));
    Open();
    EXPECT_EQ(Shown(), QStringLiteral("2023-06-01 08:00:00|甲\n乙\n丙\n丁"));
    // Four lines make four blocks: \r\n counts as one break, and the trimmed end leaves no empty
    // block behind.
    EXPECT_EQ(Box->Edt_Memo->blockCount(), 4);

    Box->Btn_NewClick();
    Box->Edt_Memo->setPlainText(QStringLiteral("\n  第一行\n第二行\n\n"));
    Box->Btn_SaveClick();
    EXPECT_EQ(Notes().value(1), QStringLiteral("2023-06-15 10:20:30|第一行\r\n第二行"));
}

TEST_F(FrmBoxTest, ABlankNoteIsNotStored)
{
    Open();
    Box->Edt_Memo->setPlainText(QStringLiteral(" \n\t "));
    Box->Btn_SaveClick();
    EXPECT_TRUE(Notes().isEmpty());
    EXPECT_TRUE(Box->NoteMode().isEmpty());
    EXPECT_EQ(Box->focusWidget(), Box->Edt_Memo);
}

TEST_F(FrmBoxTest, OpensWhereItWasClosedWithItsSize)
{
    Open();
    EXPECT_EQ(Box->geometry(), CentredDefault());
    Box->setGeometry(40, 50, 420, 330);
    // Closing writes the bounds, and the wait makes sure the old window is gone before Open()
    // replaces the pointer.
    ASSERT_TRUE(test::CloseAndWaitForDeletion(Box));
    EXPECT_EQ(ReadIni(QStringLiteral("Frm_Box"), QStringLiteral("Left"), IniFile()), QStringLiteral("40"));
    EXPECT_EQ(ReadIni(QStringLiteral("Frm_Box"), QStringLiteral("Height"), IniFile()), QStringLiteral("330"));
    Open();
    EXPECT_EQ(Box->geometry(), QRect(40, 50, 420, 330));
}

// A value that is no plain decimal number counts as missing: a word, a fraction, an empty value or
// 0x10. The last case shows that section and key names match in either case, that spaces around a
// number are ignored and that a slightly negative Left is kept.
TEST_F(FrmBoxTest, UnreadableBoundsFallBackToTheCentredDefault)
{
    const struct {
        const char* ini;
        QRect expected; // empty: the centred default
    } cases[] = {
        {"", {}},
        {"[Frm_Box]\nWidth=wide\nHeight=12.5\nLeft=\nTop=0x10\n", {}},
        {"[frm_box]\nwidth= 450 \nHEIGHT=320\nLeft=-30\nTop=7\n", QRect(-30, 7, 450, 320)},
    };
    for (const auto& c : cases) {
        Dir.Write(QStringLiteral("Almanova.ini"), c.ini);
        Open();
        EXPECT_EQ(Box->geometry(), c.expected.isEmpty() ? CentredDefault() : c.expected) << c.ini;
        // Also sets the QPointer to null, so the next pass can open a new window and TearDown
        // finds nothing left.
        delete Box.data();
    }
}

TEST_F(FrmBoxTest, DefaultLeftAndTopCentreTheStoredSize)
{
    // Odd sizes, so the halves are cut down to whole pixels: a width of 301 on a 1920 wide area
    // gives 1619 / 2 = 809.
    Dir.Write(QStringLiteral("Almanova.ini"), "[Frm_Box]\nWidth=301\nHeight=201\n");
    Open();
    const QRect screen = Box->screen()->availableGeometry();
    EXPECT_EQ(Box->geometry(),
              QRect(screen.x() + (screen.width() - 301) / 2, screen.y() + (screen.height() - 201) / 2, 301, 201));
}

// Sizes beyond the screen and places far outside it must both be brought in. The last entry uses
// the limits of a 32-bit int, where a plain left + width or screen - width can overflow before it
// is compared.
TEST_F(FrmBoxTest, HostileBoundsKeepTheWindowWithinTheScreen)
{
    const char* const inis[] = {
        "[Frm_Box]\nWidth=100000\nHeight=100000\n",
        "[Frm_Box]\nWidth=100000\nHeight=100000\nLeft=0\nTop=0\n",
        "[Frm_Box]\nLeft=100000\nTop=-100000\n",
        "[Frm_Box]\nWidth=2147483647\nHeight=2147483647\nLeft=-2147483648\nTop=2147483647\n",
    };
    for (const char* ini : inis) {
        Dir.Write(QStringLiteral("Almanova.ini"), ini);
        Open();
        const QRect screen = Box->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(Box->geometry())) << ini;
        // The window must also still be drawable at the size it ended up with.
        EXPECT_FALSE(Box->grab().isNull()) << ini;
        delete Box.data();
    }
}

TEST_F(FrmBoxTest, PressingOnThePanelOrTheTitleMovesTheWindow)
{
    Open();
    EXPECT_EQ(test::DragWindow(Box->Txt_Title, QPoint(5, 5), QPoint(30, 40)), QPoint(30, 40));
    // The second drag starts near the bottom edge of R_Memo and goes left, so a move in the
    // negative direction is covered too.
    EXPECT_EQ(test::DragWindow(Box->R_Memo, QPoint(Box->R_Memo->width() / 2, Box->R_Memo->height() - 5), QPoint(-8, 3)),
              QPoint(-8, 3));
}

TEST_F(FrmBoxTest, TheEditorGlowsOnlyWhileItHasTheFocus)
{
    Open();
    // A widget has the focus only in the active window, so without this the editor would not glow
    // at all.
    Box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Box));
    // Just left of the editor, in the strip of the "上一篇" button.
    const QPoint beside = Box->Edt_Memo->mapTo(Box, QPoint(-3, Box->Edt_Memo->height() / 4));
    const auto shadeBeside = [&] {
        // The window as it looks over a white desktop.
        QImage image(Box->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the pixel is read.
        QPainter(&image).drawPixmap(0, 0, Box->grab());
        return qGray(image.pixel(beside));
    };
    Box->Edt_Memo->clearFocus(); // activating the window gave the editor the focus
    const int plain = shadeBeside();
    Box->Edt_Memo->setFocus();
    // Darker by more than 10 of the 255 grey levels, so a rounding difference does not pass for a
    // glow.
    EXPECT_LT(shadeBeside(), plain - 10);
    Box->Edt_Memo->clearFocus();
    // Exactly the earlier shade: no trace of the glow may remain.
    EXPECT_EQ(shadeBeside(), plain);
}

TEST_F(FrmBoxTest, TheWindowIsSeeThroughOutsideItsRoundedPanel)
{
    Seed(QStringLiteral("买菜：西红柿、鸡蛋\r\n给妈妈打电话\r\n周五前交报告 V"), QStringLiteral("2023-06-14 19:02:11"));
    Open();
    Box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Box));
    Box->Edt_Memo->setFocus();
    const QImage image = Box->grab().toImage();
    test::KeepScreenshot(image, QStringLiteral("almanova-notes.png"));
    // Alpha 0 in both top corners: the square window shows nothing outside the panel's rounding.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, 1)), 0);
    const QRgb panel = image.pixel(Box->width() / 2, 6); // the title line, right of the stamp
    // A fade of 0.8 gives an alpha of about 0.8 * 255 = 204; the wide range leaves room for what
    // else is drawn there.
    EXPECT_GT(qAlpha(panel), 150);
    EXPECT_LT(qAlpha(panel), 255); // the panel is faded to 0.8
}

} // namespace
} // namespace almanova
