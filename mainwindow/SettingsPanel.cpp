/*
 * Shows the settings panel, passes changes on at once for a live view, and stores the look when
 * the panel is closed with its button. The controls are built on first need; until then the panel
 * keeps the key note and the state of the behaviour boxes in fields. Menu_SetClick copies the
 * current look into FLook and the controls; each handler then changes one field of FLook and emits
 * the whole of it. Btn_SaveClick reads the controls and writes them in one go. Starting at login
 * goes its own way and takes effect when its box is clicked.
 */
#include "mainwindow/SettingsPanel.h"

#include "mainwindow/CaptionSlider.h"
#include "mainwindow/ColorComboBox.h"
#include "mainwindow/PanelPage.h"
#include "platform/Controls.h"
#include "platform/LeftClick.h"
#include "storage/AutoRun.h"
#include "storage/Settings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace almanova {
namespace {

// Every row starts 30 from the panel's left; a line's control stands 90 further right.
constexpr int RowLeft = 30;
// Where the boxes of the labelled lines begin, at 120; the labels take the 90 before it.
constexpr int ControlLeft = RowLeft + 90;
constexpr int TopLineHeight = 25;
constexpr int SliderHeight = 20;
constexpr int LineHeight = 24;
constexpr int RowGap = 5;
// The most a box gets; LayOutControls makes it narrower when the page lacks the width.
constexpr int ColorBoxWidth = 152;
constexpr int ClearButtonWidth = 25;
constexpr int CheckLineHeight = 17;
constexpr int CheckGap = 10;

// The tooltip is the same for all four sliders; the caption tells them apart. As with the helpers
// below, the parent owns the new control.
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

// Builds no controls, only the empty, hidden shape, so creating the panel stays cheap until it is
// opened.
TSettingsPanel::TSettingsPanel(TSettings& settings, QWidget* parent)
    : TShape(parent)
    , FSettings(settings)
{
    setObjectName(QStringLiteral("R_Box"));
    SetFill(0xFFF0FFFF); // azure
    SetOpacity(0.7);
    SetRadii(10, 10);
    resize(width(), PanelHeight);
    // Kept as a replaceable function, called by Edt_BackFileClick. It returns an empty path when
    // the user cancels.
    OpenDialog1 = [this] { return QFileDialog::getOpenFileName(window()); };
    // The path that SetStartAtLogin and LoadStartAtLogin register, and from which the entry's name
    // is derived.
    AutoRunProgram = QCoreApplication::applicationFilePath();
    hide();
}

// Handlers and Menu_SetClick come through here and may rely on the controls being there. Code that
// should not cause them to be built tests FControls instead.
TSettingsPanel::TControls& TSettingsPanel::Controls()
{
    if (!FControls)
        BuildControls();
    return *FControls;
}

void TSettingsPanel::BuildControls()
{
    // Set before anything else, because LayOutControls at the end reads the controls through
    // FControls.
    FControls = std::make_unique<TControls>();
    TControls& c = *FControls;
    c.Page = new TPanelPage(*this, PanelHeight);
    c.Page->setAccessibleName(QStringLiteral("系统设置"));
    QWidget* page = c.Page->Page();
    c.Btn_Save = NewToolButton(page, QStringLiteral("Btn_Save"), QString(), {27, TopLineHeight});
    c.Btn_Save->setText(QStringLiteral("X"));
    c.Btn_Save->setAccessibleName(QStringLiteral("保存并关闭"));
    connect(c.Btn_Save, &QToolButton::clicked, this, &TSettingsPanel::Btn_SaveClick);
    // Takes the note that SetKeyNote may have stored before the controls existed.
    c.Lbl_KeyNote = NewLabel(page, QStringLiteral("Lbl_KeyNote"), FKeyNote);

    c.TB_TMD = Slider(page, QStringLiteral("TB_TMD"), QStringLiteral("窗口透明"));
    c.TB_YF = Slider(page, QStringLiteral("TB_YF"), QStringLiteral("月份字体透明度"));
    c.TB_XQ = Slider(page, QStringLiteral("TB_XQ"), QStringLiteral("星期透明度"));
    c.TB_NL = Slider(page, QStringLiteral("TB_NL"), QStringLiteral("农历透明度"));
    // The opacity of the calendar has its own signal, while the three text opacities are fields of
    // the look; hence the different handlers.
    connect(c.TB_TMD, &QSlider::valueChanged, this, &TSettingsPanel::TB_TMDTracking);
    connect(c.TB_YF, &QSlider::valueChanged, this, &TSettingsPanel::TB_YFTracking);
    connect(c.TB_XQ, &QSlider::valueChanged, this, &TSettingsPanel::TB_XQTracking);
    connect(c.TB_NL, &QSlider::valueChanged, this, &TSettingsPanel::TB_NLTracking);

    c.Label7 = NewLabel(page, QStringLiteral("Label7"), QStringLiteral("星期字体颜色"));
    c.Label8 = NewLabel(page, QStringLiteral("Label8"), QStringLiteral("月份字体颜色"));
    c.Label9 = NewLabel(page, QStringLiteral("Label9"), QStringLiteral("公历字体颜色"));
    c.Label10 = NewLabel(page, QStringLiteral("Label10"), QStringLiteral("农历字体颜色"));
    c.Label11 = NewLabel(page, QStringLiteral("Label11"), QStringLiteral("背景图片"));
    c.Cmb_XQ = ColorBox(page, QStringLiteral("Cmb_XQ"));
    c.Cmb_YF = ColorBox(page, QStringLiteral("Cmb_YF"));
    c.Cmb_GL = ColorBox(page, QStringLiteral("Cmb_GL"));
    c.Cmb_NL = ColorBox(page, QStringLiteral("Cmb_NL"));
    // A choice made without opening the list (keys, wheel) is applied too, so the calendar always
    // shows what the save would store.
    const std::pair<TColorComboBox*, void (TSettingsPanel::*)()> closers[] = {
        {c.Cmb_XQ, &TSettingsPanel::Cmb_XQClosePopup},
        {c.Cmb_YF, &TSettingsPanel::Cmb_YFClosePopup},
        {c.Cmb_GL, &TSettingsPanel::Cmb_GLClosePopup},
        {c.Cmb_NL, &TSettingsPanel::Cmb_NLClosePopup},
    };
    // Each colour list is named after its caption, and so is its drop-down list.
    const std::pair<QLabel*, TColorComboBox*> captions[]
        = {{c.Label7, c.Cmb_XQ}, {c.Label8, c.Cmb_YF}, {c.Label9, c.Cmb_GL}, {c.Label10, c.Cmb_NL}};
    // The buddy links label and box for the keyboard; the view is a widget of its own and needs
    // its name set separately.
    for (const auto& [label, box] : captions) {
        label->setBuddy(box);
        box->setAccessibleName(label->text());
        box->view()->setAccessibleName(label->text());
    }
    // Both signals lead to the same handler, which reads the box's present colour, so running it
    // twice for one choice gives the same look.
    for (const auto& [box, handler] : closers) {
        connect(box, &TColorComboBox::PopupClosed, this, handler);
        connect(box, &QComboBox::activated, this, handler);
    }

    c.Edt_BackFile = new QLineEdit(page);
    c.Edt_BackFile->setObjectName(QStringLiteral("Edt_BackFile"));
    c.Edt_BackFile->setReadOnly(true);
    c.Edt_BackFile->setAccessibleName(c.Label11->text());
    // A line edit has no clicked signal, and this one is read-only: a click opens the file dialog
    // instead of placing a cursor for typing.
    OnLeftClick(*c.Edt_BackFile, [this] { Edt_BackFileClick(); });
    c.SpeedButton1 = new QToolButton(page);
    c.SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    c.SpeedButton1->setText(QStringLiteral("X"));
    c.SpeedButton1->setAccessibleName(QStringLiteral("清除背景图片"));
    connect(c.SpeedButton1, &QToolButton::clicked, this, &TSettingsPanel::SpeedButton1Click);

    // The behaviour boxes show the state kept so far; ticking them here acts on nothing.
    c.Chk_Auto = CheckBox(page, QStringLiteral("Chk_Auto"), QStringLiteral("自启动"));
    c.Chk_Weather = CheckBox(page, QStringLiteral("Chk_Weather"), QStringLiteral("显示7天天气"));
    c.Chk_Top = CheckBox(page, QStringLiteral("Chk_Top"), QStringLiteral("置顶"));
    c.Chk_Auto->setChecked(FShowsStartAtLogin);
    c.Chk_Weather->setChecked(FShowsWeather);
    c.Chk_Top->setChecked(FShowsStayOnTop);
    // The connections follow the setChecked calls above. The other way round, restoring a tick
    // would count as a click, and for Chk_Auto would run SetStartAtLogin.
    connect(c.Chk_Auto, &QCheckBox::toggled, this, &TSettingsPanel::Chk_AutoChange);
    connect(c.Chk_Top, &QCheckBox::toggled, this, &TSettingsPanel::Chk_TopChange);
    connect(c.Chk_Weather, &QCheckBox::toggled, this, &TSettingsPanel::WeatherAsked);
    // These three boxes belong to the look and get their state in Menu_SetClick, not here.
    c.Chk_Holidays = CheckBox(page, QStringLiteral("Chk_Holidays"), QStringLiteral("节假日"));
    c.Chk_Monday = CheckBox(page, QStringLiteral("Chk_Monday"), QStringLiteral("周一开始"));
    connect(c.Chk_Holidays, &QCheckBox::toggled, this, &TSettingsPanel::Chk_HolidaysChange);
    connect(c.Chk_Monday, &QCheckBox::toggled, this, &TSettingsPanel::Chk_MondayChange);
    c.Chk_Weeks = CheckBox(page, QStringLiteral("Chk_Weeks"), QStringLiteral("周数"));
    connect(c.Chk_Weeks, &QCheckBox::toggled, this, &TSettingsPanel::Chk_WeeksChange);
    connect(c.Page, &TPanelPage::Resized, this, &TSettingsPanel::LayOutControls);
    // The first layout is done directly; later ones follow the page's Resized signal, for example
    // when a scroll bar takes some of its width.
    LayOutControls();
}

// Shows a state without acting on it: the blocked toggled signal keeps the box from asking for the
// change again. Without controls nothing happens, and BuildControls later picks up the state from
// the caller's field.
void TSettingsPanel::ShowChecked(QCheckBox* TControls::*box, bool on)
{
    if (FControls) {
        const QSignalBlocker quiet(FControls.get()->*box);
        (FControls.get()->*box)->setChecked(on);
    }
}

// The field is set first, so the state is kept even while there is no box to show it. ShowWeather
// works the same way.
void TSettingsPanel::ShowStayOnTop(bool onTop)
{
    FShowsStayOnTop = onTop;
    ShowChecked(&TControls::Chk_Top, onTop);
}

void TSettingsPanel::ShowWeather(bool on)
{
    FShowsWeather = on;
    ShowChecked(&TControls::Chk_Weather, on);
}

// Ends by reading back what is really registered. If the registration did not take, or the window
// was not visible and nothing was tried, the box returns to the actual state.
void TSettingsPanel::SetStartAtLogin(bool on)
{
    // Acts only while the window is on the screen, which it is already during its show handler.
    if (window()->isVisible()) {
        // Notes that the choice has been made, for unticking as well, so that LoadStartAtLogin
        // does not register the program again at the next start.
        RecordAutoRunChosen();
        SetAutoRun(AutoRunName(AutoRunProgram), on, AutoRunProgram);
    }
    ShowStartAtLogin();
}

// Reads the value back after writing, so the result tells whether the settings really hold it.
// LoadStartAtLogin depends on that answer.
bool TSettingsPanel::RecordAutoRunChosen()
{
    FSettings.Write(settings::AutoRunChosen, true);
    return FSettings.Read(settings::AutoRunChosen);
}

void TSettingsPanel::ShowStartAtLogin()
{
    // The registration itself is the source, not a stored setting, so an entry changed outside the
    // program shows correctly here.
    FShowsStartAtLogin = IsAutoRun(AutoRunName(AutoRunProgram));
    ShowChecked(&TControls::Chk_Auto, FShowsStartAtLogin);
}

// The order of the three conditions matters: RecordAutoRunChosen writes, so it stands last and
// runs only when no choice is noted yet and the program is one that registers at a first start.
void TSettingsPanel::LoadStartAtLogin()
{
    // Only a first start registers the program, and only when the settings keep that it did: one
    // that cannot note it would register again at every start, whatever the user unticked.
    if (!FSettings.Read(settings::AutoRunChosen) && RegistersAtFirstStart(AutoRunProgram) && RecordAutoRunChosen())
        SetAutoRun(AutoRunName(AutoRunProgram), true, AutoRunProgram);
    ShowStartAtLogin();
}

// Must fill FLook before the user can touch a control, since each handler sends out the whole of
// it and would otherwise pass on stale values for the other fields.
void TSettingsPanel::Menu_SetClick(qreal calendarOpacity, const TGridLook& look)
{
    FLook = look;
    TControls& c = Controls();
    {
        // Loading the controls must not feed their rounded values back into the look.
        const QSignalBlocker tmd(c.TB_TMD), xq(c.TB_XQ), yf(c.TB_YF), nl(c.TB_NL);
        // The sliders count in tenths: an opacity of 0.7 is put in as 7, and the tracking handlers
        // multiply by 0.1 to get back.
        c.TB_TMD->SetValue(calendarOpacity * 10);
        c.TB_XQ->SetValue(look.XQtmd * 10.0);
        c.TB_YF->SetValue(look.YFtmd * 10.0);
        c.TB_NL->SetValue(look.NLtmd * 10.0);
    }
    // No blocker is needed for the colours: the handlers hang on the closing of the list and on
    // activated, which Qt emits only for a choice by the user.
    c.Cmb_NL->SetColor(look.NLColor);
    c.Cmb_GL->SetColor(look.GLColor);
    c.Cmb_XQ->SetColor(look.XQColor);
    c.Cmb_YF->SetColor(look.YFColor);
    c.Edt_BackFile->setText(look.BackFile);
    {
        // These boxes are connected to toggled, which also fires for setChecked; unblocked,
        // opening the panel would send out LookChanged for each box that changes.
        const QSignalBlocker holidays(c.Chk_Holidays), monday(c.Chk_Monday), weeks(c.Chk_Weeks);
        c.Chk_Holidays->setChecked(look.ShowHolidays);
        c.Chk_Monday->setChecked(look.FirstDay == 1);
        c.Chk_Weeks->setChecked(look.WeekNumbers);
    }
    // Receivers of Opened find the panel filled and already shown.
    show();
    emit Opened();
}

// Goes out by itself, as the calendar's opacity is not part of TGridLook; a slider at 7 gives 0.7.
void TSettingsPanel::TB_TMDTracking() { emit CalendarOpacityChanged(Controls().TB_TMD->Value() * 0.1); }
void TSettingsPanel::TB_YFTracking() { SetTextOpacity(&TGridLook::YFtmd, *Controls().TB_YF); }
void TSettingsPanel::TB_XQTracking() { SetTextOpacity(&TGridLook::XQtmd, *Controls().TB_XQ); }
void TSettingsPanel::TB_NLTracking() { SetTextOpacity(&TGridLook::NLtmd, *Controls().TB_NL); }

// The member pointer picks the field, so the three text sliders share one path. FLook then holds
// the rounded tenth of the slider, not the finer value it may have been loaded with.
void TSettingsPanel::SetTextOpacity(float TGridLook::*field, const TCaptionSlider& slider)
{
    FLook.*field = static_cast<float>(slider.Value() * 0.1);
    emit LookChanged(FLook);
}

void TSettingsPanel::Cmb_GLClosePopup() { SetTextColor(&TGridLook::GLColor, *Controls().Cmb_GL); }
void TSettingsPanel::Cmb_NLClosePopup() { SetTextColor(&TGridLook::NLColor, *Controls().Cmb_NL); }
void TSettingsPanel::Cmb_XQClosePopup() { SetTextColor(&TGridLook::XQColor, *Controls().Cmb_XQ); }
void TSettingsPanel::Cmb_YFClosePopup() { SetTextColor(&TGridLook::YFColor, *Controls().Cmb_YF); }

// Takes the colour from the box at the time of the call, so it does not matter whether the list
// was closed or a key made the choice.
void TSettingsPanel::SetTextColor(TAlphaColor TGridLook::*field, const TColorComboBox& box)
{
    FLook.*field = box.Color();
    emit LookChanged(FLook);
}

void TSettingsPanel::Edt_BackFileClick()
{
    // An empty path, from a cancelled dialog or an unset function, leaves the present picture
    // alone. Removing it is up to SpeedButton1Click, which passes the empty path on purpose.
    const QString path = OpenDialog1 ? OpenDialog1() : QString();
    if (!path.isEmpty())
        SetBackFile(path);
}

void TSettingsPanel::SpeedButton1Click() { SetBackFile(QString()); }

void TSettingsPanel::SetBackFile(const QString& path)
{
    // The text box has to follow FLook, because Btn_SaveClick stores the text of the box and not
    // FLook.BackFile.
    Controls().Edt_BackFile->setText(path);
    FLook.BackFile = path;
    emit LookChanged(FLook);
}

void TSettingsPanel::Chk_HolidaysChange()
{
    FLook.ShowHolidays = Controls().Chk_Holidays->isChecked();
    emit LookChanged(FLook);
}

void TSettingsPanel::Chk_MondayChange()
{
    // 1 stands for a week that starts on Monday; Menu_SetClick compares with the same 1, and
    // Btn_SaveClick stores the same two values.
    FLook.FirstDay = Controls().Chk_Monday->isChecked() ? 1 : 0;
    emit LookChanged(FLook);
}

void TSettingsPanel::Chk_WeeksChange()
{
    FLook.WeekNumbers = Controls().Chk_Weeks->isChecked();
    emit LookChanged(FLook);
}

// Reads the controls, not FLook, so the sliders are stored as they stand, in tenths, without the
// way through 0.1 and float. The login, weather and stay-on-top boxes are left out, as their
// clicks are handled when they happen.
void TSettingsPanel::Btn_SaveClick()
{
    const TControls& c = Controls();
    TSettingsEdit look;
    look.Set(settings::CalendarTenths, c.TB_TMD->Value());
    look.Set(settings::YFTenths, c.TB_YF->Value());
    look.Set(settings::XQTenths, c.TB_XQ->Value());
    look.Set(settings::NLTenths, c.TB_NL->Value());
    look.Set(settings::NLColor, c.Cmb_NL->Color());
    look.Set(settings::GLColor, c.Cmb_GL->Color());
    look.Set(settings::YFColor, c.Cmb_YF->Color());
    look.Set(settings::XQColor, c.Cmb_XQ->Color());
    look.Set(settings::BackFile, c.Edt_BackFile->text());
    look.Set(settings::HolidayMarks, c.Chk_Holidays->isChecked());
    look.Set(settings::FirstDay, c.Chk_Monday->isChecked() ? 1 : 0);
    look.Set(settings::WeekNumbers, c.Chk_Weeks->isChecked());
    // All values go to the settings in a single write, after the edit is complete.
    FSettings.Write(look);
    // Hidden before Closed is emitted, so receivers already see the panel gone.
    hide();
    emit Closed();
}

void TSettingsPanel::Chk_AutoChange() { SetStartAtLogin(Controls().Chk_Auto->isChecked()); }

// Only asks. The box shows the user's click at once, and ShowStayOnTop can set it to the state
// that really holds.
void TSettingsPanel::Chk_TopChange() { emit StayOnTopAsked(Controls().Chk_Top->isChecked()); }

// Only the scroll area is fitted here; if that changes the page's size, Resized leads to
// LayOutControls. The test is needed because the constructor resizes the panel before there are
// controls.
void TSettingsPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    if (FControls)
        FControls->Page->setGeometry(rect());
}

