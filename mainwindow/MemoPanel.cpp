#include "mainwindow/MemoPanel.h"

#include "core/Product.h"
#include "core/DateFormat.h"
#include "core/ModeText.h"
#include "core/Text.h"
#include "mainwindow/Icons.h"
#include "monthview/DateGrid.h"
#include "platform/Controls.h"
#include "platform/LeftClick.h"
#include "platform/StockIcons.h"
#include "storage/SqlLiteDB.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QUrl>
#include <memory>

namespace almanova {
namespace {

constexpr int TitleHeight = 33;
constexpr int FooterHeight = 25;
constexpr int EditorMargin = 12;

// The day of a "YYYY-MM-DD" text; invalid for any other text, so only a real day reaches a query.
QDate DayOfKey(const QString& key)
{
    const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() && DayKey(day) == key ? day : QDate();
}

} // namespace

TMemoPanel::TMemoPanel(TSqlLiteDB& db, QWidget* parent)
    : TShape(parent)
    , FDb(db)
{
    setObjectName(QStringLiteral("R_Memo"));
    SetFill(0xFFFFFFFF);
    SetOpacity(0.8);
    SetPanelStroke(*this);
    SetRadii(8, 8);
    resize(width(), PanelHeight);

    Txt_Title = NewLabel(this, QStringLiteral("Txt_Title"), QStringLiteral("我的标题呀"));
    Txt_Title->installEventFilter(this);

    Btn_Close = NewToolButton(this, QStringLiteral("Btn_Close"), QStringLiteral("关闭"), {20, 23});
    Btn_Close->setText(QStringLiteral("X"));
    Btn_YearPlan = NewToolButton(this, QStringLiteral("Btn_YearPlan"), QStringLiteral("年计划"), {23, 22});
    Btn_YearPlan->setIcon(PlanIcon());
    Btn_SaveMemo = NewToolButton(this, QStringLiteral("Btn_SaveMemo"), QStringLiteral("保存"), {23, 22});
    Btn_SaveMemo->setIcon(SaveIcon());
    connect(Btn_Close, &QToolButton::clicked, this, &TMemoPanel::Btn_CloseClick);
    connect(Btn_YearPlan, &QToolButton::clicked, this, &TMemoPanel::Btn_YearPlanClick);
    connect(Btn_SaveMemo, &QToolButton::clicked, this, &TMemoPanel::Btn_SaveMemoClick);

    Edt_Memo = new QPlainTextEdit(this);
    Edt_Memo->setObjectName(QStringLiteral("Edt_Memo"));
    // Under the panel's opacity effect a viewport that fills itself would paint over the fade.
    Edt_Memo->viewport()->setAutoFillBackground(false);

    Text1 = NewLabel(this, QStringLiteral("Text1"), QStringView(product::Company).toString() + QStringLiteral(" 出品"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setCursor(Qt::PointingHandCursor);
    SetLabelColor(*Text1, QColor(0x5F, 0x9E, 0xA0)); // cadet blue
    OnLeftClick(*Text1, [this] { Text1Click(); });

    FSpin = new QPropertyAnimation(this, "RotationAngle", this);
    FSpin->setStartValue(0.0);
    FSpin->setEndValue(360.0);
    FSpin->setDuration(SpinDuration);
    // A full turn is no turn: back to the plain drawing, without a rotated pixmap's blur.
    connect(FSpin, &QAbstractAnimation::finished, this, [this] { SetRotationAngle(0); });
    hide();
}

void TMemoPanel::OpenDayMemo(const QString& day, const QString& title)
{
    Txt_Title->setText(title);
    const bool spinIn = isHidden();
    show();
    emit Opened();
    if (spinIn)
        FSpin->start();
    LoadDayMemo(day);
}

void TMemoPanel::LoadDayMemo(const QString& day)
{
    FMemoMode.clear();
    FYearPlanMode.clear();
    Edt_Memo->clear();
    FMemoDay = DayOfKey(day);
    if (!FMemoDay.isValid())
        return;
    std::unique_ptr<TSqlQuery> query;
    FDb.GetSQL(query, QStringLiteral("select * from RJ_Table where F_Date='") + day + u'\'');
    if (query->Eof())
        return;
    ShowStoredText(query->FieldByName(QStringLiteral("F_Memo")));
    FMemoMode = ModeEdit;
}

// Mode and mark follow what the database holds: a statement that failed changes neither, so a memo
// that was never stored shows no mark and the next save tries the insert again.
void TMemoPanel::Btn_SaveMemoClick()
{
    if (!FYearPlanMode.isEmpty()) {
        SaveYearPlan();
        return;
    }
    const QString memo = EditorMemo();
    if (memo.isEmpty() && FMemoMode.isEmpty()) {
        Edt_Memo->setFocus();
        return;
    }
    if (!FMemoDay.isValid())
        return;
    const QString day = DayKey(FMemoDay);
    if (FMemoMode.isEmpty()) {
        if (FDb.DOSQL(QStringLiteral("INSERT INTO RJ_Table(F_Memo,F_Date) VALUES(:memo,:date)"), {memo, day})) {
            MarkLoadedDay(true);
            FMemoMode = ModeEdit;
        }
    } else if (!memo.isEmpty()) {
        if (FDb.DOSQL(QStringLiteral("update RJ_Table Set F_Memo=:memo where F_Date=:date"), {memo, day}))
            MarkLoadedDay(true);
    } else if (FDb.DOSQL(QStringLiteral("delete from RJ_Table where F_Date=:date"), {day})) {
        MarkLoadedDay(false);
        FMemoMode.clear();
    }
    emit CalendarChanged();
}

void TMemoPanel::Btn_YearPlanClick() { LoadYearPlan(); }

void TMemoPanel::LoadYearPlan()
{
    if (!FGrid || isHidden())
        return;
    FYearPlanMode = ModeAdd;
    Edt_Memo->clear();
    FPlanYear = YearKey(DateOf(FGrid->Date));
    std::unique_ptr<TSqlQuery> query;
    FDb.GetSQL(query, QStringLiteral("select F_Memo from YearPlan_Table where F_Year='") + FPlanYear + u'\'');
    if (query->Eof())
        return;
    ShowStoredText(query->FieldByName(QStringLiteral("F_Memo")));
    FYearPlanMode = ModeEdit;
}

void TMemoPanel::SaveYearPlan()
{
    if (FYearPlanMode.isEmpty())
        return;
    const QString memo = EditorMemo();
    if (FYearPlanMode == ModeAdd) {
        if (!memo.isEmpty()
            && FDb.DOSQL(QStringLiteral("INSERT INTO YearPlan_Table(F_Memo,F_Year) VALUES(:memo,:date)"), {memo, FPlanYear}))
            FYearPlanMode = ModeEdit;
    } else if (!memo.isEmpty()) {
        FDb.DOSQL(QStringLiteral("update YearPlan_Table Set F_Memo=:memo where F_Year=:date"), {memo, FPlanYear});
    } else if (FDb.DOSQL(QStringLiteral("delete from YearPlan_Table where F_Year=:date"), {FPlanYear})) {
        FYearPlanMode = ModeAdd;
    }
}

void TMemoPanel::Btn_CloseClick()
{
    FSpin->stop();
    SetRotationAngle(0);
    hide();
    emit Closed();
}

void TMemoPanel::Text1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(product::VendorPage))); }

