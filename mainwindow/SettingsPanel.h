#pragma once

#include "core/AlphaColor.h"
#include "mainwindow/GridLook.h"
#include "platform/Shape.h"

#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace almanova {

class TCaptionSlider;
class TColorComboBox;
class TPanelPage;
class TSettings;

// R_Box: the panel under the calendar that tunes the calendar's look and three behaviours: start at
// login, the weather and always on top. The look changes live while the panel is open and is stored
// only by the save button, the one way to close it; the three behaviour boxes act and store at once.
// The holiday marks, the week's first day and the week numbers belong to the look. The panel edits a copy of the look
// and hands it back whole (LookChanged); the weather and stay-on-top boxes show what their owners say
// (ShowWeather, ShowStayOnTop) and a click only asks them for a change.
class TSettingsPanel : public TShape {
    Q_OBJECT

public:
    // The height that shows every row; on a small screen the panel may be lower, down to LeastHeight,
    // and its rows scroll.
    static constexpr int PanelHeight = 331;
    static constexpr int LeastHeight = 60;

    // The settings must outlive the panel.
    TSettingsPanel(TSettings& settings, QWidget* parent);

    // Start at login: the first start registers the program unless it is a development build.
    void LoadStartAtLogin();
    // What the weather and stay-on-top boxes show.
    void ShowWeather(bool on);
    void ShowStayOnTop(bool onTop);

    // A note on the panel's top line, e.g. that the database's key lies in the settings file; empty:
    // none.
    void SetKeyNote(const QString& note);
    // Opens the panel with its controls taken from what is shown.
    void Menu_SetClick(qreal calendarOpacity, const TGridLook& look);
    // A slider moved: the look follows at once.
    void TB_TMDTracking();
    void TB_YFTracking();
    void TB_XQTracking();
    void TB_NLTracking();
    // A colour list closed: its colour goes to the calendar.
    void Cmb_GLClosePopup();
    void Cmb_NLClosePopup();
    void Cmb_XQClosePopup();
    void Cmb_YFClosePopup();
    // Chooses the background picture, or clears it ("X").
    void Edt_BackFileClick();
    void SpeedButton1Click();
    // The holiday marks on or off, the week from Monday or from Sunday, the week numbers on or off:
    // the grid follows at once.
    void Chk_HolidaysChange();
    void Chk_MondayChange();
    void Chk_WeeksChange();
    // Stores the appearance settings and closes the panel.
    void Btn_SaveClick();
    void Chk_AutoChange();
    void Chk_TopChange();

    // The panel's controls, built when the panel is first opened or first asked for: a panel that is
    // never opened costs the start-up nothing.
    struct TControls {
        TPanelPage* Page = nullptr; // the scrolling page all the others stand on
        QToolButton* Btn_Save = nullptr;
        QLabel* Lbl_KeyNote = nullptr;
        TCaptionSlider* TB_TMD = nullptr;
        TCaptionSlider* TB_YF = nullptr;
        TCaptionSlider* TB_XQ = nullptr;
        TCaptionSlider* TB_NL = nullptr;
        QLabel* Label7 = nullptr;
        QLabel* Label8 = nullptr;
        QLabel* Label9 = nullptr;
        QLabel* Label10 = nullptr;
        QLabel* Label11 = nullptr;
        TColorComboBox* Cmb_XQ = nullptr;
        TColorComboBox* Cmb_YF = nullptr;
        TColorComboBox* Cmb_GL = nullptr;
        TColorComboBox* Cmb_NL = nullptr;
        QLineEdit* Edt_BackFile = nullptr;
        QToolButton* SpeedButton1 = nullptr;
        QCheckBox* Chk_Auto = nullptr;
        QCheckBox* Chk_Weather = nullptr;
        QCheckBox* Chk_Top = nullptr;
        QCheckBox* Chk_Holidays = nullptr;
        QCheckBox* Chk_Monday = nullptr;
        QCheckBox* Chk_Weeks = nullptr;
    };
    TControls& Controls();

signals:
    void Opened();
    void Closed();
    // The calendar's own opacity, 0 to 1, changed.
    void CalendarOpacityChanged(qreal opacity);
    // A colour, text opacity, the background picture, the holiday marks, the first day or the week
    // numbers changed.
    void LookChanged(const almanova::TGridLook& look);
    // The boxes were clicked: their owners are asked, and say what the boxes show.
    void StayOnTopAsked(bool onTop);
    void WeatherAsked(bool on);

public:
    // The file-open dialog (no filter): the full path of the file picked, empty when cancelled.
    std::function<QString()> OpenDialog1;
    // The program that start at login runs: the running executable.
    QString AutoRunProgram;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTextOpacity(float TGridLook::*field, const TCaptionSlider& slider);
    void SetTextColor(TAlphaColor TGridLook::*field, const TColorComboBox& box);
    void SetBackFile(const QString& path);
    void BuildControls();
    QString FKeyNote;
    void LayOutControls();
    // The three behaviour boxes keep their state here while the controls are not built.
    void ShowChecked(QCheckBox* TControls::*box, bool on);
    void SetStartAtLogin(bool on);
    // Notes in the settings that start at login was set up; false when the file does not keep it.
    bool RecordAutoRunChosen();
    // "自启动" shows whether the entry is there.
    void ShowStartAtLogin();

    TSettings& FSettings;
    std::unique_ptr<TControls> FControls;
    TGridLook FLook; // the look being edited, from the panel's opening on
    // What the behaviour boxes show while they are not built.
    bool FShowsStayOnTop = false;
    bool FShowsStartAtLogin = false;
    bool FShowsWeather = false;
};

} // namespace almanova