void TSettingsPanel::SetKeyNote(const QString& note)
{
    // Stored even when there is a label, so that the note does not depend on when the controls are
    // built.
    FKeyNote = note;
    if (FControls)
        FControls->Lbl_KeyNote->setText(note);
}

// Needs FControls to be set, as it reads it directly; it is called from BuildControls and from the
// page's signal, which is connected there.
void TSettingsPanel::LayOutControls()
{
    const TControls& c = *FControls;
    const QWidget& page = *c.Page->Page();
    // A scroll bar takes its width from the page's right side: the lines' controls give way there.
    const int width = page.width();
    // A page 300 wide has 180 left beside the labels, so a box gets its full 152; at 260 it gets
    // 140 and ends at the page's right edge.
    const int controlWidth = std::min(ColorBoxWidth, width - ControlLeft);
    // Rows from the top: the save button's line, four sliders, five labelled lines.
    c.Btn_Save->move(width - 10 - c.Btn_Save->width(), RowGap);
    // The note fills the space up to the save button; on a very narrow page its width stops at 0
    // instead of going negative.
    c.Lbl_KeyNote->setGeometry(RowLeft, RowGap, std::max(0, c.Btn_Save->x() - RowGap - RowLeft), TopLineHeight);
    // y is the bottom of the last row placed, at first 30. The sliders then stand at 35, 60, 85
    // and 110, and the labelled lines begin at 135 and come every 29.
    int y = RowGap + TopLineHeight;
    for (TCaptionSlider* slider : {c.TB_TMD, c.TB_YF, c.TB_XQ, c.TB_NL}) {
        y += RowGap;
        slider->setGeometry(RowLeft, y, width - 2 * RowLeft, SliderHeight);
        y += SliderHeight;
    }
    const std::pair<QLabel*, QWidget*> lines[] = {
        {c.Label7, c.Cmb_XQ}, {c.Label8, c.Cmb_YF}, {c.Label9, c.Cmb_GL}, {c.Label10, c.Cmb_NL}, {c.Label11, c.Edt_BackFile}};
    // The picture's box first gets the full width like the colour boxes; it is shortened after the
    // loop to make room for its button.
    for (const auto& [label, control] : lines) {
        y += RowGap;
        label->setGeometry(RowLeft, y, ControlLeft - RowLeft, LineHeight);
        control->setGeometry(ControlLeft, y, controlWidth, LineHeight);
        y += LineHeight;
    }
    // The picture's box and its "X" together are as wide as a colour box, so both fit the panel.
    c.Edt_BackFile->resize(controlWidth - ClearButtonWidth, LineHeight);
    // QRect::right() is the last pixel inside, hence the + 1 to stand directly beside the box.
    // With a control width of 152 the box covers 120 to 246 and the button 247 to 271.
    c.SpeedButton1->setGeometry(c.Edt_BackFile->geometry().right() + 1, c.Edt_BackFile->y(), ClearButtonWidth, LineHeight);

    // Two lines of check boxes at the bottom, 17 high, 5 apart, the lower one 10 above the bottom edge:
    // the three behaviours, then the holiday marks, the week's first day and the week numbers.
    const int bottomLine = page.height() - 10 - CheckLineHeight;
    // The lines are measured from the bottom of the page, not from y: on a page 330 high the lower
    // one is at 303 and the upper one at 281.
    const int line = bottomLine - RowGap - CheckLineHeight;
    c.Chk_Auto->setGeometry(RowLeft, line, 65, CheckLineHeight);
    // Each box starts 10 after the one before it: Chk_Auto covers 30 to 94, so this one starts at
    // 105 and the next at 215.
    c.Chk_Weather->setGeometry(c.Chk_Auto->geometry().right() + 1 + CheckGap, line, 100, CheckLineHeight);
    const int topLeft = c.Chk_Weather->geometry().right() + 1 + CheckGap;
    // Gives way on a narrow page: at a width of 260 only 45 of the 57 are left from 215 on.
    c.Chk_Top->setGeometry(topLeft, line, std::min(57, width - topLeft), CheckLineHeight);
    c.Chk_Holidays->setGeometry(RowLeft, bottomLine, 65, CheckLineHeight);
    // Takes its x from the box above it, as does Chk_Weeks, so the two lines keep common columns
    // when the upper one changes.
    c.Chk_Monday->setGeometry(c.Chk_Weather->x(), bottomLine, 100, CheckLineHeight);
    c.Chk_Weeks->setGeometry(c.Chk_Top->x(), bottomLine, c.Chk_Top->width(), CheckLineHeight);
}

} // namespace almanova
