/*
 * Runs one editor for two kinds of text, a day's memo and a year's plan. Loading sets the key and
 * the mode, and StoreEditor later takes both to decide where and how the text is written. A save
 * is either queued on the database, reporting back through TLink, or done at once; both ways end
 * in SaveFinished, which brings mode and calendar mark in line with the result. Problems reach the
 * user through SetProblem, which redraws the title line. The controls must exist before anything
 * touches them, so the entry points that need them call BuildControls first or test Edt_Memo.
 */
#include "mainwindow/MemoPanel.h"

#include "core/Product.h"
#include "core/DateFormat.h"
#include "core/ModeText.h"
#include "core/Text.h"
#include "mainwindow/Icons.h"
#include "platform/Controls.h"
#include "platform/LeftClick.h"
#include "platform/StockIcons.h"
#include "storage/MemoStore.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <mutex>

namespace almanova {
namespace {

constexpr int TitleHeight = 33;
constexpr int AlmanacLineHeight = 13;
constexpr int FooterHeight = 25;
constexpr int EditorMargin = 12;

const QString NoDatabase = QStringLiteral("没有数据库：备忘不能保存");

QString Reason(TDbFailure failure)
{
    // There is no default label, so a compiler can warn when a failure is added without its text;
    // the last three cases share the general one.
    switch (failure) {
    case TDbFailure::DiskFull:
        return QStringLiteral("磁盘已满");
    case TDbFailure::ReadOnly:
        return QStringLiteral("数据库只读");
    case TDbFailure::CannotWrite:
        return QStringLiteral("无法写入数据库");
    case TDbFailure::Busy:
        return QStringLiteral("数据库被占用");
    case TDbFailure::Damaged:
        return QStringLiteral("数据库已损坏");
    case TDbFailure::NotOpen:
    case TDbFailure::None:
    case TDbFailure::Other:
        break;
    }
    return QStringLiteral("数据库出错");
}

// The day of a "YYYY-MM-DD" text; invalid for any other text, so only a real day reaches a query.
QDate DayOfKey(const QString& key)
{
    const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    // The round trip refuses a text that parses but is not spelled as DayKey spells it, because
    // keys are compared as text. "2023-02-29" already fails to parse.
    return day.isValid() && DayKey(day) == key ? day : QDate();
}

} // namespace

// Owned jointly by the panel and the queued writes, so it outlives whichever goes first. Once a
// write is queued, Panel is touched only under Mutex.
struct TMemoPanel::TLink {
    std::mutex Mutex;
    TMemoPanel* Panel;
};

TMemoPanel::TMemoPanel(TSqlLiteDB& db, QWidget* parent)
    : TShape(parent)
    , FDb(db)
    , FLink(std::make_shared<TLink>())
{
    FLink->Panel = this;
    setObjectName(QStringLiteral("R_Memo"));
    SetFill(0xFFFFFFFF);
    SetOpacity(0.8);
    SetPanelStroke(*this);
    SetRadii(8, 8);
    resize(width(), PanelHeight);

    FTitle = QStringLiteral("我的标题呀");
    FSpin = new QPropertyAnimation(this, "RotationAngle", this);
    FSpin->setStartValue(0.0);
    FSpin->setEndValue(360.0);
    FSpin->setDuration(SpinDuration);
    // A full turn is no turn: back to the plain drawing, without a rotated pixmap's blur.
    connect(FSpin, &QAbstractAnimation::finished, this, [this] { SetRotationAngle(0); });
    hide();
}

TMemoPanel::~TMemoPanel()
{
    // Waits for a writer that is just posting its result; a later one finds null and posts
    // nothing. Qt drops results already posted to a destroyed object.
    std::lock_guard lock(FLink->Mutex);
    FLink->Panel = nullptr;
}

void TMemoPanel::BuildControls()
{
    // Edt_Memo doubles as the sign that the controls are built, here as in SetDatabaseAway and
    // resizeEvent.
    if (Edt_Memo)
        return;
    Txt_Title = NewLabel(this, QStringLiteral("Txt_Title"), FTitle);
    Txt_Title->installEventFilter(this);
    Txt_Almanac = NewLabel(this, QStringLiteral("Txt_Almanac"));
    QFont small = Txt_Almanac->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    Txt_Almanac->setFont(small);
    Txt_Almanac->hide();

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
    Edt_Memo->setAccessibleName(QStringLiteral("备忘"));
    Edt_Memo->setTabChangesFocus(true); // Tab goes on to the buttons, as everywhere else in the panel
    setTabOrder(Edt_Memo, Btn_SaveMemo);
    setTabOrder(Btn_SaveMemo, Btn_YearPlan);
    setTabOrder(Btn_YearPlan, Btn_Close);
    // Under the panel's opacity effect a viewport that fills itself would paint over the fade.
    Edt_Memo->viewport()->setAutoFillBackground(false);

    Text1 = NewLabel(this, QStringLiteral("Text1"), QStringView(product::Company).toString() + QStringLiteral(" 出品"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setCursor(Qt::PointingHandCursor);
    SetLabelColor(*Text1, QColor(0x5F, 0x9E, 0xA0)); // cadet blue
    OnLeftClick(*Text1, [this] { Text1Click(); });
    // Resizes before this point laid nothing out, so the first placing happens here, when every
    // control exists.
    LayOutControls();
}

void TMemoPanel::OpenDayMemo(const QString& day, const QString& title, const QString& almanac)
{
    BuildControls();
    FTitle = title;
    FAlmanac = almanac;
    // The almanac line changes the title's height, so the places are worked out again for each
    // day.
    LayOutControls();
    // Must be asked before show(), after which it would be false. A panel already open changes its
    // day without spinning.
    const bool spinIn = isHidden();
    show();
    emit Opened();
    if (spinIn)
        FSpin->start();
    LoadDayMemo(day);
}

void TMemoPanel::LoadDayMemo(const QString& day)
{
    BuildControls();
    // An empty plan mode is what sends the save button to the day's memo. The memo mode becomes
    // EDIT only if a stored text is found.
    FMemoMode.clear();
    FYearPlanMode.clear();
    Edt_Memo->clear();
    FMemoDay = DayOfKey(day);
    if (FMemoDay.isValid()
        && LoadStored(TMemoKind::Day, DayKey(FMemoDay)))
        FMemoMode = ModeEdit;
}

void TMemoPanel::Btn_SaveMemoClick()
{
    if (!FYearPlanMode.isEmpty())
        SaveYearPlan();
    else
        StoreEditor(false);
}

void TMemoPanel::Btn_YearPlanClick() { LoadYearPlan(); }

void TMemoPanel::LoadYearPlan()
{
    if (!FShownMonth.isValid() || isHidden())
        return;
    // Set before loading: a mode that is not empty marks the editor as holding a plan, even when
    // none is stored yet.
    FYearPlanMode = ModeAdd;
    Edt_Memo->clear();
    FPlanYear = YearKey(FShownMonth);
    if (LoadStored(TMemoKind::YearPlan, FPlanYear))
        FYearPlanMode = ModeEdit;
}

void TMemoPanel::SaveYearPlan()
{
    if (!FYearPlanMode.isEmpty())
        StoreEditor(true);
}

void TMemoPanel::StoreEditor(bool plan)
{
    BuildControls();
    const QString memo = EditorMemo();
    const bool stored = (plan ? FYearPlanMode : FMemoMode) == ModeEdit;
    // Empty text with nothing stored leaves nothing to do. Empty text over a stored one goes on,
    // as that save removes it.
    if (memo.isEmpty() && !stored) {
        if (!plan)
            Edt_Memo->setFocus();
        return;
    }
    if (!plan && !FMemoDay.isValid())
        return;
    // Asked before the connection, so the given notice is shown rather than the general one about
    // a missing database.
    if (!FAway.isEmpty()) {
        SetProblem(FAway);
        return;
    }
    if (!FDb.Connected()) {
        SetProblem(NoDatabase);
        return;
    }
    // Only one save is under way at a time. The disabled button alone does not ensure that, since
    // SaveYearPlan can be called directly.
    if (FSaving)
        return;
    const TMemoKind kind = plan ? TMemoKind::YearPlan : TMemoKind::Day;
    // Key and text are copied now, because day, year and editor may all change before a queued
    // write runs.
    const TSave save{plan, plan ? FPlanYear : DayKey(FMemoDay), memo};
    TSqlLiteDB& db = FDb;
    // The closure holds the link and not the panel, which may be gone by then; the database has to
    // outlive the write.
    const bool queued = FDb.QueueWrite([&db, link = FLink, kind, save, stored] {
        const TDbFailure failure = SaveMemo(db, kind, save.Key, save.Memo, stored);
        // Locked only after the write, so a slow write does not hold up the panel's destructor.
        // The queued call moves SaveFinished to the panel's thread, where widgets may be touched.
        std::lock_guard lock(link->Mutex);
        if (link->Panel)
            QMetaObject::invokeMethod(
                link->Panel, [panel = link->Panel, save, failure] { panel->SaveFinished(save, failure); },
                Qt::QueuedConnection);
    });
    // Not queued means the write is done here, and the result is handled before returning.
    if (!queued) {
        SaveFinished(save, SaveMemo(FDb, kind, save.Key, save.Memo, stored));
        return;
    }
    // Not too late after queueing: the result arrives through this thread's event loop, which runs
    // again only after this method returns.
    FSaving = true;
    Btn_SaveMemo->setEnabled(false);
    SetProblem(SaveAfterCheck.toString());
}

// Mode and mark follow what the database holds: a statement that failed changes neither, so a memo
// that was never stored shows no mark and the next save tries the insert again. A save that waited
// for the check may come back after another day or plan was loaded: that one's mode stays.
void TMemoPanel::SaveFinished(const TSave& save, TDbFailure failure)
{
    // A save done at once arrives with FSaving false and leaves the button alone.
    if (FSaving) {
        FSaving = false;
        Btn_SaveMemo->setEnabled(true);
    }
    if (failure != TDbFailure::None) {
        SetProblem(QStringLiteral("保存失败：") + Reason(failure));
        return;
    }
    SetProblem({});
    // If the memo of 2024-05-03 comes back while the 2024 plan is on show, this is false and the
    // plan's mode stays.
    const bool onShow = save.Plan ? !FYearPlanMode.isEmpty() && FPlanYear == save.Key
                                  : FYearPlanMode.isEmpty() && FMemoDay.isValid() && DayKey(FMemoDay) == save.Key;
    if (onShow && save.Plan)
        FYearPlanMode = save.Memo.isEmpty() ? ModeAdd : ModeEdit;
    else if (onShow)
        FMemoMode = save.Memo.isEmpty() ? QString() : ModeEdit;
    // Sent even when that day is no longer on show, since the mark belongs to the calendar and not
    // to the editor.
    if (const QDate day = DayOfKey(save.Key); !save.Plan && day.isValid())
        emit MemoMarkChanged(day, !save.Memo.isEmpty());
}

bool TMemoPanel::LoadStored(TMemoKind kind, const QString& key, bool keepText)
{
    if (!FAway.isEmpty()) {
        SetProblem(FAway);
        return false;
    }
    if (!FDb.Connected()) {
        SetProblem(NoDatabase);
        return false;
    }
    const TStoredMemo found = StoredMemo(FDb, kind, key);
    // A failed read and a missing text both return false; only the title tells them apart.
    SetProblem(found.Failed ? QStringLiteral("读取失败：") + Reason(FDb.LastFailure()) : QString());
    if (!found.Text)
        return false;
    // When typed text is kept the result is still true, so the mode becomes EDIT and the next save
    // updates the stored text.
    if (!keepText || EditorMemo().isEmpty())
        ShowStoredText(*found.Text);
    return true;
}

void TMemoPanel::SetDatabaseAway(const QString& notice)
{
    if (notice == FAway)
        return;
    const bool back = notice.isEmpty();
    FAway = notice;
    // Before the controls are built the notice is only remembered; LoadStored and StoreEditor test
    // it later.
    if (!Edt_Memo)
        return;
    if (!back) {
        SetProblem(FAway);
        return;
    }
    SetProblem({});
    // A hidden panel needs no reading, as OpenDayMemo loads its day afresh.
    if (isHidden())
        return;
    if (!FYearPlanMode.isEmpty())
        FYearPlanMode = LoadStored(TMemoKind::YearPlan, FPlanYear, true) ? ModeEdit : ModeAdd;
    else if (FMemoDay.isValid())
        FMemoMode = LoadStored(TMemoKind::Day, DayKey(FMemoDay), true) ? ModeEdit : QString();
}

void TMemoPanel::SetProblem(const QString& problem)
{
    FProblem = problem;
    ShowTitle();
}

void TMemoPanel::ShowTitle()
{
    // The problem is said whole; the title gives way in its middle.
    const QFontMetrics metrics = Txt_Title->fontMetrics();
    const QString lead = FProblem.isEmpty() ? QString() : FProblem + QStringLiteral("  ");
    // With a label 300 wide and a lead of 120, the title gets 180. A lead wider than the label
    // would give a negative room, hence the 0.
    const int room = std::max(0, Txt_Title->width() - metrics.horizontalAdvance(lead));
    Txt_Title->setText(lead + metrics.elidedText(FTitle, Qt::ElideMiddle, room));
    Txt_Title->setToolTip(PlainToolTip(lead + FTitle));
    // Starting from the panel's own palette each time lets the red go once the problem is cleared.
    QPalette colours = palette();
    if (!FProblem.isEmpty())
        colours.setColor(QPalette::WindowText, QColor(0xD0, 0x10, 0x10));
    Txt_Title->setPalette(colours);
    Txt_Almanac->setVisible(!FAlmanac.isEmpty());
    Txt_Almanac->setText(Txt_Almanac->fontMetrics().elidedText(FAlmanac, Qt::ElideRight, Txt_Almanac->width()));
    Txt_Almanac->setToolTip(PlainToolTip(FAlmanac));
}

void TMemoPanel::Btn_CloseClick() { Close(); }

void TMemoPanel::Close()
{
    // A stopped animation does not emit finished, so the angle is reset by hand; otherwise the
    // panel would reopen tilted.
    FSpin->stop();
    SetRotationAngle(0);
    hide();
    emit Closed();
}

void TMemoPanel::Text1Click() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(product::VendorPage))); }

