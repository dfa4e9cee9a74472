// Every control of the two panels can be reached on the screen this program runs on. CMakeLists.txt
// runs these tests once per screen: 1024x600 and 1366x768, and 1280x1024 and 1920x1080 at device
// pixel ratios 1.5 and 2 (logical screens of 853x683, 640x512, 1280x720 and 960x540).
#include "tests/mainwindow/MemoFixture.h"

#include "mainwindow/CaptionSlider.h"
#include "mainwindow/ColorComboBox.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/SettingsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace almanova {
namespace {

class PanelReach : public test::TMemoFixture {
protected:
    QRect ScreenArea() const { return Window->screen()->availableGeometry(); }

    // Scrolled to as a user would scroll to it, the control shows whole, inside the window and inside
    // the screen's available area.
    void ExpectReachable(QWidget* control) const
    {
        SCOPED_TRACE(control->objectName().toStdString());
        for (QWidget* above = control->parentWidget(); above; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                const QPoint centre = control->mapTo(area->widget(), control->rect().center());
                area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
            }
        }
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << "cut off";
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(ScreenArea().contains(onScreen))
            << "at " << onScreen.y() << " to " << onScreen.bottom() << " on a screen to " << ScreenArea().bottom();
    }

    void ExpectOnScreen() const
    {
        EXPECT_TRUE(ScreenArea().contains(Window->geometry()))
            << "the window reaches " << Window->geometry().bottom() << " on a screen to " << ScreenArea().bottom();
    }
};

TEST_F(PanelReach, EverySettingsControlDownToTheLastCheckBox)
{
    Start();
    Inside(*Window).Menu_SetClick();
    TSettingsPanel& box = *Inside(*Window).R_Box;
    const TSettingsPanel::TControls& c = box.Controls();
    for (QWidget* control : std::initializer_list<QWidget*>{
             c.Btn_Save, c.TB_TMD, c.TB_YF, c.TB_XQ, c.TB_NL, c.Cmb_XQ, c.Cmb_YF, c.Cmb_GL, c.Cmb_NL, c.Edt_BackFile,
             c.SpeedButton1, c.Chk_Auto, c.Chk_Weather, c.Chk_Top, c.Chk_Holidays, c.Chk_Monday})
        ExpectReachable(control);
    ExpectOnScreen();
    // Where the screen has the room, the panel keeps its full height and shows no scroll bar.
    if (ScreenArea().height() >= 3 + 247 + 3 + TSettingsPanel::PanelHeight + 3) {
        EXPECT_EQ(box.height(), TSettingsPanel::PanelHeight);
        for (const QScrollArea* area : box.findChildren<QScrollArea*>())
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    }
}

TEST_F(PanelReach, TheMemoPanelsButtonsEditorAndFooter)
{
    Start();
    ClickDay(15);
    ASSERT_TRUE(Panel().isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{Panel().Txt_Title, Panel().Btn_SaveMemo, Panel().Btn_YearPlan,
                                                              Panel().Btn_Close, Panel().Edt_Memo, Panel().Text1})
        ExpectReachable(control);
    EXPECT_GE(Panel().Edt_Memo->height(), 40) << "room for a few lines";
    ExpectOnScreen();
}

} // namespace
} // namespace almanova
