/*
 * Drives the settings panel inside the real main window and checks its effects in three places:
 * the controls, the calendar grid and the settings file. A typical test writes settings first,
 * starts the window, opens the panel from the menu, changes a control and reads the grid or the
 * file back. Sliders act on the calendar at once and colours when their list closes, but both
 * reach the file through the save button, while the topmost and start-at-login boxes store
 * immediately. Locale-dependent tests are also run in child processes, and the last tests follow
 * the desktop's autostart entry from one start to the next.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/CaptionSlider.h"
#include "mainwindow/ColorComboBox.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/SettingsPanel.h"
#include "monthview/DateGrid.h"
#include "platform/ShapeEffect.h"
#include "storage/AutoRun.h"
#include "storage/ColorText.h"
#include "tests/support/FileReplacements.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

namespace almanova {
namespace {

using test::ButtonOpacity;
using test::TFileReplacements;
using test::TMainWindowFixture;
using test::TPaintCounter;

// Settings have to be put into the file before the window starts, because the start reads them;
// that is why tests call SetIni ahead of OpenPanel or Start.
class SettingsPanelTest : public TMainWindowFixture {
protected:
    // Starts the window and opens the panel from the menu.
    TSettingsPanel& OpenPanel()
    {
        TFrm_ToolBar& window = Start();
        Inside(window).Menu_Set->trigger();
        // The panel object exists before it is first opened, so other tests reach R_Box without
        // going through the menu.
        return *Inside(window).R_Box;
    }
    TDateGrid& Grid() const { return *Inside(*Window).DateGrid(); }

    // The lines of the settings file that are not empty, without their line ends and without the
    // fixture's holiday source.
    QStringList IniLines() const
    {
        // Trimming takes off a carriage return too, so the comparison does not depend on the kind
        // of line end.
        QStringList lines;
        for (const QString& line : QString::fromUtf8(Dir.Read(QStringLiteral("Almanova.ini"))).split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        }
        // Without dropping these two lines a file that the program has not written to would not
        // compare as empty.
        lines.removeAll(QStringLiteral("[Holiday]"));
        lines.removeAll(QStringLiteral("Source="));
        return lines;
    }
};

TEST_F(SettingsPanelTest, OpensUnderTheCalendarWithItsRows)
{
    TSettingsPanel& box = OpenPanel();
    ASSERT_TRUE(box.isVisible());
    // The panel begins below the calendar's 247 pixels with a gap of 3 above and below it, at y =
    // 253, and is 274 wide.
    EXPECT_EQ(box.geometry(), QRect(3, 3 + 247 + 3, 274, 331));
    EXPECT_DOUBLE_EQ(box.Opacity(), 0.7);

    // Rows from the top, none overlapping the next, all inside the panel.
    const QList<QWidget*> rows = {box.Controls().Btn_Save, box.Controls().TB_TMD, box.Controls().TB_YF, box.Controls().TB_XQ, box.Controls().TB_NL, box.Controls().Cmb_XQ, box.Controls().Cmb_YF,
                                  box.Controls().Cmb_GL, box.Controls().Cmb_NL, box.Controls().Edt_BackFile, box.Controls().Chk_Auto};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->objectName().toStdString());
        EXPECT_TRUE(box.rect().contains(rows[i]->geometry()));
        if (i > 0) {
            // QRect::bottom() is the last row of pixels inside, so a row starting at bottom + 1
            // touches the one above and still passes.
            EXPECT_GT(rows[i]->y(), rows[i - 1]->geometry().bottom());
        }
    }
    // Placed from the right edge: 274 - 10 - 27 puts the button at x = 237.
    EXPECT_EQ(box.Controls().Btn_Save->geometry(), QRect(274 - 10 - 27, 5, 27, 25));
    EXPECT_EQ(box.Controls().TB_TMD->geometry(), QRect(30, 35, 274 - 60, 20));
    EXPECT_EQ(box.Controls().Cmb_XQ->geometry(), QRect(120, 135, 152, 24));
    EXPECT_EQ(box.Controls().Label7->geometry().left(), 30);
    EXPECT_EQ(box.Controls().Label7->y(), box.Controls().Cmb_XQ->y());
    EXPECT_EQ(box.Controls().SpeedButton1->geometry().right(), box.Controls().Cmb_XQ->geometry().right());
    // The clear button joins the file box without a gap, and together they end where the colour
    // lists end.
    EXPECT_EQ(box.Controls().SpeedButton1->x(), box.Controls().Edt_BackFile->geometry().right() + 1);
    for (QWidget* check : {static_cast<QWidget*>(box.Controls().Chk_Auto), static_cast<QWidget*>(box.Controls().Chk_Weather),
                           static_cast<QWidget*>(box.Controls().Chk_Top)}) {
        // Works out to 298, and the line below to 320: the 22 pixels between them are one box of
        // 17 and a space of 5. The final 1 is there because bottom() is the last pixel inside.
        EXPECT_EQ(check->geometry().bottom(), 331 - 10 - 17 - 5 - 1) << check->objectName().toStdString();
        EXPECT_TRUE(box.rect().contains(check->geometry())) << check->objectName().toStdString();
    }
    // The holiday marks and the week's first day on a line of their own under them.
    for (QWidget* check : {static_cast<QWidget*>(box.Controls().Chk_Holidays), static_cast<QWidget*>(box.Controls().Chk_Monday)}) {
        EXPECT_EQ(check->geometry().bottom(), 331 - 10 - 1) << check->objectName().toStdString();
        EXPECT_TRUE(box.rect().contains(check->geometry())) << check->objectName().toStdString();
    }
    EXPECT_EQ(box.Controls().Chk_Holidays->text(), QStringLiteral("节假日"));
    EXPECT_EQ(box.Controls().Chk_Monday->text(), QStringLiteral("周一开始"));

    const std::pair<TCaptionSlider*, const char*> sliders[] = {
        {box.Controls().TB_TMD, "窗口透明"}, {box.Controls().TB_YF, "月份字体透明度"}, {box.Controls().TB_XQ, "星期透明度"}, {box.Controls().TB_NL, "农历透明度"}};
    for (const auto& [slider, caption] : sliders) {
        EXPECT_EQ(slider->Caption(), QString::fromUtf8(caption));
        // The caption differs from slider to slider, the tool tip is the same for all four.
        EXPECT_EQ(slider->toolTip(), QStringLiteral("窗体透明度"));
    }
    const std::pair<QLabel*, const char*> labels[] = {{box.Controls().Label7, "星期字体颜色"}, {box.Controls().Label8, "月份字体颜色"},
        {box.Controls().Label9, "公历字体颜色"}, {box.Controls().Label10, "农历字体颜色"}, {box.Controls().Label11, "背景图片"}};
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    EXPECT_TRUE(box.Controls().Edt_BackFile->isReadOnly());
    EXPECT_EQ(box.Controls().SpeedButton1->text(), QStringLiteral("X"));
    EXPECT_EQ(box.Controls().Chk_Auto->text(), QStringLiteral("自启动"));
    EXPECT_EQ(box.Controls().Chk_Weather->text(), QStringLiteral("显示7天天气"));
    EXPECT_EQ(box.Controls().Chk_Top->text(), QStringLiteral("置顶"));
}

// Where the database's key lies, when the keyring could not be used: on the top line beside the save
// button, whole, whether it was said before the panel was first built or after.
TEST_F(SettingsPanelTest, TheKeyNoteStandsWholeOnTheTopLine)
{
    const QString note = QStringLiteral("数据库密钥存放在设置文件中");
    TFrm_ToolBar& window = Start();
    // Said before the menu opens the panel, so the note has to be kept until the label is shown.
    window.KeyInSettingsFile();
    Inside(window).Menu_Set->trigger();
    const QLabel& label = *Inside(window).R_Box->Controls().Lbl_KeyNote;
    EXPECT_EQ(label.text(), note);
    EXPECT_TRUE(label.isVisible());
    EXPECT_LE(label.geometry().right(), Inside(window).R_Box->Controls().Btn_Save->x());
    // The text measured in the label's own font must fit its width; the label's text alone would
    // read the same if it were cut off on screen.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(note), label.width());
    EXPECT_LT(label.geometry().bottom(), Inside(window).R_Box->Controls().TB_TMD->y());
    // An empty note clears the label again.
    Inside(window).R_Box->SetKeyNote(QString());
    EXPECT_TRUE(label.text().isEmpty());
}

TEST_F(SettingsPanelTest, ColourBoxesListTheNamedColoursWithSwatchesFromSnow)
{
    TFrm_ToolBar& window = Start();
    const TColorComboBox& box = *Inside(window).R_Box->Controls().Cmb_YF;
    // The list runs parallel to NamedColors(): entry i holds the colour value of table row i,
    // which the loop below checks one by one.
    ASSERT_EQ(box.count(), 148);
    for (int i = 0; i < box.count(); ++i)
        EXPECT_EQ(box.itemData(i).value<quint32>(), NamedColors()[static_cast<size_t>(i)].Color);
    // Chinese names, the settings file's texts beside them.
    const std::pair<int, const char*> names[] = {{0, "透明"},    {10, "蓝色"},   {54, "灰色"},  {57, "灰色"},
                                                 {120, "红色"}, {134, "雪白色"}, {144, "白色"}, {146, "黄色"}};
    // Entries 54 and 57 share a name, so a search by text stops at 54, the first of them.
    for (const auto& [i, name] : names)
        EXPECT_EQ(box.itemText(i), QString::fromUtf8(name)) << NamedColors()[static_cast<size_t>(i)].Name.toString().toStdString();
    // Before the panel first opens: no swatch is drawn yet.
    EXPECT_TRUE(box.itemIcon(0).isNull());
    // Snow is where the box stands until opening the panel loads the calendar's own colour into
    // it.
    EXPECT_EQ(box.currentText(), QStringLiteral("雪白色"));
    EXPECT_EQ(box.Color(), 0xFFFFFAFAu);
    Inside(window).Menu_Set->trigger();
    for (int i = 0; i < box.count(); ++i)
        EXPECT_FALSE(box.itemIcon(i).isNull());
    // A swatch shows its colour.
    const QImage swatch = box.itemIcon(box.findText(QStringLiteral("蓝色"))).pixmap(16, 16).toImage();
    // The middle of the 16 by 16 swatch, as opaque blue in alpha, red, green, blue order.
    EXPECT_EQ(swatch.pixel(8, 8), 0xFF0000FFu);
}

TEST_F(SettingsPanelTest, OpeningTakesTheControlsFromWhatIsShown)
{
    // A value with more digits than the slider keeps; the slider shows 3.4 while the calendar goes
    // on using the stored number.
    SetIni("TMD", "TMD", "3.40000009536743");
    SetIni("TMD", "XQTMD", "6.5");
    // Cyan and Aqua are two names for one value, and the "cla" in front of Navy below must be
    // accepted as well.
    SetIni("Color", "XQ", "Cyan");
    SetIni("Color", "GL", "claNavy");
    // The blanks around the path are there to be dropped: the box shows it without them.
    SetIni("Main", "BackFile", " /pictures/back.png ");
    TSettingsPanel& box = OpenPanel();
    EXPECT_DOUBLE_EQ(box.Controls().TB_TMD->Value(), 3.4);
    EXPECT_DOUBLE_EQ(box.Controls().TB_XQ->Value(), 6.5);
    // This key and NLTMD are not in the file, so their sliders show the defaults, 3 and 6.
    EXPECT_DOUBLE_EQ(box.Controls().TB_YF->Value(), 3);
    EXPECT_DOUBLE_EQ(box.Controls().TB_NL->Value(), 6);
    EXPECT_EQ(box.Controls().Cmb_XQ->currentText(), QStringLiteral("水绿色")); // Aqua, the first entry of that value
    EXPECT_EQ(box.Controls().Cmb_YF->currentText(), QStringLiteral("灰色"));
    EXPECT_EQ(box.Controls().Cmb_GL->currentText(), QStringLiteral("海军蓝"));
    EXPECT_EQ(box.Controls().Cmb_NL->currentText(), QStringLiteral("红色"));
    EXPECT_EQ(box.Controls().Edt_BackFile->text(), QStringLiteral("/pictures/back.png"));
    // Loading the rounded slider values changes nothing on screen, also when opened again.
    Inside(*Window).Menu_SetClick();
    // The opacity is a tenth of the stored 3.40000009536743. If filling the slider passed its
    // rounded 3.4 on to the calendar, this would read 0.34 and fail.
    EXPECT_DOUBLE_EQ(Inside(*Window).R_ToolBar->Opacity(), 0.340000009536743);
    EXPECT_FLOAT_EQ(Grid().XQtmd, 0.65f);
}

TEST_F(SettingsPanelTest, OpeningClosesTheMemoPanel)
{
    TFrm_ToolBar& window = Start();
    // The memo panel is opened first because both panels use the place under the calendar, and one
    // has to give way.
    Inside(window).R_Memo->OpenDayMemo(QStringLiteral("2019-12-15"), QStringLiteral("2019-12-15"));
    ASSERT_TRUE(Inside(window).R_Memo->isVisible());
    Inside(window).Menu_SetClick();
    EXPECT_TRUE(Inside(window).R_Memo->isHidden());
    EXPECT_TRUE(Inside(window).R_Box->isVisible());
    EXPECT_EQ(Inside(window).R_Box->y(), 3 + 247 + 3);
}

TEST_F(SettingsPanelTest, WindowSliderFadesTheCalendarAndBringsOutTheButtons)
{
    TSettingsPanel& box = OpenPanel();
    // The calendar gets a tenth of the value and the buttons the remainder up to 1, but at least
    // 0.2. So 6.5 gives 0.65 and 0.35, while 9 would leave 0.1 and is raised to 0.2: the buttons
    // can still be seen on a nearly opaque calendar.
    const struct {
        double Value;
        qreal Calendar;
        qreal Buttons;
    } cases[] = {{9, 0.9, 0.2}, {0, 0, 1}, {6.5, 0.65, 0.35}, {10, 1, 0.2}};
    for (const auto& c : cases) {
        box.Controls().TB_TMD->SetValue(c.Value);
        EXPECT_NEAR(Inside(*Window).R_ToolBar->Opacity(), c.Calendar, 1e-9) << c.Value;
        EXPECT_NEAR(ButtonOpacity(*Inside(*Window).Btn_Pre), c.Buttons, 1e-9) << c.Value;
        EXPECT_NEAR(ButtonOpacity(*Inside(*Window).Btn_Next), c.Buttons, 1e-9) << c.Value;
    }
}

TEST_F(SettingsPanelTest, DraggingAThumbTracksAllTheWay)
{
    TSettingsPanel& box = OpenPanel();
    TCaptionSlider& slider = *box.Controls().TB_TMD;
    const int middle = slider.height() / 2;
    // Pressing at the left end already moves the value to 0, before the mouse travels.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(0, middle));
    EXPECT_DOUBLE_EQ(Inside(*Window).R_ToolBar->Opacity(), 0);
    QTest::mouseMove(&slider, QPoint(slider.width() / 2, middle));
    EXPECT_DOUBLE_EQ(Inside(*Window).R_ToolBar->Opacity(), 0.5);
    // Beyond the right end the value stays at 10, so the opacity does not go above 1.
    QTest::mouseMove(&slider, QPoint(slider.width() + 40, middle)); // past the end
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() + 40, middle));
    EXPECT_DOUBLE_EQ(Inside(*Window).R_ToolBar->Opacity(), 1);
    EXPECT_DOUBLE_EQ(slider.Value(), 10);
}

TEST_F(SettingsPanelTest, TextSlidersChangeTheirOpacityAndRepaint)
{
    TSettingsPanel& box = OpenPanel();
    TPaintCounter paints(*Inside(*Window).R_ToolBar);
    // Lets paints still pending from the opening happen now, so that the counts below come from
    // the slider alone.
    paints.Settle();
    const struct {
        TCaptionSlider* Slider;
        // A pointer to member lets one loop check a different field of the same grid for each
        // slider.
        float TDateGrid::*Field;
    } cases[] = {{box.Controls().TB_YF, &TDateGrid::YFtmd}, {box.Controls().TB_XQ, &TDateGrid::XQtmd}, {box.Controls().TB_NL, &TDateGrid::NLtmd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Slider->objectName().toStdString());
        c.Slider->SetValue(1.5);
        // A tenth of the slider's value again, held as a float, hence the float comparison.
        EXPECT_FLOAT_EQ(Grid().*c.Field, 0.15f);
        EXPECT_GT(paints.Settle(), 0);
        c.Slider->SetValue(10);
        EXPECT_FLOAT_EQ(Grid().*c.Field, 1.0f);
    }
    // The default TMD of 2 gives 0.2; a text slider wired to the wrong target would show here.
    EXPECT_DOUBLE_EQ(Inside(*Window).R_ToolBar->Opacity(), 0.2); // the window's own slider was not touched
}

// Runs under every locale; SixAndAHalfUnderOtherLocales runs it again under two chosen ones.
TEST_F(SettingsPanelTest, SixAndAHalfIsStoredWithTheLocalesSeparatorAndRestored)
{
    OpenPanel().Controls().TB_TMD->SetValue(6.5);
    Inside(*Window).R_Box->Btn_SaveClick();
    const QString stored = Ini("TMD", "TMD");
    // The expected text is built from the system locale and not written out, so the test holds in
    // whichever locale it runs.
    EXPECT_EQ(stored, QStringLiteral("6") + QLocale::system().decimalPoint() + u'5');
    // Puts the stored text into the XML report, where SixAndAHalfUnderOtherLocales reads it from
    // another process.
    RecordProperty("StoredTMD", stored.toStdString());
    Quit();
    // A second start has nothing but the file to go by, which proves that the text written can be
    // read back.
    Start();
    EXPECT_NEAR(Inside(*Window).R_ToolBar->Opacity(), 0.65, 1e-12);
    Inside(*Window).Menu_SetClick();
    EXPECT_DOUBLE_EQ(Inside(*Window).R_Box->Controls().TB_TMD->Value(), 6.5);
}

// Runs under every locale; OpacitiesUnderOtherLocales runs it again under chosen ones. A settings
// file may come from a session under another locale: whatever separator wrote the opacity, it is read.
TEST_F(SettingsPanelTest, AnOpacityReadsWhicheverSeparatorWroteIt)
{
    // Comma, point and the Arabic decimal separator. The escape takes exactly four hex digits, so
    // the 5 after 066B is a digit of the number.
    for (const QString& stored : {QStringLiteral("5,5"), QStringLiteral("5.5"), QStringLiteral("5\u066B5")}) {
        SCOPED_TRACE(stored.toStdString());
        SetIni("TMD", "TMD", stored);
        Start();
        EXPECT_NEAR(Inside(*Window).R_ToolBar->Opacity(), 0.55, 1e-12);
        Inside(*Window).Menu_SetClick();
        EXPECT_DOUBLE_EQ(Inside(*Window).R_Box->Controls().TB_TMD->Value(), 5.5);
        // The window has to go before the next round, since a stored value is read when a window
        // starts.
        Quit();
    }
}

// Runs one test of this program again in a process of its own under a locale (the system locale is
// read once per process); its XML report, empty when it did not pass.
QByteArray ReportUnderLocale(const QString& test, const char* locale)
{
    QTemporaryDir out;
    const QString report = out.filePath(QStringLiteral("report.xml"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so whatever the calling environment sets does
    // not matter.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    child.setProcessEnvironment(environment);
    // The filter names one test in full, so the child cannot start the locale tests again and call
    // itself without end.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SettingsPanelTest.") + test, QStringLiteral("--gtest_output=xml:") + report});
    // Waits up to a minute, as the child starts the whole program and opens a window.
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QFile file(report);
    // The file is handed back after exit code 0 alone, so callers can take an empty result as a
    // failure.
    return child.exitCode() == 0 && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsPanelLocaleTest, SixAndAHalfUnderOtherLocales)
{
    const std::pair<const char*, const char*> cases[] = {{"de_DE.UTF-8", "6,5"}, {"en_US.UTF-8", "6.5"}};
    for (const auto& [locale, stored] : cases) {
        SCOPED_TRACE(locale);
        // Searches the report for the property the child recorded; an empty report contains no
        // such text and fails too.
        EXPECT_TRUE(ReportUnderLocale(QStringLiteral("SixAndAHalfIsStoredWithTheLocalesSeparatorAndRestored"), locale)
                        .contains(QByteArray("name=\"StoredTMD\" value=\"") + stored + '"'));
    }
}

TEST(SettingsPanelLocaleTest, OpacitiesUnderOtherLocales)
{
    for (const char* locale : {"de_DE.UTF-8", "C", "ar_EG.UTF-8"}) {
        SCOPED_TRACE(locale);
        // This test records no property, so a report that is not empty is all the evidence needed:
        // the child passed.
        EXPECT_FALSE(ReportUnderLocale(QStringLiteral("AnOpacityReadsWhicheverSeparatorWroteIt"), locale).isEmpty());
    }
}

// One save is one write of the settings file: the look lands whole or not at all.
TEST_F(SettingsPanelTest, SaveWritesExactlyTheLookKeysInOrderOnceAndCloses)
{
    TSettingsPanel& box = OpenPanel();
    // With nothing in the file beforehand, the lines found after saving all come from that one
    // save.
    ASSERT_EQ(IniLines(), QStringList()); // the start wrote nothing
    box.Controls().TB_NL->SetValue(7.5);
    // Created after the start and right before the click, so that it counts the replacements made
    // by the save.
    TFileReplacements replacements(Dir.Path());
    QTest::mouseClick(box.Controls().Btn_Save, Qt::LeftButton);
    EXPECT_EQ(replacements.Count(QStringLiteral("Almanova.ini")), 1);
    const QString point = QLocale::system().decimalPoint();
    // Settings left alone are written with their current values too; 7.5 carries the locale's
    // separator and whole numbers have none.
    EXPECT_EQ(IniLines(), (QStringList{"[TMD]", "TMD=2", "YFTMD=3", "XQTMD=6", "NLTMD=7" + point + "5", "[Color]",
                                       "NL=Red", "GL=Black", "YF=Gray", "XQ=Red", "[Main]", "BackFile=",
                                       "Holidays=True", "FirstDay=0", "WeekNumbers=False"}));
    EXPECT_TRUE(box.isHidden());
}

// The list speaks Chinese; the settings file keeps the colour texts it always had.
TEST_F(SettingsPanelTest, AColourChosenByItsChineseNameIsStoredAsItsColourText)
{
    const struct {
        const char* Shown;
        const char* Stored;
    } cases[] = {{"红色", "Red"}, {"青色", "Aqua"}, {"灰色", "Gray"}, {"透明", "Null"}, {"浅金菊黄", "Lightgoldenrodyellow"}};
    // The entry 青色 is stored as Aqua although Aqua's own entry reads 水绿色: the text follows the
    // colour value, and the first name of that value is used.
    TSettingsPanel& box = OpenPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        TColorComboBox* list = box.Controls().Cmb_NL;
        const int entry = list->findText(QString::fromUtf8(c.Shown));
        ASSERT_GE(entry, 0);
        list->setCurrentIndex(entry);
        box.Btn_SaveClick();
        EXPECT_EQ(Ini("Color", "NL"), QString::fromLatin1(c.Stored));
        // Saving closed the panel, so it is opened again for the next colour.
        Inside(*Window).Menu_SetClick();
    }
}

TEST_F(SettingsPanelTest, AColourOutsideTheListIsDrawnAsStoredAndSavedAsTheBoxesEntry)
{
    SetIni("Color", "GL", "#FF123456");
    SetIni("Color", "NL", "Blue");
    TFrm_ToolBar& window = Start();
    EXPECT_EQ(Grid().GLColor, 0xFF123456u);
    Inside(window).Menu_SetClick();
    // No entry has this value, so the box stays on Snow, while the grid goes on drawing
    // 0xFF123456.
    EXPECT_EQ(Inside(window).R_Box->Controls().Cmb_GL->currentText(), QStringLiteral("雪白色"));
    EXPECT_EQ(Inside(window).R_Box->Controls().Cmb_NL->currentText(), QStringLiteral("蓝色"));
    Inside(window).R_Box->Btn_SaveClick();
    EXPECT_EQ(Grid().GLColor, 0xFF123456u); // saving does not change what is shown
    // What is saved is the box's entry, so Snow takes the place of #FF123456 in the file, whereas
    // Blue, which has an entry, comes back unchanged.
    EXPECT_EQ(Ini("Color", "GL"), QStringLiteral("Snow"));
    EXPECT_EQ(Ini("Color", "NL"), QStringLiteral("Blue"));
}

TEST_F(SettingsPanelTest, AColourOutsideTheListKeepsTheEntryChosenBefore)
{
    TSettingsPanel& box = OpenPanel();
    box.Controls().Cmb_GL->SetColor(0xFF00FF00);
    // A value without an entry leaves the selection alone, so lime from the line before stays, in
    // both the text and the colour.
    box.Controls().Cmb_GL->SetColor(0xFF123456);
    EXPECT_EQ(box.Controls().Cmb_GL->currentText(), QStringLiteral("酸橙绿"));
    EXPECT_EQ(box.Controls().Cmb_GL->Color(), 0xFF00FF00u);
}

TEST_F(SettingsPanelTest, AColourGoesToTheCalendarWhenItsListCloses)
{
    TSettingsPanel& box = OpenPanel();
    TPaintCounter paints(*Inside(*Window).R_ToolBar);
    paints.Settle();
    const struct {
        TColorComboBox* Box;
        // Pairs each list with the grid field it must reach, so a mix-up between two lists would
        // be noticed.
        TAlphaColor TDateGrid::*Field;
    } cases[] = {{box.Controls().Cmb_XQ, &TDateGrid::XQColor}, {box.Controls().Cmb_YF, &TDateGrid::YFColor},
                 {box.Controls().Cmb_GL, &TDateGrid::GLColor}, {box.Controls().Cmb_NL, &TDateGrid::NLColor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Box->objectName().toStdString());
        // Chosen in the list with the keys: applied when the list closes.
        c.Box->showPopup();
        // The list opens through the event loop; keys sent before it is visible would not reach
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.Box->view()->isVisible(); }));
        // Moves the highlight in the open list; the Return key below is what makes it the box's
        // choice.
        c.Box->view()->setCurrentIndex(c.Box->model()->index(c.Box->findText(QStringLiteral("蓝色")), 0));
        QTest::keyClick(c.Box->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.Box->view()->isVisible(); }));
        EXPECT_EQ(Grid().*c.Field, 0xFF0000FFu);
        EXPECT_GT(paints.Settle(), 0);

        // The list closed without a choice still hands over the box's colour.
        c.Box->setCurrentIndex(c.Box->findText(QStringLiteral("橄榄色")));
        // Changing the selection from code does not reach the grid, which still has blue from the
        // step above.
        EXPECT_EQ(Grid().*c.Field, 0xFF0000FFu);
        c.Box->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.Box->view()->isVisible(); }));
        QTest::keyClick(c.Box->view(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.Box->view()->isVisible(); }));
        // Escape chose nothing, yet closing the list passed on the olive that was set from code.
        EXPECT_EQ(Grid().*c.Field, 0xFF808000u);
    }
    // Not saved: the next start shows the stored colours.
    Quit();
    Start();
    // Back to the default red, because the panel was not saved before quitting.
    EXPECT_EQ(Grid().XQColor, 0xFFFF0000u);
}

TEST_F(SettingsPanelTest, BackgroundPictureIsChosenCancelledAndCleared)
{
    SetIni("Main", "BackFile", Dir.File(QStringLiteral("old.png")));
    TSettingsPanel& box = OpenPanel();
    int asked = 0;
    QString answer;
    // Stands in for the file dialog, which would wait for a user. It captures by reference, so
    // changing answer later changes what the next click gets, and an empty answer means cancelled.
    box.OpenDialog1 = [&] {
        ++asked;
        return answer;
    };

    QTest::mouseClick(box.Controls().Edt_BackFile, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(box.Controls().Edt_BackFile->text(), Dir.File(QStringLiteral("old.png"))); // cancelled
    EXPECT_EQ(Grid().BackFile, Dir.File(QStringLiteral("old.png")));

    answer = Dir.File(QStringLiteral("new.png"));
    QTest::mouseClick(box.Controls().Edt_BackFile, Qt::LeftButton);
    EXPECT_EQ(box.Controls().Edt_BackFile->text(), answer);
    // The new picture goes to the grid as soon as it is chosen, before any save.
    EXPECT_EQ(Grid().BackFile, answer);

    QTest::mouseClick(box.Controls().SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(box.Controls().Edt_BackFile->text(), QString());
    EXPECT_EQ(Grid().BackFile, QString());
    box.Btn_SaveClick();
    EXPECT_TRUE(IniLines().contains(QStringLiteral("BackFile=")));
    // Still the two clicks on the file box: neither clearing nor saving asks for a file.
    EXPECT_EQ(asked, 2);
}

TEST_F(SettingsPanelTest, TopMostBoxActsAndStoresAtOnce)
{
    // Starts from True so that the first click has something to switch off.
    SetIni("Main", "TOPMOST", "True");
    TSettingsPanel& box = OpenPanel();
    ASSERT_TRUE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(box.Controls().Chk_Top, Qt::LeftButton);
    EXPECT_FALSE(box.Controls().Chk_Top->isChecked());
    EXPECT_FALSE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so it must have been shown again after the switch.
    EXPECT_TRUE(Window->isVisible());
    // Stored without the save button having been pressed.
    EXPECT_EQ(Ini("Main", "TOPMOST"), QStringLiteral("False"));
    // Set from code instead of clicked: the box acts on its change of state, whatever caused it.
    box.Controls().Chk_Top->setChecked(true);
    EXPECT_TRUE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Ini("Main", "TOPMOST"), QStringLiteral("True"));
}

// Start at login as a user meets it, for the program installed outside the build folder: the first
// start registers it, and from then on the entry is there exactly while "自启动" is ticked, which the
// box shows at every start.
TEST_F(SettingsPanelTest, StartAtLoginFollowsTheBoxFromTheFirstStartOn)
{
    const QString program = QStringLiteral("/opt/almanova/Almanova");
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/Almanova.desktop");
    // An entry left from an earlier run would make the first start look as if it had registered
    // the program.
    QFile::remove(entry);
    enum class TStep { Start, Untick, Tick, RemoveEntry };
    const struct {
        TStep Step;
        const char* Name;
        bool Entry; // the entry's file is there, and the box is ticked
    } steps[] = {
        {TStep::Start, "first start", true},
        {TStep::Untick, "untick", false},
        {TStep::Start, "start after untick", false},
        {TStep::Tick, "tick", true},
        {TStep::Start, "start after tick", true},
        {TStep::RemoveEntry, "entry removed by the desktop's tool, then start", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        if (step.Step == TStep::Start || step.Step == TStep::RemoveEntry) {
            // There is no window yet at the first step. Later the old one has to go before the
            // entry is removed and a new one starts, in that order, so that the new start is what
            // finds the entry missing.
            if (Window)
                Quit();
            if (step.Step == TStep::RemoveEntry) {
                ASSERT_TRUE(QFile::remove(entry));
            }
            // Start() is not used here because AutoRunProgram has to be set between building the
            // window and showing it; the first registration comes with the showing.
            Window = std::make_unique<TFrm_ToolBar>(Db, IniFile());
            Inside(*Window).R_Box->AutoRunProgram = program;
            Window->show();
            Inside(*Window).Menu_Set->trigger();
        } else {
            // Ticking steps follow a start, which left the panel open, so the box can be clicked
            // directly.
            QTest::mouseClick(Inside(*Window).R_Box->Controls().Chk_Auto, Qt::LeftButton);
        }
        // File and box are compared with the same expectation, so they cannot drift apart. In the
        // last step the missing entry is not made again, since the first registration happens
        // once.
        EXPECT_EQ(QFile::exists(entry), step.Entry);
        EXPECT_EQ(Inside(*Window).R_Box->Controls().Chk_Auto->isChecked(), step.Entry);
    }
    // Leaves no entry behind for other tests that use the same configuration folder.
    QFile::remove(entry);
}

TEST_F(SettingsPanelTest, TheFirstStartRegistersTheProgramOnlyOnce)
{
    const QString program = QStringLiteral("/opt/almanova/Almanova");
    const QString name = QStringLiteral("Almanova");
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/Almanova.desktop");
    SetAutoRun(name, false);
    // The settings file is a parameter, so that the same start can be tried with one that cannot
    // be written.
    const auto start = [&](const QString& iniFile) {
        Window = std::make_unique<TFrm_ToolBar>(Db, iniFile);
        Inside(*Window).R_Box->AutoRunProgram = program;
        Window->show();
    };

    // A settings file that cannot note the first registration would register at every start.
    start(Dir.File(QStringLiteral("missing/Almanova.ini")));
    EXPECT_FALSE(IsAutoRun(name));
    EXPECT_FALSE(Inside(*Window).R_Box->Controls().Chk_Auto->isChecked());
    Quit();

    // The entry runs the program by its full path, and only while that file is there.
    start(IniFile());
    ASSERT_TRUE(IsAutoRun(name));
    // TryExec holds the bare path and Exec the same path in double quotes, which keeps a path with
    // blanks in one piece.
    EXPECT_EQ(ReadIni("Desktop Entry", "TryExec", entry), program);
    EXPECT_EQ(ReadIni("Desktop Entry", "Exec", entry), u'"' + program + u'"');
    // This note in the settings file is what keeps later starts from registering again.
    EXPECT_EQ(Ini("Main", "AutoRunChosen"), QStringLiteral("True"));
    Quit();

    // Ticking while the window is not on the screen acts on nothing.
    SetAutoRun(name, false);
    {
        // Built but not shown. The tick goes back to unticked, so the box still tells the truth
        // about the entry.
        TFrm_ToolBar hidden(Db, IniFile());
        Inside(hidden).R_Box->AutoRunProgram = program;
        Inside(hidden).R_Box->Controls().Chk_Auto->setChecked(true);
        EXPECT_FALSE(IsAutoRun(name));
        EXPECT_FALSE(Inside(hidden).R_Box->Controls().Chk_Auto->isChecked());
    }
}

// The program run from its build folder (as the tests are) never registers itself; a tick does.
TEST_F(SettingsPanelTest, ADevelopmentBuildNeverRegistersItself)
{
    // The name comes from the path of the running test program, so the entry tested is the one
    // that this very program would make.
    const QString name = AutoRunName(QCoreApplication::applicationFilePath());
    SetAutoRun(name, false);
    // A precondition: if this program counted as installed, the checks below would say nothing
    // about a build folder.
    ASSERT_FALSE(RegistersAtFirstStart(QCoreApplication::applicationFilePath()));
    TSettingsPanel& box = OpenPanel();
    EXPECT_FALSE(IsAutoRun(name));
    EXPECT_FALSE(box.Controls().Chk_Auto->isChecked());
    // Nothing is noted in the settings file either, as no first registration took place.
    EXPECT_EQ(Ini("Main", "AutoRunChosen"), QString());

    QTest::mouseClick(box.Controls().Chk_Auto, Qt::LeftButton);
    EXPECT_TRUE(IsAutoRun(name));
    EXPECT_TRUE(box.Controls().Chk_Auto->isChecked());
    // The click above made a real autostart entry for the test program, so it is removed at the
    // end.
    SetAutoRun(name, false);
}

} // namespace
} // namespace almanova
