#pragma once

#include <QScrollArea>

namespace almanova {

// The page that holds a panel's controls, in a frameless, see-through scroll area filling the panel.
// A panel lower than the page shows what fits and a scroll bar for the rest, so every control can be
// reached on a small screen; a panel as high as the page shows it whole, without a bar. The page is
// as wide as the area shows and never lower than the height it is made with.
class TPanelPage : public QScrollArea {
    Q_OBJECT

public:
    TPanelPage(QWidget& panel, int pageHeight);

    QWidget* Page() const { return widget(); }

signals:
    // The page changed its size: its controls are laid out again.
    void Resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace almanova
