#pragma once

#include <QStyledItemDelegate>

class QListWidget;

namespace almanova {

// What an LV_Data item carries, all taken from its JR_Table row and trimmed: the name (the item's own
// text, shown at the left), the kind and month-day shown at the right ("农历 08-15"), and the hidden
// row id, kind ("0" Gregorian, else lunar) and month-day ("MM-DD").
enum TFestivalItemRole : int {
    FestivalNameRole = Qt::DisplayRole,
    FestivalMemoRole = Qt::UserRole + 1,
    FestivalIdRole,
    FestivalTypeRole,
    FestivalDateRole,
};

// Draws an LV_Data item as two plain texts, 44 high: the name leading-aligned in the first 143 pixels,
// the kind and month-day trailing-aligned in the last 114. Texts too long for their room are elided.
class TFestivalItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int ItemHeight = 44;
    static constexpr int NameWidth = 143;
    static constexpr int MemoWidth = 114;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace almanova
