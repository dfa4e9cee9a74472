#include "mainwindow/SettingsPanel.h"

#include "mainwindow/CaptionSlider.h"
#include "mainwindow/ColorComboBox.h"
#include "monthview/DateGrid.h"
#include "platform/Controls.h"
#include "platform/LeftClick.h"
#include "storage/AutoRun.h"
#include "storage/Settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace almanova {
namespace {

// Every row starts 30 from the panel's left; a line's control stands 90 further right.
constexpr int RowLeft = 30;
constexpr int ControlLeft = RowLeft + 90;
constexpr int TopLineHeight = 25;
constexpr int SliderHeight = 20;
constexpr int LineHeight = 24;
constexpr int RowGap = 5;
constexpr int ColorBoxWidth = 152;
constexpr int ClearButtonWidth = 25;
constexpr int CheckLineHeight = 17;
constexpr int CheckGap = 10;

TCaptionSlider* Slider(QWidget* parent, const QString& name, const QString& caption)
{
    auto* slider = new TCaptionSlider(caption, parent);
    slider->setObjectName(name);
    slider->setToolTip(QStringLiteral("窗体透明度"));
    return slider;
}

TColorComboBox* ColorBox(QWidget* parent, const QString& name)
{
    auto* box = new TColorComboBox(parent);
    box->setObjectName(name);
    return box;
}

QCheckBox* CheckBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TSettingsPanel::TSettingsPanel(const TSettings& settings, QWidget* parent)
    : TShape(parent)
    , FSettings(settings)
{
    setObjectName(QStringLiteral("R_Box"));
    SetFill(0xFFF0FFFF); // azure
    SetOpacity(0.7);
    SetRadii(10, 10);
    resize(width(), PanelHeight);

    Btn_Save = NewToolButton(this, QStringLiteral("Btn_Save"), QString(), {27, TopLineHeight});
    Btn_Save->setText(QStringLiteral("X"));
    connect(Btn_Save, &QToolButton::clicked, this, &TSettingsPanel::Btn_SaveClick);

    TB_TMD = Slider(this, QStringLiteral("TB_TMD"), QStringLiteral("窗口透明"));
    TB_YF = Slider(this, QStringLiteral("TB_YF"), QStringLiteral("月份字体透明度"));
    TB_XQ = Slider(this, QStringLiteral("TB_XQ"), QStringLiteral("星期透明度"));
    TB_NL = Slider(this, QStringLiteral("TB_NL"), QStringLiteral("农历透明度"));
    connect(TB_TMD, &QSlider::valueChanged, this, &TSettingsPanel::TB_TMDTracking);
    connect(TB_YF, &QSlider::valueChanged, this, &TSettingsPanel::TB_YFTracking);
    connect(TB_XQ, &QSlider::valueChanged, this, &TSettingsPanel::TB_XQTracking);
    connect(TB_NL, &QSlider::valueChanged, this, &TSettingsPanel::TB_NLTracking);

    Label7 = NewLabel(this, QStringLiteral("Label7"), QStringLiteral("星期字体颜色"));
    Label8 = NewLabel(this, QStringLiteral("Label8"), QStringLiteral("月份字体颜色"));
    Label9 = NewLabel(this, QStringLiteral("Label9"), QStringLiteral("公历字体颜色"));
    Label10 = NewLabel(this, QStringLiteral("Label10"), QStringLiteral("农历字体颜色"));
    Label11 = NewLabel(this, QStringLiteral("Label11"), QStringLiteral("背景图片"));
    Cmb_XQ = ColorBox(this, QStringLiteral("Cmb_XQ"));
    Cmb_YF = ColorBox(this, QStringLiteral("Cmb_YF"));
    Cmb_GL = ColorBox(this, QStringLiteral("Cmb_GL"));
    Cmb_NL = ColorBox(this, QStringLiteral("Cmb_NL"));
    // A choice made without opening the list (keys, wheel) is applied too, so the calendar always
    // shows what the save would store.
    const std::pair<TColorComboBox*, void (TSettingsPanel::*)()> closers[] = {
        {Cmb_XQ, &TSettingsPanel::Cmb_XQClosePopup},
        {Cmb_YF, &TSettingsPanel::Cmb_YFClosePopup},
        {Cmb_GL, &TSettingsPanel::Cmb_GLClosePopup},
        {Cmb_NL, &TSettingsPanel::Cmb_NLClosePopup},
    };
    for (const auto& [box, handler] : closers) {
        connect(box, &TColorComboBox::PopupClosed, this, handler);
        connect(box, &QComboBox::activated, this, handler);
    }

    Edt_BackFile = new QLineEdit(this);
    Edt_BackFile->setObjectName(QStringLiteral("Edt_BackFile"));
    Edt_BackFile->setReadOnly(true);
    OnLeftClick(*Edt_BackFile, [this] { Edt_BackFileClick(); });
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TSettingsPanel::SpeedButton1Click);
    OpenDialog1 = [this] { return QFileDialog::getOpenFileName(window()); };

