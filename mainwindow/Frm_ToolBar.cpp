#include "mainwindow/Frm_ToolBar.h"

#include "app/Product.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Text.h"
#include "dialogs/Dialogs.h"
#include "mainwindow/Icons.h"
#include "mainwindow/MemoPanel.h"
#include "mainwindow/ReminderBars.h"
#include "mainwindow/SettingsPanel.h"
#include "mainwindow/WeatherFeed.h"
#include "monthview/DateGrid.h"
#include "monthview/QtCanvas.h"
#include "platform/ClickThrough.h"
#include "platform/Desktop.h"
#include "platform/ScreenClamp.h"
#include "platform/Shape.h"
#include "platform/ShapeEffect.h"
#include "platform/WindowDrag.h"
#include "storage/AutoRun.h"
#include "storage/ColorText.h"
#include "storage/IniFile.h"
#include "storage/NumberText.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

namespace almanova {
namespace {

constexpr int WindowWidth = 280;
constexpr int GridHeight = 250;  // the window's height while the month grid takes its measure
constexpr int Margin = 3;

const QString Main = QStringLiteral("Main");

// A colour setting, or its default when the text is missing or no colour.
TAlphaColor ColorSetting(const QString& key, TAlphaColor fallback, const QString& iniFile)
{
    return StringToAlphaColor(ReadIni(QStringLiteral("Color"), key, iniFile)).value_or(fallback);
}

// An opacity setting in tenths (0 to 10), as an opacity from 0 to 1.
double OpacitySetting(const QString& key, double fallback, const QString& iniFile)
{
    const double tenths = StrToFloat(ReadIni(QStringLiteral("TMD"), key, iniFile)).value_or(fallback);
    return std::clamp(tenths, 0.0, 10.0) * 0.1;
}

int IntSetting(const QString& key, int fallback, const QString& iniFile)
{
    bool ok = false;
    const int value = ReadIni(Main, key, iniFile).toInt(&ok);
    return ok ? value : fallback;
}

void SetButtonOpacity(QToolButton& button, qreal opacity)
{
    auto* effect = qobject_cast<TShapeEffect*>(button.graphicsEffect());
    if (!effect) {
        effect = new TShapeEffect(&button);
        button.setGraphicsEffect(effect);
    }
    effect->SetOpacity(opacity);
}

QToolButton* MonthButton(QWidget* parent, const QString& name, const QString& text, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->resize(18, 60);
    return button;
}

} // namespace

TFrm_ToolBar::TFrm_ToolBar(TSqlLiteDB& db, const QString& iniFile, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
    , FDb(db)
    , FIniFile(iniFile)
{
    setObjectName(QStringLiteral("Frm_ToolBar"));
    setWindowTitle(QStringLiteral("工具条"));
    setAttribute(Qt::WA_TranslucentBackground);

    R_ToolBar = new TShape(this);
    R_ToolBar->setObjectName(QStringLiteral("R_ToolBar"));
    R_ToolBar->SetFill(0xFFFFFFFF);
    R_ToolBar->SetOpacity(0.3);
    R_ToolBar->SetRadii(8, 8);
    R_ToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    R_ToolBar->SetPaintHandler([this] { R_ToolBarPaint(); });
    connect(R_ToolBar, &TShape::MouseDown, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            R_ToolBarMouseDown(event->position().toPoint());
    });
    connect(R_ToolBar, &TShape::DoubleClicked, this, [this] { R_ToolBarDblClick(); });
    connect(R_ToolBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(R_ToolBar->mapToGlobal(at)); });

    R_Memo = new TMemoPanel(*this);
    R_Box = new TSettingsPanel(*this);

    Btn_Pre = MonthButton(this, QStringLiteral("Btn_Pre"), QStringLiteral("上月"), Qt::LeftArrow);
    Btn_Next = MonthButton(this, QStringLiteral("Btn_Next"), QStringLiteral("下月"), Qt::RightArrow);
    connect(Btn_Pre, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_PreClick);
    connect(Btn_Next, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_NextClick);
    Btn_Now = new QToolButton(this);
    Btn_Now->setObjectName(QStringLiteral("Btn_Now"));
    Btn_Now->setText(QStringLiteral("当前月"));
    Btn_Now->setToolTip(QStringLiteral("记事本"));
    Btn_Now->setIcon(NotesIcon());
    Btn_Now->setIconSize(QSize(26, 26));
    Btn_Now->setAutoRaise(true);
    Btn_Now->resize(32, 32);
    connect(Btn_Now, &QToolButton::clicked, this, &TFrm_ToolBar::Btn_NowClick);

    Reminders = new TReminderBars(*this);
    Weather = new TWeatherFeed(*this);
    FDrag = new TWindowDrag(*this);
    connect(FDrag, &TWindowDrag::Finished, this, &TFrm_ToolBar::DragFinished);
    new TClickThrough(*this); // owned by the window

    BuildMenu();
    FormCreate();
}

TFrm_ToolBar::~TFrm_ToolBar() = default;