// Text of nothing but blanks comes out empty, which StoreEditor treats as no memo.
QString TMemoPanel::EditorMemo() const { return Trim(JoinMemoLines(SplitMemoLines(Edt_Memo->toPlainText()))); }

void TMemoPanel::ShowStoredText(const QString& stored)
{
    Edt_Memo->setPlainText(SplitMemoLines(Trim(stored)).join(u'\n'));
}

bool TMemoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_Title && event->type() == QEvent::MouseButtonPress)
        emit TitlePressed(Txt_Title);
    // The press is reported but not consumed here; the base class decides what becomes of the
    // event.
    return TShape::eventFilter(watched, event);
}

void TMemoPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    if (Edt_Memo)
        LayOutControls();
}

void TMemoPanel::LayOutControls()
{
    // The title line, right to left: close, year plan, save; the title takes what is left of it.
    Btn_Close->move(width() - 5 - Btn_Close->width(), 5);
    Btn_YearPlan->move(Btn_Close->x() - Btn_YearPlan->width(), 6);
    Btn_SaveMemo->move(Btn_YearPlan->x() - Btn_SaveMemo->width(), 6);
    // An almanac line takes the lower part of the title's height.
    const int titleHeight = FAlmanac.isEmpty() ? TitleHeight : TitleHeight - AlmanacLineHeight;
    Txt_Title->setGeometry(10, 0, Btn_SaveMemo->x() - 10, titleHeight);
    Txt_Almanac->setGeometry(10, titleHeight - 2, Btn_SaveMemo->x() - 10, AlmanacLineHeight);
    // Comes after the geometry, because the texts are cut to the labels' new widths.
    ShowTitle();
    Text1->setGeometry(0, height() - FooterHeight, width(), FooterHeight);
    // At the full height of 239 the editor gets 239 - 33 - 25 = 181, at LeastHeight 42.
    Edt_Memo->setGeometry(EditorMargin, TitleHeight, width() - 2 * EditorMargin, height() - TitleHeight - FooterHeight);
}

} // namespace almanova