    Chk_Auto = CheckBox(this, QStringLiteral("Chk_Auto"), QStringLiteral("自启动"));
    Chk_Weather = CheckBox(this, QStringLiteral("Chk_Weather"), QStringLiteral("显示7天天气"));
    Chk_Top = CheckBox(this, QStringLiteral("Chk_Top"), QStringLiteral("置顶"));
    connect(Chk_Auto, &QCheckBox::toggled, this, &TSettingsPanel::Chk_AutoChange);
    connect(Chk_Top, &QCheckBox::toggled, this, &TSettingsPanel::Chk_TopChange);
    Chk_Holidays = CheckBox(this, QStringLiteral("Chk_Holidays"), QStringLiteral("节假日"));
    Chk_Monday = CheckBox(this, QStringLiteral("Chk_Monday"), QStringLiteral("周一开始"));
    connect(Chk_Holidays, &QCheckBox::toggled, this, &TSettingsPanel::Chk_HolidaysChange);
    connect(Chk_Monday, &QCheckBox::toggled, this, &TSettingsPanel::Chk_MondayChange);
    connect(Chk_Weather, &QCheckBox::toggled, this, [this](bool on) {
        FSettings.Write(settings::Weather, on);
        emit WeatherChanged(on);
    });
    hide();
}

void TSettingsPanel::LoadStayOnTop() { Chk_Top->setChecked(FSettings.Read(settings::TopMost)); }

void TSettingsPanel::LoadSettings()
{
    const QString autoRunName = AutoRunName(QCoreApplication::applicationFilePath());
    if (IsAutoRun(autoRunName))
        Chk_Auto->setChecked(true);
    else
        SetAutoRun(autoRunName, true);

    if (FGrid) {
        FGrid->NLColor = FSettings.Read(settings::NLColor);
        FGrid->XQColor = FSettings.Read(settings::XQColor);
        FGrid->YFColor = FSettings.Read(settings::YFColor);
        FGrid->GLColor = FSettings.Read(settings::GLColor);
        FGrid->XQtmd = static_cast<float>(FSettings.Read(settings::XQTenths) * 0.1);
        FGrid->YFtmd = static_cast<float>(FSettings.Read(settings::YFTenths) * 0.1);
        FGrid->NLtmd = static_cast<float>(FSettings.Read(settings::NLTenths) * 0.1);
        FGrid->BackFile = FSettings.Read(settings::BackFile);
        FGrid->ShowHolidays = FSettings.Read(settings::HolidayMarks);
        FGrid->SetFirstDay(FSettings.Read(settings::FirstDay).value_or(0));
    }
    emit CalendarOpacityChanged(FSettings.Read(settings::CalendarTenths) * 0.1);
    Chk_Weather->setChecked(FSettings.Read(settings::Weather));
}

void TSettingsPanel::Menu_SetClick(qreal calendarOpacity)
{
    if (!FGrid)
        return;
    {
        // Loading the controls must not feed their rounded values back into the look.
        const QSignalBlocker tmd(TB_TMD), xq(TB_XQ), yf(TB_YF), nl(TB_NL);
        TB_TMD->SetValue(calendarOpacity * 10);
        TB_XQ->SetValue(FGrid->XQtmd * 10.0);
        TB_YF->SetValue(FGrid->YFtmd * 10.0);
        TB_NL->SetValue(FGrid->NLtmd * 10.0);
    }
    Cmb_NL->SetColor(FGrid->NLColor);
    Cmb_GL->SetColor(FGrid->GLColor);
    Cmb_XQ->SetColor(FGrid->XQColor);
    Cmb_YF->SetColor(FGrid->YFColor);
    Edt_BackFile->setText(FGrid->BackFile);
    {
        const QSignalBlocker holidays(Chk_Holidays), monday(Chk_Monday);
        Chk_Holidays->setChecked(FGrid->ShowHolidays);
        Chk_Monday->setChecked(FGrid->FirstDay() == 1);
    }
    show();
    emit Opened();
}

void TSettingsPanel::TB_TMDTracking() { emit CalendarOpacityChanged(TB_TMD->Value() * 0.1); }
void TSettingsPanel::TB_YFTracking() { SetTextOpacity(&TDateGrid::YFtmd, *TB_YF); }
void TSettingsPanel::TB_XQTracking() { SetTextOpacity(&TDateGrid::XQtmd, *TB_XQ); }
void TSettingsPanel::TB_NLTracking() { SetTextOpacity(&TDateGrid::NLtmd, *TB_NL); }

void TSettingsPanel::SetTextOpacity(float TDateGrid::*field, const TCaptionSlider& slider)
{
    if (FGrid) {
        FGrid->*field = static_cast<float>(slider.Value() * 0.1);
        emit LookChanged();
    }
}

void TSettingsPanel::Cmb_GLClosePopup() { SetTextColor(&TDateGrid::GLColor, *Cmb_GL); }
void TSettingsPanel::Cmb_NLClosePopup() { SetTextColor(&TDateGrid::NLColor, *Cmb_NL); }
void TSettingsPanel::Cmb_XQClosePopup() { SetTextColor(&TDateGrid::XQColor, *Cmb_XQ); }
void TSettingsPanel::Cmb_YFClosePopup() { SetTextColor(&TDateGrid::YFColor, *Cmb_YF); }

