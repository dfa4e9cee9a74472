#pragma once

#include "platform/Shape.h"

class QCheckBox;
class QToolButton;

namespace almanova {

class TFrm_ToolBar;

// R_Box: the panel under the calendar that tunes the calendar's look and three behaviours: start at
// login, the weather and always on top.
class TSettingsPanel : public TShape {
    Q_OBJECT

public:
    explicit TSettingsPanel(TFrm_ToolBar& owner);

    // Opens the panel with its controls taken from what is shown (an open memo panel closes first).
    void Menu_SetClick();
    void Btn_SaveClick();
    void Chk_AutoChange();
    void Chk_TopChange();

    QToolButton* Btn_Save = nullptr;
    QCheckBox* Chk_Auto = nullptr;
    QCheckBox* Chk_Weather = nullptr;
    QCheckBox* Chk_Top = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TFrm_ToolBar& FOwner;
};

} // namespace almanova