void TFrm_ToolBar::BuildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Menu_JR = PopupMenu1->addAction(FestivalIcon(), QStringLiteral("设置节日"), this, &TFrm_ToolBar::Menu_JRClick);
    Menu_Set = PopupMenu1->addAction(SettingsIcon(), QStringLiteral("系统设置"), this, &TFrm_ToolBar::Menu_SetClick);
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("版本升级"), this, &TFrm_ToolBar::MenuItem2Click);
    MenuItem3 = PopupMenu1->addAction(QStringLiteral("关于"), this, &TFrm_ToolBar::MenuItem3Click);
    PopupMenu1->addSeparator();
    Menu_Close = PopupMenu1->addAction(ExitIcon(), QStringLiteral("退出"), this, &TFrm_ToolBar::Menu_CloseClick);
}

void TFrm_ToolBar::FormCreate()
{
    // The single instance is settled before the window exists (see main). What is left here is the
    // top-most state; checking the box also writes it back.
    const bool topMost = Trim(ReadIni(Main, QStringLiteral("TOPMOST"), FIniFile)).toUpper() == QStringLiteral("TRUE");
    SetStayOnTop(*this, topMost);
    R_Box->Chk_Top->setChecked(topMost);
}

void TFrm_ToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changing the top-most flag shows the window again; the show handler runs once.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TFrm_ToolBar::FormShow()
{
    resize(WindowWidth, GridHeight);
    R_ToolBar->setGeometry(Margin, Margin, WindowWidth - 2 * Margin, GridHeight - Margin);
    R_Box->hide();
    R_Memo->hide();

    const QRect screen = ScreenArea();
    const QPoint stored(IntSetting(QStringLiteral("FormLeft"), screen.x() + screen.width() - width(), FIniFile),
                        IntSetting(QStringLiteral("FormTop"), screen.y(), FIniFile));
    move(KeepReachable(stored, size(), AvailableScreenAreas()).topLeft()); // never out of reach

    const QString autoRunName = AutoRunName(QCoreApplication::applicationFilePath());
    if (IsAutoRun(autoRunName))
        R_Box->Chk_Auto->setChecked(true);
    else
        SetAutoRun(autoRunName, true);

    // The grid takes its measure from the window's size at this moment, as the calendar's canvas.
    FCanvas = std::make_unique<TQtCanvas>(*R_ToolBar, QSizeF(width(), height()));
    FDateGrid = std::make_unique<TDateGrid>(*FCanvas, FDb);
    FDateGrid->NLColor = ColorSetting(QStringLiteral("NL"), 0xFFFF0000, FIniFile);
    FDateGrid->XQColor = ColorSetting(QStringLiteral("XQ"), 0xFFFF0000, FIniFile);
    FDateGrid->YFColor = ColorSetting(QStringLiteral("YF"), 0xFF808080, FIniFile);
    FDateGrid->GLColor = ColorSetting(QStringLiteral("GL"), 0xFF000000, FIniFile);
    R_ToolBar->SetOpacity(OpacitySetting(QStringLiteral("TMD"), 2, FIniFile));
    FDateGrid->XQtmd = static_cast<float>(OpacitySetting(QStringLiteral("XQTMD"), 6, FIniFile));
    FDateGrid->YFtmd = static_cast<float>(OpacitySetting(QStringLiteral("YFTMD"), 3, FIniFile));
    FDateGrid->NLtmd = static_cast<float>(OpacitySetting(QStringLiteral("NLTMD"), 6, FIniFile));
    FDateGrid->BackFile = Trim(ReadIni(Main, QStringLiteral("BackFile"), FIniFile));
    FDateGrid->Init(Now());

    PlaceMonthButtons();
    SetCalendarOpacity(R_ToolBar->Opacity());

    Weather->Timer_Weather.setInterval(3000);
    R_Box->Chk_Weather->setChecked(Trim(ReadIni(Main, QStringLiteral("Weather"), FIniFile)) == QStringLiteral("True"));
    if (R_Box->Chk_Weather->isChecked())
        Weather->Timer_Weather.start();
    else
        Weather->Timer_Weather.stop();

    resize(WindowWidth, ScreenArea().height() - 100);
    StackPanels();
    Reminders->Timer_Msg.setInterval(6000);
    Reminders->Timer_Msg.start();
}

void TFrm_ToolBar::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
    emit Closed();
}

void TFrm_ToolBar::FormClose()
{
    if (FClosed)
        return;
    FClosed = true;
    Weather->Timer_Weather.stop();
    Reminders->ClearReminders(); // stops its timer too
    FDateGrid.reset();
    WriteIni(Main, QStringLiteral("FormLeft"), QString::number(x()), FIniFile);
    WriteIni(Main, QStringLiteral("FormTop"), QString::number(y()), FIniFile);
}

QRect TFrm_ToolBar::ScreenArea() const { return ScreenAreaOf(*this); }

