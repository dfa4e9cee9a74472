#include "dialogs/Frm_Box.h"

#include "core/Product.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/ModeText.h"
#include "core/Text.h"
#include "dialogs/NoteIcons.h"
#include "dialogs/WindowPlace.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ScreenClamp.h"
#include "platform/Shape.h"
#include "platform/StockIcons.h"
#include "platform/WindowDrag.h"
#include "storage/Settings.h"
#include "storage/NoteStore.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSizeGrip>
#include <QToolButton>

namespace almanova {
namespace {

// The window's settings file section is its name.
const QString WindowName = settings::NotesWindowSection.toString();

QToolButton* NoteButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& hint, const QSize& size)
{
    QToolButton* button = NewToolButton(parent, name, hint, size);
    button->setIcon(icon);
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus); // the editor keeps the focus, and its glow
    return button;
}

// A strip 20 wide at the side of the editor with an arrow button in its middle.
QWidget* NewArrowStrip(QToolButton* button, QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setFixedWidth(20);
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignCenter);
    return strip;
}

} // namespace

TFrm_Box::TFrm_Box(TSqlLiteDB& db, const QString& iniFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , FDb(db)
    , FIniFile(iniFile)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("记事本"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    resize(*settings::NotesWidth.Default, *settings::NotesHeight.Default);
    move(CentredIn(ScreenAreaOf(*this), size()));
}

void TFrm_Box::CreateControls()
{
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(3, 3, 3, 3);
    R_Memo = new TShape(this);
    R_Memo->setObjectName(QStringLiteral("R_Memo"));
    R_Memo->SetFill(0xFFFFFFFF);
    SetPanelStroke(*R_Memo);
    R_Memo->SetRadii(10, 10);
    R_Memo->SetOpacity(0.8);
    windowLayout->addWidget(R_Memo);
    FDrag = new TWindowDrag(*this);
    connect(R_Memo, &TShape::MouseDown, this, [this] { R_MemoMouseDown(); });

    auto* panelLayout = new QVBoxLayout(R_Memo);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    // Title line: the stamp, then "新建", "保存" and the close button at the right.
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(10, 5, 5, 5);
    titleLine->setSpacing(0);
    Txt_Title = NewLabel(R_Memo, QStringLiteral("Txt_Title"));
    SetLabelColor(*Txt_Title, Qt::red);
    Txt_Title->installEventFilter(this);
    Btn_New = NoteButton(R_Memo, QStringLiteral("Btn_New"), NewNoteIcon(), QStringLiteral("新建"), {22, 23});
    Btn_Save = NoteButton(R_Memo, QStringLiteral("Btn_Save"), SaveIcon(), QStringLiteral("保存"), {22, 23});
    Btn_Close = NoteButton(R_Memo, QStringLiteral("Btn_Close"), ClearIcon(), QStringLiteral("关闭"), {27, 23});
    titleLine->addWidget(Txt_Title, 1);
    titleLine->addWidget(Btn_New);
    titleLine->addWidget(Btn_Save);
    titleLine->addWidget(Btn_Close);
    panelLayout->addLayout(titleLine);
    connect(Btn_New, &QToolButton::clicked, this, [this] { Btn_NewClick(); });
    connect(Btn_Save, &QToolButton::clicked, this, [this] { Btn_SaveClick(); });
    connect(Btn_Close, &QToolButton::clicked, this, [this] { Btn_CloseClick(); });

    // The editor between the two arrow strips.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 1);
    body->setSpacing(0);
    Btn_Pre = NoteButton(R_Memo, QStringLiteral("Btn_Pre"), ArrowIcon(Qt::LeftArrow), QStringLiteral("上一篇"), {18, 50});
    Btn_Next = NoteButton(R_Memo, QStringLiteral("Btn_Next"), ArrowIcon(Qt::RightArrow), QStringLiteral("下一篇"), {18, 50});
    for (QToolButton* arrow : {Btn_Pre, Btn_Next})
        arrow->setIconSize({12, 32});
    Edt_Memo = new QPlainTextEdit(R_Memo);
    // Under the panel's opacity effect a viewport that fills itself would paint over the fade.
    Edt_Memo->viewport()->setAutoFillBackground(false);
    Edt_Memo->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; border: 1px solid #d6d6d6; border-radius: 3px; }"));
    Edt_Memo->installEventFilter(this);
    FGlow = new QGraphicsDropShadowEffect(Edt_Memo);
    FGlow->setOffset(0, 0);
    FGlow->setBlurRadius(12);
    FGlow->setColor(QColor(0x80, 0x80, 0x80, 0xC0));
    FGlow->setEnabled(false);
    Edt_Memo->setGraphicsEffect(FGlow);
    body->addWidget(NewArrowStrip(Btn_Pre, R_Memo));
    body->addWidget(Edt_Memo, 1);
    body->addWidget(NewArrowStrip(Btn_Next, R_Memo));
    panelLayout->addLayout(body, 1);
    connect(Btn_Pre, &QToolButton::clicked, this, [this] { Btn_PreClick(); });
    connect(Btn_Next, &QToolButton::clicked, this, [this] { Btn_NextClick(); });

    // Footer: who made it, and the grip that resizes the window.
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(15, 0, 0, 0);
    footer->setSpacing(0);
    Label1 = NewLabel(R_Memo, QStringLiteral("Label1"),
                      QStringView(product::Company).toString() + QStringLiteral("  电话：")
                          + QString::fromLatin1(product::Contact));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFixedHeight(22);
    SetLabelColor(*Label1, QColor(0x40, 0xE0, 0xD0)); // turquoise
    SizeGrip1 = new QSizeGrip(R_Memo);
    SizeGrip1->setFixedSize(36, 22);
    footer->addWidget(Label1, 1);
    footer->addWidget(SizeGrip1, 0, Qt::AlignRight | Qt::AlignBottom);
    panelLayout->addLayout(footer);
}

void TFrm_Box::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TFrm_Box::FormShow()
{
    const TSettings ini(FIniFile);
    // Width and height have fixed defaults, so they always read as a number.
    const QSize storedSize(*ini.Read(settings::NotesWidth), *ini.Read(settings::NotesHeight));
    const QPoint centred = CentredIn(ScreenAreaOf(*this), storedSize);
    const QPoint storedPlace(ini.Read(settings::NotesLeft).value_or(centred.x()),
                             ini.Read(settings::NotesTop).value_or(centred.y()));
    // Stored bounds are used as they are unless they would put the window out of reach or make it
    // larger than the screen.
    const QRect bounds = KeepReachable(storedPlace, storedSize, AvailableScreenAreas());
    resize(bounds.size());
    move(bounds.topLeft());
    // Every opening starts on a new note, replaced by the newest stored one when there is any.
    FNoteMode.clear();
    FNoteId = 0;
    SetNoteDate(DateTimeToStr(Now()));
    ShowNote(NewestNote(FDb));
}

void TFrm_Box::SetNoteDate(const QString& stamp)
{
    FNoteDate = stamp;
    Txt_Title->setText(stamp);
}

void TFrm_Box::ShowNote(const std::optional<TNote>& note)
{
    if (!note)
        return;
    Edt_Memo->setPlainText(SplitMemoLines(note->Text).join(u'\n'));
    SetNoteDate(note->Stamp);
    FNoteId = note->Id;
    FNoteMode = ModeEdit;
}

void TFrm_Box::Btn_PreClick() { ShowNote(NoteBefore(FDb, FNoteId)); }

void TFrm_Box::Btn_NextClick() { ShowNote(NoteAfter(FDb, FNoteId)); }

void TFrm_Box::Btn_NewClick()
{
    FNoteMode.clear();
    Edt_Memo->clear();
    SetNoteDate(DateTimeToStr(Now()));
    Edt_Memo->setFocus();
}

void TFrm_Box::Btn_SaveClick()
{
    const QString text = Edt_Memo->toPlainText();
    if (Trim(text).isEmpty()) {
        Edt_Memo->setFocus();
        return;
    }
    if (FNoteDate.isEmpty())
        return;
    const QString memo = Trim(JoinMemoLines(SplitMemoLines(text)));
    if (FNoteMode.isEmpty()) {
        // Only a stored note turns the editor into that note; after a failed insert the next save
        // tries the insert again.
        if (const std::optional<qint64> id = AddNote(FDb, memo, FNoteDate)) {
            FNoteId = *id;
            FNoteMode = ModeEdit;
        }
    } else {
        // By its id: two notes begun in the same second share a stamp.
        ChangeNote(FDb, FNoteId, memo);
    }
}

void TFrm_Box::Btn_CloseClick() { close(); }

void TFrm_Box::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        Btn_CloseClick();
    else
        QWidget::keyPressEvent(event);
}

void TFrm_Box::R_MemoMouseDown() { FDrag->Start(*R_Memo); }

void TFrm_Box::Txt_TitleMouseDown() { FDrag->Start(*Txt_Title); }

void TFrm_Box::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TFrm_Box::FormClose()
{
    TSettingsEdit bounds;
    bounds.Set(settings::NotesLeft, x());
    bounds.Set(settings::NotesTop, y());
    bounds.Set(settings::NotesWidth, width());
    bounds.Set(settings::NotesHeight, height());
    TSettings(FIniFile).Write(bounds);
}

bool TFrm_Box::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_Title && event->type() == QEvent::MouseButtonPress) {
        Txt_TitleMouseDown();
        return true;
    }
    if (watched == Edt_Memo && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        FGlow->setEnabled(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

} // namespace almanova
