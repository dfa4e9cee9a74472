#pragma once

#include "core/AlphaColor.h"
#include "platform/Shape.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace almanova {

class TCaptionSlider;
class TColorComboBox;
class TDateGrid;
class TFrm_ToolBar;

// R_Box: the panel under the calendar that tunes the calendar's look and three behaviours: start at
// login, the weather and always on top. The look changes live while the panel is open and is stored
// only by the save button, the one way to close it; the check boxes act and store at once.
class TSettingsPanel : public TShape {
    Q_OBJECT

public:
    static constexpr int PanelHeight = 309;

    explicit TSettingsPanel(TFrm_ToolBar& owner);

    // Opens the panel with its controls taken from what is shown (an open memo panel closes first).
    void Menu_SetClick();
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
    // Stores the nine appearance settings and closes the panel.
    void Btn_SaveClick();
    void Chk_AutoChange();
    void Chk_TopChange();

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

    // The file-open dialog (no filter): the full path of the file picked, empty when cancelled.
    std::function<QString()> OpenDialog1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTextOpacity(float TDateGrid::*field, const TCaptionSlider& slider);
    void SetTextColor(TAlphaColor TDateGrid::*field, const TColorComboBox& box);
    void SetBackFile(const QString& path);

    TFrm_ToolBar& FOwner;
};

} // namespace almanova
