#include "mainwindow/MemoPanel.h"

#include "mainwindow/Frm_ToolBar.h"
#include "mainwindow/ReminderBars.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace almanova {

TMemoPanel::TMemoPanel(TFrm_ToolBar& owner)
    : TShape(&owner)
    , FOwner(owner)
{
    setObjectName(QStringLiteral("R_Memo"));
    SetFill(0xFFFFFFFF);
    SetOpacity(0.8);
    SetStroke(0xFFA9A9A9, 2, Qt::RoundCap);
    SetRadii(8, 8);
    resize(width(), 239);

    Txt_Title = new QLabel(QStringLiteral("我的标题呀"), this);
    Txt_Title->setObjectName(QStringLiteral("Txt_Title"));
    Txt_Title->setTextFormat(Qt::PlainText);
    Txt_Title->installEventFilter(this);

    Btn_Close = new QToolButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("X"));
    Btn_Close->setToolTip(QStringLiteral("关闭"));
    Btn_Close->setAutoRaise(true);
    Btn_Close->resize(20, 23);
    connect(Btn_Close, &QToolButton::clicked, this, &TMemoPanel::Btn_CloseClick);
    hide();
}

void TMemoPanel::OpenDayMemo(const QString& day)
{
    Q_UNUSED(day);
    FOwner.Reminders->ClearReminders();
    if (isHidden()) {
        show();
        FOwner.StackPanels();
    }
}

void TMemoPanel::Btn_CloseClick()
{
    hide();
    FOwner.StackPanels();
    FOwner.Reminders->RestartReminderTimer();
}

bool TMemoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_Title && event->type() == QEvent::MouseButtonPress)
        FOwner.Txt_TitleMouseDown();
    return TShape::eventFilter(watched, event);
}

void TMemoPanel::resizeEvent(QResizeEvent* event)
{
    TShape::resizeEvent(event);
    // The title line: 33 high, 10 from the left; the close button at its right end.
    Btn_Close->move(width() - 5 - Btn_Close->width(), 5);
    Txt_Title->setGeometry(10, 0, Btn_Close->x() - 10, 33);
}

} // namespace almanova
