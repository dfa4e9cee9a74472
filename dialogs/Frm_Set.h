#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace almanova {

class TMonthDayEdit;
class TShape;
class TSqlLiteDB;
class TWindowDrag;

// What the festival dialog remembers from one opening to the next for the whole run.
struct TFestivalState {
    // F_ID of the festival last clicked in the list; never cleared, so after a reopening "修改" and
    // "删除" act on it again, and after a delete it still names the deleted row (which then matches
    // nothing).
    QString SelectedFestivalId;
};

// Frm_Set: the user's own festivals (JR_Table), a Gregorian or lunar month-day with a name each. The
// list is at the left; at the right the name, date and kind fields, then either the four actions
// (R_Box) or the confirmation of the chosen one (R_OK). Borderless and see-through outside its rounded
// panel; it frees itself when closed.
class TFrm_Set : public QWidget {
    Q_OBJECT

public:
    // The database and the state must outlive the dialog.
    TFrm_Set(TSqlLiteDB& db, TFestivalState& state, QWidget* parent = nullptr);

    // The pending action: empty while the four actions are offered, else "ADD", "EDIT" or "DEL".
    const QString& FestivalMode() const { return FFestivalMode; }

    // Handlers, named after their controls.
    void FormShow();
    void LV_DataItemClick(QListWidgetItem* item);
    void Btn_AddClick();
    void Btn_EditClick();
    void Btn_DelClick();
    void Btn_YesClick();
    void Btn_NOClick();
    void Btn_CloseClick();
    void SpeedButton1Click();
    void R_BackMouseDown();

    TShape* R_Back = nullptr;
    QLabel* Lab_Title = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edt_Name = nullptr;
    TMonthDayEdit* DTP_Date = nullptr;
    QRadioButton* Rad_GL = nullptr;
    QRadioButton* Rad_NL = nullptr;
    // The confirmation row "R_OK" (its object name); R_OK itself is a POSIX macro of <unistd.h>.
    QWidget* R_Ok = nullptr;
    QPushButton* Btn_Yes = nullptr;
    QPushButton* Btn_NO = nullptr;
    QWidget* R_Box = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* Btn_Edit = nullptr;
    QPushButton* Btn_Del = nullptr;
    QPushButton* Btn_Close = nullptr;
    QListWidget* LV_Data = nullptr;
    // One line under the list for what the dialog has to tell without a message box.
    QLabel* Lab_Note = nullptr;

signals:
    // A festival was added, changed or deleted: whoever shows festivals reads them again.
    void FestivalsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape that no control takes closes the dialog, as "关闭" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void LoadFestivalList();
    void ShowActions(bool choosing);
    // The month-day of a clicked row the date field cannot show (a text of no month-day); it stands
    // for the date until the field is changed. Empty: the field's date counts.
    void SetUnshownDate(const QString& monthDay);
    // Shows in Lab_Note what the date field does not show: an unshown stored date, or the typed
    // text the field corrected.
    void UpdateNote();
    QString ChosenMonthDay() const;

    TSqlLiteDB& FDb;
    TFestivalState& FState;
    QString FFestivalMode;
    QString FUnshownDate;
    // What became of a typed text that named no day; empty once the date changes again.
    QString FNote;
    TWindowDrag* FDrag = nullptr;
    bool FShown = false;
};

} // namespace almanova
