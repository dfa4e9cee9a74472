#pragma once

#include "core/AlphaColor.h"

#include <QComboBox>

namespace almanova {

// A drop-down of the 148 named colours, in their list order, each shown with a swatch and its Chinese
// name. The colour is
// always one of the entries: setting one that is not in the list keeps the entry selected before.
class TColorComboBox : public QComboBox {
    Q_OBJECT

public:
    // The entry selected at first: "Snow".
    static constexpr int FirstEntry = 134;

    explicit TColorComboBox(QWidget* parent = nullptr);

    // The selected entry's colour.
    TAlphaColor Color() const;
    // Selects the first entry of that value; a value no entry has changes nothing.
    void SetColor(TAlphaColor color);

signals:
    // The list was closed, with or without a new choice.
    void PopupClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool FSwatches = false;
};

} // namespace almanova