void TFrm_ToolBar::PlaceMonthButtons()
{
    const int w = R_ToolBar->width();
    const int h = R_ToolBar->height();
    const int left = FDateGrid ? FDateGrid->iLeft : 20;
    // In the window's coordinates, from the calendar's size.
    Btn_Next->move(w - left, (h - Btn_Next->height()) / 2 + 5);
    Btn_Pre->move(left - Btn_Pre->width() + 4, Btn_Next->y());
    Btn_Now->move(w - Btn_Now->width() - 10, h - Btn_Now->height() - 9);
    Btn_Pre->raise();
    Btn_Next->raise();
    Btn_Now->raise();
}

void TFrm_ToolBar::SetCalendarOpacity(qreal opacity)
{
    R_ToolBar->SetOpacity(opacity);
    const qreal buttons = std::max<qreal>(1 - R_ToolBar->Opacity(), 0.2);
    SetButtonOpacity(*Btn_Pre, buttons);
    SetButtonOpacity(*Btn_Next, buttons);
}

void TFrm_ToolBar::StackPanels()
{
    int y = Margin + R_ToolBar->height();
    for (TShape* panel : {static_cast<TShape*>(R_Memo), static_cast<TShape*>(R_Box)}) {
        if (panel->isHidden())
            continue;
        y += Margin;
        panel->setGeometry(Margin, y, width() - 2 * Margin, panel->height());
        y += panel->height() + Margin;
    }
}

void TFrm_ToolBar::RefreshMonth(TDateTime CurDate)
{
    if (!FDateGrid)
        return;
    FDateGrid->Init(CurDate);
    if (R_Box->Chk_Weather->isChecked() && MonthKey(CurrentDate()) == MonthKey(DateOf(FDateGrid->Date))) {
        Weather->Timer_Weather.setInterval(TWeatherFeed::QuickStartInterval);
        Weather->Timer_Weather.start();
    }
    RepaintCalendar();
}

void TFrm_ToolBar::RepaintCalendar() { R_ToolBar->update(); }

void TFrm_ToolBar::Btn_NextClick()
{
    if (FDateGrid)
        RefreshMonth(EncodeDate(DateOf(FDateGrid->Date).addMonths(1)));
}

void TFrm_ToolBar::Btn_PreClick()
{
    if (FDateGrid)
        RefreshMonth(EncodeDate(DateOf(FDateGrid->Date).addMonths(-1)));
}

void TFrm_ToolBar::R_ToolBarDblClick() { RefreshMonth(Now()); }

void TFrm_ToolBar::R_ToolBarMouseDown(const QPoint& position)
{
    // The day is selected once the drag is over, at the place the button went down.
    FPressPosition = position;
    FSelectAfterDrag = true;
    FDrag->Start(*R_ToolBar);
}

void TFrm_ToolBar::Txt_TitleMouseDown()
{
    FSelectAfterDrag = false;
    FDrag->Start(*R_Memo->Txt_Title);
}

void TFrm_ToolBar::DragFinished()
{
    if (!FSelectAfterDrag)
        return;
    FSelectAfterDrag = false;
    move(ClampToScreen(geometry(), ScreenArea()));
    if (!FDateGrid)
        return;
    const qint32 index = FDateGrid->Cells.SelectCell(FPressPosition.x(), FPressPosition.y());
    if (index >= 0 && R_Box->isHidden()) {
        const AbmCell cell = FDateGrid->Cells.Items.GetItem(index);
        const QString day = DayKey(DateOf(cell.Date));
        R_Memo->Txt_Title->setText(Trim(day + u' ' + cell.Caption + u' ' + cell.Weather));
        R_Memo->OpenDayMemo(day);
    }
    RepaintCalendar();
}

void TFrm_ToolBar::R_ToolBarPaint()
{
    if (FDateGrid)
        FDateGrid->DrawGrid();
}

void TFrm_ToolBar::Menu_JRClick() { ShowFestivalDialog(FDb, R_Box->Chk_Top->isChecked()); }

void TFrm_ToolBar::Menu_SetClick() { R_Box->Menu_SetClick(); }

void TFrm_ToolBar::MenuItem2Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(product::VendorPage))); }

QString TFrm_ToolBar::AboutText()
{
    return QStringList{QStringLiteral("名称：") + QString::fromUtf16(product::Name) + u' '
                           + QString::fromLatin1(product::Version) + u' ',
                       QStringLiteral("公司：") + QString::fromUtf16(product::Company),
                       QString::fromLatin1(product::VendorPage),
                       QStringLiteral("QQ：") + QString::fromLatin1(product::Contact)}
        .join(u'\n');
}

void TFrm_ToolBar::MenuItem3Click()
{
    QMessageBox box(QMessageBox::Information, QString::fromUtf16(product::Name), AboutText(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TFrm_ToolBar::Menu_CloseClick() { close(); }

void TFrm_ToolBar::Btn_NowClick() { ShowNotesWindow(FDb, FIniFile, R_Box->Chk_Top->isChecked()); }

} // namespace almanova
