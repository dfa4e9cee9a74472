#pragma once

#include "core/AlphaColor.h"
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
class TDateGrid;
class TSettings;

// R_Box: the panel under the calendar that tunes the calendar's look and three behaviours: start at
// login, the weather and always on top. The look changes live while the panel is open and is stored
// only by the save button, the one way to close it; the three behaviour boxes act and store at once.
// The holiday marks and the week's first day belong to the look.
class TSettingsPanel : public TShape {
    Q_OBJECT

public:
    // The height that shows every row; on a small screen the panel may be lower, down to LeastHeight,
    // and its rows scroll.
    static constexpr int PanelHeight = 331;
    static constexpr int LeastHeight = 60;

    // The settings must outlive the panel.
    TSettingsPanel(const TSettings& settings, QWidget* parent);

    // The month on display, whose look the panel tunes; null while there is none.
    void SetGrid(TDateGrid* grid) { FGrid = grid; }
    // Ticks "置顶" when the settings say so (which applies it and writes it back).
    void LoadStayOnTop();
    // Start at login (the first start registers the program unless it is a development build), the
    // stored look into the grid, and the weather box.
    void LoadSettings();

    // Opens the panel with its controls taken from what is shown.
    void Menu_SetClick(qreal calendarOpacity);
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
    // The holiday marks on or off, the week from Monday or from Sunday: the grid follows at once.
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
    // A colour, text opacity or the background picture of the grid changed.
    void LookChanged();
    void StayOnTopChanged(bool onTop);
    void WeatherChanged(bool on);
    // The week-number column on or off: the window makes room for it.
    void WeekNumbersChanged(bool on);

public:
    // The file-open dialog (no filter): the full path of the file picked, empty when cancelled.
    std::function<QString()> OpenDialog1;
    // The program that start at login runs: the running executable.
    QString AutoRunProgram;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTextOpacity(float TDateGrid::*field, const TCaptionSlider& slider);
    void SetTextColor(TAlphaColor TDateGrid::*field, const TColorComboBox& box);
    void SetBackFile(const QString& path);
    void BuildControls();
    void LayOutControls();
    // The three behaviour boxes keep their state here while the controls are not built.
    void ShowChecked(QCheckBox* TControls::*box, bool on);
    void SetStayOnTop(bool onTop);
    void SetStartAtLogin(bool on);
    // Notes in the settings that start at login was set up; false when the file does not keep it.
    bool RecordAutoRunChosen();
    // "自启动" shows whether the entry is there.
    void ShowStartAtLogin();
    void SetWeather(bool on);

    const TSettings& FSettings;
    TDateGrid* FGrid = nullptr;
    std::unique_ptr<TControls> FControls;
    bool FStayOnTop = false;
    bool FStartAtLogin = false;
    bool FWeather = false;
};

} // namespace almanova
