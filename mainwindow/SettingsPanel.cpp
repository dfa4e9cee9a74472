#include "mainwindow/SettingsPanel.h"

#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/WeatherFeed.h"
#include "platform/Desktop.h"
#include "storage/AutoRun.h"
#include "storage/IniFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QToolButton>

namespace almanova {

TSettingsPanel::TSettingsPanel(TFrm_ToolBar& owner)
    : TShape(&owner)
    , FOwner(owner)
{
    setObjectName(QStringLiteral("R_Box"));
    SetFill(0xFFF0FFFF); // azure
    SetOpacity(0.7);
    SetRadii(10, 10);
    resize(width(), 309);

    Btn_Save = new QToolButton(this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    Btn_Save->setText(QStringLiteral("X"));
    Btn_Save->setAutoRaise(true);
    Btn_Save->resize(27, 25);
    connect(Btn_Save, &QToolButton::clicked, this, &TSettingsPanel::Btn_SaveClick);

    Chk_Auto = new QCheckBox(QStringLiteral("自启动"), this);
    Chk_Auto->setObjectName(QStringLiteral("Chk_Auto"));
    Chk_Weather = new QCheckBox(QStringLiteral("显示7天天气"), this);
    Chk_Weather->setObjectName(QStringLiteral("Chk_Weather"));
    Chk_Top = new QCheckBox(QStringLiteral("置顶"), this);
    Chk_Top->setObjectName(QStringLiteral("Chk_Top"));
    connect(Chk_Auto, &QCheckBox::toggled, this, &TSettingsPanel::Chk_AutoChange);
    connect(Chk_Top, &QCheckBox::toggled, this, &TSettingsPanel::Chk_TopChange);
    connect(Chk_Weather, &QCheckBox::toggled, this, [this] { FOwner.Weather->Chk_WeatherChange(); });
    hide();
}

void TSettingsPanel::Menu_SetClick()
{
    if (FOwner.R_Memo->isVisible())
        FOwner.R_Memo->Btn_CloseClick();
    show();
    FOwner.StackPanels();
}

void TSettingsPanel::Btn_SaveClick()
{
    hide();
    FOwner.StackPanels();
}

void TSettingsPanel::Chk_AutoChange()
{
    if (!FOwner.isVisible())
        return;
    SetAutoRun(AutoRunName(QCoreApplication::applicationFilePath()), Chk_Auto->isChecked());
}

void TSettingsPanel::Chk_TopChange()
{
    SetStayOnTop(FOwner, Chk_Top->isChecked());
    WriteIni(QStringLiteral("Main"), QStringLiteral("TOPMOST"),
             Chk_Top->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), FOwner.IniFile());
}

void TSettingsPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    Btn_Save->move(width() - 10 - Btn_Save->width(), 5);
    // The bottom line: 17 high, 30 from the left and 10 above the bottom edge.
    const int line = height() - 10 - 17;
    Chk_Auto->setGeometry(30, line, 65, 17);
    Chk_Weather->setGeometry(Chk_Auto->geometry().right() + 1 + 20, line, 100, 17);
    Chk_Top->setGeometry(Chk_Weather->geometry().right() + 1 + 20, line, 57, 17);
}

} // namespace almanova