void TSettingsPanel::SetTextColor(TAlphaColor TDateGrid::*field, const TColorComboBox& box)
{
    if (FGrid) {
        FGrid->*field = box.Color();
        emit LookChanged();
    }
}

void TSettingsPanel::Edt_BackFileClick()
{
    const QString path = OpenDialog1 ? OpenDialog1() : QString();
    if (!path.isEmpty())
        SetBackFile(path);
}

void TSettingsPanel::SpeedButton1Click() { SetBackFile(QString()); }

void TSettingsPanel::SetBackFile(const QString& path)
{
    Edt_BackFile->setText(path);
    if (FGrid) {
        FGrid->BackFile = path;
        emit LookChanged();
    }
}

void TSettingsPanel::Chk_HolidaysChange()
{
    if (FGrid) {
        FGrid->ShowHolidays = Chk_Holidays->isChecked();
        emit LookChanged();
    }
}

void TSettingsPanel::Chk_MondayChange()
{
    if (FGrid) {
        FGrid->SetFirstDay(Chk_Monday->isChecked() ? 1 : 0);
        emit LookChanged();
    }
}

void TSettingsPanel::Btn_SaveClick()
{
    const TSettings& ini = FSettings;
    ini.Write(settings::CalendarTenths, TB_TMD->Value());
    ini.Write(settings::YFTenths, TB_YF->Value());
    ini.Write(settings::XQTenths, TB_XQ->Value());
    ini.Write(settings::NLTenths, TB_NL->Value());
    ini.Write(settings::NLColor, Cmb_NL->Color());
    ini.Write(settings::GLColor, Cmb_GL->Color());
    ini.Write(settings::YFColor, Cmb_YF->Color());
    ini.Write(settings::XQColor, Cmb_XQ->Color());
    ini.Write(settings::BackFile, Edt_BackFile->text());
    ini.Write(settings::HolidayMarks, Chk_Holidays->isChecked());
    ini.Write(settings::FirstDay, Chk_Monday->isChecked() ? 1 : 0);
    hide();
    emit Closed();
}

void TSettingsPanel::Chk_AutoChange()
{
    if (!window()->isVisible())
        return;
    SetAutoRun(AutoRunName(QCoreApplication::applicationFilePath()), Chk_Auto->isChecked());
}

void TSettingsPanel::Chk_TopChange()
{
    emit StayOnTopChanged(Chk_Top->isChecked());
    FSettings.Write(settings::TopMost, Chk_Top->isChecked());
}

void TSettingsPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    // Rows from the top: the save button's line, four sliders, five labelled lines.
    Btn_Save->move(width() - 10 - Btn_Save->width(), RowGap);
    int y = RowGap + TopLineHeight;
    for (TCaptionSlider* slider : {TB_TMD, TB_YF, TB_XQ, TB_NL}) {
        y += RowGap;
        slider->setGeometry(RowLeft, y, width() - 2 * RowLeft, SliderHeight);
        y += SliderHeight;
    }
    const std::pair<QLabel*, QWidget*> lines[] = {
        {Label7, Cmb_XQ}, {Label8, Cmb_YF}, {Label9, Cmb_GL}, {Label10, Cmb_NL}, {Label11, Edt_BackFile}};
    for (const auto& [label, control] : lines) {
        y += RowGap;
        label->setGeometry(RowLeft, y, ControlLeft - RowLeft, LineHeight);
        control->setGeometry(ControlLeft, y, ColorBoxWidth, LineHeight);
        y += LineHeight;
    }
    // The picture's box and its "X" together are as wide as a colour box, so both fit the panel.
    Edt_BackFile->resize(ColorBoxWidth - ClearButtonWidth, LineHeight);
    SpeedButton1->setGeometry(Edt_BackFile->geometry().right() + 1, Edt_BackFile->y(), ClearButtonWidth, LineHeight);

    // Two lines of check boxes at the bottom, 17 high, 5 apart, the lower one 10 above the bottom edge:
    // the three behaviours, then the holiday marks and the week's first day.
    const int bottomLine = height() - 10 - CheckLineHeight;
    const int line = bottomLine - RowGap - CheckLineHeight;
    Chk_Auto->setGeometry(RowLeft, line, 65, CheckLineHeight);
    Chk_Weather->setGeometry(Chk_Auto->geometry().right() + 1 + CheckGap, line, 100, CheckLineHeight);
    Chk_Top->setGeometry(Chk_Weather->geometry().right() + 1 + CheckGap, line, 57, CheckLineHeight);
    Chk_Holidays->setGeometry(RowLeft, bottomLine, 65, CheckLineHeight);
    Chk_Monday->setGeometry(Chk_Weather->x(), bottomLine, 100, CheckLineHeight);
}

} // namespace almanova
