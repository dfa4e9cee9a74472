/*
 * Lets the user add, change and delete festivals in a borderless dialog with a list at the left
 * and the fields at the right. Work takes two steps: an action button only sets FFestivalMode and
 * swaps the button rows, and "确定" then carries out that mode against the database, reloads the
 * list and announces a successful change. Clicking a row fills the fields and stores its id in
 * FState, which is shared between openings. A stored date that the date field cannot show is held
 * in FUnshownDate beside the field, so that editing does not lose it.
 */
#include "dialogs/Frm_Set.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/ModeText.h"
#include "core/Text.h"
#include "dialogs/FestivalList.h"
#include "dialogs/MonthDayEdit.h"
#include "dialogs/WindowPlace.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/Shape.h"
#include "platform/WindowDrag.h"
#include "storage/FestivalStore.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

namespace almanova {
namespace {

constexpr TAlphaColor FieldsBorder = 0xFFFFE4C4; // bisque

// An F_ID as it may be spliced into a statement: decimal digits only.
bool IsRowId(const QString& id)
{
    // An empty id fails as well, so a change or deletion with no festival chosen never reaches the
    // database.
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QPushButton* NewButton(const QString& text, const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    return button;
}

// A plain area that only groups controls.
QWidget* NewArea(const QRect& place, QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setGeometry(place);
    return area;
}

} // namespace

// db and state are kept by reference and must outlive the window, which deletes itself on close.
// Whatever has to survive until the next opening belongs in state, not in a member.
TFrm_Set::TFrm_Set(TSqlLiteDB& db, TFestivalState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , FDb(db)
    , FState(state)
{
    setObjectName(QStringLiteral("Frm_Set"));
    setWindowTitle(QStringLiteral("重要节日设置"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before CreateControls, which derives the whole layout from rect().
    setFixedSize(500, 289);
    CreateControls();
    move(CentredIn(ScreenAreaOf(*this), size()));
}

// Builds everything at fixed positions, with no layouts, so a change to one size has to be
// followed through the numbers that depend on it. Handlers can run as soon as they are connected,
// so the order of creation and connection matters here.
void TFrm_Set::CreateControls()
{
    R_Back = new TShape(this);
    R_Back->setObjectName(QStringLiteral("R_Back"));
    R_Back->setGeometry(rect().adjusted(3, 3, -3, -3));
    R_Back->SetFill(0xFFFFFFFF);
    SetPanelStroke(*R_Back);
    R_Back->SetRadii(10, 10);
    FDrag = new TWindowDrag(*this);
    connect(R_Back, &TShape::MouseDown, this, [this] { R_BackMouseDown(); });
    const int panelWidth = R_Back->width();
    const int panelHeight = R_Back->height();

    Lab_Title = NewLabel(R_Back, QStringLiteral("Lab_Title"), windowTitle());
    Lab_Title->setGeometry(0, 0, panelWidth, 25);
    Lab_Title->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    SpeedButton1 = NewToolButton(R_Back, QStringLiteral("SpeedButton1"), QString(), {27, 20});
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->move(panelWidth - 5 - 27, 5);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    // The right column under the title line: the fields, then one of the two button rows.
    constexpr int titleHeight = 25;
    constexpr int columnWidth = 162;
    // The window of 500 x 289 leaves a panel of 494 x 283, so the column starts at x = 494 - 20 -
    // 162 = 312 and y = 35 and is 283 - 25 - 10 - 20 = 228 high.
    const QRect column(panelWidth - 20 - columnWidth, titleHeight + 10, columnWidth,
                       panelHeight - titleHeight - 10 - 20);
    QWidget* rectangle1 = NewArea(column, R_Back);

    auto* rectangle2 = new TShape(rectangle1);
    rectangle2->setGeometry(0, 0, columnWidth, 124);
    rectangle2->SetFill(0x00000000);
    rectangle2->SetStroke(FieldsBorder, 1);
    rectangle2->SetRadii(5, 5);

    NewLabel(rectangle2, QStringLiteral("Label1"), QStringLiteral("名称"))->move(13, 18);
    Edt_Name = new QLineEdit(rectangle2);
    Edt_Name->setGeometry(46, 16, 100, 22);
    NewLabel(rectangle2, QStringLiteral("Label2"), QStringLiteral("日期"))->move(12, 55);
    DTP_Date = new TMonthDayEdit(rectangle2);
    DTP_Date->setObjectName(QStringLiteral("DTP_Date"));
    DTP_Date->setGeometry(46, 53, 100, 22);
    // Set before the handlers below are connected: they end in UpdateNote, which needs Lab_Note,
    // and that is created last.
    DTP_Date->SetMonthDay(CurrentDate().month(), CurrentDate().day());
    // A change of the date drops what stood for it; a correction says what became of the typed text.
    connect(DTP_Date, &TMonthDayEdit::MonthDayChanged, this, [this] {
        FUnshownDate.clear();
        FNote.clear();
        UpdateNote();
    });
    // The note stays only if this signal comes after MonthDayChanged, whose handler clears FNote.
    connect(DTP_Date, &TMonthDayEdit::Corrected, this, [this](const QString& typed, const QString& shown) {
        FNote = QStringLiteral("没有 %1 这一天，日期改为 %2").arg(typed, shown);
        UpdateNote();
    });
    // Both radio buttons have the same parent, so Qt keeps them exclusive, and watching Rad_NL
    // alone catches a change in either direction.
    Rad_GL = new QRadioButton(QStringLiteral("公历"), rectangle2);
    Rad_GL->setGeometry(44, 87, 52, 22);
    Rad_GL->setChecked(true);
    Rad_NL = new QRadioButton(QStringLiteral("农历"), rectangle2);
    Rad_NL->setGeometry(99, 87, 56, 22);
    // The date field holds the month-days of the chosen kind.
    connect(Rad_NL, &QRadioButton::toggled, DTP_Date, &TMonthDayEdit::SetLunar);

    // The two button rows overlap, R_Ok covering y = 144 to 185 and R_Box 154 to 227 of the
    // column, so only one may be visible at a time; ShowActions sees to that.
    R_Ok = NewArea(QRect(0, 124 + 20, columnWidth, 42), rectangle1);
    R_Ok->setObjectName(QStringLiteral("R_OK"));
    Btn_Yes = NewButton(QStringLiteral("确定"), QRect(10, 7, 65, 29), R_Ok);
    Btn_NO = NewButton(QStringLiteral("取消"), QRect(82, 7, 69, 29), R_Ok);
    connect(Btn_Yes, &QPushButton::clicked, this, [this] { Btn_YesClick(); });
    connect(Btn_NO, &QPushButton::clicked, this, [this] { Btn_NOClick(); });

    R_Box = NewArea(QRect(0, 124 + 30, columnWidth, 74), rectangle1);
    R_Box->setObjectName(QStringLiteral("R_Box"));
    Btn_Add = NewButton(QStringLiteral("增加"), QRect(10, 7, 65, 29), R_Box);
    Btn_Edit = NewButton(QStringLiteral("修改"), QRect(82, 7, 69, 29), R_Box);
    Btn_Del = NewButton(QStringLiteral("删除"), QRect(10, 41, 65, 29), R_Box);
    Btn_Close = NewButton(QStringLiteral("关闭"), QRect(82, 41, 69, 29), R_Box);
    connect(Btn_Add, &QPushButton::clicked, this, [this] { Btn_AddClick(); });
    connect(Btn_Edit, &QPushButton::clicked, this, [this] { Btn_EditClick(); });
    connect(Btn_Del, &QPushButton::clicked, this, [this] { Btn_DelClick(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { Btn_CloseClick(); });
    ShowActions(true);

    LV_Data = new QListWidget(R_Back);
    // The list is 312 - 10 - 5 - 20 = 277 wide and ends 15 pixels short of the column.
    LV_Data->setGeometry(20, column.top(), column.left() - 10 - 5 - 20, column.height());
    LV_Data->setItemDelegate(new TFestivalItemDelegate(LV_Data));
    LV_Data->setUniformItemSizes(true);
    LV_Data->setStyleSheet(QStringLiteral("QListWidget { padding: 1px; }"));
    connect(LV_Data, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { LV_DataItemClick(item); });

    Lab_Note = NewLabel(R_Back, QStringLiteral("Lab_Note"));
    Lab_Note->setGeometry(20, column.bottom() + 1, column.right() - 20, 17);
    Lab_Note->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    SetLabelColor(*Lab_Note, QColor(0xC0, 0x30, 0x30));
}

void TFrm_Set::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is restored.
    // FShown also covers a later show() from the program, so a list and mode in use are not reset.
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        FormShow();
    }
}

void TFrm_Set::FormShow()
{
    // Every opening starts by offering the four actions; only the clicked festival is remembered.
    FFestivalMode.clear();
    ShowActions(true);
    LoadFestivalList();
}

void TFrm_Set::ShowActions(bool choosing)
{
    R_Box->setVisible(choosing);
    R_Ok->setVisible(!choosing);
}

// Rebuilding drops the highlight in the list but leaves FState.SelectedFestivalId alone, so a
// later change or deletion still goes to the festival clicked last.
void TFrm_Set::LoadFestivalList()
{
    LV_Data->clear();
    for (const TFestivalRow& festival : Festivals(FDb)) {
        const QString kind = festival.Type != u'0' ? Rad_NL->text() : Rad_GL->text();
        auto* item = new QListWidgetItem(festival.Name, LV_Data);
        item->setData(FestivalMemoRole, kind + u' ' + festival.MonthDay);
        item->setData(FestivalIdRole, festival.Id);
        item->setData(FestivalTypeRole, festival.Type);
        item->setData(FestivalDateRole, festival.MonthDay);
    }
}

void TFrm_Set::LV_DataItemClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString name = Trim(item->data(FestivalNameRole).toString());
    if (name.isEmpty())
        return;
    // Assigned before the check below, so a row without an id clears the earlier choice instead of
    // leaving another festival as the target.
    FState.SelectedFestivalId = Trim(item->data(FestivalIdRole).toString());
    if (FState.SelectedFestivalId.isEmpty())
        return;
    Edt_Name->setText(name);
    // The kind first: it decides which month-days the date field holds.
    if (Trim(item->data(FestivalTypeRole).toString()) == u'0')
        Rad_GL->setChecked(true);
    else
        Rad_NL->setChecked(true);
    const QString monthDay = Trim(item->data(FestivalDateRole).toString());
    // Set after the date, whose change drops what stood for it.
    SetUnshownDate(DTP_Date->SetMonthDay(monthDay) ? QString() : monthDay);
}

void TFrm_Set::SetUnshownDate(const QString& monthDay)
{
    FUnshownDate = monthDay;
    FNote.clear();
    UpdateNote();
}

// An unshown date takes precedence over a correction note; with neither, FNote is empty and the
// label is cleared.
void TFrm_Set::UpdateNote()
{
    if (!FUnshownDate.isEmpty())
        Lab_Note->setText(QStringLiteral("没有 %1 这一天，日期栏保持不变").arg(FUnshownDate));
    else
        Lab_Note->setText(FNote);
}

// Gives the date to store. If the field refused a stored "02-30", changing only the name writes
// "02-30" back, not the date the field happens to show; once the user changes the date,
// FUnshownDate is empty and the field counts again.
QString TFrm_Set::ChosenMonthDay() const
{
    return FUnshownDate.isEmpty() ? DTP_Date->MonthDay() : FUnshownDate;
}

void TFrm_Set::Btn_AddClick()
{
    // The name and the date stay as the user typed them before choosing "增加"; a stored date the field
    // could not show is not taken for the new festival.
    FFestivalMode = ModeAdd;
    ShowActions(false);
    // Called only when there is something to drop, because SetUnshownDate also clears FNote and
    // would wipe a correction the user has not read yet.
    if (!FUnshownDate.isEmpty())
        SetUnshownDate({});
    Edt_Name->setFocus();
}

// Whether a festival is chosen is not checked here or in Btn_DelClick; Btn_YesClick does that
// through IsRowId.
void TFrm_Set::Btn_EditClick()
{
    FFestivalMode = ModeEdit;
    ShowActions(false);
}

void TFrm_Set::Btn_DelClick()
{
    FFestivalMode = ModeDel;
    ShowActions(false);
}

// Leaves the fields and the chosen festival as they are; only the pending action is dropped.
void TFrm_Set::Btn_NOClick()
{
    FFestivalMode.clear();
    ShowActions(true);
}

void TFrm_Set::Btn_YesClick()
{
    const QString name = Trim(Edt_Name->text());
    // Applies to a deletion too, although the name is not used there. Returning here keeps the
    // mode and the button row, so the user can fill in the name and confirm again.
    if (name.isEmpty()) {
        ShowMessage(this, QMessageBox::NoIcon, windowTitle(), QStringLiteral("名称不能为空！"));
        Edt_Name->setFocus();
        return;
    }
    const int kind = Rad_NL->isChecked() ? 1 : 0;
    // May come from an earlier opening of the dialog, since the state outlives it.
    const QString& id = FState.SelectedFestivalId;
    bool stored = false;
    if (FFestivalMode == ModeAdd) {
        stored = AddFestival(FDb, name, ChosenMonthDay(), kind);
    } else if (FFestivalMode == ModeEdit && IsRowId(id)) {
        stored = ChangeFestival(FDb, id.toLongLong(), name, ChosenMonthDay(), kind);
    } else if (FFestivalMode == ModeDel && IsRowId(id)) {
        stored = DeleteFestival(FDb, id.toLongLong());
    }
    // Runs whether or not the store succeeded, so the list shows what the database holds. The
    // signal comes last, when the mode is cleared and the list is current, and is left out when
    // nothing was stored.
    ShowActions(true);
    FFestivalMode.clear();
    LoadFestivalList();
    if (stored)
        emit FestivalsChanged();
}

void TFrm_Set::Btn_CloseClick() { close(); }

// Gets the keys that the focused control leaves unhandled. Escape closes the dialog even while
// "确定" and "取消" are showing, and the pending action is then never carried out.
void TFrm_Set::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Btn_CloseClick();
    else
        QWidget::keyPressEvent(event);
}

void TFrm_Set::SpeedButton1Click() { close(); }

void TFrm_Set::R_BackMouseDown() { FDrag->Start(*R_Back); }

} // namespace almanova
