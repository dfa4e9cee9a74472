#pragma once

#include "platform/Shape.h"

#include <QDate>
#include <QString>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPropertyAnimation;
class QToolButton;

namespace almanova {

class TSqlLiteDB;
enum class TDbFailure;
enum class TMemoKind;

// R_Memo: the panel under the calendar in which the user writes the memo of a day or the plan of the
// year of the displayed month. One editor and one save button serve both; the mode texts decide
// which table a save writes.
//
// The panel keeps the day and the year whose text it loaded: a save always goes there, also after
// the user moved to another month, so one day's text never lands on another day's memo.
//
// A save or load that fails is said in red at the head of the title line ("保存失败：磁盘已满"), until
// the next save succeeds or another day or plan is loaded; the editor keeps its text and the mark
// shows only what is stored. Without a database the title line says so and nothing is saved. A
// title too long for its line loses its middle to "…", the whole of it in the tooltip.
//
// A save while the database's pages are being checked would wait for the verdict: it is written by
// the check's thread after it, the title says so meanwhile and the editor stays in use; the save
// button waits for the result, which the title then says as for any save.
class TMemoPanel : public TShape {
    Q_OBJECT

public:
    TMemoPanel(TSqlLiteDB& db, QWidget* parent);
    ~TMemoPanel() override;

    // The month on display, whose year the plan belongs to; invalid while there is none.
    void SetShownMonth(const QDate& month) { FShownMonth = month; }

    // Called after a click on a day ("YYYY-MM-DD"): shows the panel (spinning it in when it was
    // hidden) with that title and the day's memo. A non-empty almanac line ("宜 … 忌 …") stands under
    // the title, cut at its end to the line's width, the whole of it in its tooltip.
    void OpenDayMemo(const QString& day, const QString& title, const QString& almanac = {});
    // Day-memo mode with the stored memo of the day in the editor. A text that is no day loads nothing
    // and leaves the panel without a day to save to.
    void LoadDayMemo(const QString& day);
    void Btn_SaveMemoClick();
    void Btn_YearPlanClick();
    // Year-plan mode with the stored plan of the displayed year in the editor.
    void LoadYearPlan();
    void SaveYearPlan();
    void Btn_CloseClick();
    // Hides the panel, as its close button does.
    void Close();
    void Text1Click();

    // With a notice, the database cannot be reached for now: the title says the notice and nothing
    // is read or written. Empty: it is back, and what the panel shows is read again (a text typed
    // meanwhile stays in the editor and is saved over the stored one).
    void SetDatabaseAway(const QString& notice);
    // A save waits for the database's check.
    bool SavePending() const { return FSaving; }
    static constexpr QStringView SaveAfterCheck = u"正在检查数据库，检查后保存…";

    // The title given with the day, whole.
    const QString& Title() const { return FTitle; }
    // The almanac line given with the day, whole; empty when none shows.
    const QString& AlmanacLine() const { return FAlmanac; }
    // The failure on show in the title line; empty when none.
    const QString& Problem() const { return FProblem; }

    // Day-memo mode: empty (nothing stored, a save inserts) or "EDIT".
    const QString& MemoMode() const { return FMemoMode; }
    // Empty in day-memo mode; "ADD" or "EDIT" in year-plan mode.
    const QString& YearPlanMode() const { return FYearPlanMode; }

signals:
    // The panel is on show for a day (also when it was already).
    void Opened();
    // The panel was closed by its button.
    void Closed();
    // A save stored or removed the memo of a day: its mark on the calendar should follow.
    void MemoMarkChanged(const QDate& day, bool hasMemo);
    // The left button went down on the title: the window is dragged by it.
    void TitlePressed(QWidget* title);

public:
    // The height the panel has where the screen allows; on a small screen it may be lower, down to
    // LeastHeight, and the editor gives way.
    static constexpr int PanelHeight = 239;
    static constexpr int LeastHeight = 100;
    static constexpr int SpinDuration = 300; // ms

    // The controls, built when the panel is first opened (null until then): a panel that is never
    // opened costs the start-up nothing, neither the editor nor the title's font.
    QLabel* Txt_Title = nullptr;
    QLabel* Txt_Almanac = nullptr;
    QToolButton* Btn_Close = nullptr;
    QToolButton* Btn_YearPlan = nullptr;
    QToolButton* Btn_SaveMemo = nullptr;
    QPlainTextEdit* Edt_Memo = nullptr;
    QLabel* Text1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void LayOutControls();
    // The editor's text as it is stored: lines joined with CR LF, trimmed.
    QString EditorMemo() const;
    void ShowStoredText(const QString& stored);
    // Inserts, updates or deletes the editor's text as the mode says, for the day or for the plan.
    void StoreEditor(bool plan);
    // Loads the stored day memo or year plan of key into the editor (only looks, when keepText and the
    // editor holds a text); true when there was one.
    bool LoadStored(TMemoKind kind, const QString& key, bool keepText = false);
    struct TSave {
        bool Plan;
        QString Key; // the day or the year written
        QString Memo;
    };
    // The save's result: title, mode (when its day or year is still on show) and mark.
    void SaveFinished(const TSave& save, TDbFailure failure);
    void SetProblem(const QString& problem);
    // The title line: the problem, if any, in red, then the title; cut in the middle to the line's width,
    // so that its beginning (the day) and its end (the weather) stay.
    void ShowTitle();

    TSqlLiteDB& FDb;
    QDate FShownMonth;
    QString FMemoMode;
    QString FYearPlanMode;
    QDate FMemoDay;    // the day loaded; invalid when none
    QString FPlanYear; // "yyyy" of the plan loaded
    QPropertyAnimation* FSpin = nullptr;
    QString FTitle;
    QString FAlmanac;
    QString FProblem;
    QString FAway;
    bool FSaving = false;
    // The panel as the check's thread sees it: a queued save reports to it while it lives.
    struct TLink;
    std::shared_ptr<TLink> FLink;
};

} // namespace almanova