QString TMemoPanel::EditorMemo() const { return Trim(JoinMemoLines(SplitMemoLines(Edt_Memo->toPlainText()))); }

void TMemoPanel::ShowStoredText(const QString& stored)
{
    Edt_Memo->setPlainText(SplitMemoLines(Trim(stored)).join(u'\n'));
}

void TMemoPanel::MarkLoadedDay(bool hasMemo)
{
    if (!FGrid || MonthKey(DateOf(FGrid->Date)) != MonthKey(FMemoDay))
        return;
    FGrid->Cells.SetHint(FGrid->Cells.CellIDIndexOf(FMemoDay.day()), hasMemo ? QStringLiteral("1") : QString());
}

bool TMemoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_Title && event->type() == QEvent::MouseButtonPress)
        emit TitlePressed();
    return TShape::eventFilter(watched, event);
}

void TMemoPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    // The title line, right to left: close, year plan, save; the title takes what is left of it.
    Btn_Close->move(width() - 5 - Btn_Close->width(), 5);
    Btn_YearPlan->move(Btn_Close->x() - Btn_YearPlan->width(), 6);
    Btn_SaveMemo->move(Btn_YearPlan->x() - Btn_SaveMemo->width(), 6);
    Txt_Title->setGeometry(10, 0, Btn_SaveMemo->x() - 10, TitleHeight);
    Text1->setGeometry(0, height() - FooterHeight, width(), FooterHeight);
    Edt_Memo->setGeometry(EditorMargin, TitleHeight, width() - 2 * EditorMargin, height() - TitleHeight - FooterHeight);
}

} // namespace almanova
