#pragma once

#include "platform/Shape.h"

#include <QString>

class QLabel;
class QToolButton;

namespace almanova {

class TFrm_ToolBar;

// R_Memo: the panel under the calendar in which the user writes the memo of a day or the plan of the
// displayed year.
class TMemoPanel : public TShape {
    Q_OBJECT

public:
    explicit TMemoPanel(TFrm_ToolBar& owner);

    // Shows the panel for the day ("YYYY-MM-DD"), taking the reminder bars off the window.
    void OpenDayMemo(const QString& day);
    void Btn_CloseClick();

    QLabel* Txt_Title = nullptr;
    QToolButton* Btn_Close = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TFrm_ToolBar& FOwner;
};

} // namespace almanova
