#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QGraphicsDropShadowEffect;
class QLabel;
class QPlainTextEdit;
class QSizeGrip;
class QToolButton;

namespace almanova {

class TShape;
class TSqlLiteDB;
struct TNote;
class TWindowDrag;

// Frm_Box: a small notepad of free, time-stamped notes (Note_Table), leafed through one at a time. A
// note's stamp is the moment it was begun; it is its title and never changes. Borderless, see-through
// outside its rounded panel, resizable with the grip; it remembers its bounds in the settings file and
// frees itself when closed.
class TFrm_Box : public QWidget {
    Q_OBJECT

public:
    // The database must outlive the window.
    TFrm_Box(TSqlLiteDB& db, const QString& iniFile, QWidget* parent = nullptr);

    // Empty: the editor holds a note not stored yet, a save inserts it. "EDIT": it holds the stored
    // note NoteId, a save updates that row.
    const QString& NoteMode() const { return FNoteMode; }
    // The stamp of the note in the editor, shown as the title.
    const QString& NoteDate() const { return FNoteDate; }
    // F_ID of the note browsing starts from: the note last loaded or inserted, 0 when none.
    qint64 NoteId() const { return FNoteId; }

    // Handlers, named after their controls.
    void FormShow();
    void Btn_NewClick();
    void Btn_SaveClick();
    void Btn_PreClick();
    void Btn_NextClick();
    void Btn_CloseClick();
    void R_MemoMouseDown();
    void Txt_TitleMouseDown();

    TShape* R_Memo = nullptr;
    QLabel* Txt_Title = nullptr;
    QToolButton* Btn_Close = nullptr;
    QToolButton* Btn_Save = nullptr;
    QToolButton* Btn_New = nullptr;
    QToolButton* Btn_Pre = nullptr;
    QToolButton* Btn_Next = nullptr;
    QPlainTextEdit* Edt_Memo = nullptr;
    QLabel* Label1 = nullptr;
    QSizeGrip* SizeGrip1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape that no control takes closes the window, as "关闭" does.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FormClose();
    // Shows the note; when there is none, the editor keeps what it holds, unsaved text too.
    void ShowNote(const std::optional<TNote>& note);
    void SetNoteDate(const QString& stamp);

    TSqlLiteDB& FDb;
    QString FIniFile;
    QString FNoteMode;
    QString FNoteDate;
    qint64 FNoteId = 0;
    QGraphicsDropShadowEffect* FGlow = nullptr; // owned by Edt_Memo
    TWindowDrag* FDrag = nullptr;
    bool FShown = false;
};

} // namespace almanova
