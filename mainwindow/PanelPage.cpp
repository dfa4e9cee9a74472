#include "mainwindow/PanelPage.h"

#include <QEvent>

namespace almanova {

TPanelPage::TPanelPage(QWidget& panel, int pageHeight)
    : QScrollArea(&panel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* page = new QWidget;
    page->setMinimumHeight(pageHeight);
    page->installEventFilter(this);
    setWidget(page);
    // The panel's own fill shows through; under its opacity effect nothing may paint a background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    setGeometry(panel.rect());
}

bool TPanelPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Resize)
        emit Resized();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace almanova
